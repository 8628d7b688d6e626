/*
 * Accepts a proposed joint step, or a shorter one, only when the body then overlaps no scene
 * object. Avoid builds the body-scene contact model on demand and poses the skeleton by forward
 * kinematics for the full, half and quarter step in turn. It keeps the first of these that is
 * clear and records on the task the object the body nears, or the one that blocked it.
 */
#include "TaskContactGuard.h"

#include "BodyCollision.h"
#include "HumanModel.h"
#include "SceneModel.h"
#include "Task.h"

#include <cmath>
#include <string>

using SimMath::Vec3;

TaskContactGuard::TaskContactGuard() = default;

TaskContactGuard::~TaskContactGuard() = default;

void TaskContactGuard::GetObjectBounds(int object, Vec3& lo, Vec3& hi) const
{
    if (m_collision) m_collision->GetObjectBounds(object, lo, hi);
}

bool TaskContactGuard::Avoid(Task& t, HumanModel& human, const SceneModel* scene, std::vector<double>& q,
                             const std::vector<double>& before, int carrier, bool rightHand)
{
    // The contact model is rebuilt when none exists, when another scene is passed, or when the
    // scene's object count has changed since it was built.
    if (!m_collision || m_scene != scene || m_objects != scene->GetNumObjects()) {
        m_collision.reset(new BodyCollision(scene));
        m_scene = scene;
        m_objects = scene->GetNumObjects();
    }
    const HumanSkeleton& skel = human.GetSkeleton();
    const osg::Vec3d base = human.GetTranslation();
    const Vec3 rootPos(base.x(), base.y(), base.z());
    // Heading about the vertical axis, taken from where the body's rotation sends +Y. A facing of
    // (-1, 0, 0) gives atan2(1, 0) = 90 degrees, and turning +Y by 90 degrees about Z gives that
    // facing back.
    const osg::Vec3d f = human.GetRotation() * osg::Vec3d(0, 1, 0);
    const SimMath::Mat3 rootRot = SimMath::AxisAngle(Vec3(0, 0, 1), std::atan2(-f.x(), f.y()));
    // The hand has to touch the object carrying its target, and the forearm
    // comes close to it on the final approach; both may also still rest on
    // the one reached before.
    BodyCollision::Exemption exemption;
    const char* side = rightHand ? "Right" : "Left";
    for (const char* seg : {"Hand_joint", "Wrist_joint", "Elbow_joint"}) {
        const int j = skel.FindJoint(std::string(side) + seg);
        if (j >= 0) exemption.segments.push_back(j);
    }
    for (int o : {carrier, m_lastCarrier})
        if (o >= 0) exemption.objects.push_back(o);

    std::vector<SimMath::Vec3> pos;
    std::vector<SimMath::Mat3> rot;
    std::vector<double> candidate;
    BodyCollision::Contact contact;
    auto clear = [&](const std::vector<double>& c) {
        skel.ForwardKinematics(rootPos, rootRot, c, pos, rot);
        return !m_collision->FindPenetration(skel, pos, rot, exemption, &contact);
    };
    for (double share : {1.0, 0.5, 0.25}) {
        candidate = before;
        // Each candidate moves only this share of the way from 'before' to q; joints past the
        // shorter of the two vectors stay at 'before'.
        for (size_t i = 0; i < candidate.size() && i < q.size(); ++i) candidate[i] += share * (q[i] - before[i]);
        skel.Clamp(candidate);
        if (clear(candidate)) {
            q = candidate;
            t.m_blockedBy = -1;
            // Closing in on an object: plan around it before touching it, while
            // there is still room to turn.
            const BodyCollision::Contact near = m_collision->Closest(skel, pos, rot, exemption, 0.05);
            t.m_nearObject = near.object;
            return true;
        }
    }
    // No share was clear, so the step is dropped. The contact found for the quarter step names the
    // blocking object.
    q = before;
    t.m_nearObject = contact.object;
    t.m_blockedBy = contact.object;
    return false;
}
