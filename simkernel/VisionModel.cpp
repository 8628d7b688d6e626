/*
 * Turns an eye's rendered 8-bit image into what the user's eye would see. SetInputImage stores the
 * picture with its top row first. Update decodes it into the eye's linear-light float buffer,
 * applies the colour, glare, blur, contrast and scotoma steps to that buffer, and encodes the
 * result into the eye's output image. Each eye keeps its own values, scratch buffers and a scotoma
 * opacity mask, which is rebuilt lazily. Setters only store values, so the output changes only
 * when Update is called again for that eye.
 */
#include "VisionModel.h"

#include "SensoryProfile.h"

#include <osg/GL>
#include <osg/Image>

#include <algorithm>
#include <cmath>

namespace {

// Number of steps in the linear-to-byte table over 0..1; encode rounds a clamped linear value to
// the nearest step, so a table lookup takes the place of a transfer-function call per channel.
const int kEncodeSize = 16384;

// sRGB byte -> linear light, and linear light (0..1 in kEncodeSize steps) -> byte.
struct TransferTables {
    float decode[256];
    std::uint8_t encode[kEncodeSize];
    TransferTables()
    {
        for (int i = 0; i < 256; ++i) decode[i] = static_cast<float>(ColorVision::SrgbToLinear(i / 255.0));
        for (int i = 0; i < kEncodeSize; ++i)
            encode[i] = static_cast<std::uint8_t>(std::lround(ColorVision::LinearToSrgb(i / double(kEncodeSize - 1)) * 255.0));
    }
};

// Built once on first use; a function-local static is initialised only once even if several
// threads reach it first, so every Update shares one pair of tables.
const TransferTables& tables()
{
    static const TransferTables t;
    return t;
}

inline std::uint8_t encode(const TransferTables& t, float v)
{
    // Values outside 0..1, such as a veil pushing white above 1, clip to the ends of the table;
    // for example, v = 0.5 gives index 0.5 * 16383 + 0.5 = 8192.
    const float c = std::min(1.0f, std::max(0.0f, v));
    return t.encode[static_cast<int>(c * (kEncodeSize - 1) + 0.5f)];
}

// Focal length in pixels of a pinhole camera whose vertical field spans the image height. For
// example, height 160 at 60 degrees gives 80 / tan 30° ≈ 138.6 px, or about 2.42 px per degree
// after multiplying by pi / 180.
double focalPixels(int height, double fovDeg) { return 0.5 * height / std::tan(SimMath::ToRad(fovDeg) / 2.0); }

// dst[j] += w * src[j] over n floats; kept apart so the compiler vectorises it.
void axpy(float* __restrict dst, const float* __restrict src, float w, size_t n)
{
    for (size_t j = 0; j < n; ++j) dst[j] += w * src[j];
}

// dst[j] = w * src[j].
void scale(float* __restrict dst, const float* __restrict src, float w, size_t n)
{
    for (size_t j = 0; j < n; ++j) dst[j] = w * src[j];
}

// Separable Gaussian blur of an interleaved RGB float image, borders clamped.
// 'img' holds the image and receives the result; 'tmp' and 'row' are scratch.
void gaussianBlur(std::vector<float>& img, std::vector<float>& tmp, std::vector<float>& row, int w, int h, double sigma)
{
    // The kernel reaches 3 sigma and at least one pixel, so sigma 1.5 gives radius 5 and 11 taps.
    // The weights are then divided by their sum, so a flat image stays flat.
    const int radius = std::max(1, static_cast<int>(std::ceil(3.0 * sigma)));
    std::vector<float> k(static_cast<size_t>(2 * radius + 1));
    double sum = 0.0;
    for (int i = -radius; i <= radius; ++i) sum += (k[static_cast<size_t>(i + radius)] = static_cast<float>(std::exp(-(i * i) / (2.0 * sigma * sigma))));
    for (float& v : k) v = static_cast<float>(v / sum);
    tmp.resize(img.size());
    const size_t stride = static_cast<size_t>(w) * 3u, pad = static_cast<size_t>(radius) * 3u;
    // Horizontal: each row padded by its edge pixels.
    row.resize(stride + 2u * pad);
    for (int y = 0; y < h; ++y) {
        const float* src = img.data() + static_cast<size_t>(y) * stride;
        // The row is copied into the middle of 'row', with 'radius' copies of its first and last
        // pixel on each side, so the tap loop never reads outside the image.
        std::copy(src, src + stride, row.begin() + static_cast<std::ptrdiff_t>(pad));
        for (size_t p = 0; p < pad; p += 3)
            for (size_t c = 0; c < 3; ++c) {
                row[p + c] = src[c];
                row[pad + stride + p + c] = src[stride - 3 + c];
            }
        float* dst = tmp.data() + static_cast<size_t>(y) * stride;
        // Output float j collects row[j + 3i] * k[i] for i = 0..2*radius. Because of the padding,
        // offset j + 3i is source pixel x + i - radius in the same channel, so tap 0 initialises
        // the output and the other taps accumulate.
        scale(dst, row.data(), k[0], stride);
        for (int i = 1; i <= 2 * radius; ++i) axpy(dst, row.data() + static_cast<size_t>(i) * 3u, k[static_cast<size_t>(i)], stride);
    }
    // Vertical: whole rows at a time.
    for (int y = 0; y < h; ++y) {
        float* dst = img.data() + static_cast<size_t>(y) * stride;
        // Tap 0 (row y - radius, clamped to the top row) initialises the row, and the loop
        // continues from the next tap. Rows beyond the edges repeat the edge row, as the
        // horizontal pass does. Writing into img is possible because this pass reads only tmp.
        scale(dst, tmp.data() + static_cast<size_t>(std::max(0, y - radius)) * stride, k[0], stride);
        for (int i = -radius + 1; i <= radius; ++i) {
            const int yy = std::min(h - 1, std::max(0, y + i));
            axpy(dst, tmp.data() + static_cast<size_t>(yy) * stride, k[static_cast<size_t>(i + radius)], stride);
        }
    }
}

}  // namespace

