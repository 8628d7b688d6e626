// Temporary definitions so callers can link while the core is built.
#include "AvatarDescription.h"
#include "BoneIKDemo.h"
#include "CSimKernelLibrary.h"
#include "DataConfiguration.h"
#include "DataJointStats.h"
#include "DataJointStatsSeries.h"
#include "DataUserStats.h"
#include "ExpPosture.h"
#include "HumanModel.h"
#include "HumanSkeleton.h"
#include "IKSolver.h"
#include "SceneModel.h"
#include "SceneObject.h"
#include "SimKernelNode.h"
#include "SimKernelObject.h"
#include "Simulation.h"
#include "SimulationReport.h"
#include "Task.h"
#include "TaskManager.h"
#include "TaskResult.h"
#include "TaskRule.h"
#include "UserCapabilities.h"
#include "VisionModel.h"
#include "WheelchairModel.h"

#include <osg/Group>
#include <osg/MatrixTransform>

namespace SimMath {
// Gives the identity matrix (a default Mat3) for every axis and angle.
Mat3 AxisAngle(const Vec3&, double) { return Mat3(); }
// Reports a zero angle for every matrix.
double RotationAngle(const Mat3&) { return 0; }
// Writes w = 1 and x = y = z = 0, the identity rotation in w, x, y, z order.
void SetZeroQuatWXYZ(double q[4]) { q[0] = 1; q[1] = q[2] = q[3] = 0; }
// Ignores the angles and always yields the identity quaternion.
void ConvertEulerToQuaternion(const double[3], double q[4]) { SetZeroQuatWXYZ(q); }
// Writes zero for all three angles whatever the quaternion.
void ConvertQuaternionToEuler(const double[4], double e[3]) { e[0] = e[1] = e[2] = 0; }
// Yields the identity matrix for every quaternion.
Mat3 QuaternionToMatrix(const double[4]) { return Mat3(); }
}  // namespace SimMath

// Same starting table: 1/60 s step, 90 deg/s, 0.05 damping, avoidance off, 45 stall steps, the
// rest zero.
double SimKernelObject::m_params[SimKernelObject::eParamCount] = {1.0 / 60.0, 90.0, 0.05, 0.0, 45.0, 0, 0, 0};
bool SimKernelObject::m_bShowExtraDebugElements = false;
// Starts at level 1, the kinematic level.
int SimKernelObject::s_level = 1;
SimKernelObject::RenderCallback SimKernelObject::s_renderFn = nullptr;
void* SimKernelObject::s_renderContext = nullptr;
SimKernelObject::SimKernelObject() = default;
SimKernelObject::~SimKernelObject() = default;
// Stores the value as given, with no range limit.
void SimKernelObject::SetSimulationLevel(int l) { s_level = l; }
int SimKernelObject::GetSimulationLevel() { return s_level; }
// Gives an empty summary.
std::string SimKernelObject::GetParamsString() { return std::string(); }
// Stores the callback and its context; RequestRender below never calls them.
void SimKernelObject::SetRenderCallback(RenderCallback fn, void* c) { s_renderFn = fn; s_renderContext = c; }
void SimKernelObject::RequestRender() {}
// Prints nothing and records nothing, so GetLastErrorCode stays empty.
void SimKernelObject::SimLogError(const std::string&, const std::string&) {}
std::string SimKernelObject::GetLastErrorCode() { return std::string(); }
std::string SimKernelObject::GetCurrentTimeStr() { return std::string(); }

// Every entry is a null pointer.
const char* const SimKernelNode::t_vClassToStr[SimKernelNode::eClassTypeCount] = {};
// Stores the class type and name and nothing else.
SimKernelNode::SimKernelNode(int t, const std::string& n) : m_classType(t), m_name(n) {}
SimKernelNode::~SimKernelNode() = default;
// Always null; AddChild does nothing, so a node never gains children here.
SimKernelNode* SimKernelNode::GetChild(int) const { return nullptr; }
void SimKernelNode::AddChild(SimKernelNode*) {}
void SimKernelNode::RemoveChild(SimKernelNode*) {}
void SimKernelNode::RemoveAllChildren() {}
// False for every type, including the node's own.
bool SimKernelNode::IsOfTypeOrDescendantOf(int) const { return false; }

