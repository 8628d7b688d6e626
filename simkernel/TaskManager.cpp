#include "TaskManager.h"

#include "BodyCollision.h"
#include "GaitTaskRunner.h"
#include "HumanModel.h"
#include "IKSolver.h"
#include "JointLimits.h"
#include "MotionManager.h"
#include "SceneModel.h"
#include "SensoryTaskRunner.h"
#include "StrengthModel.h"
#include "VirtualGesture.h"
#include "XmlText.h"
#include "XmlTree.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

using SimMath::Vec3;

namespace {
const size_t kMaxTasks = 5000;
const int kMaxRestarts = 3;

std::string fmtInt(double v)
{
    std::ostringstream s;
    s << static_cast<long>(std::lround(v));
    return s.str();
}

std::string fmt1(double v)
{
    return QString::number(v, 'f', 1).toStdString();
}

std::string fmtG(double v)
{
    return QString::number(v, 'g', 6).toStdString();
}

// Angles of a "joint:<name>" parameter, degrees.
bool parseAngles(const std::string& text, std::vector<double>& out)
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

// A yes/no attribute: "true"/"1" or "false"/"0".
bool parseFlag(const std::string& text, bool& out)
{
    if (text == "true" || text == "1") out = true;
    else if (text == "false" || text == "0") out = false;
    else return false;
    return true;
}

std::string capitalised(std::string s)
{
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}
}  // namespace

TaskManager::TaskManager() : SimKernelNode(eTaskManager, "TaskManager"), m_ik(new IKSolver) {}

TaskManager::~TaskManager()
{
    m_collision.reset();
    RemoveAllChildren();
}

void TaskManager::clear()
{
    RemoveAllChildren();
    m_rules.clear();
    m_rulesGroup.reset();
    m_tasks.clear();
    m_current = nullptr;
    m_runState = eIdle;
    m_started = false;
    m_wait = false;
    m_feedback.clear();
    m_scenarioName.clear();
    m_sceneName.clear();
    m_fileName.clear();
    m_hasStart = false;
    m_startHeading = 0.0;
    m_lockTrunk = false;
}

bool TaskManager::GetStartPlacement(double pos[3], double& headingDeg) const
{
    if (!m_hasStart) return false;
    for (int i = 0; i < 3; ++i) pos[i] = m_start[i];
    headingDeg = m_startHeading;
    return true;
}

Task* TaskManager::addTask(const std::string& id, Task::Type type, Task* parent)
{
    m_tasks.emplace_back(new Task(id, type));
    Task* t = m_tasks.back().get();
    if (parent)
        parent->AddSubTask(t);
    else
        AddChild(t);
    return t;
}

bool TaskManager::LoadScenarioFile(const std::string& path)
{
    std::string data, error;
    if (!XmlTree::ReadFile(path, data, error)) {
        SimLogError("0140", error);
        clear();
        return false;
    }
    return LoadScenarioFromString(data, path);
}