VisionModel::VisionModel() : SimKernelNode(eVisionModel, "VisionModel") {}

void VisionModel::SetVisualField(int eye, int width, int height)
{
    // An eye index at or below 0 selects the left eye and any other index the right. Sizes are
    // clamped, not refused, and feed GetPixelsPerDegree and GetBlurSigma; Update measures its blur
    // from the input image's height instead.
    Eye& e = m_eyes[clampEye(eye)];
    e.width = std::max(1, std::min(4096, width));
    e.height = std::max(1, std::min(4096, height));
}

void VisionModel::GetVisualField(int eye, int& width, int& height) const
{
    const Eye& e = m_eyes[clampEye(eye)];
    width = e.width;
    height = e.height;
}

void VisionModel::SetFieldOfView(int eye, double verticalDeg)
{
    // A NaN or infinite angle is ignored. A finite one is clamped and marks the mask stale,
    // because the pixel directions depend on it.
    if (!std::isfinite(verticalDeg)) return;
    Eye& e = m_eyes[clampEye(eye)];
    e.fovDeg = std::max(1.0, std::min(170.0, verticalDeg));
    e.maskDirty = true;
}

double VisionModel::GetFieldOfView(int eye) const { return m_eyes[clampEye(eye)].fovDeg; }

double VisionModel::GetPixelsPerDegree(int eye) const
{
    const Eye& e = m_eyes[clampEye(eye)];
    return focalPixels(e.height, e.fovDeg) * SimMath::kPi / 180.0;
}

void VisionModel::SetProfile(const SensoryProfile& profile)
{
    // Each value goes through the per-eye setter, so profile values are clamped or ignored exactly
    // as in direct calls.
    for (int eye = 0; eye < 2; ++eye) {
        const SensoryProfile::Eye& p = profile.eyes[eye];
        SetVisualAcuity(eye, p.acuity);
        SetContrastSensitivity(eye, p.contrastSensitivity);
        SetGlareTolerance(eye, p.glareTolerance);
        SetColorVision(eye, p.colorVision);
        SetScotomas(eye, p.field);
    }
}

void VisionModel::SetVisualAcuity(int eye, double acuity)
{
    // Zero, negative and non-finite acuity leave the old value. With default settings, the cap of
    // 2.0 gives a MAR of 0.5 arcmin, under the normal 1 arcmin, so the blur stays 0.
    if (std::isfinite(acuity) && acuity > 0.0) m_eyes[clampEye(eye)].acuity = std::min(acuity, 2.0);
}

void VisionModel::SetContrastSensitivity(int eye, double sensitivity)
{
    // Zero is accepted and gives a contrast factor of 0, which turns the image into its mean. The
    // cap of 2.5 limits the log reading, which GetContrastFactor halves and clamps to 1 anyway.
    if (std::isfinite(sensitivity) && sensitivity >= 0.0) m_eyes[clampEye(eye)].contrast = std::min(sensitivity, 2.5);
}

