#include "HoldPostureTaskBehaviour.h"

#include "HumanModel.h"
#include "JointLimits.h"

#include <algorithm>
#include <cmath>
#include <sstream>

bool HoldPostureTaskBehaviour::ParseAngles(const std::string& text, std::vector<double>& out)
{
    out.clear();
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        double v = 0.0;
        if (!XmlTree::ToDouble(tok, v) || std::fabs(v) > 360.0) return false;
        out.push_back(v);
        if (out.size() > 3) return false;
    }
    return !out.empty();
}

bool HoldPostureTaskBehaviour::CheckParams(Task& t, const XmlTree::Element& e, std::string& why) const
{
    if (!CheckLoadAndHeight(t, e, why)) return false;
    const auto joints = e.childrenNamed("Joint");
    if (joints.empty()) {
        why = "posture task \"" + t.GetId() + "\" lists no joints";
        return false;
    }
    for (const XmlTree::Element* j : joints) {
        std::vector<double> a;
        if (j->attr("name").empty() || !ParseAngles(j->attr("angles"), a)) {
            why = "posture task \"" + t.GetId() + "\": a joint needs a name and 1 to 3 angles";
            return false;
        }
        t.Params()["joint:" + j->attr("name")] = j->attr("angles");
    }
    return true;
}

std::string HoldPostureTaskBehaviour::OutOfRange(const HumanSkeleton& skel, int j, const std::vector<double>& wanted,
                                                 const std::vector<double>& deg, const std::string& name)
{
    const HumanSkeleton::Joint& jj = skel.GetJoint(j);
    const std::string side = jj.name.find("Right") == 0 ? "right " : jj.name.find("Left") == 0 ? "left " : "";
    size_t firstHinge = 0;
    if (JointLimits::IsSwingTwist(jj)) {
        // The swing is checked against the cone, not each component alone.
        const JointLimits::Anatomical a = JointLimits::Angles(jj, wanted.data());
        if (a.elevation > a.elevationLimit + 1e-9) {
            JointLimits::Block b;
            b.joint = j;
            b.swing = true;
            b.plane = a.plane;
            return "Posture " + name + " needs " + side + JointLimits::MovementName(skel, b) + " of " +
                   FmtInt(SimMath::ToDeg(a.elevation) / jj.dofs[0].keyScale) + " degrees: limited to " +
                   FmtInt(JointLimits::LimitDegrees(skel, b)) + " degrees.\n";
        }
        firstHinge = 2;
    }
    for (size_t k = firstHinge; k < deg.size(); ++k) {
        const HumanSkeleton::Dof& d = jj.dofs[k];
        const double want = wanted[k];
        if (want > d.maxRad + 1e-9 || want < d.minRad - 1e-9) {
            const bool hi = want > d.maxRad;
            return "Posture " + name + " needs " + side + (hi ? d.posLabel : d.negLabel) + " of " +
                   FmtInt(std::fabs(deg[k]) / d.keyScale) + " degrees: limited to " +
                   FmtInt(std::fabs(SimMath::ToDeg(hi ? d.maxRad : d.minRad)) / d.keyScale) + " degrees.\n";
        }
    }
    return std::string();
}

TaskBehaviour::StepResult HoldPostureTaskBehaviour::Step(Task& t, Context& c) const
{
    HumanModel* human = &c.human;
    const HumanSkeleton& skel = human->GetSkeleton();
    std::vector<double>& q = human->GetCurrentConfiguration().Values();
    const std::string name = "'" + t.GetId() + "'";
    double worst = 0.0;
    for (const auto& p : t.Params()) {
        if (p.first.compare(0, 6, "joint:") != 0) continue;
        const std::string joint = p.first.substr(6);
        const int j = skel.FindJoint(joint);
        std::vector<double> deg;
        ParseAngles(p.second, deg);
        if (j < 0 || deg.size() != skel.GetJoint(j).dofs.size())
            return Finished(Task::eFailed, "Posture " + name + " names the joint \"" + joint +
                                               "\" with a number of angles the body does not have.\n");
        std::vector<double> wanted;
        for (double a : deg) wanted.push_back(SimMath::ToRad(a));
        const std::string why = OutOfRange(skel, j, wanted, deg, name);
        if (!why.empty()) return Finished(Task::eFailed, why);
        const HumanSkeleton::Joint& jj = skel.GetJoint(j);
        for (size_t k = 0; k < deg.size(); ++k) {
            const double want = wanted[k];
            double& v = q[static_cast<size_t>(jj.firstDof) + k];
            const double diff = want - v;
            v += std::max(-c.maxStepRad, std::min(c.maxStepRad, diff));
            worst = std::max(worst, std::fabs(want - v));
        }
    }
    human->ApplyConfiguration();
    if (worst < SimMath::ToRad(1.0)) {
        t.m_holdTime += c.dt;
        if (t.m_holdTime >= t.GetParamDouble("hold", 1.0) - 1e-9)
            return Finished(Task::eSucceeded, "Posture " + name + " was held.\n");
    }
    if (c.elapsed >= c.timeLimit)
        return Finished(Task::eFailed, "Posture " + name + " was not held within the time limit of " + FmtG(c.timeLimit) +
                                           " seconds.\n");
    return StepResult();
}
