#include "VirtualGesture.h"

#include "VirtualCamera.h"

namespace GestureRecognition {

VirtualGesture::VirtualGesture(const std::string& name, bool rightHand)
    : SimKernelNode(eVirtualGesture, name), m_rightHand(rightHand)
{
}

SimTimePath VirtualGesture::GetWorldPath() const
{
    SimTimePath out;
    if (!m_camera) return out;
    for (int i = 0; i < m_path.GetNumPoints(); ++i) out.Add(m_path.GetTime(i), m_camera->BoxToWorld(m_path.GetPoint(i)));
    return out;
}

void VirtualGesture::SetVisible(bool on)
{
    if (m_visible == on) return;
    m_visible = on;
    if (m_camera) m_camera->Repaint();
}

}  // namespace GestureRecognition
