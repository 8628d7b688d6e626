// Every task type of the scenario format has a behaviour that checks and runs
// it; an unknown type is refused when the scenario loads.
#include "HumanModel.h"
#include "SceneModel.h"
#include "SimKernelObject.h"
#include "Simulation.h"
#include "TaskBehaviour.h"
#include "TaskManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Wraps task elements in a scenario root named 'S'.
std::string scenario(const std::string& tasks) { return "<Scenario name='S'>" + tasks + "</Scenario>"; }

// Each format name must parse to its enum value and map to a non-null behaviour whose
// HoldsSubTasks flag is true only for Sequence. Behaviour pointers are collected to count how many
// distinct objects exist.
TEST(TaskBehaviourTable, EveryTypeOfTheFormatHasABehaviour)
{
    // The type names a scenario file may use; only a Sequence holds sub-tasks.
    const struct {
        const char* name;
        Task::Type type;
        bool group;
    } types[] = {
        {"Sequence", Task::eSequence, true}, {"Reach", Task::eReach, false},
        {"LookAt", Task::eLookAt, false},    {"HoldPosture", Task::eHoldPosture, false},
        {"Gait", Task::eGait, false},        {"Read", Task::eRead, false},
        {"Distinguish", Task::eDistinguish, false}, {"Hear", Task::eHear, false},
        {"Lift", Task::eLift, false},
    };
    // A set of pointers counts a shared behaviour object once, which the 7 below relies on.
    std::set<const TaskBehaviour*> distinct;
    for (const auto& c : types) {
        Task::Type parsed = Task::eSequence;
        // ASSERT stops at the first name StrToType rejects, since the later checks would read a
        // meaningless 'parsed'.
        ASSERT_TRUE(Task::StrToType(c.name, parsed)) << c.name;
        EXPECT_EQ(parsed, c.type) << c.name;
        const TaskBehaviour* b = TaskBehaviour::For(c.type);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->HoldsSubTasks(), c.group) << c.name;
        distinct.insert(b);
    }
    // The three sensory kinds share their runner; the other six differ:
    // 9 types - 3 sensory + 1 shared = 7 behaviours.
    EXPECT_EQ(distinct.size(), 7u);
    EXPECT_EQ(TaskBehaviour::For(Task::eRead), TaskBehaviour::For(Task::eHear));
    EXPECT_EQ(TaskBehaviour::For(Task::eRead), TaskBehaviour::For(Task::eDistinguish));
    EXPECT_NE(TaskBehaviour::For(Task::eReach), TaskBehaviour::For(Task::eLift));
    // Values outside the type list have none.
    EXPECT_EQ(TaskBehaviour::For(static_cast<Task::Type>(9)), nullptr);
    EXPECT_EQ(TaskBehaviour::For(static_cast<Task::Type>(-1)), nullptr);
}

// Each name gets a fresh TaskManager, so a refusal is checked from a clean start. The refusal must
// leave error code "0144" and zero tasks.
TEST(TaskBehaviourTable, UnknownTypesAreRefused)
{
    // Names are matched exactly: no case folding, no trimming, no plurals.
    for (const char* type : {"Walk", "reach", "REACH", " Reach", "Reach ", "", "Sequences", "Look At", "7"}) {
        TaskManager tm;
        const std::string task = std::string("<Task id='T' type='") + type + "' target='Top'/>";
        EXPECT_FALSE(tm.LoadScenarioFromString(scenario(task))) << '"' << type << '"';
        // The last error code is process-wide, so it is read right after the load that set it.
        EXPECT_EQ(SimKernelObject::GetLastErrorCode(), "0144") << '"' << type << '"';
        EXPECT_EQ(tm.GetNumTasks(), 0) << '"' << type << '"';
    }
    // Inside a sequence as well.
    TaskManager tm;
    // Task A is valid, but the unknown type of B inside the sequence still refuses the whole
    // scenario.
    EXPECT_FALSE(tm.LoadScenarioFromString(
        scenario("<Task id='S' type='Sequence'><Task id='A' type='Reach' target='X'/><Task id='B' type='Jump'/></Task>")));
    EXPECT_EQ(SimKernelObject::GetLastErrorCode(), "0144");
}

