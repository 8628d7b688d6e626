#pragma once

// The eye views drawn off screen, at a resolution where the vision model's
// numbers become visible. Per eye two cameras follow the eye camera of the
// view they hang under (same placement, lens and scene): the whole field at
// kWidth x kHeight, and a foveal inset, the middle of that field magnified
// kMagnification times at kInsetWidth x kInsetHeight. At the eye camera's 60
// degrees a whole-field pixel is 1/7.7 degree, so the blur of a decimal acuity
// of 0.4 (a sigma of about 1.1 arcminutes) stays below a pixel; in the inset a
// pixel is 1/145 degree and the same blur has a sigma of about 2.8 pixels.
#include <osg/Camera>
#include <osg/Image>
#include <osg/ref_ptr>

namespace osg { class GraphicsContext; }
namespace osgViewer { class View; }
class CameraGrabImageCallback;

class EyeRenderTargets {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 512;
    static constexpr int kInsetWidth = 240;
    static constexpr int kInsetHeight = 192;
    static constexpr double kMagnification = 50.0;

    // Vertical field of view of the inset for an eye camera of 'fovDeg'.
    static double InsetFieldOfView(double fovDeg);

    EyeRenderTargets();
    ~EyeRenderTargets();
    EyeRenderTargets(const EyeRenderTargets&) = delete;
    EyeRenderTargets& operator=(const EyeRenderTargets&) = delete;

    // Hangs the eye's two cameras under the view as slaves drawing into the
    // context; again for the same view only re-checks the scene they draw.
    void Attach(int eye, osgViewer::View* view, osg::GraphicsContext* context, unsigned int cullMask);
    // Takes the cameras out of the views they hang under.
    void Detach();

    osg::Camera* GetCamera(int eye, bool inset) const;
    // Arms both grabs of the eye: the next frame it draws is copied into
    // 'colour' and 'depth' (whole field) and 'insetColour'.
    void Arm(int eye, osg::Image* colour, osg::Image* depth, osg::Image* insetColour);
    CameraGrabImageCallback* GetGrab(int eye, bool inset) const;

private:
    struct Target {
        osg::ref_ptr<osg::Camera> camera;
        osg::ref_ptr<osg::Image> colour, depth;   // what the camera reads back each frame
        osg::ref_ptr<CameraGrabImageCallback> grab;
    };
    static void makeTarget(Target& t, int width, int height, bool withDepth);
    Target m_targets[2][2];                    // [eye][inset]
    osgViewer::View* m_views[2] = {nullptr, nullptr};
};
