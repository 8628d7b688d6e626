#pragma once

// Process-wide settings and services every simulation object shares: the
// simulation level, the numeric switches, the debug-graphics flag, the redraw
// hook used during long computations, and error logging.
#include "simkernel_global.h"

#include <string>

class SIMKERNEL_EXPORT SimKernelObject {
public:
    enum SimulationLevel { eLevelCompare = 0, eLevelKinematic = 1, eLevelDynamic = 2 };
    // Indices into m_params.
    enum ParamIndex {
        eParamTimeStep = 0,          // seconds per RunStep
        eParamMaxJointSpeed = 1,     // degrees per second
        eParamIkDamping = 2,         // damped least-squares lambda
        eParamCollisionAvoidance = 3,// 1.0 on, 0.0 off
        eParamStallSteps = 4,        // steps without progress before a task is given up
        eParamCount = 8
    };

    typedef void (*RenderCallback)(void* context);

    SimKernelObject();
    virtual ~SimKernelObject();

    static void SetSimulationLevel(int level);   // clamped to 0..2
    static int GetSimulationLevel();
    static std::string GetParamsString();

    static void SetRenderCallback(RenderCallback fn, void* context);
    // Asks the registered callback (if any) for a redraw.
    static void RequestRender();

    // Prints "SimKernel error <code>" (and the detail, when given) to standard
    // error and remembers the code as the last error.
    static void SimLogError(const std::string& code, const std::string& detail = std::string());
    static std::string GetLastErrorCode();

    // Local time as "yyyy-MM-dd_hh-mm-ss", usable in file names.
    static std::string GetCurrentTimeStr();

    // Plain data shared by the whole process (no constructors run at load time).
    static double m_params[eParamCount];
    static bool m_bShowExtraDebugElements;

private:
    static int s_level;
    static RenderCallback s_renderFn;
    static void* s_renderContext;
};
