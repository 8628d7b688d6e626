/*
 * Paints an eye window's picture: a copy of the whole field, a dashed outline around the central
 * part the inset magnifies, and the inset pasted into the bottom-right corner inside a
 * kBorder-wide dashed frame. OutlineRect derives the central rectangle from the inset's size and
 * the magnification, and Compose draws that outline first, then the frame, then copies the inset
 * row by row.
 */
#include "FovealInset.h"

#include "VisionImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

void setPixel(VisionImage& img, int x, int y, std::uint8_t v)
{
    // Pixels outside the image are skipped, so outlines may run past the edges.
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    std::uint8_t* p = img.data() + (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 3u;
    p[0] = p[1] = p[2] = v;
}

// A one-pixel outline dashed white and black, so that it shows on light and
// dark scenes alike.
void outline(VisionImage& img, int x, int y, int w, int h)
{
    for (int i = 0; i < w; ++i) {
        // Two pixels white, two black along each edge: i = 0 and 1 are white, 2 and 3 black.
        const std::uint8_t v = (i / 2) % 2 ? 0 : 255;
        setPixel(img, x + i, y, v);
        setPixel(img, x + i, y + h - 1, v);
    }
    for (int j = 0; j < h; ++j) {
        const std::uint8_t v = (j / 2) % 2 ? 0 : 255;
        setPixel(img, x, y + j, v);
        setPixel(img, x + w - 1, y + j, v);
    }
}

}  // namespace

void FovealInset::OutlineRect(const VisionImage& whole, const VisionImage& inset, double magnification, int& x, int& y,
                              int& w, int& h)
{
    // A magnification under 1 counts as 1, so the outline is never larger than the inset.
    const double m = magnification > 1.0 ? magnification : 1.0;
    // E.g. a 240x192 inset at 50 times: 4.8 rounds to 5 and 3.84 to 4, giving a 5x4 rectangle at x
    // = 317, y = 254 in a 640x512 field.
    w = std::max(2, static_cast<int>(std::lround(inset.width / m)));
    h = std::max(2, static_cast<int>(std::lround(inset.height / m)));
    x = (whole.width - w) / 2;
    y = (whole.height - h) / 2;
}

void FovealInset::Compose(const VisionImage& whole, const VisionImage& inset, double magnification, VisionImage& out)
{
    out = whole;
    const size_t need = static_cast<size_t>(inset.width) * static_cast<size_t>(inset.height) * 3u;
    // out already holds the whole field, so returning here leaves it unchanged.
    if (whole.empty() || inset.empty() || inset.pixels.size() < need) return;
    if (inset.width + 2 * kBorder > whole.width || inset.height + 2 * kBorder > whole.height) return;

    int ox, oy, ow, oh;
    OutlineRect(whole, inset, magnification, ox, oy, ow, oh);
    // Around the magnified part, so the outline covers none of it.
    outline(out, ox - 1, oy - 1, ow + 2, oh + 2);

    // The inset's top-left corner sits kBorder pixels in from the right and bottom edges; frame b
    // grows one pixel outward per step, from 1 to kBorder.
    const int x0 = whole.width - inset.width - kBorder, y0 = whole.height - inset.height - kBorder;
    for (int b = 1; b <= kBorder; ++b) outline(out, x0 - b, y0 - b, inset.width + 2 * b, inset.height + 2 * b);
    const size_t row = static_cast<size_t>(inset.width) * 3u;
    // Each inset row is copied into out at the whole field's row stride.
    for (int y = 0; y < inset.height; ++y)
        std::memcpy(out.data() + (static_cast<size_t>(y0 + y) * static_cast<size_t>(whole.width) + static_cast<size_t>(x0)) * 3u,
                    inset.data() + static_cast<size_t>(y) * row, row);
}