struct ParamCase {
    const char* what;
    const char* tasks;
    // A scenario that loads is expected to leave the error code at the "none" marker set before
    // it.
    const char* code;   // empty: the scenario loads
};

// Structural errors, an empty Sequence or a sub-task under a non-sequence, give "0145", and bad
// parameters give "0146". Acceptance differs by type. 'both' fails for Reach but is ignored by
// LookAt. A load is fine on Reach and Lift but not on LookAt, HoldPosture or Read. A HoldPosture
// joint takes one or three angles, each at most 360. A Gait goal needs three numbers.
TEST(TaskBehaviourParams, EachKindChecksItsOwnParameters)
{
    const ParamCase cases[] = {
        {"reach", "<Task id='T' type='Reach' target='X'/>", ""},
        {"reach without target", "<Task id='T' type='Reach'/>", "0146"},
        {"reach with a third hand", "<Task id='T' type='Reach' target='X' hand='both'/>", "0146"},
        {"reach with a load", "<Task id='T' type='Reach' target='X' load='2.5'/>", ""},
        {"reach with a negative load", "<Task id='T' type='Reach' target='X' load='-1'/>", "0146"},
        {"reach raising by a height", "<Task id='T' type='Reach' target='X' height='0.2'/>", "0146"},
        // The gaze has no hand to choose.
        {"look with any hand", "<Task id='T' type='LookAt' target='X' hand='both'/>", ""},
        {"look without target", "<Task id='T' type='LookAt'/>", "0146"},
        {"look carrying a load", "<Task id='T' type='LookAt' target='X' load='1'/>", "0146"},
        {"lift", "<Task id='T' type='Lift' target='X' load='3' height='0.3'/>", ""},
        {"lift above 3 m", "<Task id='T' type='Lift' target='X' height='3.5'/>", "0146"},
        {"lift by nothing", "<Task id='T' type='Lift' target='X' height='0'/>", "0146"},
        {"lift with the left hand", "<Task id='T' type='Lift' target='X' hand='left'/>", ""},
        {"posture", "<Task id='T' type='HoldPosture'><Joint name='RightElbow_joint' angles='30'/></Task>", ""},
        {"posture without joints", "<Task id='T' type='HoldPosture'/>", "0146"},
        {"posture with 4 angles", "<Task id='T' type='HoldPosture'><Joint name='J' angles='1 2 3 4'/></Task>", "0146"},
        {"posture beyond a turn", "<Task id='T' type='HoldPosture'><Joint name='J' angles='361'/></Task>", "0146"},
        {"posture with a nameless joint", "<Task id='T' type='HoldPosture'><Joint angles='10'/></Task>", "0146"},
        {"posture with a load", "<Task id='T' type='HoldPosture' load='1'><Joint name='J' angles='1'/></Task>", "0146"},
        {"gait to a point", "<Task id='T' type='Gait' goal='1 2 0'/>", ""},
        {"gait to a target", "<Task id='T' type='Gait' target='Door'/>", ""},
        {"gait to nowhere", "<Task id='T' type='Gait'/>", "0146"},
        {"gait to two numbers", "<Task id='T' type='Gait' goal='1 2'/>", "0146"},
        {"hear", "<Task id='T' type='Hear' target='Beep'/>", ""},
        {"hear nothing", "<Task id='T' type='Hear'/>", "0146"},
        {"read with a load", "<Task id='T' type='Read' target='L' load='1'/>", "0146"},
        {"distinguish one light", "<Task id='T' type='Distinguish' target='A'/>", "0146"},
        {"sequence", "<Task id='S' type='Sequence'><Task id='T' type='Hear' target='B'/></Task>", ""},
        {"empty sequence", "<Task id='S' type='Sequence'/>", "0145"},
        {"reach holding a task", "<Task id='T' type='Reach' target='X'><Task id='U' type='Hear' target='B'/></Task>",
         "0145"},
    };
    for (const auto& c : cases) {
        // Resetting the code to "none" before each load means a successful load must log nothing.
        // It also stops a code left by the previous case from satisfying this one.
        SimKernelObject::SimLogError("none");
        TaskManager tm;
        // A new manager per case keeps tasks from earlier cases out of the count and checks.
        const bool loads = tm.LoadScenarioFromString(scenario(c.tasks));
        EXPECT_EQ(loads, std::string(c.code).empty()) << c.what;
        EXPECT_EQ(SimKernelObject::GetLastErrorCode(), std::string(c.code).empty() ? "none" : c.code) << c.what;
    }
}