// A function-local static, created on first use and destroyed at program exit; every call returns
// the same object.
CSimKernelLibrary* CSimKernelLibrary::Instance() { static CSimKernelLibrary lib; return &lib; }
CSimKernelLibrary::CSimKernelLibrary() = default;
CSimKernelLibrary::~CSimKernelLibrary() = default;
// Creates the Simulation only when none exists, so repeated calls keep the same one; the flag is
// ignored and the result is always 1.
int CSimKernelLibrary::Initialize(bool) { if (!m_simulation) m_simulation.reset(new Simulation); return 1; }
// Destroys the Simulation; a later Initialize builds a new one.
void CSimKernelLibrary::Shutdown() { m_simulation.reset(); }

// Moving the shared pointer in avoids an extra reference count change.
DataConfiguration::DataConfiguration(std::shared_ptr<const HumanSkeleton> l) : m_layout(std::move(l)) {}
double DataConfiguration::GetValue(int) const { return 0; }
void DataConfiguration::SetValue(int, double) {}
// Fails for every joint and leaves the stored values untouched.
bool DataConfiguration::SetJointAngles(const std::string&, const std::vector<double>&) { return false; }
// Fails and leaves the output vector as it was.
bool DataConfiguration::GetJointAngles(const std::string&, std::vector<double>&) const { return false; }

// The first argument becomes the stature, the second the mass.
HumanSkeleton::HumanSkeleton(double s, double m) : m_stature(s), m_mass(m) {}
void HumanSkeleton::ApplyCapabilities(const UserCapabilities&) {}
// Finds no joint for any name.
int HumanSkeleton::FindJoint(const std::string&) const { return -1; }
// Every call returns the same static default Dof, whatever the index, and the int pointer is never
// written.
const HumanSkeleton::Dof& HumanSkeleton::GetDof(int, int*) const { static Dof d; return d; }
// Leaves both output vectors exactly as passed in.
void HumanSkeleton::ForwardKinematics(const SimMath::Vec3&, const SimMath::Mat3&, const std::vector<double>&,
                                      std::vector<SimMath::Vec3>&, std::vector<SimMath::Mat3>&) const {}
SimMath::Mat3 HumanSkeleton::LocalRotation(int, const std::vector<double>&) const { return SimMath::Mat3(); }
// Reports no change and leaves the angles untouched.
bool HumanSkeleton::Clamp(std::vector<double>&) const { return false; }

// Node of type eUserCapabilities named "UserModel".
UserCapabilities::UserCapabilities() : SimKernelNode(eUserCapabilities, "UserModel") {}
bool UserCapabilities::LoadFromFile(const std::string&) { return false; }
bool UserCapabilities::LoadFromString(const std::string&) { return false; }
void UserCapabilities::Clear() {}
// Both lookups fail and leave the output value as it was.
bool UserCapabilities::GetRange(const std::string&, double&) const { return false; }
void UserCapabilities::SetRange(const std::string&, double) {}
bool UserCapabilities::GetValue(const std::string&, double&) const { return false; }

// Node named "Avatar".
AvatarDescription::AvatarDescription() : SimKernelNode(eAvatar, "Avatar") {}
// Both loads fail, so a caller that loads into a temporary first keeps its previous description.
bool AvatarDescription::LoadFromFile(const std::string&, Cal3DModule::ModelType) { return false; }
bool AvatarDescription::LoadFromString(const std::string&, Cal3DModule::ModelType) { return false; }
void AvatarDescription::SetDefaults(Cal3DModule::ModelType) {}
// Same default stature and mass for every model type.
double AvatarDescription::DefaultStature(Cal3DModule::ModelType) { return 1.75; }
double AvatarDescription::DefaultMass(Cal3DModule::ModelType) { return 78; }

VisionModel::VisionModel() : SimKernelNode(eVisionModel, "VisionModel") {}
void VisionModel::SetVisualField(int, int, int) {}
// Reports a 200 by 160 field for every eye.
void VisionModel::GetVisualField(int, int& w, int& h) const { w = 200; h = 160; }
void VisionModel::SetVisualAcuity(int, double) {}
void VisionModel::SetContrastSensitivity(int, double) {}
// Neutral vision values for every eye: acuity 1, contrast sensitivity 1, no blur, contrast factor
// 1.
double VisionModel::GetVisualAcuity(int) const { return 1; }
double VisionModel::GetContrastSensitivity(int) const { return 1; }
double VisionModel::GetBlurSigma(int) const { return 0; }
double VisionModel::GetContrastFactor(int) const { return 1; }
// Both input setters refuse every image; Update then does nothing.
bool VisionModel::SetInputImage(int, const osg::Image*) { return false; }
bool VisionModel::SetInputImage(int, const VisionImage&) { return false; }
void VisionModel::Update(int) {}
// Gives the stored per-eye image at the index clampEye returns for e.
const VisionImage& VisionModel::GetOutputImage(int e) const { return m_eyes[clampEye(e)].output; }
const VisionImage& VisionModel::GetInputImage(int e) const { return m_eyes[clampEye(e)].input; }

