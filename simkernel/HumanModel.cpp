#include "HumanModel.h"

#include "GaitModule.h"

#include "JointLimits.h"
#include "MotionManager.h"
#include "NodeMasks.h"
#include "OsgConvert.h"
#include "SceneModel.h"

#include <osg/Geode>
#include <osg/Group>
#include <osg/Material>
#include <osg/MatrixTransform>
#include <osg/PolygonMode>
#include <osg/Shape>
#include <osg/ShapeDrawable>

#include <algorithm>
#include <cmath>

using SimMath::Mat3;
using SimMath::Vec3;

HumanModel::HumanModel(const AvatarDescription* avatar, const UserCapabilities* user)
    : SimKernelNode(eHumanModel, "HumanModel")
{
    if (avatar) {
        m_avatar.SetDefaults(avatar->GetModelType());
        m_fileName = avatar->GetFileName();
    }
    double stature = avatar ? avatar->GetStatureM() : AvatarDescription::DefaultStature(Cal3DModule::eMan);
    double mass = avatar ? avatar->GetMassKg() : AvatarDescription::DefaultMass(Cal3DModule::eMan);
    if (user) {
        m_hasUser = true;
        m_user.CopyFrom(*user);
        if (!user->GetFileName().empty()) m_fileName = user->GetFileName();
        if (user->GetStatureM() > 0.0) stature = user->GetStatureM();
        if (user->GetMassKg() > 0.0) mass = user->GetMassKg();
    }
    m_skeleton = std::make_shared<HumanSkeleton>(stature, mass);
    if (user) m_skeleton->ApplyCapabilities(*user);
    SetName(m_fileName.empty() ? "HumanModel" : m_fileName.substr(m_fileName.find_last_of("/\\") + 1));

    m_senses = SensoryProfile::FromCapabilities(user ? &m_user : nullptr);
    m_vision.SetProfile(m_senses);
    m_eyeJoint[0] = m_skeleton->FindJoint("LeftEye_joint");
    m_eyeJoint[1] = m_skeleton->FindJoint("RightEye_joint");
    m_handJoint[0] = m_skeleton->FindJoint("LeftHand_joint");
    m_handJoint[1] = m_skeleton->FindJoint("RightHand_joint");

    // The dependency tree: joints under their parents, the vision model below the body.
    for (int j = 0; j < m_skeleton->GetNumJoints(); ++j) {
        const HumanSkeleton::Joint& joint = m_skeleton->GetJoint(j);
        const bool eye = j == m_eyeJoint[0] || j == m_eyeJoint[1];
        const bool hand = j == m_handJoint[0] || j == m_handJoint[1];
        m_jointNodes.emplace_back(new SimKernelNode(eye ? eHumanEye : (hand ? eHumanHand : eHumanJoint), joint.name));
        SimKernelNode* parent = joint.parent < 0 ? static_cast<SimKernelNode*>(this)
                                                 : m_jointNodes[static_cast<size_t>(joint.parent)].get();
        parent->AddChild(m_jointNodes.back().get());
    }
    AddChild(&m_vision);
    m_motion.reset(new MotionManager(this));
    AddChild(m_motion.get());

    m_current = DataConfiguration(m_skeleton);
    buildGraphics();
    ApplyConfiguration();
    m_gait.reset(new GaitModule(this));
    AddChild(m_gait.get());
}

HumanModel::~HumanModel()
{
    RemoveAllChildren();
    m_jointNodes.clear();
}

DataConfiguration HumanModel::GetNeutralConfiguration() const
{
    DataConfiguration c(m_skeleton);
    m_skeleton->Clamp(c.Values());
    return c;
}

bool HumanModel::ApplyConfiguration()
{
    if (m_current.GetLayout() != m_skeleton.get()) {
        // A configuration made for another body: keep what matches by joint name.
        DataConfiguration fresh(m_skeleton);
        if (const HumanSkeleton* other = m_current.GetLayout()) {
            for (int j = 0; j < other->GetNumJoints(); ++j) {
                std::vector<double> a;
                if (m_current.GetJointAngles(other->GetJoint(j).name, a)) fresh.SetJointAngles(other->GetJoint(j).name, a);
            }
        }
        m_current = fresh;
    }
    const bool clamped = m_skeleton->Clamp(m_current.Values());
    updateKinematics();
    updateGraphics();
    return clamped;
}