// Each Joint child is stored as a parameter keyed "joint:" plus its name, with the angles text
// kept verbatim. Ordinary attributes such as 'hold' keep their own names.
TEST(TaskBehaviourParams, PostureJointsBecomeParameters)
{
    TaskManager tm;
    ASSERT_TRUE(tm.LoadScenarioFromString(scenario("<Task id='P' type='HoldPosture' hold='2'>"
                                                   "<Joint name='RightElbow_joint' angles='45'/>"
                                                   "<Joint name='RightShoulder_joint' angles='10 20 0'/></Task>")));
    const Task* p = tm.GetTask("P");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetParam("joint:RightElbow_joint"), "45");
    EXPECT_EQ(p->GetParam("joint:RightShoulder_joint"), "10 20 0");
    EXPECT_EQ(p->GetParam("hold"), "2");
}

// A 6 x 6 m floor with two points of interest, 'Far' and 'Left'; it declares nothing that 'Beep',
// 'Shelf' or 'Kitchen' could match.
const char* kScene = "<SceneModel name='Room'><Floor minX='-3' minY='-3' maxX='3' maxY='3'/>"
                     "<PointOfInterest name='Far' position='0.25 3 1.2'/>"
                     "<PointOfInterest name='Left' position='-2 0.5 1.6'/></SceneModel>";

// Loading checks only syntax; CheckAgainstScene then resolves each target against the scene. An
// unresolved target gives false with code "0149". Gait targets match point-of-interest names,
// explicit coordinates need no lookup, and one bad sub-task fails its whole sequence.
TEST(TaskBehaviourScene, TargetsAreLookedUpByTheirKind)
{
    SceneModel scene;
    ASSERT_TRUE(scene.LoadXMLFromString(kScene));
    const struct {
        const char* task;
        bool fits;
    } cases[] = {
        {"<Task id='T' type='Reach' target='Far'/>", true},
        {"<Task id='T' type='Reach' target='Near'/>", false},
        {"<Task id='T' type='LookAt' target='Left'/>", true},
        {"<Task id='T' type='LookAt' target='Right'/>", false},
        {"<Task id='T' type='Lift' target='Shelf'/>", false},
        {"<Task id='T' type='Gait' target='Far'/>", true},
        {"<Task id='T' type='Gait' target='Kitchen'/>", false},
        // Coordinates need no scene name.
        {"<Task id='T' type='Gait' goal='1 1 0'/>", true},
        // A sound the scene lacks.
        {"<Task id='T' type='Hear' target='Beep'/>", false},
        {"<Task id='S' type='Sequence'><Task id='T' type='Reach' target='Far'/></Task>", true},
        {"<Task id='S' type='Sequence'><Task id='T' type='Reach' target='Far'/>"
         "<Task id='U' type='LookAt' target='Nowhere'/></Task>",
         false},
    };
    for (const auto& c : cases) {
        TaskManager tm;
        ASSERT_TRUE(tm.LoadScenarioFromString(scenario(c.task))) << c.task;
        // Reset after the load so the code read below comes from CheckAgainstScene alone.
        SimKernelObject::SimLogError("none");
        EXPECT_EQ(tm.CheckAgainstScene(&scene), c.fits) << c.task;
        EXPECT_EQ(SimKernelObject::GetLastErrorCode(), c.fits ? "none" : "0149") << c.task;
    }
}