// Both description pointers are ignored.
HumanModel::HumanModel(const AvatarDescription*, const UserCapabilities*) : SimKernelNode(eHumanModel, "HumanModel") {}
HumanModel::~HumanModel() = default;
bool HumanModel::ApplyConfiguration() { return false; }
bool HumanModel::ApplyConfiguration(const DataConfiguration&) { return false; }
// A default-constructed configuration.
DataConfiguration HumanModel::GetNeutralConfiguration() const { return DataConfiguration(); }
// Positions come back as the origin and rotations as identity matrices.
SimMath::Vec3 HumanModel::GetJointPosition(int) const { return {}; }
SimMath::Mat3 HumanModel::GetJointRotation(int) const { return {}; }
SimMath::Vec3 HumanModel::GetJointPosition(const std::string&) const { return {}; }
SimMath::Vec3 HumanModel::GetHandPosition(bool) const { return {}; }
SimMath::Vec3 HumanModel::GetEyePosition(int) const { return {}; }
SimMath::Vec3 HumanModel::GetGazeDirection(int) const { return {}; }
// A default osg::Matrixd is the identity.
osg::Matrixd HumanModel::GetEyeMatrix(int) const { return osg::Matrixd(); }
void HumanModel::SetTranslation(const osg::Vec3d&) {}
// A default osg::Vec3d is the origin and a default osg::Quat is the identity.
osg::Vec3d HumanModel::GetTranslation() const { return {}; }
void HumanModel::SetRotation(const osg::Quat&) {}
osg::Quat HumanModel::GetRotation() const { return {}; }
// Always false with the outputs untouched, so a caller that only moves on success leaves the
// transform as it is.
bool HumanModel::ConvertTransformToFloorValid(const SceneModel*, osg::Vec3d&, osg::Quat&, bool) const { return false; }
// Gives whatever m_graphics holds, possibly null.
osg::Group* HumanModel::GetOsgRepresentation() const { return m_graphics.get(); }

SceneObject::SceneObject(const std::string& n) : SimKernelNode(eSceneObject, n) {}
// "box" for every shape, and no text converts back to a shape.
const char* SceneObject::ShapeToStr(Shape) { return "box"; }
bool SceneObject::StrToShape(const std::string&, Shape&) { return false; }
SceneModel::SceneModel() : SimKernelNode(eSceneModel, "SceneModel") {}
SceneModel::~SceneModel() = default;
// Every load and save fails; the XML text is empty.
bool SceneModel::LoadXML(const std::string&) { return false; }
bool SceneModel::LoadXMLFromString(const std::string&, const std::string&) { return false; }
bool SceneModel::SaveXML(const std::string&) const { return false; }
std::string SceneModel::ToXmlString() const { return {}; }
osg::BoundingBox SceneModel::ComputeFloorAABB() const { return {}; }
// No object is found by index or name, and no target position is written.
SceneObject* SceneModel::GetObject(int) const { return nullptr; }
SceneObject* SceneModel::FindObject(const std::string&) const { return nullptr; }
std::vector<SceneObject*> SceneModel::GetObjectsWithInterfaces() const { return {}; }
bool SceneModel::FindTarget(const std::string&, SimMath::Vec3&) const { return false; }
osg::Group* SceneModel::GetOsgRepresentation() const { return m_graphics.get(); }

