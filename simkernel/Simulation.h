#pragma once

// The simulation: the loaded avatar or user model and the human built from them,
// the scene, the scenario, an optional wheelchair, the run and the scene graph.
#include "AvatarDescription.h"
#include "Cal3DModule.h"
#include "SimKernelNode.h"
#include "UserCapabilities.h"

#include <osg/ref_ptr>

#include <memory>
#include <vector>
#include <string>
#include <utility>
#include <vector>

namespace osg { class Camera; class Group; }
namespace osgGA { class CameraManipulator; }
class HumanModel;
class SceneModel;
class TaskManager;
class WheelchairModel;

class SIMKERNEL_EXPORT Simulation : public SimKernelNode {
public:
    Simulation();
    ~Simulation() override;

    // A configuration file names the files of a simulation (see README.md);
    // each found entry is loaded in the order avatar, user model, scene,
    // scenario, wheelchair. False when the file is unreadable or any named
    // file fails to load (the others still load).
    bool LoadConfigurationFile3D(const std::string& path);
    // The same from the file's text; path (which need not exist) is where
    // relative file names are also looked for.
    bool LoadConfigurationFromString(const std::string& data, const std::string& path);

    bool SetHumanFile_AvatarXml(const std::string& path, Cal3DModule::ModelType type);
    bool SetHumanFile_UserModelCurrent(const std::string& path);
    // Builds the human from the avatar and user model set so far.
    bool CreateHumanModel();
    bool LoadSceneModel(const std::string& path);
    void SetScenarioFile(const std::string& path) { m_scenarioFile = path; }
    const std::string& GetScenarioFile() const { return m_scenarioFile; }
    // False when the file is unreadable or names targets the scene lacks;
    // the scenario loaded before (if any) then stays.
    bool LoadScenarioFile();
    bool LoadWheelchairModel(const std::string& path);
    void RemoveWheelchairModel();

    // Back to the start: run idle, tasks not started, the body in its start
    // posture at its start place, time 0.
    void Reset();
    // Keeps derived state (graphics, debug drawings) in step with the model.
    void Update();
    // One time step of the run. gestureTest: a gesture test drives the body.
    // At the compare level the first step also runs the scenario to its end
    // for a normal user (normative ranges and strength, same body build), and
    // the end of the run states both outcomes and their first difference.
    void RunStep(bool gestureTest);

    // The reference run of the compare level.
    struct ReferenceOutcome {
        bool valid = false;
        int runState = 0;                 // 2 succeeded, 3 failed
        double time = 0.0;                // s
        std::string failedTask;           // the task it failed at
        std::string feedback;
        std::vector<std::pair<std::string, int>> taskStates;  // id, final state, scenario order
    };
    const ReferenceOutcome& GetReferenceOutcome() const { return m_reference; }
    // The compare text from two outcomes (exposed for tests).
    static std::string CompareFeedback(const ReferenceOutcome& normal, const ReferenceOutcome& user);

    HumanModel* GetHumanModel() const { return m_human.get(); }
    SceneModel* GetSceneModel() const { return m_scene.get(); }
    TaskManager* GetTaskManager() const { return m_tasks.get(); }
    WheelchairModel* GetWheelchairModel() const { return m_wheelchair.get(); }
    double GetTime() const { return m_time; }
    bool ContainsGaitTypeScenario() const;

    osg::Group* GetOsgRepresentation() const { return m_root.get(); }
    void SetCamera(osg::Camera* camera, osgGA::CameraManipulator* orbit);
    osg::Camera* GetCamera() const { return m_camera; }
    void SetEnableCreationOfDebugElements(bool on);

private:
    void relink();
    void runReference();
    ReferenceOutcome outcomeOf(const TaskManager& tasks, double time) const;
    void updateDebugGraphics();

    AvatarDescription m_avatar;
    bool m_hasAvatar = false;
    UserCapabilities m_user;
    bool m_hasUser = false;
    std::string m_scenarioFile;
    std::unique_ptr<HumanModel> m_human;
    std::unique_ptr<SceneModel> m_scene;
    std::unique_ptr<TaskManager> m_tasks;
    std::unique_ptr<WheelchairModel> m_wheelchair;
    // Wheelchairs removed while their planner works on another thread; freed
    // once it has returned.
    std::vector<std::unique_ptr<WheelchairModel>> m_retiredWheelchairs;
    void retireWheelchair();
    double m_time = 0.0;
    ReferenceOutcome m_reference;
    osg::ref_ptr<osg::Group> m_root;
    osg::ref_ptr<osg::Group> m_debug;
    osg::Camera* m_camera = nullptr;
    osgGA::CameraManipulator* m_orbit = nullptr;
};
