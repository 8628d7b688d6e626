#include "WheelchairModel.h"

#include "NodeMasks.h"
#include "XmlTree.h"

#include <osg/Geode>
#include <osg/Group>
#include <osg/MatrixTransform>
#include <osg/PolygonMode>
#include <osg/Shape>
#include <osg/ShapeDrawable>

#include <cmath>

WheelchairModel::WheelchairModel() : SimKernelNode(eWheelchairModel, "Wheelchair") { build(); }

WheelchairModel::~WheelchairModel() { RemoveAllChildren(); }

bool WheelchairModel::LoadFromFile(const std::string& path)
{
    std::string data, error;
    if (!XmlTree::ReadFile(path, data, error)) {
        SimLogError("0150", error);
        return false;
    }
    return LoadFromString(data, path);
}

bool WheelchairModel::LoadFromString(const std::string& data, const std::string& fileName)
{
    XmlTree tree;
    if (!tree.Parse(data)) {
        SimLogError("0151", "wheelchair: " + tree.Error());
        return false;
    }
    const XmlTree::Element* root = tree.Root();
    if (root->name != "Wheelchair") {
        SimLogError("0152", "wheelchair: root element is not \"Wheelchair\"");
        return false;
    }
    double v[4] = {0.65, 1.05, 0.5, 0.3};
    const char* keys[4] = {"width", "length", "seatHeight", "wheelRadius"};
    for (int i = 0; i < 4; ++i) {
        if (root->has(keys[i]) && (!root->number(keys[i], v[i]) || v[i] <= 0.05 || v[i] > 5.0)) {
            SimLogError("0153", std::string("wheelchair: ") + keys[i] + " must be a number of metres between 0.05 and 5");
            return false;
        }
    }
    m_width = v[0];
    m_length = v[1];
    m_seatHeight = v[2];
    m_wheelRadius = v[3];
    m_fileName = fileName;
    SetName(root->attr("name", "Wheelchair"));
    build();
    return true;
}

void WheelchairModel::build()
{
    RemoveAllChildren();
    m_parts.clear();
    for (const char* p : {"Frame", "Seat", "LeftRearWheel", "RightRearWheel", "LeftCaster", "RightCaster"}) {
        m_parts.emplace_back(new SimKernelNode(eWheelchairPart, p));
        AddChild(m_parts.back().get());
    }
    m_graphics = new osg::Group;
    m_graphics->setName("Wheelchair");
    m_xform = new osg::MatrixTransform;
    m_graphics->addChild(m_xform.get());
    auto add = [this](osg::Shape* s, const osg::Vec4& c) {
        osg::ref_ptr<osg::ShapeDrawable> d = new osg::ShapeDrawable(s);
        d->setColor(c);
        osg::ref_ptr<osg::Geode> g = new osg::Geode;
        g->addDrawable(d.get());
        g->setNodeMask(NodeMasks::kWheelchair);
        m_xform->addChild(g.get());
        osg::ref_ptr<osg::ShapeDrawable> d2 = new osg::ShapeDrawable(s);
        d2->setColor(osg::Vec4(1, 0.3f, 0.3f, 1));
        osg::ref_ptr<osg::Geode> g2 = new osg::Geode;
        g2->addDrawable(d2.get());
        g2->setNodeMask(NodeMasks::kWheelchairCollision);
        g2->getOrCreateStateSet()->setAttributeAndModes(
            new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE));
        m_xform->addChild(g2.get());
    };
    const float w = static_cast<float>(m_width), l = static_cast<float>(m_length), h = static_cast<float>(m_seatHeight),
                r = static_cast<float>(m_wheelRadius);
    add(new osg::Box(osg::Vec3(0, 0, h), w * 0.8f, l * 0.5f, 0.06f), osg::Vec4(0.2f, 0.2f, 0.25f, 1));
    add(new osg::Box(osg::Vec3(0, -l * 0.25f, h + 0.25f), w * 0.8f, 0.05f, 0.5f), osg::Vec4(0.2f, 0.2f, 0.25f, 1));
    for (float side : {-1.0f, 1.0f}) {
        osg::ref_ptr<osg::Cylinder> wheel = new osg::Cylinder(osg::Vec3(side * w / 2, -l * 0.15f, r), r, 0.04f);
        wheel->setRotation(osg::Quat(osg::PI_2, osg::Vec3(0, 1, 0)));
        add(wheel.get(), osg::Vec4(0.1f, 0.1f, 0.1f, 1));
        osg::ref_ptr<osg::Cylinder> caster = new osg::Cylinder(osg::Vec3(side * w * 0.4f, l * 0.4f, 0.08f), 0.08f, 0.03f);
        caster->setRotation(osg::Quat(osg::PI_2, osg::Vec3(0, 1, 0)));
        add(caster.get(), osg::Vec4(0.1f, 0.1f, 0.1f, 1));
    }
    SetTransform(m_pos, m_rot);
}

void WheelchairModel::SetTransform(const osg::Vec3d& pos, const osg::Quat& rot)
{
    if (!pos.valid() || !rot.asVec4().valid()) return;
    m_pos = pos;
    m_rot = rot;
    if (m_xform) m_xform->setMatrix(osg::Matrixd::rotate(rot) * osg::Matrixd::translate(pos));
}

bool WheelchairModel::ConvertTransformBaseToValid(osg::Vec3d& pos, osg::Quat& rot, bool keepHeight) const
{
    if (!pos.valid()) return false;
    if (!keepHeight) pos.z() = 0.0;
    const osg::Vec3d f = rot * osg::Vec3d(0, 1, 0);
    const double heading = (f.valid() && (f.x() != 0.0 || f.y() != 0.0)) ? std::atan2(-f.x(), f.y()) : 0.0;
    rot = osg::Quat(heading, osg::Vec3d(0, 0, 1));
    return true;
}

bool WheelchairModel::Move(const std::string& command)
{
    const double step = 0.05, turn = osg::DegreesToRadians(5.0);
    const osg::Vec3d forward = m_rot * osg::Vec3d(0, 1, 0);
    if (command == "MoveForward") SetTransform(m_pos + forward * step, m_rot);
    else if (command == "MoveBackward") SetTransform(m_pos - forward * step, m_rot);
    else if (command == "TurnLeft") SetTransform(m_pos, m_rot * osg::Quat(turn, osg::Vec3d(0, 0, 1)));
    else if (command == "TurnRight") SetTransform(m_pos, m_rot * osg::Quat(-turn, osg::Vec3d(0, 0, 1)));
    else return false;
    return true;
}

SimKernelNode* WheelchairModel::GetPart(const std::string& name) const
{
    for (const auto& p : m_parts)
        if (p->GetName() == name) return p.get();
    return nullptr;
}

osg::Group* WheelchairModel::GetOsgRepresentation() const { return m_graphics.get(); }
