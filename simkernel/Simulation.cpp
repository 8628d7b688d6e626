/*
 * Owns the simulation's human model, scene, task scenario and wheelchair, and keeps them wired
 * together. Each load replaces its part only once the new one has loaded. relink then rebuilds the
 * node children, the cross-references between parts and the OSG graph under m_root. RunStep
 * advances the wheelchair, a gesture test or a running scenario by one time step. At the compare
 * level, the first step of a run also replays the scenario for a human without a user model and
 * turns both outcomes into feedback text. Wheelchairs whose planner is still busy are parked in
 * m_retiredWheelchairs rather than destroyed.
 */
#include "Simulation.h"

#include "GaitModule.h"
#include "GaitTaskRunner.h"
#include "HumanModel.h"
#include "MotionManager.h"
#include "NodeMasks.h"
#include "OsgConvert.h"
#include "SceneModel.h"
#include "Task.h"
#include "TaskManager.h"
#include "WheelchairModel.h"
#include "WheelchairPlanner.h"
#include "XmlTree.h"

#include <QFileInfo>
#include <QString>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>
#include <osg/LineWidth>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

// m_debug holds the line-of-sight geometry; relink places it under m_root.
Simulation::Simulation() : SimKernelNode(eSimulation, "Simulation"), m_root(new osg::Group), m_debug(new osg::Group)
{
    m_root->setName("SimKernel");
    m_debug->setName("SimKernel debug");
    relink();
}

Simulation::~Simulation()
{
    // Children are detached before the owned parts are destroyed.
    RemoveAllChildren();
    retireWheelchair();
    // A planner thread still working on a removed wheelchair returns as soon
    // as it sees the stop request.
    const auto t0 = std::chrono::steady_clock::now();
    // All parked wheelchairs share one two-second deadline counted from t0, polled every 5 ms, so
    // the wait is two seconds in total, not per chair.
    for (auto& w : m_retiredWheelchairs) {
        while (w->GetPlanner()->IsBusy() && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(2))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Prepared but never solved (no thread took it): better kept than freed under a thread.
        if (w->GetPlanner()->IsBusy()) w.release();
    }
}

void Simulation::retireWheelchair()
{
    // Parked chairs whose planner has finished are freed first.
    m_retiredWheelchairs.erase(std::remove_if(m_retiredWheelchairs.begin(), m_retiredWheelchairs.end(),
                                              [](const std::unique_ptr<WheelchairModel>& w) {
                                                  return !w->GetPlanner()->IsBusy();
                                              }),
                               m_retiredWheelchairs.end());
    if (!m_wheelchair) return;
    // A busy planner is asked to stop and its chair is kept alive in the parked list; after the
    // move m_wheelchair is already null.
    if (m_wheelchair->GetPlanner()->IsBusy()) {
        m_wheelchair->GetPlanner()->RequestStop();
        m_retiredWheelchairs.push_back(std::move(m_wheelchair));
    }
    // An idle chair is destroyed right away.
    m_wheelchair.reset();
}

namespace {
// Paths in a configuration are tried as given (relative to the working folder)
// and then relative to the configuration file's folder.
std::string resolve(const std::string& configPath, const std::string& file)
{
    // An empty name, or a file that exists as given, is returned unchanged, as is a missing
    // absolute path. With configuration "cfg/a.xml" and a missing "scene.xml", "cfg/scene.xml" is
    // tried as an absolute path and returned if it exists; otherwise "scene.xml" comes back
    // unchanged.
    if (file.empty() || QFileInfo(QString::fromStdString(file)).exists()) return file;
    if (QFileInfo(QString::fromStdString(file)).isAbsolute()) return file;
    const QString base = QFileInfo(QString::fromStdString(configPath)).absolutePath();
    const QString alt = base + "/" + QString::fromStdString(file);
    return QFileInfo(alt).exists() ? alt.toStdString() : file;
}

Cal3DModule::ModelType typeFromPath(const std::string& p)
{
    // The woman markers are tested before the boy markers, and only these three spellings of each
    // match; any other path counts as a man.
    for (const char* w : {"defaultwoman", "DEFAULTWOMAN", "DefaultWoman"})
        if (p.find(w) != std::string::npos) return Cal3DModule::eWoman;
    for (const char* b : {"boy", "BOY", "Boy"})
        if (p.find(b) != std::string::npos) return Cal3DModule::eBoy;
    return Cal3DModule::eMan;
}
}  // namespace