void VisionModel::SetGlareTolerance(int eye, double tolerance)
{
    // Zero is refused because GetGlareGain divides by the tolerance; anything above 1 becomes 1,
    // which adds no glare.
    if (std::isfinite(tolerance) && tolerance > 0.0) m_eyes[clampEye(eye)].glare = std::min(tolerance, 1.0);
}

void VisionModel::SetColorVision(int eye, const ColorVision& vision) { m_eyes[clampEye(eye)].color = vision; }

void VisionModel::SetScotomas(int eye, const ScotomaField& field)
{
    Eye& e = m_eyes[clampEye(eye)];
    e.scotomas = field;
    e.maskDirty = true;
}

double VisionModel::GetVisualAcuity(int eye) const { return m_eyes[clampEye(eye)].acuity; }
double VisionModel::GetContrastSensitivity(int eye) const { return m_eyes[clampEye(eye)].contrast; }
double VisionModel::GetGlareTolerance(int eye) const { return m_eyes[clampEye(eye)].glare; }
const ColorVision& VisionModel::GetColorVision(int eye) const { return m_eyes[clampEye(eye)].color; }
const ScotomaField& VisionModel::GetScotomas(int eye) const { return m_eyes[clampEye(eye)].scotomas; }

double VisionModel::GetBlurSigmaDeg(int eye) const
{
    const double mar = 1.0 / m_eyes[clampEye(eye)].acuity;
    const double m0 = m_settings.normalMarArcmin;
    // A MAR at or below normal gives no blur. Acuity 0.1 gives MAR 10 and sigma 0.5 * sqrt(99) ≈
    // 4.97 arcmin ≈ 0.083 degrees, about 0.2 px at 2.42 px per degree, just over Update's
    // threshold. Acuity 0.5 gives 0.014 degrees, which shows only in a magnified inset.
    if (mar <= m0) return 0.0;
    return m_settings.blurPerMar * std::sqrt(mar * mar - m0 * m0) / 60.0;
}

double VisionModel::GetBlurSigma(int eye) const { return GetBlurSigmaDeg(eye) * GetPixelsPerDegree(eye); }

double VisionModel::GetContrastFactor(int eye) const
{
    const double c = m_eyes[clampEye(eye)].contrast;
    // Values above 1 are read as log units and halved, so 1.5 gives 0.75. Values up to 1 are used
    // as fractions, so exactly 1 means normal under either reading.
    const double f = c > 1.0 ? c / 2.0 : c;   // Pelli-Robson log units: 2.0 is normal
    return std::max(0.0, std::min(1.0, f));
}

double VisionModel::GetGlareGain(int eye) const
{
    const double g = m_eyes[clampEye(eye)].glare;
    // Tolerance 1 gives 0, which skips the glare step; tolerance 0.5 gives 10 * (2 - 1) = 10.
    return g >= 1.0 ? 0.0 : m_settings.glareCoefficient * (1.0 / g - 1.0);
}

bool VisionModel::SetSurround(int eye, double mean, double veil)
{
    // On refusal the eye's surround state stays as it was.
    if (!std::isfinite(mean) || !std::isfinite(veil) || mean < 0.0 || veil < 0.0) return false;
    Eye& e = m_eyes[clampEye(eye)];
    e.surround = true;
    e.surroundMean = mean;
    e.surroundVeil = veil;
    return true;
}

void VisionModel::ClearSurround(int eye) { m_eyes[clampEye(eye)].surround = false; }

bool VisionModel::SetInputImage(int eye, const osg::Image* image)
{
    // Only unsigned-byte RGB or RGBA images are accepted, and the alpha byte of RGBA is dropped.
    // The input is resized and zero-filled before the copy, and rows are flipped so that row 0 is
    // the top.
    if (!image || !image->data() || image->s() <= 0 || image->t() <= 0) return false;
    if (image->getDataType() != GL_UNSIGNED_BYTE) return false;
    const GLenum fmt = image->getPixelFormat();
    const int channels = fmt == GL_RGB ? 3 : (fmt == GL_RGBA ? 4 : 0);
    if (channels == 0) return false;
    Eye& e = m_eyes[clampEye(eye)];
    const int w = image->s(), h = image->t();
    e.input.resize(w, h);
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = image->data(0, h - 1 - y);   // OpenGL rows run bottom up
        std::uint8_t* dst = e.input.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 3u;
        for (int x = 0; x < w; ++x) {
            dst[3 * x + 0] = src[channels * x + 0];
            dst[3 * x + 1] = src[channels * x + 1];
            dst[3 * x + 2] = src[channels * x + 2];
        }
    }
    return true;
}