bool HumanModel::ApplyConfiguration(const DataConfiguration& config)
{
    m_current = config;
    return ApplyConfiguration();
}

void HumanModel::updateKinematics()
{
    // Whoever changed the values, the body is only ever posed within its limits.
    if (m_current.GetLayout() == m_skeleton.get()) m_skeleton->Clamp(m_current.Values());
    const Mat3 rootRot = SimMath::AxisAngle(Vec3(0, 0, 1), m_heading);
    m_skeleton->ForwardKinematics(m_rootPos, rootRot, m_current.Values(), m_pos, m_rot);
}

Vec3 HumanModel::GetJointPosition(int joint) const
{
    return joint >= 0 && joint < static_cast<int>(m_pos.size()) ? m_pos[static_cast<size_t>(joint)] : Vec3();
}

Mat3 HumanModel::GetJointRotation(int joint) const
{
    return joint >= 0 && joint < static_cast<int>(m_rot.size()) ? m_rot[static_cast<size_t>(joint)] : Mat3();
}

Vec3 HumanModel::GetJointPosition(const std::string& jointName) const
{
    return GetJointPosition(m_skeleton->FindJoint(jointName));
}

Vec3 HumanModel::GetHandPosition(bool right) const { return GetJointPosition(m_handJoint[right ? 1 : 0]); }

Vec3 HumanModel::GetEyePosition(int eye) const { return GetJointPosition(m_eyeJoint[eye <= 0 ? 0 : 1]); }

Vec3 HumanModel::GetGazeDirection(int eye) const
{
    return GetJointRotation(m_eyeJoint[eye <= 0 ? 0 : 1]) * Vec3(0, 1, 0);
}

osg::Matrixd HumanModel::GetEyeMatrix(int eye) const
{
    const int j = m_eyeJoint[eye <= 0 ? 0 : 1];
    return OsgConvert::ToMatrix(GetJointRotation(j), GetJointPosition(j));
}

void HumanModel::SetTranslation(const osg::Vec3d& pos)
{
    if (!pos.valid()) return;
    m_rootPos = OsgConvert::FromOsg(pos);
    updateKinematics();
    updateGraphics();
}

osg::Vec3d HumanModel::GetTranslation() const { return OsgConvert::ToOsg(m_rootPos); }

void HumanModel::SetRotation(const osg::Quat& rot)
{
    const osg::Vec3d f = rot * osg::Vec3d(0, 1, 0);
    if (!f.valid() || (f.x() == 0.0 && f.y() == 0.0)) return;
    m_heading = std::atan2(-f.x(), f.y());
    updateKinematics();
    updateGraphics();
}

osg::Quat HumanModel::GetRotation() const { return osg::Quat(m_heading, osg::Vec3d(0, 0, 1)); }

bool HumanModel::ConvertTransformToFloorValid(const SceneModel* scene, osg::Vec3d& pos, osg::Quat& rot,
                                              bool keepHeight) const
{
    if (!scene || !scene->HasFloor() || !pos.valid()) return false;
    const osg::BoundingBox box = scene->ComputeFloorAABB();
    pos.x() = std::max<double>(box.xMin(), std::min<double>(box.xMax(), pos.x()));
    pos.y() = std::max<double>(box.yMin(), std::min<double>(box.yMax(), pos.y()));
    if (!keepHeight) pos.z() = scene->GetFloorHeight();
    const osg::Vec3d f = rot * osg::Vec3d(0, 1, 0);
    const double heading = (f.valid() && (f.x() != 0.0 || f.y() != 0.0)) ? std::atan2(-f.x(), f.y()) : 0.0;
    rot = osg::Quat(heading, osg::Vec3d(0, 0, 1));
    return true;
}

osg::Group* HumanModel::GetOsgRepresentation() const { return m_graphics.get(); }

namespace {

osg::Geode* makeShapeGeode(osg::Shape* shape, const osg::Vec4& color, unsigned int mask, bool wire)
{
    osg::ref_ptr<osg::ShapeDrawable> d = new osg::ShapeDrawable(shape);
    d->setColor(color);
    osg::Geode* g = new osg::Geode;
    g->addDrawable(d.get());
    g->setNodeMask(mask);
    if (wire) {
        g->getOrCreateStateSet()->setAttributeAndModes(
            new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE));
    }
    return g;
}

}  // namespace