struct RunCase {
    const char* what;
    const char* task;
    // The step on which the run must end; it is always compared with a failed run.
    int steps;              // steps until the run ends
    const char* feedback;   // the run's feedback then
};

// Runs a one-task scenario at 60 steps per second; the run must still be on
// after steps - 1 steps and over after 'steps'.
void expectRun(const RunCase& c)
{
    // The Simulation only supplies the body; the scene and task manager are built here and stepped
    // directly, outside the simulation loop.
    Simulation sim;
    ASSERT_TRUE(sim.CreateHumanModel());
    HumanModel* human = sim.GetHumanModel();
    SceneModel scene;
    ASSERT_TRUE(scene.LoadXMLFromString(kScene));
    TaskManager tm;
    ASSERT_TRUE(tm.LoadScenarioFromString(scenario(c.task))) << c.what;
    tm.SetRunState(TaskManager::eRunning);
    // Runs steps - 1 steps that must all leave the run going. With steps = 1 the loop is skipped
    // and the very first step must end the run.
    for (int i = 1; i < c.steps; ++i) {
        tm.Step(human, &scene, 1.0 / 60.0);
        ASSERT_EQ(tm.GetRunState(), TaskManager::eRunning) << c.what << " ended at step " << i << ": "
                                                           << tm.GetCurrentFeedback();
    }
    tm.Step(human, &scene, 1.0 / 60.0);
    // Every case in this file ends in failure, so the state is compared with eFailed directly.
    EXPECT_EQ(tm.GetRunState(), TaskManager::eFailed) << c.what;
    EXPECT_EQ(tm.GetCurrentFeedback(), c.feedback) << c.what;
    // After a failed run the body must be released for whatever runs next.
    EXPECT_TRUE(human->IsFree()) << c.what;
}

// Missing targets and an unknown posture joint fail on the first step, before any motion. Lift
// with no hand given uses the right hand and fails with the same sentence as Reach while moving to
// its load.
TEST(TaskBehaviourRun, EachKindEndsWithItsOwnSentence)
{
    // A time limit of 0.04 s at 1/60 s a step runs out in the third step:
    // 2 x 1/60 = 0.033 s < 0.04 s <= 3 x 1/60 = 0.05 s. Both targets are far
    // beyond what a hand or the gaze covers in three steps.
    const RunCase cases[] = {
        {"reach a missing point", "<Task id='R' type='Reach' target='Gone'/>", 1,
         "Task 'R' targets 'Gone', which is not in the scene.\n"},
        {"look at a missing point", "<Task id='L' type='LookAt' target='Gone'/>", 1,
         "Task 'L' targets 'Gone', which is not in the scene.\n"},
        {"lift a missing load", "<Task id='L' type='Lift' target='Gone'/>", 1,
         "Task 'L' targets 'Gone', which is not in the scene.\n"},
        {"posture of a joint the body lacks",
         "<Task id='P' type='HoldPosture'><Joint name='Tail_joint' angles='10'/></Task>", 1,
         "Posture 'P' names the joint \"Tail_joint\" with a number of angles the body does not have.\n"},
        {"reach out of time", "<Task id='R' type='Reach' target='Far' timeLimit='0.04'/>", 3,
         "Right hand did not reach 'Far' within the time limit of 0.04 seconds.\n"},
        {"left reach out of time", "<Task id='R' type='Reach' hand='left' target='Far' timeLimit='0.04'/>", 3,
         "Left hand did not reach 'Far' within the time limit of 0.04 seconds.\n"},
        {"look out of time", "<Task id='L' type='LookAt' target='Left' timeLimit='0.04'/>", 3,
         "The user did not look at 'Left' within the time limit of 0.04 seconds.\n"},
        {"lift out of time", "<Task id='L' type='Lift' target='Far' timeLimit='0.04'/>", 3,
         "Right hand did not reach 'Far' within the time limit of 0.04 seconds.\n"},
    };
    // Each case runs in its own Simulation, scene and task manager.
    for (const auto& c : cases) expectRun(c);
}

}  // namespace
