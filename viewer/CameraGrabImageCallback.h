#pragma once

// Post-draw callback of an eye camera: when armed, reads the camera's viewport
// once into a colour image (RGB bytes) and a depth image (floats), then disarms.
// A camera drawing into a framebuffer object has left it by then: given the
// images the camera reads back itself, the callback copies those instead, and
// must be the camera's final-draw callback (in the post-draw callback they
// still hold the frame before).
#include <osg/Camera>
#include <osg/Image>
#include <osg/ref_ptr>

class CameraGrabImageCallback : public osg::Camera::DrawCallback {
public:
    CameraGrabImageCallback() = default;
    CameraGrabImageCallback(osg::Image* colourSource, osg::Image* depthSource);

    void Arm(osg::Image* colour, osg::Image* depth);
    bool IsArmed() const { return m_armed; }
    unsigned int GetGrabCount() const { return m_grabs; }

    void operator()(osg::RenderInfo& renderInfo) const override;

private:
    mutable bool m_armed = false;
    mutable unsigned int m_grabs = 0;
    osg::ref_ptr<osg::Image> m_colour;
    osg::ref_ptr<osg::Image> m_depth;
    osg::ref_ptr<osg::Image> m_colourSource;
    osg::ref_ptr<osg::Image> m_depthSource;
};
