#pragma once

// The picture of an eye window: what the whole field of the eye looks like to
// the user, with the magnified middle of the same field (where acuity is
// judged) pasted into its bottom-right corner behind a frame, and the part of
// the field the inset magnifies outlined at the centre.
struct VisionImage;

class FovealInset {
public:
    static constexpr int kBorder = 2;   // frame around the inset, in pixels

    // 'whole' and 'inset' as the vision model made them; 'magnification' how
    // many times the inset enlarges the middle of 'whole'. Without an inset
    // (empty, or larger than the whole field with its frame) 'out' is 'whole'.
    static void Compose(const VisionImage& whole, const VisionImage& inset, double magnification, VisionImage& out);
    // The outlined part of the whole field: x, y, width and height in pixels
    // (the inset's size divided by the magnification, at least 2 x 2, centred).
    static void OutlineRect(const VisionImage& whole, const VisionImage& inset, double magnification, int& x, int& y,
                            int& w, int& h);
};
