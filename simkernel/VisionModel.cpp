#include "VisionModel.h"

#include <osg/GL>
#include <osg/Image>

#include <algorithm>
#include <cmath>

VisionModel::VisionModel() : SimKernelNode(eVisionModel, "VisionModel") {}

void VisionModel::SetVisualField(int eye, int width, int height)
{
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

void VisionModel::SetVisualAcuity(int eye, double acuity)
{
    if (std::isfinite(acuity) && acuity > 0.0) m_eyes[clampEye(eye)].acuity = std::min(acuity, 2.0);
}

void VisionModel::SetContrastSensitivity(int eye, double sensitivity)
{
    if (std::isfinite(sensitivity) && sensitivity >= 0.0) m_eyes[clampEye(eye)].contrast = std::min(sensitivity, 2.5);
}

double VisionModel::GetVisualAcuity(int eye) const { return m_eyes[clampEye(eye)].acuity; }
double VisionModel::GetContrastSensitivity(int eye) const { return m_eyes[clampEye(eye)].contrast; }

double VisionModel::GetBlurSigma(int eye) const
{
    // The eye image spans about 75 degrees in 200 pixels, far coarser than the
    // fovea, so the blur grows with the loss of acuity rather than with its
    // exact angular size: none at 1.0 (20/20), 4.5 pixels at 0.1 (20/200).
    const double a = m_eyes[clampEye(eye)].acuity;
    if (a >= 1.0) return 0.0;
    return std::min(12.0, 0.5 * (1.0 / a - 1.0));
}

double VisionModel::GetContrastFactor(int eye) const
{
    const double c = m_eyes[clampEye(eye)].contrast;
    const double f = c > 1.0 ? c / 2.0 : c;   // Pelli-Robson log units: 2.0 is normal
    return std::max(0.0, std::min(1.0, f));
}

bool VisionModel::SetInputImage(int eye, const osg::Image* image)
{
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
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3u)
        return false;
    m_eyes[clampEye(eye)].input = image;
    return true;
}

namespace {

// Separable Gaussian blur of a float RGB buffer, borders clamped.
void gaussianBlur(std::vector<float>& img, int w, int h, double sigma)
{
    const int radius = static_cast<int>(std::ceil(3.0 * sigma));
    std::vector<float> kernel(static_cast<size_t>(2 * radius + 1));
    float sum = 0.0f;
    for (int i = -radius; i <= radius; ++i) {
        kernel[static_cast<size_t>(i + radius)] = static_cast<float>(std::exp(-(i * i) / (2.0 * sigma * sigma)));
        sum += kernel[static_cast<size_t>(i + radius)];
    }
    for (float& k : kernel) k /= sum;
    std::vector<float> tmp(img.size());
    auto at = [w](int x, int y) { return (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3u; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                float acc = 0.0f;
                for (int i = -radius; i <= radius; ++i) {
                    const int xx = std::min(w - 1, std::max(0, x + i));
                    acc += kernel[static_cast<size_t>(i + radius)] * img[at(xx, y) + static_cast<size_t>(c)];
                }
                tmp[at(x, y) + static_cast<size_t>(c)] = acc;
            }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                float acc = 0.0f;
                for (int i = -radius; i <= radius; ++i) {
                    const int yy = std::min(h - 1, std::max(0, y + i));
                    acc += kernel[static_cast<size_t>(i + radius)] * tmp[at(x, yy) + static_cast<size_t>(c)];
                }
                img[at(x, y) + static_cast<size_t>(c)] = acc;
            }
}

}  // namespace

void VisionModel::Update(int eye)
{
    Eye& e = m_eyes[clampEye(eye)];
    if (e.input.empty()) {
        e.output = VisionImage();
        return;
    }
    const int w = e.input.width, h = e.input.height;
    const size_t n = e.input.pixels.size();
    e.scratch.resize(n);
    double mean = 0.0;
    for (size_t i = 0; i < n; ++i) {
        e.scratch[i] = e.input.pixels[i];
        mean += e.input.pixels[i];
    }
    mean /= static_cast<double>(n);
    const double sigma = GetBlurSigma(eye);
    if (sigma > 0.05) gaussianBlur(e.scratch, w, h, sigma);
    const double k = GetContrastFactor(eye);
    e.output.resize(w, h);
    for (size_t i = 0; i < n; ++i) {
        const double v = mean + (e.scratch[i] - mean) * k;
        e.output.pixels[i] = static_cast<std::uint8_t>(std::lround(std::max(0.0, std::min(255.0, v))));
    }
}

const VisionImage& VisionModel::GetOutputImage(int eye) const { return m_eyes[clampEye(eye)].output; }
const VisionImage& VisionModel::GetInputImage(int eye) const { return m_eyes[clampEye(eye)].input; }