// The task id becomes the node name; the type is stored.
Task::Task(const std::string& id, Type t) : SimKernelNode(eTask, id), m_type(t) {}
std::string Task::GetParentId() const { return {}; }
void Task::AddSubTask(Task*) {}
// Fixed texts for every state and type.
const char* Task::StateToStr(int) { return "Not Started"; }
const char* Task::TypeToStr(Type) { return "Sequence"; }
bool Task::StrToType(const std::string&, Type&) { return false; }
// The parameter lookup always returns the caller's default, whatever the key.
std::string Task::GetParam(const std::string&, const std::string& d) const { return d; }
double Task::GetParamDouble(const std::string&, double d) const { return d; }
// All eight entries are null pointers.
const char* const TaskResult::s_vKindToStr[8] = {};
TaskResult::TaskResult(Kind k, const std::string& v) : SimKernelNode(eTaskResult, "Result"), m_kind(k), m_value(v) {}
// The id serves both as node name and as the watched task id; s is the state the rule reacts to.
TaskRule::TaskRule(const std::string& id, int s) : SimKernelNode(eTaskRule, id), m_taskId(id), m_onState(s) {}
TaskResult* TaskRule::GetResult(int) const { return nullptr; }
// Returns null without adding a result.
TaskResult* TaskRule::AddResult(TaskResult::Kind, const std::string&) { return nullptr; }
TaskManager::TaskManager() : SimKernelNode(eTaskManager, "TaskManager") {}
TaskManager::~TaskManager() = default;
// Scenario loads, the scene check and saving all fail.
bool TaskManager::LoadScenarioFile(const std::string&) { return false; }
bool TaskManager::LoadScenarioFromString(const std::string&, const std::string&) { return false; }
bool TaskManager::CheckAgainstScene(const SceneModel*) const { return false; }
bool TaskManager::SaveScenarioToXml(const std::string&) const { return false; }
std::string TaskManager::ToXmlString() const { return {}; }
// Only stores the state; no task is touched.
void TaskManager::SetRunState(int s) { m_runState = s; }
// No tasks exist: every lookup is null and no task type is present.
Task* TaskManager::GetRootTask() const { return nullptr; }
Task* TaskManager::GetTask(const std::string&) const { return nullptr; }
Task* TaskManager::GetTaskAt(int) const { return nullptr; }
bool TaskManager::ContainsTaskType(Task::Type) const { return false; }
TaskRule* TaskManager::GetTaskRule(int) const { return nullptr; }
// Keeps a copy of the configuration.
void TaskManager::SetInitialConfiguration(const DataConfiguration& c) { m_initial = c; }
// Neither Reset nor Step changes any task.
void TaskManager::Reset() {}
void TaskManager::Step(HumanModel*, const SceneModel*, double) {}

// Node named "Wheelchair".
WheelchairModel::WheelchairModel() : SimKernelNode(eWheelchairModel, "Wheelchair") {}
WheelchairModel::~WheelchairModel() = default;
// Both loads fail, so nothing replaces a wheelchair already in use.
bool WheelchairModel::LoadFromFile(const std::string&) { return false; }
bool WheelchairModel::LoadFromString(const std::string&, const std::string&) { return false; }
void WheelchairModel::SetTransform(const osg::Vec3d&, const osg::Quat&) {}
// Always false with the position and rotation unchanged.
bool WheelchairModel::ConvertTransformBaseToValid(osg::Vec3d&, osg::Quat&, bool) const { return false; }
bool WheelchairModel::Move(const std::string&) { return false; }
// No part is found for any name.
SimKernelNode* WheelchairModel::GetPart(const std::string&) const { return nullptr; }
osg::Group* WheelchairModel::GetOsgRepresentation() const { return m_graphics.get(); }

// Only the root group is created.
Simulation::Simulation() : SimKernelNode(eSimulation, "Simulation"), m_root(new osg::Group) {}
Simulation::~Simulation() = default;
// Every load and creation reports failure.
bool Simulation::LoadConfigurationFile3D(const std::string&) { return false; }
bool Simulation::SetHumanFile_AvatarXml(const std::string&, Cal3DModule::ModelType) { return false; }
bool Simulation::SetHumanFile_UserModelCurrent(const std::string&) { return false; }
bool Simulation::CreateHumanModel() { return false; }
bool Simulation::LoadSceneModel(const std::string&) { return false; }
bool Simulation::LoadScenarioFile() { return false; }
bool Simulation::LoadWheelchairModel(const std::string&) { return false; }
void Simulation::RemoveWheelchairModel() {}
// Reset, Update and RunStep change nothing.
void Simulation::Reset() {}
void Simulation::Update() {}
void Simulation::RunStep(bool) {}
bool Simulation::ContainsGaitTypeScenario() const { return false; }
// Only stores the two pointers.
void Simulation::SetCamera(osg::Camera* c, osgGA::CameraManipulator* o) { m_camera = c; m_orbit = o; }
void Simulation::SetEnableCreationOfDebugElements(bool) {}

