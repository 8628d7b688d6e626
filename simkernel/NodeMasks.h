#pragma once

// Node-mask bits of the core's drawings; the viewer's cull mask selects them.
namespace NodeMasks {
const unsigned int kHumanMesh = 0x2001;
const unsigned int kHumanCollision = 0x6;
const unsigned int kScene = 0x90;
const unsigned int kSceneCollision = 0x120;
const unsigned int kJointNearLimit = 0x400;
const unsigned int kTorqueVectors = 0x800;
const unsigned int kObjectPoi = 0x1000;
const unsigned int kConfigurationTree = 0x10000;
const unsigned int kHumanPoi = 0x20000;
const unsigned int kLineOfSight = 0x100000;
const unsigned int kGait = 0x800000;
const unsigned int kAlwaysOn = 0x1000000;
const unsigned int kDofChains = 0x2000000;
const unsigned int kLabels = 0x4000000;
const unsigned int kGestureCameras = 0x8000000;
const unsigned int kWheelchair = 0x10000000;
const unsigned int kWheelchairCollision = 0x20000000;
}  // namespace NodeMasks
