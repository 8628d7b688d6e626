/*
 * Chooses the per-type behaviour object for a task and gives the shared pieces every behaviour
 * uses. These are the reset of a task's run bookkeeping, checks on scenario attributes, the
 * construction of a finished step result and number formatting for feedback sentences. Each
 * behaviour is a single static const instance shared by all tasks of its types.
 */
#include "TaskBehaviour.h"

#include "GaitTaskBehaviour.h"
#include "HoldPostureTaskBehaviour.h"
#include "LiftTaskBehaviour.h"
#include "LookAtTaskBehaviour.h"
#include "ReachTaskBehaviour.h"
#include "SensoryTaskBehaviour.h"
#include "SequenceTaskBehaviour.h"

#include <QString>

#include <cmath>
#include <sstream>

const TaskBehaviour* TaskBehaviour::For(Task::Type type)
{
    static const SequenceTaskBehaviour sequence;
    static const ReachTaskBehaviour reach;
    static const LookAtTaskBehaviour lookAt;
    static const HoldPostureTaskBehaviour posture;
    static const GaitTaskBehaviour gait;
    static const SensoryTaskBehaviour sensory;
    static const LiftTaskBehaviour lift;
    // Indexed by Task::Type; a new type needs its row here.
    static const TaskBehaviour* const table[] = {&sequence, &reach,   &lookAt,  &posture, &gait,
                                                 &sensory,  &sensory, &sensory, &lift};
    const int i = static_cast<int>(type);
    // An unknown type value past the end of the table gives null, which the caller must handle.
    return i >= 0 && i < static_cast<int>(sizeof(table) / sizeof(table[0])) ? table[i] : nullptr;
}

bool TaskBehaviour::CheckAgainstScene(const Task&, const SceneModel*, std::string&) const { return true; }

void TaskBehaviour::Start(Task& t, double now) const
{
    t.m_startTime = now;
    // The best error starts huge so that the first measured error always counts as progress.
    t.m_bestError = 1e300;
    t.m_stallSteps = 0;
    t.m_holdTime = 0.0;
    t.m_phase = 0;
    t.m_overloadSteps = 0;
    t.m_viaActive = false;
    t.m_blockedBy = -1;
    t.m_nearObject = -1;
}

// Only "true"/"1" and "false"/"0" are accepted. Any other text leaves out unchanged and returns
// false.
bool TaskBehaviour::ParseFlag(const std::string& text, bool& out)
{
    if (text == "true" || text == "1") out = true;
    else if (text == "false" || text == "0") out = false;
    else return false;
    return true;
}

bool TaskBehaviour::CheckLoadAndHeight(const Task& t, const XmlTree::Element& e, std::string& why)
{
    const Task::Type type = t.GetType();
    const std::string& id = t.GetId();
    // A load is a mass in the hand: no negative, absurd or non-numeric values.
    if (e.has("load")) {
        double kg = 0.0;
        // Writing !(kg >= 0.0) also rejects NaN, which compares false with everything.
        if ((type != Task::eReach && type != Task::eLift) || !e.number("load", kg) || !(kg >= 0.0) || kg > 500.0) {
            why = "task \"" + id + "\": load must be a mass from 0 to 500 kg on a Reach or Lift";
            return false;
        }
    }
    if (e.has("height")) {
        double h = 0.0;
        // The height has to be strictly positive. A height of 0 is rejected, while 3 m is allowed.
        if (type != Task::eLift || !e.number("height", h) || !(h > 0.0) || h > 3.0) {
            why = "task \"" + id + "\": height must be from 0 to 3 m on a Lift";
            return false;
        }
    }
    return true;
}

TaskBehaviour::StepResult TaskBehaviour::Finished(int state, const std::string& feedback)
{
    StepResult r;
    r.finished = true;
    r.state = state;
    r.feedback = feedback;
    return r;
}

std::string TaskBehaviour::FmtInt(double v)
{
    std::ostringstream s;
    // std::lround rounds halves away from zero, so 2.5 gives "3" and -2.5 gives "-3".
    s << static_cast<long>(std::lround(v));
    return s.str();
}

std::string TaskBehaviour::Fmt1(double v) { return QString::number(v, 'f', 1).toStdString(); }

// This keeps six significant digits with no trailing zeros. For example, 0.5 gives "0.5".
std::string TaskBehaviour::FmtG(double v) { return QString::number(v, 'g', 6).toStdString(); }

std::string TaskBehaviour::Capitalised(std::string s)
{
    // Only an ASCII lowercase first letter is changed, so any other first character is left as it
    // is.
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}