void HumanModel::buildGraphics()
{
    m_graphics = new osg::Group;
    m_graphics->setName("HumanModel");
    const osg::Vec4 skin(0.85f, 0.72f, 0.6f, 1.0f), wire(0.1f, 0.8f, 0.2f, 1.0f), poi(1.0f, 0.9f, 0.0f, 1.0f);
    for (int j = 0; j < m_skeleton->GetNumJoints(); ++j) {
        const HumanSkeleton::Joint& joint = m_skeleton->GetJoint(j);
        osg::ref_ptr<osg::MatrixTransform> xf = new osg::MatrixTransform;
        xf->setName(joint.name);
        const double len = joint.segment.length();
        if (len > 1e-6 && joint.radius > 0.0) {
            const osg::Vec3 dir(static_cast<float>(joint.segment.x / len), static_cast<float>(joint.segment.y / len),
                                static_cast<float>(joint.segment.z / len));
            osg::Quat q;
            q.makeRotate(osg::Vec3(0, 0, 1), dir);
            const osg::Vec3 centre = dir * static_cast<float>(len * 0.5);
            const float r = static_cast<float>(joint.radius);
            osg::ref_ptr<osg::Shape> body, col;
            if (joint.name.find("Torso") != std::string::npos) {
                // The trunk is wide and shallow: a rounded look would make it a stack of balls.
                const float w = 2.0f * r, d = 1.2f * r, h = static_cast<float>(len);
                osg::ref_ptr<osg::Box> b = new osg::Box(centre, w, d, h);
                b->setRotation(q);
                osg::ref_ptr<osg::Box> c = new osg::Box(centre, w * 1.05f, d * 1.05f, h);
                c->setRotation(q);
                body = b;
                col = c;
            } else {
                osg::ref_ptr<osg::Capsule> c1 = new osg::Capsule(centre, r, static_cast<float>(std::max(0.0, len - 2 * r)));
                c1->setRotation(q);
                osg::ref_ptr<osg::Capsule> c2 = new osg::Capsule(centre, r * 1.05f, static_cast<float>(std::max(0.0, len - 2 * r)));
                c2->setRotation(q);
                body = c1;
                col = c2;
            }
            xf->addChild(makeShapeGeode(body.get(), skin, NodeMasks::kHumanMesh, false));
            xf->addChild(makeShapeGeode(col.get(), wire, NodeMasks::kHumanCollision, true));
        }
        if (!joint.dofs.empty()) {
            // A torso segment's radius is half the trunk's width: a marker that
            // size would hide the leaning body it reports on.
            const double markRadius = std::min(joint.radius, 0.03 * m_skeleton->GetStature()) * 1.3 + 0.01;
            osg::Geode* near = makeShapeGeode(new osg::Sphere(osg::Vec3(), static_cast<float>(markRadius)),
                                              osg::Vec4(1, 0, 0, 1), 0, false);
            near->setName("nearLimit");
            xf->addChild(near);
        }
        if (j == m_handJoint[0] || j == m_handJoint[1] || j == m_eyeJoint[0] || j == m_eyeJoint[1])
            xf->addChild(makeShapeGeode(new osg::Sphere(osg::Vec3(), 0.015f), poi, NodeMasks::kHumanPoi, false));
        m_graphics->addChild(xf.get());
        m_segmentXforms.push_back(xf);
    }
}

void HumanModel::updateGraphics()
{
    if (!m_graphics) return;
    for (size_t j = 0; j < m_segmentXforms.size() && j < m_pos.size(); ++j) {
        m_segmentXforms[j]->setMatrix(OsgConvert::ToMatrix(m_rot[j], m_pos[j]));
        // Red sphere when a joint uses more than 90 % of a limit in the
        // direction it is moved (the same measure as the report's).
        const HumanSkeleton::Joint& joint = m_skeleton->GetJoint(static_cast<int>(j));
        if (joint.dofs.empty()) continue;
        const std::vector<double>& q = m_current.Values();
        const size_t first = static_cast<size_t>(joint.firstDof);
        const bool near = first + joint.dofs.size() <= q.size() && JointLimits::Measure(joint, &q[first]).share > 0.9;
        for (unsigned int c = 0; c < m_segmentXforms[j]->getNumChildren(); ++c) {
            osg::Node* n = m_segmentXforms[j]->getChild(c);
            if (n->getName() == "nearLimit") n->setNodeMask(near ? NodeMasks::kJointNearLimit : 0u);
        }
    }
}