bool TaskManager::LoadScenarioFromString(const std::string& data, const std::string& fileName)
{
    clear();
    auto fail = [this](const char* code, const std::string& why) {
        SimLogError(code, "scenario: " + why);
        clear();
        return false;
    };
    XmlTree tree;
    if (!tree.Parse(data)) return fail("0141", tree.Error());
    const XmlTree::Element* root = tree.Root();
    if (root->name != "Scenario") return fail("0142", "root element is not \"Scenario\"");
    m_scenarioName = root->attr("name", "Scenario");
    m_sceneName = root->attr("scene");
    if (root->has("start")) {
        if (!root->vec3("start", m_start) || std::fabs(m_start[0]) > 1e5 || std::fabs(m_start[1]) > 1e5 ||
            std::fabs(m_start[2]) > 1e5)
            return fail("0142", "the start must be three numbers \"x y z\"");
        if (root->has("heading") && (!root->number("heading", m_startHeading) || std::fabs(m_startHeading) > 3600.0))
            return fail("0142", "the heading must be a number of degrees");
        m_hasStart = true;
    }
    if (root->has("lockTrunk") && !parseFlag(root->attr("lockTrunk"), m_lockTrunk))
        return fail("0142", "lockTrunk must be \"true\" or \"false\"");

    std::set<std::string> ids;
    // Depth-first without recursion: (element, parent task).
    std::vector<std::pair<const XmlTree::Element*, Task*>> todo;
    const auto top = root->childrenNamed("Task");
    for (auto it = top.rbegin(); it != top.rend(); ++it) todo.emplace_back(*it, nullptr);
    while (!todo.empty()) {
        const XmlTree::Element* e = todo.back().first;
        Task* parent = todo.back().second;
        todo.pop_back();
        if (m_tasks.size() >= kMaxTasks) return fail("0143", "too many tasks");
        const std::string id = e->attr("id");
        if (id.empty()) return fail("0143", "a task has no id");
        if (!ids.insert(id).second) return fail("0143", "two tasks have the id \"" + id + "\"");
        Task::Type type;
        if (!Task::StrToType(e->attr("type"), type))
            return fail("0144", "task \"" + id + "\" has the unknown type \"" + e->attr("type") + "\"");
        Task* t = addTask(id, type, parent);
        t->SetDescription(e->attr("description"));
        for (const auto& a : e->attributes)
            if (a.first != "id" && a.first != "type" && a.first != "description") t->Params()[a.first] = a.second;
        const auto subs = e->childrenNamed("Task");
        if (type == Task::eSequence) {
            if (subs.empty()) return fail("0145", "sequence \"" + id + "\" has no sub-tasks");
            for (auto it = subs.rbegin(); it != subs.rend(); ++it) todo.emplace_back(*it, t);
            continue;
        }
        if (!subs.empty()) return fail("0145", "only a Sequence may hold sub-tasks (\"" + id + "\")");
        for (const char* key : {"tolerance", "timeLimit", "hold"}) {
            double v = 0.0;
            if (e->has(key) && (!e->number(key, v) || v <= 0.0 || v > 1e6))
                return fail("0146", "task \"" + id + "\": " + key + " must be a positive number");
        }
        bool flag = false;
        if (e->has("lockTrunk") && !parseFlag(e->attr("lockTrunk"), flag))
            return fail("0146", "task \"" + id + "\": lockTrunk must be \"true\" or \"false\"");
        if (type == Task::eReach || type == Task::eLookAt || type == Task::eLift) {
            if (t->GetParam("target").empty()) return fail("0146", "task \"" + id + "\" names no target");
            const std::string hand = t->GetParam("hand", "right");
            if (type != Task::eLookAt && hand != "right" && hand != "left")
                return fail("0146", "task \"" + id + "\": hand must be \"right\" or \"left\"");
        }
        // A load is a mass in the hand: no negative, absurd or non-numeric values.
        if (e->has("load")) {
            double kg = 0.0;
            if ((type != Task::eReach && type != Task::eLift) || !e->number("load", kg) || !(kg >= 0.0) || kg > 500.0)
                return fail("0146", "task \"" + id + "\": load must be a mass from 0 to 500 kg on a Reach or Lift");
        }
        if (e->has("height")) {
            double h = 0.0;
            if (type != Task::eLift || !e->number("height", h) || !(h > 0.0) || h > 3.0)
                return fail("0146", "task \"" + id + "\": height must be from 0 to 3 m on a Lift");
        }
        std::string sensoryWhy;
        if (!SensoryTaskRunner::CheckParams(*t, sensoryWhy)) return fail("0146", sensoryWhy);
        if (!GaitTaskRunner::CheckParams(*t, sensoryWhy)) return fail("0146", sensoryWhy);
        if (type == Task::eHoldPosture) {
            const auto joints = e->childrenNamed("Joint");
            if (joints.empty()) return fail("0146", "posture task \"" + id + "\" lists no joints");
            for (const XmlTree::Element* j : joints) {
                std::vector<double> a;
                if (j->attr("name").empty() || !parseAngles(j->attr("angles"), a))
                    return fail("0146", "posture task \"" + id + "\": a joint needs a name and 1 to 3 angles");
                t->Params()["joint:" + j->attr("name")] = j->attr("angles");
            }
        }
    }
    if (m_tasks.empty()) return fail("0147", "the scenario holds no task");

    m_rulesGroup.reset(new SimKernelNode(eGroup, "Rules"));
    for (const XmlTree::Element* r : root->childrenNamed("Rule")) {
        const std::string taskId = r->attr("task");
        const std::string on = r->attr("on", "failed");
        if (!ids.count(taskId)) return fail("0148", "a rule names the unknown task \"" + taskId + "\"");
        if (on != "failed" && on != "succeeded") return fail("0148", "a rule's \"on\" must be failed or succeeded");
        m_rules.emplace_back(new TaskRule(taskId, on == "failed" ? Task::eFailed : Task::eSucceeded));
        for (const XmlTree::Element* res : r->childrenNamed("Result")) {
            double k = -1.0;
            if (!res->number("kind", k) || k < 0 || k > 7 || k != std::floor(k))
                return fail("0148", "a rule result needs a kind from 0 to 7");
            const std::string value = res->attr("value");
            if (static_cast<int>(k) == TaskResult::eGotoTask && !ids.count(value))
                return fail("0148", "a rule jumps to the unknown task \"" + value + "\"");
            m_rules.back()->AddResult(static_cast<TaskResult::Kind>(static_cast<int>(k)), value);
        }
        m_rulesGroup->AddChild(m_rules.back().get());
    }
    if (!m_rules.empty()) AddChild(m_rulesGroup.get());
    m_fileName = fileName;
    SetName(m_scenarioName);
    return true;
}

