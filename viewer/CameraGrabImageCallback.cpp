/*
 * Grabs one frame from an eye camera each time it is armed. Arm stores the target images and sets
 * the flag; the next draw call clears it and either copies the source images given at construction
 * or reads the viewport's pixels, then counts the grab.
 */
#include "CameraGrabImageCallback.h"

#include <osg/RenderInfo>
#include <osg/Viewport>

#include <cstring>

namespace {
// Reallocates the target to the source's size, format and packing, then copies the raw bytes; does
// nothing if either image or the source's data is missing.
void copyImage(const osg::Image* from, osg::Image* to)
{
    if (!from || !to || !from->data()) return;
    to->allocateImage(from->s(), from->t(), 1, from->getPixelFormat(), from->getDataType(), from->getPacking());
    std::memcpy(to->data(), from->data(), from->getTotalSizeInBytes());
}
}  // namespace

CameraGrabImageCallback::CameraGrabImageCallback(osg::Image* colourSource, osg::Image* depthSource)
    : m_colourSource(colourSource), m_depthSource(depthSource)
{
}

void CameraGrabImageCallback::Arm(osg::Image* colour, osg::Image* depth)
{
    m_colour = colour;
    m_depth = depth;
    m_armed = true;
}

void CameraGrabImageCallback::operator()(osg::RenderInfo& renderInfo) const
{
    if (!m_armed) return;
    // Disarmed first, so a draw that finds no viewport drops the request instead of retrying on
    // the next frame.
    m_armed = false;
    // With any source image given, the viewport is never read.
    if (m_colourSource.valid() || m_depthSource.valid()) {
        copyImage(m_colourSource.get(), m_colour.get());
        copyImage(m_depthSource.get(), m_depth.get());
        ++m_grabs;
        return;
    }
    const osg::Camera* camera = renderInfo.getCurrentCamera();
    const osg::Viewport* vp = camera ? camera->getViewport() : nullptr;
    if (!vp) return;
    const int x = static_cast<int>(vp->x());
    const int y = static_cast<int>(vp->y());
    const int w = static_cast<int>(vp->width());
    const int h = static_cast<int>(vp->height());
    // An empty viewport leaves both images and the grab count unchanged.
    if (w <= 0 || h <= 0) return;
    if (m_colour.valid()) m_colour->readPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE);
    if (m_depth.valid()) m_depth->readPixels(x, y, w, h, GL_DEPTH_COMPONENT, GL_FLOAT);
    ++m_grabs;
}
