/*
 * Loads a scenario of tasks and rules from XML into a flat task list kept in document preorder,
 * writes it back, and runs it step by step on a human model. Loading checks ids, types, generic
 * numbers and rule results, leaves kind-specific checks to each task's behaviour, and clears
 * everything on any error. A run begins when the run state is set to running. Step then picks the
 * first action task, startTask and stepLeaf drive it through its behaviour, and finishTask applies
 * the matching rules, settles sequence states and picks the next task or ends the run. A gesture
 * started by a rule holds the tasks until the motion manager is idle.
 */
#include "TaskManager.h"

#include "HumanModel.h"
#include "IKSolver.h"
#include "MotionManager.h"
#include "SceneModel.h"
#include "TaskBehaviour.h"
#include "TaskContactGuard.h"
#include "VirtualGesture.h"
#include "XmlText.h"
#include "XmlTree.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <set>

namespace {
// Loading fails once this many tasks, sequences included, have been created.
const size_t kMaxTasks = 5000;
// A restart rule reruns a task at most this many times per run. The count lives in the task's
// m_nextChild, which is zeroed when a run starts.
const int kMaxRestarts = 3;

std::string fmt1(double v)
{
    return QString::number(v, 'f', 1).toStdString();
}
}  // namespace

TaskManager::TaskManager() : SimKernelNode(eTaskManager, "TaskManager"), m_ik(new IKSolver), m_contact(new TaskContactGuard) {}

TaskManager::~TaskManager()
{
    m_contact.reset();
    RemoveAllChildren();
}

void TaskManager::clear()
{
    // The node tree is emptied before the vectors owning its task and rule nodes are freed. The
    // initial configuration, run time and gesture flags are left as they are.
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
    // Every task is owned by m_tasks; the tree only links it, under its parent task or, for a
    // top-level task, under this node. Because loading calls this in preorder, m_tasks stays
    // parents first.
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
    // Every failure goes through 'fail', which logs the code and clears again, so a rejected file
    // leaves an empty manager rather than a partial one.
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
    // The heading is read only together with a start point. Each coordinate must lie within 1e5,
    // and the heading within 3600 degrees either way.
    if (root->has("start")) {
        if (!root->vec3("start", m_start) || std::fabs(m_start[0]) > 1e5 || std::fabs(m_start[1]) > 1e5 ||
            std::fabs(m_start[2]) > 1e5)
            return fail("0142", "the start must be three numbers \"x y z\"");
        if (root->has("heading") && (!root->number("heading", m_startHeading) || std::fabs(m_startHeading) > 3600.0))
            return fail("0142", "the heading must be a number of degrees");
        m_hasStart = true;
    }
    if (root->has("lockTrunk") && !TaskBehaviour::ParseFlag(root->attr("lockTrunk"), m_lockTrunk))
        return fail("0142", "lockTrunk must be \"true\" or \"false\"");

    std::set<std::string> ids;
    // Depth-first without recursion: (element, parent task).
    std::vector<std::pair<const XmlTree::Element*, Task*>> todo;
    const auto top = root->childrenNamed("Task");
    // Elements are pushed in reverse so the first is popped first, and children are pushed the
    // same way. For a Sequence S holding A and B: pop S, push B then A, pop A, then pop B, so
    // m_tasks holds S, A, B.
    for (auto it = top.rbegin(); it != top.rend(); ++it) todo.emplace_back(*it, nullptr);
    while (!todo.empty()) {
        const XmlTree::Element* e = todo.back().first;
        Task* parent = todo.back().second;
        todo.pop_back();
        if (m_tasks.size() >= kMaxTasks) return fail("0143", "too many tasks");
        const std::string id = e->attr("id");
        if (id.empty()) return fail("0143", "a task has no id");
        // Ids must be unique across the whole tree, not just among siblings, since rules and gotos
        // name tasks by id.
        if (!ids.insert(id).second) return fail("0143", "two tasks have the id \"" + id + "\"");
        Task::Type type;
        if (!Task::StrToType(e->attr("type"), type))
            return fail("0144", "task \"" + id + "\" has the unknown type \"" + e->attr("type") + "\"");
        const TaskBehaviour* behaviour = TaskBehaviour::For(type);
        Task* t = addTask(id, type, parent);
        t->SetDescription(e->attr("description"));
        for (const auto& a : e->attributes)
            if (a.first != "id" && a.first != "type" && a.first != "description") t->Params()[a.first] = a.second;
        const auto subs = e->childrenNamed("Task");
        // Grouping tasks skip the generic checks below and CheckParams. An empty group is refused.
        if (behaviour->HoldsSubTasks()) {
            if (subs.empty()) return fail("0145", "sequence \"" + id + "\" has no sub-tasks");
            for (auto it = subs.rbegin(); it != subs.rend(); ++it) todo.emplace_back(*it, t);
            continue;
        }
        if (!subs.empty()) return fail("0145", "only a Sequence may hold sub-tasks (\"" + id + "\")");
        for (const char* key : {"tolerance", "timeLimit", "hold"}) {
            double v = 0.0;
            // An attribute that is present must parse as a number in (0, 1e6]; an absent one
            // passes.
            if (e->has(key) && (!e->number(key, v) || v <= 0.0 || v > 1e6))
                return fail("0146", "task \"" + id + "\": " + key + " must be a positive number");
        }
        bool flag = false;
        // The task's lockTrunk is only validated here; its text was already copied into the
        // parameters above.
        if (e->has("lockTrunk") && !TaskBehaviour::ParseFlag(e->attr("lockTrunk"), flag))
            return fail("0146", "task \"" + id + "\": lockTrunk must be \"true\" or \"false\"");
        std::string why;
        if (!behaviour->CheckParams(*t, *e, why)) return fail("0146", why);
    }
    if (m_tasks.empty()) return fail("0147", "the scenario holds no task");

    m_rulesGroup.reset(new SimKernelNode(eGroup, "Rules"));
    for (const XmlTree::Element* r : root->childrenNamed("Rule")) {
        const std::string taskId = r->attr("task");
        // A rule fires on failure unless it says on="succeeded". Its task must be among the ids
        // loaded above.
        const std::string on = r->attr("on", "failed");
        if (!ids.count(taskId)) return fail("0148", "a rule names the unknown task \"" + taskId + "\"");
        if (on != "failed" && on != "succeeded") return fail("0148", "a rule's \"on\" must be failed or succeeded");
        m_rules.emplace_back(new TaskRule(taskId, on == "failed" ? Task::eFailed : Task::eSucceeded));
        for (const XmlTree::Element* res : r->childrenNamed("Result")) {
            double k = -1.0;
            // The kind must be a whole number from 0 to 7, so "2.5" or "-1" is refused. Only a
            // goto has its value checked here.
            if (!res->number("kind", k) || k < 0 || k > 7 || k != std::floor(k))
                return fail("0148", "a rule result needs a kind from 0 to 7");
            const std::string value = res->attr("value");
            if (static_cast<int>(k) == TaskResult::eGotoTask && !ids.count(value))
                return fail("0148", "a rule jumps to the unknown task \"" + value + "\"");
            m_rules.back()->AddResult(static_cast<TaskResult::Kind>(static_cast<int>(k)), value);
        }
        m_rulesGroup->AddChild(m_rules.back().get());
    }
    // The rules group joins the tree only when there is a rule.
    if (!m_rules.empty()) AddChild(m_rulesGroup.get());
    m_fileName = fileName;
    SetName(m_scenarioName);
    return true;
}