// All name and unit entries are null pointers.
const char* const DataJointStats::s_vStatToStr[DataJointStats::eStatCount] = {};
const char* const DataJointStats::s_vStatToUnit[DataJointStats::eStatCount] = {};
const char* const DataJointStatsSeries::s_vStatToStr[DataJointStatsSeries::eSeriesStatCount] = {};
const char* const DataJointStatsSeries::s_vStatToUnit[DataJointStatsSeries::eSeriesStatCount] = {};
DataJointStatsSeries::DataJointStatsSeries(const std::string& j) : m_joint(j) {}
// at() throws std::out_of_range for an index past the stored instants; a negative index turns into
// a huge size_t and throws too.
const DataJointStats& DataJointStatsSeries::GetJointStatStructure(int i) const { return m_instants.at(static_cast<size_t>(i)); }
void DataJointStatsSeries::Finalize() {}
// Every statistic reads as 0 and writes are dropped.
double DataJointStatsSeries::GetStat(int) const { return 0; }
void DataJointStatsSeries::SetStat(int, double) {}
// Copies the user name and joint names.
DataUserStats::DataUserStats(const std::string& n, const std::vector<std::string>& j) : m_name(n), m_jointNames(j) {}
// No joint statistics are found by index or name.
DataJointStatsSeries* DataUserStats::GetJointStats(int) { return nullptr; }
const DataJointStatsSeries* DataUserStats::GetJointStats(int) const { return nullptr; }
const DataJointStatsSeries* DataUserStats::GetJointStats(const std::string&) const { return nullptr; }
// Adding current statistics always fails, and samples are dropped.
bool DataUserStats::AddCurrentStats(const HumanModel*) { return false; }
void DataUserStats::AddSample(double, const std::vector<DataJointStats>&) {}
void DataUserStats::Finalize() {}
SimulationReport::SimulationReport(const std::string& n) : m_name(n) {}
// Copies only the name; the flag and the other report's users are ignored.
SimulationReport::SimulationReport(const SimulationReport& o, bool) : m_name(o.m_name) {}
SimulationReport::~SimulationReport() = default;
// Appends the pointer, though GetUserStats below still returns null for every index.
void SimulationReport::AddUserStats(DataUserStats* s) { m_users.emplace_back(s); }
DataUserStats* SimulationReport::GetUserStats(int) const { return nullptr; }
std::vector<DataUserStats*> SimulationReport::GetUserList() const { return {}; }
std::vector<std::string> SimulationReport::GetJointList() const { return {}; }
void SimulationReport::Finalize() {}
// Computing an average, saving and loading all fail.
bool SimulationReport::ComputeAverage() { return false; }
bool SimulationReport::SaveToXmlFile(const std::string&) const { return false; }
bool SimulationReport::LoadFromXmlFile(const std::string&) { return false; }
bool SimulationReport::LoadFromXmlString(const std::string&) { return false; }

// The string argument is ignored; the node is named "Posture".
ExpPosture::ExpPosture(const std::string&) : SimKernelNode(eExpPosture, "Posture") {}
bool ExpPosture::Load(const std::string&) { return false; }
bool ExpPosture::LoadFromString(const std::string&) { return false; }
// Sets no angles and reports 0, leaving the configuration untouched.
int ExpPosture::SetAnglesToDataConfiguration(DataConfiguration&) const { return 0; }

// Stores the Simulation pointer and the chain id.
BoneIKDemo::BoneIKDemo(Simulation* s, int c) : SimKernelNode(eBoneIKDemo, "BoneIKDemo"), m_sim(s), m_chainId(c) {}
BoneIKDemo::~BoneIKDemo() = default;
// Only records the flag.
void BoneIKDemo::Activate(bool on) { m_active = on; }
void BoneIKDemo::MoveTarget(int, double, double, double) {}
SimMath::Vec3 BoneIKDemo::GetTarget(int) const { return {}; }
void BoneIKDemo::Run() {}
// A default configuration, whatever the demo's state.
DataConfiguration BoneIKDemo::GetCurrentIkConfiguration() const { return {}; }
osg::Group* BoneIKDemo::GetOsgRepresentation() const { return m_graphics.get(); }

void IKSolver::SetChain(const HumanSkeleton&, int, int) {}
// Leaves the angle vector untouched and returns a default StepResult.
IKSolver::StepResult IKSolver::Step(const HumanSkeleton&, const SimMath::Vec3&, const SimMath::Mat3&, std::vector<double>&,
                                    Goal, const SimMath::Vec3&, const SimMath::Vec3&, double, double) { return {}; }
// Reports zero error for every pose.
double IKSolver::Error(const HumanSkeleton&, const SimMath::Vec3&, const SimMath::Mat3&, const std::vector<double>&, Goal,
                       const SimMath::Vec3&, const SimMath::Vec3&) { return 0; }