bool VisionModel::SetInputImage(int eye, const VisionImage& image)
{
    // The buffer length must equal width * height * 3 exactly, because Update walks it by that
    // count without further checks.
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3u)
        return false;
    m_eyes[clampEye(eye)].input = image;
    return true;
}

void VisionModel::buildMask(Eye& e, int w, int h)
{
    // Recording the size and angle and clearing the flag first means that an empty scotoma field
    // leaves an empty mask that counts as current. Update reads an empty mask as no blind spots.
    e.maskW = w;
    e.maskH = h;
    e.maskFov = e.fovDeg;
    e.maskDirty = false;
    e.mask.clear();
    if (e.scotomas.IsEmpty()) return;
    e.mask.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    const double f = focalPixels(h, e.fovDeg);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The ray through the pixel centre, in camera space: x to the right, y forward at unit
            // distance, z up. The minus sign is needed because image rows run downward, and
            // dividing by the focal length makes the mask follow the field of view.
            const SimMath::Vec3 d((x + 0.5 - w / 2.0) / f, 1.0, -(y + 0.5 - h / 2.0) / f);
            e.mask[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                static_cast<float>(e.scotomas.OpacityAt(d));
        }
}

void VisionModel::addGlare(Eye& e, int w, int h, double gain)
{
    const int cell = std::max(2, m_settings.glareCellPx);
    // Cells are at least 2 px wide. A 200 x 160 image with 16 px cells gives 13 x 10 cells, with a
    // last column only 8 px wide.
    const int cw = (w + cell - 1) / cell, chh = (h + cell - 1) / cell;
    const double f = focalPixels(h, e.fovDeg);
    const double ppd = f * SimMath::kPi / 180.0;
    // Solid angle of one pixel in steradians, from its angular width of 1 / ppd degrees.
    const double pixelSr = std::pow(SimMath::ToRad(1.0 / ppd), 2.0);
    const float thr = static_cast<float>(m_settings.glareSourceLuminance);
    std::vector<double> source(static_cast<size_t>(cw) * static_cast<size_t>(chh), 0.0);
    bool any = false;
    for (int y = 0; y < h; ++y) {
        const float* p = e.linear.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 3u;
        double* srow = source.data() + static_cast<size_t>(y / cell) * static_cast<size_t>(cw);
        for (int x = 0; x < w; ++x, p += 3) {
            // Rec. 709 luminance of the linear pixel. Pixels at or above the threshold add their
            // luminance to their cell; the others add nothing.
            const float Y = 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
            if (Y >= thr) {
                srow[x / cell] += Y;
                any = true;
            }
        }
    }
    // With no source pixels, the veil and lastCentreVeil both stay 0.
    if (!any) return;
    // Cell centres as unit directions; sources with their energy E = L * omega.
    std::vector<SimMath::Vec3> dir(source.size());
    struct Src { SimMath::Vec3 d; double e; };
    std::vector<Src> srcs;
    for (int cy = 0; cy < chh; ++cy)
        for (int cx = 0; cx < cw; ++cx) {
            // Centres of a partial last row or column are clamped to the image edge.
            const double px = std::min<double>(w, (cx + 0.5) * cell), py = std::min<double>(h, (cy + 0.5) * cell);
            const size_t i = static_cast<size_t>(cy) * static_cast<size_t>(cw) + static_cast<size_t>(cx);
            dir[i] = SimMath::Vec3((px - w / 2.0) / f, 1.0, -(py - h / 2.0) / f).normalized();
            // Each source pixel counts as glareSourceGain times its own luminance spread over its
            // own solid angle.
            if (source[i] > 0.0) srcs.push_back({dir[i], source[i] * m_settings.glareSourceGain * pixelSr});
        }
    const double minAngle2 = m_settings.glareMinAngleDeg * m_settings.glareMinAngleDeg;
    const double toDeg2 = std::pow(180.0 / SimMath::kPi, 2.0);
    // The veil in the direction of the image centre, for insets of this view.
    double centre = 0.0;
    // 2 * (1 - cos theta) approximates theta squared for small angles, converted here to square
    // degrees. The image centre looks along (0, 1, 0), so the cosine is the source's y. The floor
    // of glareMinAngleDeg squared stops a source in the same direction from giving an unbounded
    // veil.
    for (const Src& s : srcs) centre += s.e / std::max(minAngle2, 2.0 * (1.0 - s.d.y) * toDeg2);
    e.lastCentreVeil = std::min(1.0, gain * centre);
    std::vector<float> veilCells(source.size());
    // Every cell sums over every source, so the cost grows with cells times sources; each cell's
    // veil is capped at 1.
    for (size_t i = 0; i < dir.size(); ++i) {
        double v = 0.0;
        for (const Src& s : srcs) {
            const double theta2 = std::max(minAngle2, 2.0 * (1.0 - dir[i].dot(s.d)) * toDeg2);
            v += s.e / theta2;
        }
        veilCells[i] = static_cast<float>(std::min(1.0, gain * v));
    }
    // Bilinear from cell centres to pixels, added to every channel.
    std::vector<int> col0(static_cast<size_t>(w)), col1(static_cast<size_t>(w));
    std::vector<float> colF(static_cast<size_t>(w)), rowVeil(static_cast<size_t>(cw));
    for (int x = 0; x < w; ++x) {
        // Fractional cell index of the pixel centre, so a pixel at a cell centre takes that cell's
        // value exactly; pixels outside the outermost centres clamp to the edge cells. These
        // column weights are computed once and reused for every row.
        const double gx = std::max(0.0, std::min(cw - 1.0, (x + 0.5) / cell - 0.5));
        col0[static_cast<size_t>(x)] = std::min(cw - 1, static_cast<int>(gx));
        col1[static_cast<size_t>(x)] = std::min(cw - 1, col0[static_cast<size_t>(x)] + 1);
        colF[static_cast<size_t>(x)] = static_cast<float>(gx - col0[static_cast<size_t>(x)]);
    }
    for (int y = 0; y < h; ++y) {
        const double gy = std::max(0.0, std::min(chh - 1.0, (y + 0.5) / cell - 0.5));
        const int y0 = std::min(chh - 1, static_cast<int>(gy)), y1 = std::min(chh - 1, y0 + 1);
        const float fy = static_cast<float>(gy - y0);
        const float* r0 = veilCells.data() + static_cast<size_t>(y0) * static_cast<size_t>(cw);
        const float* r1 = veilCells.data() + static_cast<size_t>(y1) * static_cast<size_t>(cw);
        for (int cx = 0; cx < cw; ++cx) rowVeil[static_cast<size_t>(cx)] = (1 - fy) * r0[cx] + fy * r1[cx];
        float* p = e.linear.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 3u;
        for (size_t x = 0; x < static_cast<size_t>(w); ++x, p += 3) {
            const float fx = colF[x];
            const float v = (1 - fx) * rowVeil[static_cast<size_t>(col0[x])] + fx * rowVeil[static_cast<size_t>(col1[x])];
            p[0] += v;
            p[1] += v;
            p[2] += v;
        }
    }
}

