#pragma once

// What each eye of the user sees: the rendered eye view (a perspective camera
// with a known vertical field of view) degraded by the user's eyes, every
// operation defined in visual angle so that the result does not depend on the
// image size. Eye index 0 is the left eye, 1 the right. In linear light, in
// this order:
// 1. colour vision: the Machado, Oliveira and Fernandes (2009) matrix of the
//    eye's deficiency (ColorVision);
// 2. glare: a veil added to every pixel from the bright sources in view,
//    Stiles-Holladay disability glare L_veil = k * sum(E_i / theta_i^2) (theta
//    in degrees, E the source's luminance times its solid angle), with the part
//    a normal eye has left out: k = 10 * (1 / g - 1) for the user model's glare
//    sensitivity g (1 normal). An 8-bit image clips lamps and windows at white,
//    so a pixel whose luminance is above 0.98 counts as a source 100 times as
//    bright as white; sources and veil are summed over cells of 16 x 16 pixels
//    (angles between cell centres, at least 1 degree);
// 3. acuity: a Gaussian blur of standard deviation sigma = 0.5 * sqrt(MAR^2 -
//    1) arcmin, MAR = 1 / decimal acuity (the blur a normal eye, MAR 1 arcmin,
//    would add is left out), in pixels sigma * pixels per degree at the image
//    centre, (h / 2) / tan(fov / 2) * pi / 180;
// 4. contrast: pixel = mean + (pixel - mean) * c, with c the contrast
//    sensitivity as a fraction of normal, or a Pelli-Robson log value / 2;
// 5. blind spots: each pixel is darkened by the opacity of the eye's scotoma
//    field (ScotomaField) in its direction.
// An eye with nothing to change passes its image through unchanged.
// An eye image that shows only the middle of a wider view (a magnified inset,
// which makes a blur of a fraction of an arcminute visible) is degraded the
// same way, except that glare and contrast depend on the whole field: such an
// eye takes the veil at the wider view's centre and the luminance the wider
// view's contrast loss pivots on (SetSurround), instead of its own.
#include "ColorVision.h"
#include "ScotomaField.h"
#include "SimKernelNode.h"
#include "VisionImage.h"

#include <cstdint>
#include <vector>

namespace osg { class Image; }
class SensoryProfile;

class SIMKERNEL_EXPORT VisionModel : public SimKernelNode {
public:
    struct Settings {
        double blurPerMar = 0.5;               // sigma as a fraction of the MAR
        double normalMarArcmin = 1.0;
        double glareCoefficient = 10.0;        // Stiles-Holladay k of a normal eye
        double glareSourceLuminance = 0.98;    // linear luminance from which a pixel is a source
        double glareSourceGain = 100.0;        // a source's luminance in units of white
        int glareCellPx = 16;
        double glareMinAngleDeg = 1.0;
        double scotomaFill = 0.01;             // linear level a fully blind spot shows
    };

    VisionModel();

    // Size in pixels of the eye's image; both at least 1, at most 4096.
    void SetVisualField(int eye, int width, int height);
    void GetVisualField(int eye, int& width, int& height) const;
    // Vertical field of view of the eye camera in degrees (1..170, default 60).
    void SetFieldOfView(int eye, double verticalDeg);
    double GetFieldOfView(int eye) const;
    // Pixels per degree at the centre of the eye's image of the visual-field size.
    double GetPixelsPerDegree(int eye) const;

    // All values of both eyes from a sensory profile.
    void SetProfile(const SensoryProfile& profile);
    // Decimal acuity (1.0 = 20/20) and contrast sensitivity (a fraction 0..1,
    // or a Pelli-Robson log value above 1, where 2.0 is normal).
    void SetVisualAcuity(int eye, double acuity);
    void SetContrastSensitivity(int eye, double sensitivity);
    // Glare sensitivity of the user model: 1 normal, lower = more disabling glare.
    void SetGlareTolerance(int eye, double tolerance);
    void SetColorVision(int eye, const ColorVision& vision);
    void SetScotomas(int eye, const ScotomaField& field);
    double GetVisualAcuity(int eye) const;
    double GetContrastSensitivity(int eye) const;
    double GetGlareTolerance(int eye) const;
    const ColorVision& GetColorVision(int eye) const;
    const ScotomaField& GetScotomas(int eye) const;
    // Derived degradation: blur sigma in degrees and in pixels of the visual
    // field, contrast factor 0..1, glare coefficient (0 for a normal eye).
    double GetBlurSigmaDeg(int eye) const;
    double GetBlurSigma(int eye) const;
    double GetContrastFactor(int eye) const;
    double GetGlareGain(int eye) const;

    void SetSettings(const Settings& s) { m_settings = s; }
    const Settings& GetSettings() const { return m_settings; }

    // Makes the eye an inset of a wider view: 'veil' (linear light) is added to
    // every pixel in place of a veil from the inset's own sources, and contrast
    // is reduced about 'mean' (linear light). Negative or non-finite values
    // are refused (false); ClearSurround goes back to the eye's own image.
    bool SetSurround(int eye, double mean, double veil);
    void ClearSurround(int eye);
    bool HasSurround(int eye) const { return m_eyes[clampEye(eye)].surround; }
    // Of the last Update of the eye: the linear luminance its contrast loss
    // pivoted on (0 when its contrast is normal) and the veil it added at the
    // image centre (0 without glare).
    double GetMeanLuminance(int eye) const { return m_eyes[clampEye(eye)].lastMean; }
    double GetCentreVeil(int eye) const { return m_eyes[clampEye(eye)].lastCentreVeil; }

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
        double fovDeg = 60.0;
        double acuity = 1.0, contrast = 1.0, glare = 1.0;
        ColorVision color;
        ScotomaField scotomas;
        VisionImage input, output;
        std::vector<float> linear, scratch, row, mask;
        bool surround = false;
        double surroundMean = 0.0, surroundVeil = 0.0;
        double lastMean = 0.0, lastCentreVeil = 0.0;
        int maskW = 0, maskH = 0;
        double maskFov = 0.0;
        bool maskDirty = true;
    };
    static int clampEye(int eye) { return eye <= 0 ? 0 : 1; }
    void buildMask(Eye& e, int w, int h);
    void addGlare(Eye& e, int w, int h, double gain);
    Eye m_eyes[2];
    Settings m_settings;
};