bool TaskManager::CheckAgainstScene(const SceneModel* scene) const
{
    if (!m_sceneName.empty() && scene && scene->GetSceneName() != m_sceneName) {
        SimLogError("0149", "scenario is made for the scene \"" + m_sceneName + "\", not \"" + scene->GetSceneName() + "\"");
        return false;
    }
    for (const auto& t : m_tasks) {
        std::string why;
        if (!SensoryTaskRunner::CheckAgainstScene(*t, scene, why)) {
            SimLogError("0149", why);
            return false;
        }
        if (!GaitTaskRunner::CheckAgainstScene(*t, scene, why)) {
            SimLogError("0149", why);
            return false;
        }
        if (t->GetType() != Task::eReach && t->GetType() != Task::eLookAt && t->GetType() != Task::eLift) continue;
        Vec3 p;
        if (!scene || !scene->FindTarget(t->GetParam("target"), p)) {
            SimLogError("0149", "task \"" + t->GetId() + "\" targets \"" + t->GetParam("target") + "\", which the scene lacks");
            return false;
        }
    }
    for (const auto& r : m_rules)
        for (int i = 0; i < r->GetNumResults(); ++i) {
            const TaskResult* res = r->GetResult(i);
            if (res->GetKind() == TaskResult::eGesture && (!scene || !scene->FindGesture(res->GetValue()))) {
                SimLogError("0149", "a rule performs the gesture \"" + res->GetValue() + "\", which the scene lacks");
                return false;
            }
        }
    return true;
}

void TaskManager::BindGestures(const SceneModel* scene, HumanModel* human)
{
    for (const auto& r : m_rules)
        for (int i = 0; i < r->GetNumResults(); ++i) {
            TaskResult* res = r->GetResult(i);
            if (res->GetKind() != TaskResult::eGesture) continue;
            GestureRecognition::VirtualGesture* g = scene ? scene->FindGesture(res->GetValue()) : nullptr;
            res->Bind(g, human ? human->GetMotionManager() : nullptr);
        }
}

void TaskManager::startGestureResult(TaskResult* result)
{
    if (result->Execute()) m_gestureStarted = true;
}

bool TaskManager::stepGesture(HumanModel* human, double dt)
{
    MotionManager* motion = human ? human->GetMotionManager() : nullptr;
    if (!motion || !motion->IsBusy()) return false;
    m_time += dt;
    motion->Step(dt);
    if (!motion->IsBusy() && m_deferredEnd >= 0) {
        const int state = m_deferredEnd;
        m_deferredEnd = -1;
        endRunWith(state);
    }
    return true;
}