namespace {

// The configuration may place the wheelchair: position="x y z" (metres) and
// heading="degrees" (0 faces +y), and give its planner's goal="x y z" and
// tolerance="metres". A value that is not a number is refused.
bool placeWheelchair(WheelchairModel& chair, const XmlTree::Element& e)
{
    // Defaults: the origin, heading 0 and a 0.5 m tolerance; goal and tolerance only reach the
    // planner when present.
    double p[3] = {0, 0, 0}, heading = 0.0, goal[3] = {0, 0, 0}, tolerance = 0.5;
    // Every present attribute is checked before anything changes, so one bad value leaves the
    // chair untouched.
    if ((e.has("position") && !e.vec3("position", p)) || (e.has("heading") && !e.number("heading", heading)) ||
        (e.has("goal") && !e.vec3("goal", goal)) || (e.has("tolerance") && !e.number("tolerance", tolerance))) {
        SimKernelObject::SimLogError("0154", "configuration: the wheelchair's position and goal must be three numbers, "
                                             "its heading and tolerance a number");
        return false;
    }
    if (e.has("goal")) chair.GetPlanner()->GetGoal().SetPos(goal[0], goal[1], goal[2]);
    if (e.has("tolerance")) chair.GetPlanner()->GetGoal().SetToleranceRadius(tolerance);
    osg::Vec3d pos(p[0], p[1], p[2]);
    osg::Quat rot(SimMath::ToRad(heading), osg::Vec3d(0, 0, 1));
    // The base is first moved to a valid pose; its result is not checked before the pose is
    // applied.
    chair.ConvertTransformBaseToValid(pos, rot, false);
    chair.SetTransform(pos, rot);
    return true;
}

}  // namespace

bool Simulation::LoadConfigurationFile3D(const std::string& path)
{
    std::string data, error;
    // Read errors and parse errors share code 0100.
    if (!XmlTree::ReadFile(path, data, error)) {
        SimLogError("0100", "configuration: " + error);
        return false;
    }
    return LoadConfigurationFromString(data, path);
}

bool Simulation::LoadConfigurationFromString(const std::string& data, const std::string& path)
{
    XmlTree tree;
    if (!tree.Parse(data)) {
        SimLogError("0100", "configuration: " + tree.Error());
        return false;
    }
    const XmlTree::Element* root = tree.Root();
    if (root->name != "OrvSim3DConfiguration") {
        SimLogError("0101", "configuration: root element is not \"OrvSim3DConfiguration\"");
        return false;
    }
    // ok collects failures, but each later step still runs; writing the call before "&& ok" keeps
    // it from being skipped once ok is false.
    bool ok = true;
    auto fileOf = [&](const char* element) -> std::string {
        const XmlTree::Element* e = root->child(element);
        // A missing element yields an empty name and its part is skipped; the file name is
        // resolved against the configuration's folder.
        return e ? resolve(path, e->attr("file")) : std::string();
    };
    const std::string avatar = fileOf("Avatar"), user = fileOf("UserModel"), scene = fileOf("Scene"),
                      scenario = fileOf("Scenario"), wheelchair = fileOf("Wheelchair");
    if (!avatar.empty()) {
        Cal3DModule::ModelType type = typeFromPath(avatar);
        double t = 0.0;
        // Only a type of exactly 1, 2 or 3 overrides the guess from the path; any other number is
        // ignored.
        if (root->child("Avatar")->number("type", t) && (t == 1.0 || t == 2.0 || t == 3.0))
            type = static_cast<Cal3DModule::ModelType>(static_cast<int>(t));
        ok = SetHumanFile_AvatarXml(avatar, type) && ok;
    }
    if (!user.empty()) ok = SetHumanFile_UserModelCurrent(user) && ok;
    // The human is rebuilt whenever either file is named, even when its load failed, in which case
    // the earlier avatar or user data is used.
    if (!avatar.empty() || !user.empty()) ok = CreateHumanModel() && ok;
    if (!scene.empty()) ok = LoadSceneModel(scene) && ok;
    if (!scenario.empty()) {
        // LoadScenarioFile reads m_scenarioFile, so the name must be set first.
        SetScenarioFile(scenario);
        ok = LoadScenarioFile() && ok;
    }
    if (!wheelchair.empty()) {
        const bool loaded = LoadWheelchairModel(wheelchair);
        ok = loaded && ok;
        // Placement only runs when the load succeeded, which guarantees m_wheelchair is set.
        if (loaded) ok = placeWheelchair(*m_wheelchair, *root->child("Wheelchair")) && ok;
    }
    return ok;
}

