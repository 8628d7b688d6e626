#pragma once

// Parts of the core that later panels use and that are not built yet. They are
// declared here so callers can hold pointers; the getters return nullptr.
class GaitModule;
class MotionManager;
class WheelchairPlanner;
class DesignReporter;
namespace GestureRecognition {
class VirtualCamera;
class VirtualGesture;
}
