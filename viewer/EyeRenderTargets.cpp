/*
 * Keeps four off-screen cameras, two per eye: a whole-field target with colour and depth read
 * back, and a magnified inset with colour only, each copying its pixels through a grab callback.
 * The constructor makes all four once; Attach hangs an eye's pair under an osgViewer view as
 * slaves and copies the master camera's children, Detach takes them out, and Arm tells both grabs
 * of an eye which images to fill next. m_views records the view each eye hangs under, which lets
 * Attach tell a first attachment from a repeat and lets Detach find the slaves to remove.
 */
#include "EyeRenderTargets.h"

#include "CameraGrabImageCallback.h"

#include <osg/GraphicsContext>
#include <osgViewer/View>

#include <cmath>

double EyeRenderTargets::InsetFieldOfView(double fovDeg)
{
    // The tangent of the half angle shrinks by the magnification: at 60 degrees, tan 30° = 0.577,
    // divided by 50 gives 0.01155, and 2·atan of that is about 1.32 degrees.
    const double half = std::tan(fovDeg * M_PI / 360.0) / kMagnification;
    return 2.0 * std::atan(half) * 180.0 / M_PI;
}

EyeRenderTargets::EyeRenderTargets()
{
    for (int eye = 0; eye < 2; ++eye) {
        // The whole field reads back depth as well; the inset only colour.
        makeTarget(m_targets[eye][0], kWidth, kHeight, true);
        makeTarget(m_targets[eye][1], kInsetWidth, kInsetHeight, false);
    }
}

EyeRenderTargets::~EyeRenderTargets() { Detach(); }

void EyeRenderTargets::makeTarget(Target& t, int width, int height, bool withDepth)
{
    t.camera = new osg::Camera;
    t.camera->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
    t.camera->setRenderOrder(osg::Camera::PRE_RENDER);
    t.camera->setViewport(0, 0, width, height);
    t.camera->setClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    t.camera->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
    t.camera->setProjectionResizePolicy(osg::Camera::FIXED);
    t.camera->getOrCreateStateSet()->setGlobalDefaults();
    // Read back into images after every draw (with the framebuffer object
    // bound); the grab copies them in the final-draw callback, the first one
    // to run once this frame's pixels are in the images.
    t.colour = new osg::Image;
    t.colour->allocateImage(width, height, 1, GL_RGB, GL_UNSIGNED_BYTE);
    t.camera->attach(osg::Camera::COLOR_BUFFER, t.colour.get());
    if (withDepth) {
        t.depth = new osg::Image;
        t.depth->allocateImage(width, height, 1, GL_DEPTH_COMPONENT, GL_FLOAT);
        t.camera->attach(osg::Camera::DEPTH_BUFFER, t.depth.get());
    } else {
        // The inset still draws with a depth buffer, a 24-bit one that is never read back.
        t.camera->attach(osg::Camera::DEPTH_BUFFER, GL_DEPTH_COMPONENT24);
    }
    t.grab = new CameraGrabImageCallback(t.colour.get(), t.depth.get());
    t.camera->setFinalDrawCallback(t.grab.get());
}

void EyeRenderTargets::Attach(int eye, osgViewer::View* view, osg::GraphicsContext* context, unsigned int cullMask)
{
    // An eye of 0 or less selects slot 0, any other value slot 1.
    const int e = eye <= 0 ? 0 : 1;
    if (!view) return;
    // Moving an eye to another view first takes its cameras out of the old one, so they never hang
    // under two views at once.
    if (m_views[e] && m_views[e] != view) {
        for (int inset = 0; inset < 2; ++inset) {
            const unsigned int i = m_views[e]->findSlaveIndexForCamera(m_targets[e][inset].camera.get());
            // An index not below getNumSlaves means the camera is not a slave of that view, and
            // nothing is removed.
            if (i < m_views[e]->getNumSlaves()) m_views[e]->removeSlave(i);
        }
        m_views[e] = nullptr;
    }
    osg::Camera* master = view->getCamera();
    for (int inset = 0; inset < 2; ++inset) {
        Target& t = m_targets[e][inset];
        t.camera->setCullMask(cullMask);
        if (master) t.camera->setClearColor(master->getClearColor());
        if (t.camera->getGraphicsContext() != context) t.camera->setGraphicsContext(context);
        // Slaves are added only on the first attachment to a view; a repeat only refreshes cull
        // mask, clear colour, context and children.
        if (!m_views[e]) {
            // The inset narrows the master's lens: clip coordinates scaled up
            // by the magnification about the centre.
            const double m = inset ? kMagnification : 1.0;
            // The projection offset scale(m, m, 1) with m = 50 makes the central 1/50 of the
            // master's clip space fill the inset's viewport.
            view->addSlave(t.camera.get(), osg::Matrixd::scale(m, m, 1.0), osg::Matrixd::identity(), true);
        }
        // Draw what the master draws (its scene may have been set since).
        if (master) {
            // Children are replaced rather than appended, so a repeated Attach never adds the
            // scene twice.
            t.camera->removeChildren(0, t.camera->getNumChildren());
            for (unsigned int c = 0; c < master->getNumChildren(); ++c) t.camera->addChild(master->getChild(c));
        }
    }
    m_views[e] = view;
}

void EyeRenderTargets::Detach()
{
    for (int e = 0; e < 2; ++e) {
        if (!m_views[e]) continue;
        for (int inset = 0; inset < 2; ++inset) {
            const unsigned int i = m_views[e]->findSlaveIndexForCamera(m_targets[e][inset].camera.get());
            if (i < m_views[e]->getNumSlaves()) m_views[e]->removeSlave(i);
        }
        // Both slots end null, so a later Attach adds the slaves again and a second Detach does
        // nothing.
        m_views[e] = nullptr;
    }
}

osg::Camera* EyeRenderTargets::GetCamera(int eye, bool inset) const
{
    return m_targets[eye <= 0 ? 0 : 1][inset ? 1 : 0].camera.get();
}

CameraGrabImageCallback* EyeRenderTargets::GetGrab(int eye, bool inset) const
{
    return m_targets[eye <= 0 ? 0 : 1][inset ? 1 : 0].grab.get();
}

void EyeRenderTargets::Arm(int eye, osg::Image* colour, osg::Image* depth, osg::Image* insetColour)
{
    const int e = eye <= 0 ? 0 : 1;
    m_targets[e][0].grab->Arm(colour, depth);
    // The inset grab gets no depth image, as its target reads none back.
    m_targets[e][1].grab->Arm(insetColour, nullptr);
}