std::string TaskManager::ToXmlString() const
{
    using namespace XmlText;
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement("Scenario");
    w.writeAttribute("name", Q(m_scenarioName));
    if (!m_sceneName.empty()) w.writeAttribute("scene", Q(m_sceneName));
    if (m_hasStart) {
        w.writeAttribute("start", Num(m_start[0]) + " " + Num(m_start[1]) + " " + Num(m_start[2]));
        w.writeAttribute("heading", Num(m_startHeading));
    }
    if (m_lockTrunk) w.writeAttribute("lockTrunk", "true");
    // Depth-first with an explicit stack; nullptr marks the end of an element.
    std::vector<const Task*> stack;
    for (auto it = m_tasks.rbegin(); it != m_tasks.rend(); ++it)
        if (!(*it)->GetParentTask()) stack.push_back(it->get());
    std::vector<std::pair<const Task*, bool>> work;
    for (const Task* t : stack) work.emplace_back(t, false);
    while (!work.empty()) {
        const std::pair<const Task*, bool> item = work.back();
        work.pop_back();
        if (item.second) { w.writeEndElement(); continue; }
        const Task* t = item.first;
        w.writeStartElement("Task");
        w.writeAttribute("id", Q(t->GetId()));
        w.writeAttribute("type", t->GetTypeStr().c_str());
        if (!t->GetDescription().empty()) w.writeAttribute("description", Q(t->GetDescription()));
        for (const auto& p : t->Params())
            if (p.first.compare(0, 6, "joint:") != 0) w.writeAttribute(Q(p.first), Q(p.second));
        for (const auto& p : t->Params()) {
            if (p.first.compare(0, 6, "joint:") != 0) continue;
            w.writeStartElement("Joint");
            w.writeAttribute("name", Q(p.first.substr(6)));
            w.writeAttribute("angles", Q(p.second));
            w.writeEndElement();
        }
        work.emplace_back(t, true);
        const auto& subs = t->GetSubTasks();
        for (auto it = subs.rbegin(); it != subs.rend(); ++it) work.emplace_back(*it, false);
    }
    for (const auto& r : m_rules) {
        w.writeStartElement("Rule");
        w.writeAttribute("task", Q(r->GetTaskId()));
        w.writeAttribute("on", r->GetOnState() == Task::eFailed ? "failed" : "succeeded");
        for (int i = 0; i < r->GetNumResults(); ++i) {
            w.writeStartElement("Result");
            w.writeAttribute("kind", QString::number(static_cast<int>(r->GetResult(i)->GetKind())));
            if (!r->GetResult(i)->GetValue().empty()) w.writeAttribute("value", Q(r->GetResult(i)->GetValue()));
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return std::string(out.constData(), static_cast<size_t>(out.size()));
}

bool TaskManager::SaveScenarioToXml(const std::string& path) const
{
    if (!XmlTree::WriteFileAtomically(path, ToXmlString())) {
        SimLogError("0180", "cannot write scenario file " + path);
        return false;
    }
    return true;
}

void TaskManager::SetRunState(int state)
{
    if (state < eIdle || state > eFailed) return;
    if (state == eRunning && m_runState != eRunning) {
        // A new run starts from fresh task states.
        for (auto& t : m_tasks) {
            t->SetState(Task::eNotStarted);
            t->SetFeedback(std::string());
        }
        m_started = false;
        m_feedback.clear();
        m_current = nullptr;
        m_gestureStarted = false;
        m_deferredEnd = -1;
    }
    m_runState = state;
}

Task* TaskManager::GetRootTask() const
{
    for (const auto& t : m_tasks)
        if (!t->GetParentTask()) return t.get();
    return nullptr;
}

Task* TaskManager::GetTask(const std::string& id) const
{
    for (const auto& t : m_tasks)
        if (t->GetId() == id) return t.get();
    return nullptr;
}

Task* TaskManager::GetTaskAt(int i) const
{
    return i >= 0 && i < GetNumTasks() ? m_tasks[static_cast<size_t>(i)].get() : nullptr;
}

bool TaskManager::ContainsTaskType(Task::Type type) const
{
    for (const auto& t : m_tasks)
        if (t->GetType() == type) return true;
    return false;
}

TaskRule* TaskManager::GetTaskRule(int i) const
{
    return i >= 0 && i < GetNumTaskRules() ? m_rules[static_cast<size_t>(i)].get() : nullptr;
}

void TaskManager::SetInitialConfiguration(const DataConfiguration& config) { m_initial = config; }

void TaskManager::Reset()
{
    for (auto& t : m_tasks) {
        t->SetState(Task::eNotStarted);
        t->SetFeedback(std::string());
    }
    m_runState = eIdle;
    m_started = false;
    m_current = nullptr;
    m_feedback.clear();
    m_time = 0.0;
    m_wait = false;
    m_gestureStarted = false;
    m_deferredEnd = -1;
}

Task* TaskManager::nextLeaf(Task* after)
{
    // Tasks are stored parents first in depth-first order, so the next action
    // task in storage order is the next one to run.
    bool passed = after == nullptr;
    for (const auto& t : m_tasks) {
        if (!passed) {
            passed = t.get() == after;
            continue;
        }
        if (t->GetType() != Task::eSequence) return t.get();
    }
    return nullptr;
}

void TaskManager::startTask(Task* t, HumanModel* human, double now)
{
    t->SetState(Task::eRunning);
    t->SetFeedback(std::string());
    t->m_startTime = now;
    t->m_bestError = 1e300;
    t->m_stallSteps = 0;
    t->m_holdTime = 0.0;
    t->m_phase = 0;
    t->m_overloadSteps = 0;
    t->m_viaActive = false;
    t->m_blockedBy = -1;
    t->m_nearObject = -1;
    for (Task* p = t->GetParentTask(); p; p = p->GetParentTask()) p->SetState(Task::eRunning);
    if (human) human->SetFree(false);
    m_current = t;
}

void TaskManager::finishTask(Task* t, int state, const std::string& why)
{
    t->SetState(state);
    t->SetFeedback(why);
    // The feedback explains failures; successes are summed up at the end.
    if (state == Task::eFailed && !why.empty()) m_feedback += why;

    Task* next = nextLeaf(t);
    bool endRun = false;
    int endState = state == Task::eFailed ? eFailed : eRunning;
    for (const auto& r : m_rules) {
        if (r->GetTaskId() != t->GetId() || r->GetOnState() != state) continue;
        for (int i = 0; i < r->GetNumResults(); ++i) {
            const TaskResult* res = r->GetResult(i);
            switch (res->GetKind()) {
            case TaskResult::eSucceedScenario: endRun = true; endState = eSucceeded; break;
            case TaskResult::eFailScenario: endRun = true; endState = eFailed; break;
            case TaskResult::eGotoTask: {
                Task* g = GetTask(res->GetValue());
                if (g && g->GetType() == Task::eSequence) {
                    // the first action task inside it
                    size_t i0 = 0;
                    while (i0 < m_tasks.size() && m_tasks[i0].get() != g) ++i0;
                    g = nullptr;
                    for (size_t k = i0 + 1; k < m_tasks.size(); ++k)
                        if (m_tasks[k]->GetType() != Task::eSequence) { g = m_tasks[k].get(); break; }
                }
                if (g) { next = g; endState = eRunning; }
                break;
            }
            case TaskResult::eMessage: m_feedback += res->GetValue() + "\n"; break;
            case TaskResult::eGesture: startGestureResult(r->GetResult(i)); break;
            case TaskResult::eSkipTask: endState = eRunning; break;
            case TaskResult::eRestartTask:
                if (++t->m_nextChild <= static_cast<size_t>(kMaxRestarts)) { next = t; endState = eRunning; }
                break;
            default: break;
            }
        }
    }

    // Sequences: failed with a failed child, succeeded when every child has.
    for (auto it = m_tasks.rbegin(); it != m_tasks.rend(); ++it) {
        Task* s = it->get();
        if (s->GetType() != Task::eSequence) continue;
        bool all = true, anyFailed = false;
        for (const Task* c : s->GetSubTasks()) {
            all = all && c->GetState() == Task::eSucceeded;
            anyFailed = anyFailed || c->GetState() == Task::eFailed;
        }
        if (anyFailed) s->SetState(Task::eFailed);
        else if (all) s->SetState(Task::eSucceeded);
    }

    if (!endRun && endState == eFailed) endRun = true;
    if (!endRun && !next) {
        endRun = true;
        endState = eSucceeded;
    }
    if (endRun) {
        // A gesture started by this task's rules is performed before the run ends.
        if (m_gestureStarted) m_deferredEnd = endState;
        else endRunWith(endState);
        return;
    }
    m_current = next;
    if (next == t) t->SetState(Task::eNotStarted);
}

void TaskManager::endRunWith(int endState)
{
    m_runState = endState;
    if (endState == eSucceeded) {
        int done = 0, total = 0;
        for (const auto& k : m_tasks)
            if (k->GetType() != Task::eSequence) {
                ++total;
                done += k->GetState() == Task::eSucceeded ? 1 : 0;
            }
        m_feedback += "Scenario '" + m_scenarioName + "' completed: " + std::to_string(done) + " of " +
                      std::to_string(total) + " tasks succeeded in " + fmt1(m_time) + " seconds.\n";
    }
}

void TaskManager::Step(HumanModel* human, const SceneModel* scene, double dt)
{
    if (m_runState != eRunning) return;
    if (!(dt > 0.0) || dt > 1.0) dt = 1.0 / 60.0;
    if (!m_started) {
        m_started = true;
        m_time = 0.0;
        m_current = nextLeaf(nullptr);
        m_lastCarrier = -1;
        for (auto& t : m_tasks) t->m_nextChild = 0;
        if (!m_current) {
            m_feedback = "The scenario holds no task to perform.\n";
            m_runState = eFailed;
            return;
        }
        if (!human) {
            m_feedback = "No virtual user is loaded: load an avatar or a user model first.\n";
            m_runState = eFailed;
            return;
        }
        if (m_initial.IsValid()) human->ApplyConfiguration(m_initial);
    }
    if (!human) {
        m_feedback = "The virtual user was removed during the run.\n";
        m_runState = eFailed;
        return;
    }
    if (stepGesture(human, dt)) {
        if (m_runState != eRunning) human->SetFree(true);
        return;
    }
    m_gestureStarted = false;
    m_time += dt;
    Task* t = m_current;
    if (!t) {
        m_runState = eSucceeded;
        return;
    }
    if (t->GetState() != Task::eRunning) startTask(t, human, m_time - dt);
    stepLeaf(t, human, scene, dt);
    if (m_runState != eRunning) human->SetFree(true);
}

void TaskManager::stepLeaf(Task* t, HumanModel* human, const SceneModel* scene, double dt)
{
    const HumanSkeleton& skel = human->GetSkeleton();
    DataConfiguration& cfg = human->GetCurrentConfiguration();
    if (cfg.GetLayout() != &skel) human->ApplyConfiguration();
    std::vector<double>& q = cfg.Values();
    const double maxStep = SimMath::ToRad(std::max(1.0, m_params[eParamMaxJointSpeed])) * dt;
    const double damping = std::max(1e-4, m_params[eParamIkDamping]);
    const int stallLimit = static_cast<int>(std::max(5.0, m_params[eParamStallSteps]));
    const double timeLimit = t->GetParamDouble("timeLimit", 10.0);
    const double elapsed = m_time - t->m_startTime;
    const osg::Vec3d base = human->GetTranslation();
    const Vec3 rootPos(base.x(), base.y(), base.z());
    const osg::Quat hq = human->GetRotation();
    const osg::Vec3d f = hq * osg::Vec3d(0, 1, 0);
    const SimMath::Mat3 rootRot = SimMath::AxisAngle(Vec3(0, 0, 1), std::atan2(-f.x(), f.y()));
    const std::string target = t->GetParam("target");
    const std::string quoted = "'" + target + "'";

    if (t->GetType() == Task::eReach || t->GetType() == Task::eLookAt || t->GetType() == Task::eLift) {
        Vec3 goal;
        if (!scene || !scene->FindTarget(target, goal)) {
            finishTask(t, Task::eFailed, "Task '" + t->GetId() + "' targets " + quoted + ", which is not in the scene.\n");
            return;
        }
        const bool lift = t->GetType() == Task::eLift;
        // A lift first reaches its load, then raises it.
        const bool raising = lift && t->m_phase == 1;
        if (raising) goal.z += t->GetParamDouble("height", 0.25);
        const bool reach = t->GetType() != Task::eLookAt;
        const bool right = t->GetParam("hand", "right") != "left";
        const double tol = t->GetParamDouble("tolerance", reach ? 0.03 : 3.0);
        const double tolerance = reach ? tol : SimMath::ToRad(tol);
        bool lockTrunk = m_lockTrunk;
        parseFlag(t->GetParam("lockTrunk"), lockTrunk);
        const char* armBase = right ? "RightShoulder_joint" : "LeftShoulder_joint";
        const int base0 = skel.FindJoint(reach ? (lockTrunk ? armBase : "LowerTorso_joint") : "Neck_joint");
        const int tip = skel.FindJoint(reach ? (right ? "RightHand_joint" : "LeftHand_joint") : "RightEye_joint");
        m_ik->SetChain(skel, base0, tip);
        const IKSolver::Goal g = reach ? IKSolver::eGoalPosition : IKSolver::eGoalGaze;
        const bool avoid = m_params[eParamCollisionAvoidance] != 0.0 && scene && scene->GetNumObjects() > 0;
        int carrier = -1;
        if (avoid && reach) {
            std::string carrierName = target;
            for (int i = 0; i < scene->GetNumPointsOfInterest(); ++i)
                if (scene->GetPointOfInterest(i).name == target) carrierName = scene->GetPointOfInterest(i).object;
            for (int i = 0; i < scene->GetNumObjects() && !carrierName.empty(); ++i)
                if (scene->GetObject(i)->GetName() == carrierName) carrier = i;
        }
        const Vec3 aim = t->m_viaActive ? Vec3(t->m_via[0], t->m_via[1], t->m_via[2]) : goal;
        const std::vector<double> before = avoid ? q : std::vector<double>();
        IKSolver::StepResult r = m_ik->Step(skel, rootPos, rootRot, q, g, Vec3(), aim, maxStep, damping);
        if (avoid) {
            avoidContact(t, human, scene, q, before, carrier, right);
            Vec3 lo, hi;
            if (t->m_nearObject >= 0) m_collision->GetObjectBounds(t->m_nearObject, lo, hi);
            const double clearance = 0.08;
            // Only what the hand is still below is worth going over.
            if (t->m_nearObject >= 0 && !t->m_viaActive && reach &&
                human->GetHandPosition(right).z < hi.z + clearance - 0.02) {
                // Go over the object in the way: back off a little from it and
                // rise above its top, then head for the goal again.
                const Vec3 hand = human->GetHandPosition(right);
                Vec3 away = hand - goal;
                away.z = 0.0;
                const double len = away.length();
                if (len > 1e-9) away = away * (0.08 / len);
                t->m_via[0] = hand.x + away.x;
                t->m_via[1] = hand.y + away.y;
                t->m_via[2] = hi.z + clearance;
                t->m_viaActive = true;
                t->m_viaObject = t->m_nearObject;
                t->m_bestError = 1e300;
                t->m_stallSteps = 0;
            }
            if (t->m_viaActive) {
                const Vec3 hand = human->GetHandPosition(right);
                const Vec3 via(t->m_via[0], t->m_via[1], t->m_via[2]);
                // Past the detour once the hand is over the object (or at the point).
                if ((hand - via).length() < 0.04 || hand.z >= via.z - 0.01) {
                    t->m_viaActive = false;
                    t->m_bestError = 1e300;
                    t->m_stallSteps = 0;
                }
            }
            // Success and progress are judged against the goal, not the detour.
            const Vec3 tip = reach ? human->GetHandPosition(right) : Vec3();
            if (reach) r.error = (tip - goal).length();
        }
        if (!reach) {
            // Both eyes turn together.
            std::vector<double> a;
            if (cfg.GetJointAngles("RightEye_joint", a)) cfg.SetJointAngles("LeftEye_joint", a);
        }
        human->ApplyConfiguration();
        const std::string who = reach ? capitalised(right ? "right" : "left") + " hand" : "The user";
        // Dynamic levels: the posture must be one the user can hold up.
        if (reach && (GetSimulationLevel() == eLevelDynamic || GetSimulationLevel() == eLevelCompare)) {
            const double load = lift && !raising ? 0.0 : t->GetParamDouble("load", 0.0);
            const StrengthModel strength = StrengthModel::FromUser(human->GetUserCapabilities());
            const StrengthModel::Result s = strength.Evaluate(*human, right, load);
            t->m_overloadSteps = s.exceeded ? t->m_overloadSteps + 1 : 0;
            if (t->m_overloadSteps >= stallLimit) {
                const std::string arm = capitalised(right ? "right" : "left") + " arm";
                const std::string object = "'" + t->GetParam("object", target) + "'";
                const std::string mass = fmt1(t->GetParamDouble("load", 0.0)) + " kg";
                std::string what;
                if (lift) what = arm + " cannot lift " + object + " (" + mass + ")";
                else if (load > 0.0) what = arm + " cannot hold " + mass + " at " + quoted;
                else what = arm + " cannot hold itself up at " + quoted;
                const std::string side =
                    s.joint == StrengthModel::eHip || s.joint == StrengthModel::eKnee ? (s.right ? "right " : "left ") : "";
                finishTask(t, Task::eFailed, what + ": " + side + StrengthModel::MeasureName(s.joint) + " torque " +
                                                 fmtInt(s.needed) + " N m needed, " + fmtInt(s.available) +
                                                 " N m available.\n");
                return;
            }
        }
        if (r.error <= tolerance && lift && !raising) {
            t->m_phase = 1;
            t->m_bestError = 1e300;
            t->m_stallSteps = 0;
            t->m_overloadSteps = 0;
            return;
        }
        if (r.error <= tolerance) {
            if (lift) {
                // Lifted means held up for a moment, not touched at the top.
                t->m_holdTime += dt;
                if (t->m_holdTime >= t->GetParamDouble("hold", 1.0) - 1e-9)
                    finishTask(t, Task::eSucceeded, who + " lifted '" + t->GetParam("object", target) + "'.\n");
                else if (elapsed >= timeLimit)
                    finishTask(t, Task::eFailed, who + " did not hold '" + t->GetParam("object", target) +
                                                     "' up within the time limit of " + fmtG(timeLimit) + " seconds.\n");
                return;
            }
            if (reach) m_lastCarrier = carrier;
            finishTask(t, Task::eSucceeded,
                       reach ? who + " reached " + quoted + ".\n" : "The user looked at " + quoted + ".\n");
            return;
        }
        const double progress = reach ? 0.001 : SimMath::ToRad(0.05);
        if (r.error < t->m_bestError - progress) {
            t->m_bestError = r.error;
            t->m_stallSteps = 0;
        } else {
            ++t->m_stallSteps;
        }
        std::string why;
        if (t->m_stallSteps >= stallLimit) {
            const std::string verb = reach ? who + " cannot reach " + quoted : "The user cannot look at " + quoted;
            // Stopped by an object, or stuck on the way over one.
            const int inWay = t->m_blockedBy >= 0 ? t->m_blockedBy : t->m_viaActive ? t->m_viaObject : -1;
            if (inWay >= 0 && scene && inWay < scene->GetNumObjects()) {
                why = verb + ": '" + scene->GetObject(inWay)->GetName() + "' is in the way";
            } else if (r.block.joint >= 0) {
                why = verb + ": " + JointLimits::Describe(skel, r.block);
            } else {
                why = verb + ": it is out of reach";
            }
            why += reach ? " (" + fmtInt(r.error * 100.0) + " cm short).\n" : " (" + fmtInt(SimMath::ToDeg(r.error)) + " degrees off).\n";
        } else if (elapsed >= timeLimit) {
            why = (reach ? who + " did not reach " : "The user did not look at ") + quoted + " within the time limit of " +
                  fmtG(timeLimit) + " seconds.\n";
        }
        if (!why.empty()) finishTask(t, Task::eFailed, why);
        return;
    }

    if (t->GetType() == Task::eHoldPosture) {
        const std::string name = "'" + t->GetId() + "'";
        double worst = 0.0;
        for (const auto& p : t->Params()) {
            if (p.first.compare(0, 6, "joint:") != 0) continue;
            const std::string joint = p.first.substr(6);
            const int j = skel.FindJoint(joint);
            std::vector<double> deg;
            parseAngles(p.second, deg);
            if (j < 0 || deg.size() != skel.GetJoint(j).dofs.size()) {
                finishTask(t, Task::eFailed, "Posture " + name + " names the joint \"" + joint +
                                                 "\" with a number of angles the body does not have.\n");
                return;
            }
            const HumanSkeleton::Joint& jj = skel.GetJoint(j);
            const std::string side = jj.name.find("Right") == 0 ? "right " : jj.name.find("Left") == 0 ? "left " : "";
            std::vector<double> wanted;
            for (double a : deg) wanted.push_back(SimMath::ToRad(a));
            size_t firstHinge = 0;
            if (JointLimits::IsSwingTwist(jj)) {
                // The swing is checked against the cone, not each component alone.
                const JointLimits::Anatomical a = JointLimits::Angles(jj, wanted.data());
                if (a.elevation > a.elevationLimit + 1e-9) {
                    JointLimits::Block b;
                    b.joint = j;
                    b.swing = true;
                    b.plane = a.plane;
                    finishTask(t, Task::eFailed,
                               "Posture " + name + " needs " + side + JointLimits::MovementName(skel, b) + " of " +
                                   fmtInt(SimMath::ToDeg(a.elevation) / jj.dofs[0].keyScale) + " degrees: limited to " +
                                   fmtInt(JointLimits::LimitDegrees(skel, b)) + " degrees.\n");
                    return;
                }
                firstHinge = 2;
            }
            for (size_t k = firstHinge; k < deg.size(); ++k) {
                const HumanSkeleton::Dof& d = jj.dofs[k];
                const double want = wanted[k];
                if (want > d.maxRad + 1e-9 || want < d.minRad - 1e-9) {
                    const bool hi = want > d.maxRad;
                    finishTask(t, Task::eFailed,
                               "Posture " + name + " needs " + side + (hi ? d.posLabel : d.negLabel) + " of " +
                                   fmtInt(std::fabs(deg[k]) / d.keyScale) + " degrees: limited to " +
                                   fmtInt(std::fabs(SimMath::ToDeg(hi ? d.maxRad : d.minRad)) / d.keyScale) + " degrees.\n");
                    return;
                }
            }
            for (size_t k = 0; k < deg.size(); ++k) {
                const double want = wanted[k];
                double& v = q[static_cast<size_t>(jj.firstDof) + k];
                const double diff = want - v;
                v += std::max(-maxStep, std::min(maxStep, diff));
                worst = std::max(worst, std::fabs(want - v));
            }
        }
        human->ApplyConfiguration();
        if (worst < SimMath::ToRad(1.0)) {
            t->m_holdTime += dt;
            if (t->m_holdTime >= t->GetParamDouble("hold", 1.0) - 1e-9) {
                finishTask(t, Task::eSucceeded, "Posture " + name + " was held.\n");
                return;
            }
        }
        if (elapsed >= timeLimit)
            finishTask(t, Task::eFailed, "Posture " + name + " was not held within the time limit of " + fmtG(timeLimit) + " seconds.\n");
        return;
    }
    if (SensoryTaskRunner::IsSensory(t->GetType())) {
        const SensoryTaskRunner::Motion motion{maxStep, damping, stallLimit, elapsed, timeLimit};
        const SensoryTaskRunner::StepResult r = SensoryTaskRunner::Step(*t, *human, scene, *m_ik, motion);
        if (r.finished) finishTask(t, r.state, r.feedback);
        return;
    }
    if (t->GetType() == Task::eGait) return stepGait(t, human, scene, dt);
    finishTask(t, Task::eFailed, "Task '" + t->GetId() + "' of type " + t->GetTypeStr() + " cannot be simulated yet.\n");
}

void TaskManager::stepGait(Task* t, HumanModel* human, const SceneModel* scene, double dt)
{
    const GaitTaskRunner::StepResult r = GaitTaskRunner::Step(*t, *human, scene, m_time - t->m_startTime, dt);
    if (r.finished) finishTask(t, r.state, r.feedback);
}

bool TaskManager::avoidContact(Task* t, HumanModel* human, const SceneModel* scene, std::vector<double>& q,
                               const std::vector<double>& before, int carrier, bool rightHand)
{
    if (!m_collision || m_collisionScene != scene || m_collisionObjects != scene->GetNumObjects()) {
        m_collision.reset(new BodyCollision(scene));
        m_collisionScene = scene;
        m_collisionObjects = scene->GetNumObjects();
    }
    const HumanSkeleton& skel = human->GetSkeleton();
    const osg::Vec3d base = human->GetTranslation();
    const Vec3 rootPos(base.x(), base.y(), base.z());
    const osg::Vec3d f = human->GetRotation() * osg::Vec3d(0, 1, 0);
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
        for (size_t i = 0; i < candidate.size() && i < q.size(); ++i) candidate[i] += share * (q[i] - before[i]);
        skel.Clamp(candidate);
        if (clear(candidate)) {
            q = candidate;
            t->m_blockedBy = -1;
            // Closing in on an object: plan around it before touching it, while
            // there is still room to turn.
            const BodyCollision::Contact near = m_collision->Closest(skel, pos, rot, exemption, 0.05);
            t->m_nearObject = near.object;
            return true;
        }
    }
    q = before;
    t->m_nearObject = contact.object;
    t->m_blockedBy = contact.object;
    return false;
}