void VisionModel::Update(int eye)
{
    Eye& e = m_eyes[clampEye(eye)];
    // An eye without input gets an empty output instead of keeping an old one.
    if (e.input.empty()) {
        e.output = VisionImage();
        return;
    }
    const int w = e.input.width, h = e.input.height;
    const size_t n = e.input.pixels.size();
    // The blur scale comes from the input's height, not from the stored visual field, so it
    // matches the image actually given.
    const double ppd = focalPixels(h, e.fovDeg) * SimMath::kPi / 180.0;
    const double sigmaPx = GetBlurSigmaDeg(eye) * ppd;
    const double k = GetContrastFactor(eye);
    const double glare = GetGlareGain(eye);
    // The mask is rebuilt only when the scotomas or the field of view changed, or when the input
    // size differs from the size it was built for.
    if (e.maskDirty || e.maskW != w || e.maskH != h || e.maskFov != e.fovDeg) buildMask(e, w, h);
    const bool blur = sigmaPx >= 0.2, contrast = k < 1.0, color = !e.color.IsNormal(), mask = !e.mask.empty();
    e.lastMean = 0.0;
    e.lastCentreVeil = 0.0;
    // With nothing to change, the input bytes are copied as they are, and no linear-light buffer
    // is touched.
    if (!blur && !contrast && !color && !mask && glare <= 0.0) {
        e.output = e.input;
        return;
    }

    const TransferTables& t = tables();
    e.linear.resize(n);
    const std::uint8_t* in = e.input.data();
    // The colour matrix is applied first, to linear values; mf is row-major, so the red output
    // uses mf[0..2].
    if (color) {
        double m[3][3];
        e.color.GetMatrix(m);
        float mf[9];
        for (int i = 0; i < 9; ++i) mf[i] = static_cast<float>(m[i / 3][i % 3]);
        for (size_t i = 0; i < n; i += 3) {
            const float r = t.decode[in[i]], g = t.decode[in[i + 1]], b = t.decode[in[i + 2]];
            e.linear[i] = mf[0] * r + mf[1] * g + mf[2] * b;
            e.linear[i + 1] = mf[3] * r + mf[4] * g + mf[5] * b;
            e.linear[i + 2] = mf[6] * r + mf[7] * g + mf[8] * b;
        }
    } else {
        for (size_t i = 0; i < n; ++i) e.linear[i] = t.decode[in[i]];
    }
    // An inset adds the given veil, capped at 1, uniformly instead of finding sources of its own.
    // No veil is added at all while the eye's glare gain is 0.
    if (glare > 0.0 && e.surround) {
        const float veil = static_cast<float>(std::min(1.0, e.surroundVeil));
        for (float& v : e.linear) v += veil;
        e.lastCentreVeil = veil;
    } else if (glare > 0.0) {
        addGlare(e, w, h, glare);
    }
    // Blur runs after the veil is added and before the mean is taken, so the contrast pivot
    // reflects the blurred image.
    if (blur) gaussianBlur(e.linear, e.scratch, e.row, w, h, sigmaPx);

    float mean = 0.0f;
    if (contrast && e.surround) {
        mean = static_cast<float>(e.surroundMean);
    } else if (contrast) {
        double sum = 0.0;
        for (int y = 0; y < h; ++y) {
            const float* r = e.linear.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 3u;
            // Eight partial sums, so that the sum vectorises without reassociation flags.
            float part[8] = {0, 0, 0, 0, 0, 0, 0, 0};
            const size_t m = static_cast<size_t>(w) * 3u, m8 = m / 8u * 8u;
            for (size_t j = 0; j < m8; j += 8)
                for (size_t q = 0; q < 8; ++q) part[q] += r[j + q];
            for (size_t j = m8; j < m; ++j) part[0] += r[j];
            for (float v : part) sum += v;
        }
        // The mean is taken over every channel value after the colour, glare and blur steps; an
        // inset pivots on its surround mean instead.
        mean = static_cast<float>(sum / static_cast<double>(n));
    }
    e.lastMean = mean;
    // Contrast as v * k + mean * (1 - k); blind spots as v * (1 - o) + fill * o.
    const float kf = static_cast<float>(k), offset = mean * (1.0f - kf), fill = static_cast<float>(m_settings.scotomaFill);
    // The output is reallocated only when its shape changes, so repeated Updates of a same-size
    // image reuse its buffer.
    if (e.output.width != w || e.output.height != h || e.output.pixels.size() != n) e.output.resize(w, h);
    std::uint8_t* out = e.output.data();
    const float* v = e.linear.data();
    const float kk = contrast ? kf : 1.0f, off = contrast ? offset : 0.0f;
    if (mask) {
        const float* o = e.mask.data();
        for (size_t p = 0, i = 0; i < n; ++p, i += 3) {
            // With k = 0.5, mean 0.2 and fill 0.01, an unmasked 0.8 becomes 0.8 * 0.5 + 0.1 = 0.5,
            // opacity 1 gives 0.01 whatever the value, and opacity 0.5 gives 0.255, halfway
            // between the two.
            const float keep = (1.0f - o[p]) * kk, add = off * (1.0f - o[p]) + fill * o[p];
            out[i] = encode(t, v[i] * keep + add);
            out[i + 1] = encode(t, v[i + 1] * keep + add);
            out[i + 2] = encode(t, v[i + 2] * keep + add);
        }
    } else {
        for (size_t i = 0; i < n; ++i) out[i] = encode(t, v[i] * kk + off);
    }
}

const VisionImage& VisionModel::GetOutputImage(int eye) const { return m_eyes[clampEye(eye)].output; }
const VisionImage& VisionModel::GetInputImage(int eye) const { return m_eyes[clampEye(eye)].input; }