bool Simulation::SetHumanFile_AvatarXml(const std::string& path, Cal3DModule::ModelType type)
{
    AvatarDescription a;
    // Loading into a temporary first means a bad file leaves m_avatar unchanged; m_avatar is then
    // reset to that type's defaults and loaded again.
    if (!a.LoadFromFile(path, type)) return false;
    m_avatar.SetDefaults(a.GetModelType());
    m_avatar.LoadFromFile(path, type);
    m_hasAvatar = true;
    // An avatar replaces the previous virtual user entirely.
    m_hasUser = false;
    // Clearing here means a user model must be loaded again after each new avatar.
    m_user.Clear();
    return true;
}

bool Simulation::SetHumanFile_UserModelCurrent(const std::string& path)
{
    UserCapabilities u;
    if (!u.LoadFromFile(path)) return false;
    // As with the avatar, a failed load leaves the current user model unchanged.
    m_user.CopyFrom(u);
    m_hasUser = true;
    return true;
}

bool Simulation::CreateHumanModel()
{
    // The old model is destroyed before the new one is built.
    m_human.reset();
    // The new human points at the m_avatar and m_user members, or gets null for whichever was
    // never loaded.
    m_human.reset(new HumanModel(m_hasAvatar ? &m_avatar : nullptr, m_hasUser ? &m_user : nullptr));
    relink();
    Reset();
    return true;
}

bool Simulation::LoadSceneModel(const std::string& path)
{
    std::unique_ptr<SceneModel> scene(new SceneModel);
    if (!scene->LoadXML(path)) return false;
    m_scene = std::move(scene);
    // A scenario loaded before stays: should it not fit the new scene, its run
    // fails naming the missing target rather than losing the scenario here.
    relink();
    Reset();
    return true;
}

bool Simulation::LoadScenarioFile()
{
    std::unique_ptr<TaskManager> tasks(new TaskManager);
    // The new scenario must also fit the current scene; otherwise the previous scenario stays.
    if (!tasks->LoadScenarioFile(m_scenarioFile) || !tasks->CheckAgainstScene(m_scene.get())) return false;
    m_tasks = std::move(tasks);
    relink();
    Reset();
    return true;
}

bool Simulation::LoadWheelchairModel(const std::string& path)
{
    std::unique_ptr<WheelchairModel> w(new WheelchairModel);
    if (!w->LoadFromFile(path)) return false;
    // The old chair is retired only after the new one has loaded.
    retireWheelchair();
    m_wheelchair = std::move(w);
    relink();
    return true;
}

void Simulation::RemoveWheelchairModel()
{
    retireWheelchair();
    relink();
}

void Simulation::Reset()
{
    m_time = 0.0;
    // The tasks are reset before the human is placed from them.
    if (m_tasks) m_tasks->Reset();
    if (m_human) {
        double pos[3] = {0, 0, 0}, heading = 0.0;
        // A start placement in the scenario wins, with its heading in degrees about z. Otherwise
        // the human keeps its place and is only moved onto the floor when a valid spot is found.
        if (m_tasks && m_tasks->GetStartPlacement(pos, heading)) {
            m_human->SetTranslation(osg::Vec3d(pos[0], pos[1], pos[2]));
            m_human->SetRotation(osg::Quat(SimMath::ToRad(heading), osg::Vec3d(0, 0, 1)));
        } else if (m_scene && m_scene->HasFloor()) {
            osg::Vec3d p = m_human->GetTranslation();
            osg::Quat r = m_human->GetRotation();
            if (m_human->ConvertTransformToFloorValid(m_scene.get(), p, r, false)) m_human->SetTranslation(p);
        }
        // The scenario's initial posture is used when valid, otherwise the neutral one.
        if (m_tasks && m_tasks->GetInitialConfiguration().IsValid())
            m_human->ApplyConfiguration(m_tasks->GetInitialConfiguration());
        else
            m_human->ApplyConfiguration(m_human->GetNeutralConfiguration());
        m_human->SetTime(0.0);
        m_human->GetMotionManager()->Stop();
        m_human->SetFree(true);
    }
    // Refreshes the line of sight for the new pose.
    Update();
}