bool TaskManager::CheckAgainstScene(const SceneModel* scene) const
{
    // The scene name is compared only when the scenario names one and a scene is given.
    if (!m_sceneName.empty() && scene && scene->GetSceneName() != m_sceneName) {
        SimLogError("0149", "scenario is made for the scene \"" + m_sceneName + "\", not \"" + scene->GetSceneName() + "\"");
        return false;
    }
    for (const auto& t : m_tasks) {
        std::string why;
        const TaskBehaviour* behaviour = TaskBehaviour::For(t->GetType());
        // Tasks are checked in storage order; the first refusal is logged and stops the check.
        if (behaviour && !behaviour->CheckAgainstScene(*t, scene, why)) {
            SimLogError("0149", why);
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
    // The run waits only if the gesture actually started; a failed Execute lets the tasks go on.
    if (result->Execute()) m_gestureStarted = true;
}

bool TaskManager::stepGesture(HumanModel* human, double dt)
{
    MotionManager* motion = human ? human->GetMotionManager() : nullptr;
    // With no motion manager, or nothing playing, the caller steps the tasks instead.
    if (!motion || !motion->IsBusy()) return false;
    m_time += dt;
    motion->Step(dt);
    // The step in which the gesture ends still returns true. An end deferred by finishTask takes
    // effect now, and no task steps this frame.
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
        // A true flag is the close marker of an element whose children have all been written.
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
        // The close marker sits under the sub-tasks on the stack, so they are written inside this
        // element before it closes.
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
    // Only the change into running resets the run; writing 1 during a run keeps its progress. The
    // run time is zeroed by the first Step, because m_started is cleared here.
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
    // Returns the first parentless task in storage, which is the file's first top-level task; any
    // further top-level tasks are not returned.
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

// Scans from the task after 'after', or from the start when it is nullptr, and returns the first
// non-Sequence task. With m_tasks S, A, B, S2, C: nextLeaf(nullptr) is A, nextLeaf(B) is C, and
// nextLeaf(C) is nullptr.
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
    // The behaviour resets the task's run bookkeeping at 'now'. Every enclosing task is marked
    // running too.
    if (const TaskBehaviour* behaviour = TaskBehaviour::For(t->GetType())) behaviour->Start(*t, now);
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
    // Without a rule, a failure ends the run as failed and a success moves on to the next action
    // task.
    int endState = state == Task::eFailed ? eFailed : eRunning;
    // Every rule for this task and this outcome applies, with its results in order. A later result
    // can overwrite the end state or the next task set by an earlier one.
    for (const auto& r : m_rules) {
        if (r->GetTaskId() != t->GetId() || r->GetOnState() != state) continue;
        for (int i = 0; i < r->GetNumResults(); ++i) {
            const TaskResult* res = r->GetResult(i);
            switch (res->GetKind()) {
            case TaskResult::eSucceedScenario: endRun = true; endState = eSucceeded; break;
            case TaskResult::eFailScenario: endRun = true; endState = eFailed; break;
            case TaskResult::eGotoTask: {
                Task* g = GetTask(res->GetValue());
                // A goto that names a Sequence lands on the first non-Sequence task stored after
                // it. Since its sub-tasks follow it, that is its first action task.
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
            // Skipping keeps the run going after a failure; 'next' stays the following action
            // task.
            case TaskResult::eSkipTask: endState = eRunning; break;
            case TaskResult::eRestartTask:
                // Each restart request counts, whether taken or not. The first three rerun the
                // task; the fourth raises the count to 4 and leaves the outcome to end the run or
                // move on.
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

    // A failure still marked to end the run ends it, and running out of action tasks ends it as
    // succeeded.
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
    // A restarted task goes back to not started, so the next Step calls startTask and its
    // behaviour starts fresh.
    if (next == t) t->SetState(Task::eNotStarted);
}

void TaskManager::endRunWith(int endState)
{
    m_runState = endState;
    // Only a success adds a summary, and it counts non-Sequence tasks. Two succeeded out of three
    // after 12.34 s gives "... 2 of 3 tasks succeeded in 12.3 seconds."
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
    // A NaN, zero, negative or over-one-second step is replaced by a sixtieth of a second; NaN
    // fails the 'dt > 0' test.
    if (!(dt > 0.0) || dt > 1.0) dt = 1.0 / 60.0;
    // The first step of a run sets it up. It resets the run clock, the current task, the last
    // carrier and the restart counts, and applies the initial posture if one is set.
    if (!m_started) {
        m_started = true;
        m_time = 0.0;
        m_current = nextLeaf(nullptr);
        m_contact->SetLastCarrier(-1);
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
    // A gesture from a rule holds the tasks, and the run clock then advances inside stepGesture.
    if (stepGesture(human, dt)) {
        if (m_runState != eRunning) human->SetFree(true);
        return;
    }
    // This is cleared once no gesture plays, so a later finishTask does not defer its end to a
    // gesture that is already over.
    m_gestureStarted = false;
    m_time += dt;
    Task* t = m_current;
    // No current task while running ends the run as succeeded, without the summary endRunWith
    // writes.
    if (!t) {
        m_runState = eSucceeded;
        return;
    }
    // A task starts at the beginning of this step, so elapsed already includes it. With dt 0.1 on
    // the first step, m_time is 0.1, the start 0.0 and the first elapsed 0.1.
    if (t->GetState() != Task::eRunning) startTask(t, human, m_time - dt);
    stepLeaf(t, human, scene, dt);
    if (m_runState != eRunning) human->SetFree(true);
}

void TaskManager::stepLeaf(Task* t, HumanModel* human, const SceneModel* scene, double dt)
{
    const HumanSkeleton& skel = human->GetSkeleton();
    if (human->GetCurrentConfiguration().GetLayout() != &skel) human->ApplyConfiguration();
    const int level = GetSimulationLevel();
    // The manager's parameters become per-step limits with floors. Joint speed is at least 1
    // degree per second times dt, so 90 at dt 1/60 gives 1.5 degrees, about 0.026 rad. Damping is
    // at least 1e-4, there are at least 5 stall steps, and the time limit is 10 seconds when the
    // task gives none. Strength is weighed only at the dynamic or compare level.
    TaskBehaviour::Context c{*human,
                             scene,
                             *m_ik,
                             *m_contact,
                             dt,
                             m_time - t->m_startTime,
                             t->GetParamDouble("timeLimit", 10.0),
                             SimMath::ToRad(std::max(1.0, m_params[eParamMaxJointSpeed])) * dt,
                             std::max(1e-4, m_params[eParamIkDamping]),
                             static_cast<int>(std::max(5.0, m_params[eParamStallSteps])),
                             m_lockTrunk,
                             m_params[eParamCollisionAvoidance] != 0.0,
                             level == eLevelDynamic || level == eLevelCompare};
    const TaskBehaviour* behaviour = TaskBehaviour::For(t->GetType());
    // A type with no behaviour fails the task, which ends the run unless a rule redirects it.
    if (!behaviour) {
        finishTask(t, Task::eFailed, "Task '" + t->GetId() + "' of type " + t->GetTypeStr() + " cannot be simulated yet.\n");
        return;
    }
    const TaskBehaviour::StepResult r = behaviour->Step(*t, c);
    if (r.finished) finishTask(t, r.state, r.feedback);
}
