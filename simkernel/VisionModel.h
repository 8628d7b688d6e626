#pragma once

// What each eye of the user sees: the rendered eye view degraded by the user's
// visual acuity (a Gaussian blur) and contrast sensitivity (contrast loss
// towards the mean grey level). Eye index 0 is the left eye, 1 the right.
#include "SimKernelNode.h"
#include "VisionImage.h"

namespace osg { class Image; }

class SIMKERNEL_EXPORT VisionModel : public SimKernelNode {
public:
    VisionModel();

    // Size in pixels of the eye's image; both at least 1, at most 4096.
    void SetVisualField(int eye, int width, int height);
    void GetVisualField(int eye, int& width, int& height) const;

    // Decimal acuity (1.0 = 20/20) and contrast sensitivity (a fraction 0..1,
    // or a Pelli-Robson log value above 1, where 2.0 is normal).
    void SetVisualAcuity(int eye, double acuity);
    void SetContrastSensitivity(int eye, double sensitivity);
    double GetVisualAcuity(int eye) const;
    double GetContrastSensitivity(int eye) const;
    // Derived degradation: blur sigma in pixels and contrast factor 0..1.
    double GetBlurSigma(int eye) const;
    double GetContrastFactor(int eye) const;

    // Input as OpenGL reads it (RGB bytes, rows bottom to top) or as a plain
    // image (rows top to bottom). Returns false for an unusable image.
    bool SetInputImage(int eye, const osg::Image* image);
    bool SetInputImage(int eye, const VisionImage& image);
    // Computes the output image of an eye from its input.
    void Update(int eye);
    const VisionImage& GetOutputImage(int eye) const;
    const VisionImage& GetInputImage(int eye) const;

private:
    struct Eye {
        int width = 200, height = 160;
        double acuity = 1.0, contrast = 1.0;
        VisionImage input, output;
        std::vector<float> scratch;
    };
    static int clampEye(int eye) { return eye <= 0 ? 0 : 1; }
    Eye m_eyes[2];
};