void Simulation::Update()
{
    updateDebugGraphics();
}

void Simulation::RunStep(bool gestureTest)
{
    // A time step outside (0, 1] s falls back to 1/60 s: 0 or 2.0 both give 1/60.
    const double dt = m_params[eParamTimeStep] > 0.0 && m_params[eParamTimeStep] <= 1.0 ? m_params[eParamTimeStep] : 1.0 / 60.0;
    // The wheelchair rolls on whether or not a scenario runs (a key may have pushed it).
    if (m_wheelchair) m_wheelchair->Step(dt);
    // Only the eRunning state advances the scenario.
    const bool running = m_tasks && m_tasks->GetRunState() == TaskManager::eRunning;
    // A gesture test moves the body outside a run; within one the task manager does.
    if (gestureTest && !running && m_human && m_human->GetMotionManager()->IsBusy()) {
        // The gesture test returns here, so the scenario time does not advance.
        m_human->GetMotionManager()->Step(dt);
        return;
    }
    if (!running) return;
    // On a run's first step the old reference is discarded, and a new one is made only at the
    // compare level with a human present.
    if (!m_tasks->HasStarted()) {
        m_reference = ReferenceOutcome();
        if (GetSimulationLevel() == eLevelCompare && m_human) runReference();
    }
    // Time advances before the task step so the human's clock matches the step being taken.
    m_time += dt;
    if (m_human) m_human->SetTime(m_time);
    m_tasks->Step(m_human.get(), m_scene.get(), dt);
    const int state = m_tasks->GetRunState();
    // Once the run ends, the comparison text replaces the task manager's feedback, but only when a
    // reference was made.
    if (m_reference.valid && (state == TaskManager::eSucceeded || state == TaskManager::eFailed))
        m_tasks->SetCurrentFeedback(CompareFeedback(m_reference, outcomeOf(*m_tasks, m_tasks->GetRunTime())));
}

Simulation::ReferenceOutcome Simulation::outcomeOf(const TaskManager& tasks, double time) const
{
    ReferenceOutcome o;
    o.valid = true;
    o.runState = tasks.GetRunState();
    o.time = time;
    o.feedback = tasks.GetCurrentFeedback();
    // The failed task's id is only recorded when the run failed and a current task exists.
    if (o.runState == TaskManager::eFailed && tasks.GetCurrentTask()) o.failedTask = tasks.GetCurrentTask()->GetId();
    for (int i = 0; i < tasks.GetNumTasks(); ++i) {
        const Task* t = tasks.GetTaskAt(i);
        // Sequence tasks are left out; the others' states are kept in task order by id.
        if (t->GetType() != Task::eSequence) o.taskStates.emplace_back(t->GetId(), t->GetState());
    }
    return o;
}

void Simulation::runReference()
{
    // Same scenario, same build and start, no user model: normative joint
    // ranges and strength. Runs off-screen to its end (or a ten-minute cap).
    TaskManager tasks;
    // The new manager is loaded from the current scenario's XML, so the reference run does not
    // touch the user's task states.
    if (!tasks.LoadScenarioFromString(m_tasks->ToXmlString(), m_tasks->GetFileName())) return;
    if (m_tasks->GetInitialConfiguration().IsValid()) tasks.SetInitialConfiguration(m_tasks->GetInitialConfiguration());
    // Same avatar and same start placement as the user's human, but with no user model.
    HumanModel normal(m_hasAvatar ? &m_avatar : nullptr, nullptr);
    normal.SetTranslation(m_human->GetTranslation());
    normal.SetRotation(m_human->GetRotation());
    normal.ApplyConfiguration(normal.GetNeutralConfiguration());
    // Same step rule as RunStep.
    const double dt = m_params[eParamTimeStep] > 0.0 && m_params[eParamTimeStep] <= 1.0 ? m_params[eParamTimeStep] : 1.0 / 60.0;
    tasks.SetRunState(TaskManager::eRunning);
    double t = 0.0;
    // The 600 s cap is ten simulated minutes: 36000 steps at 1/60 s.
    while (tasks.GetRunState() == TaskManager::eRunning && t < 600.0) {
        t += dt;
        normal.SetTime(t);
        tasks.Step(&normal, m_scene.get(), dt);
    }
    // The reference counts as valid even when it hit the cap and did not finish.
    m_reference = outcomeOf(tasks, tasks.GetRunTime());
}

namespace {
// "failed at 'X' (why)" or "succeeded in 3.3 s".
std::string describeOutcome(const Simulation::ReferenceOutcome& o)
{
    // Shows the time with one decimal, so 3.34 s reads "3.3 s".
    if (o.runState == TaskManager::eSucceeded) return "succeeded in " + QString::number(o.time, 'f', 1).toStdString() + " s";
    if (o.runState != TaskManager::eFailed) return "did not finish";
    // The reason is the first feedback line after its subject.
    std::string why = o.feedback.substr(0, o.feedback.find('\n'));
    // Feedback "Reach: target out of reach.\n…" gives the reason "target out of reach"; a line
    // without ": " is kept whole.
    const size_t colon = why.find(": ");
    if (colon != std::string::npos) why = why.substr(colon + 2);
    while (!why.empty() && (why.back() == '.' || why.back() == ' ')) why.pop_back();
    // Trailing dots and spaces are trimmed from the reason before it is added.
    std::string text = "failed at '" + o.failedTask + "'";
    if (!why.empty()) text += " (" + why + ")";
    return text;
}
}  // namespace

std::string Simulation::CompareFeedback(const ReferenceOutcome& normal, const ReferenceOutcome& user)
{
    std::string text = "Normal user: " + describeOutcome(normal) + ". This user: " + describeOutcome(user) + ".";
    for (const auto& u : user.taskStates) {
        // A task missing from the normal run counts as not started.
        int n = Task::eNotStarted;
        for (const auto& r : normal.taskStates)
            if (r.first == u.first) n = r.second;
        // Only the first task, in the user's order, whose state differs is reported; tasks only in
        // the normal run are never checked.
        if (n == u.second) continue;
        text += std::string(" First difference: '") + u.first + "' " + Task::StateToStr(n) + " for the normal user, " +
                Task::StateToStr(u.second) + " for this user.";
        break;
    }
    // The text always ends with a newline.
    return text + "\n";
}

bool Simulation::ContainsGaitTypeScenario() const
{
    return m_tasks && m_tasks->ContainsTaskType(Task::eGait);
}

void Simulation::SetCamera(osg::Camera* camera, osgGA::CameraManipulator* orbit)
{
    m_camera = camera;
    m_orbit = orbit;
}

void Simulation::SetEnableCreationOfDebugElements(bool on)
{
    // Sets the process-wide flag shared by all simulation objects, then refreshes the debug
    // graphics.
    m_bShowExtraDebugElements = on;
    updateDebugGraphics();
}

void Simulation::relink()
{
    // Children are rebuilt from scratch in the order human, scene, tasks, wheelchair.
    RemoveAllChildren();
    if (m_human) AddChild(m_human.get());
    if (m_scene) AddChild(m_scene.get());
    if (m_tasks) AddChild(m_tasks.get());
    if (m_wheelchair) AddChild(m_wheelchair.get());
    if (m_tasks) m_tasks->BindGestures(m_scene.get(), m_human.get());
    if (m_wheelchair) m_wheelchair->GetPlanner()->SetScene(m_scene.get());
    if (m_wheelchair) {
        // A user model's push force bounds what each arm can put on its rim.
        double push[2] = {0.0, 0.0};
        // Without a user model both push forces are zero.
        if (m_hasUser) {
            m_user.GetValue("left.upperLimb.pushForce", push[0]);
            m_user.GetValue("right.upperLimb.pushForce", push[1]);
        }
        m_wheelchair->SetUserPushForce(push[0], push[1]);
    }
    // The floor box's x and y extent and the floor height bound where the wheelchair may go.
    if (m_wheelchair && m_scene && m_scene->HasFloor()) {
        const osg::BoundingBox floor = m_scene->ComputeFloorAABB();
        m_wheelchair->SetFloorArea(floor.xMin(), floor.yMin(), floor.xMax(), floor.yMax(), m_scene->GetFloorHeight());
    }

    if (m_human) {
        // The gait module starts out aimed at the scenario's first walking goal.
        m_human->GetGaitModule()->SetScene(m_scene.get());
        // The first gait task whose goal resolves in the scene sets the target; when none
        // resolves, the earlier target stays.
        for (int i = 0; m_tasks && i < m_tasks->GetNumTasks(); ++i) {
            double goal[3];
            const Task* t = m_tasks->GetTaskAt(i);
            if (t->GetType() != Task::eGait || !GaitTaskRunner::GoalOf(*t, m_scene.get(), goal)) continue;
            m_human->GetGaitModule()->SetTargetPos(goal[0], goal[1], goal[2]);
            break;
        }
    }

    // The OSG graph is rebuilt each time, with the debug group always added last.
    m_root->removeChildren(0, m_root->getNumChildren());
    if (m_human && m_human->GetOsgRepresentation()) m_root->addChild(m_human->GetOsgRepresentation());
    if (m_human) m_root->addChild(m_human->GetGaitModule()->GetOsgRepresentation());
    if (m_scene && m_scene->GetOsgRepresentation()) m_root->addChild(m_scene->GetOsgRepresentation());
    if (m_wheelchair && m_wheelchair->GetOsgRepresentation()) m_root->addChild(m_wheelchair->GetOsgRepresentation());
    m_root->addChild(m_debug.get());
    updateDebugGraphics();
}

void Simulation::updateDebugGraphics()
{
    // With no human, or one without eye transforms, the line of sight is removed.
    if (!m_human || !m_human->HasEyeTransforms()) {
        m_debug->removeChildren(0, m_debug->getNumChildren());
        return;
    }
    // The geometry is built once; later calls only move its two vertices.
    if (m_debug->getNumChildren() == 0) {
        osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
        g->setName("LineOfSight");
        g->setDataVariance(osg::Object::DYNAMIC);
        // DYNAMIC variance without a display list lets the per-frame vertex changes be drawn.
        g->setUseDisplayList(false);
        osg::ref_ptr<osg::Vec3Array> v = new osg::Vec3Array(2);
        g->setVertexArray(v.get());
        osg::ref_ptr<osg::Vec4Array> c = new osg::Vec4Array;
        c->push_back(osg::Vec4(1, 1, 0, 1));
        g->setColorArray(c.get(), osg::Array::BIND_OVERALL);
        g->addPrimitiveSet(new osg::DrawArrays(GL_LINES, 0, 2));
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(g.get());
        geode->setNodeMask(NodeMasks::kLineOfSight);
        geode->getOrCreateStateSet()->setAttributeAndModes(new osg::LineWidth(2.0f));
        geode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
        m_debug->addChild(geode.get());
    }
    // Line of sight: from between the eyes to the current look target, or two
    // metres along the gaze.
    const SimMath::Vec3 eye = (m_human->GetEyePosition(0) + m_human->GetEyePosition(1)) * 0.5;
    // By default the line ends two metres along the direction GetGazeDirection(1) gives.
    SimMath::Vec3 end = eye + m_human->GetGazeDirection(1) * 2.0;
    const Task* t = m_tasks ? m_tasks->GetCurrentTask() : nullptr;
    // While a look-at task runs, FindTarget may replace the end with the position of that task's
    // target.
    if (t && t->GetType() == Task::eLookAt && m_scene) m_scene->FindTarget(t->GetParam("target"), end);
    osg::Geode* geode = m_debug->getChild(0)->asGeode();
    osg::Geometry* g = geode ? geode->getDrawable(0)->asGeometry() : nullptr;
    osg::Vec3Array* v = g ? dynamic_cast<osg::Vec3Array*>(g->getVertexArray()) : nullptr;
    // If the debug child is not the geode and geometry built above, nothing is updated.
    if (!v) return;
    (*v)[0] = OsgConvert::ToOsg(eye);
    (*v)[1] = OsgConvert::ToOsg(end);
    // dirty() makes the changed vertices reach the renderer, and dirtyBound() makes culling see
    // the line's new extent.
    v->dirty();
    g->dirtyBound();
}
