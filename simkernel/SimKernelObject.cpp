/*
 * Holds the process-wide simulation settings and services. It keeps the parameter table and flags,
 * the simulation level limited to the enum's range, and a one-line summary of all settings. It
 * also keeps a single redraw callback slot and an error reporter that prints to standard error and
 * remembers the last code.
 */
#include "SimKernelObject.h"

#include <QDateTime>

#include <cstdio>
#include <sstream>

// Starts at a 1/60 s step, 90 deg/s joint speed, 0.05 damping, collision avoidance off and 45
// stall steps; the three remaining slots are zero.
double SimKernelObject::m_params[SimKernelObject::eParamCount] = {1.0 / 60.0, 90.0, 0.05, 0.0, 45.0, 0.0, 0.0, 0.0};
bool SimKernelObject::m_bShowExtraDebugElements = false;
int SimKernelObject::s_level = SimKernelObject::eLevelKinematic;
SimKernelObject::RenderCallback SimKernelObject::s_renderFn = nullptr;
void* SimKernelObject::s_renderContext = nullptr;

namespace {
// Last code given to SimLogError, empty until the first call; holds at most 63 characters plus the
// terminator.
char g_lastError[64] = {0};
}

SimKernelObject::SimKernelObject() = default;
SimKernelObject::~SimKernelObject() = default;

void SimKernelObject::SetSimulationLevel(int level)
{
    // Keeps s_level a valid index for kLevel in GetParamsString: -3 becomes 0, 7 becomes 2, and 1
    // stays 1.
    s_level = level < eLevelCompare ? eLevelCompare : (level > eLevelDynamic ? eLevelDynamic : level);
}

int SimKernelObject::GetSimulationLevel() { return s_level; }

std::string SimKernelObject::GetParamsString()
{
    static const char* const kLevel[3] = {"0 (compare)", "1 (kinematic)", "2 (dynamic)"};
    std::ostringstream out;
    // kLevel is indexed directly by s_level, which stays in 0..2 only because of the clamp above
    // and its initial value.
    out << "SimKernel parameters: simulation level " << kLevel[s_level] << ", time step " << m_params[eParamTimeStep]
        << " s, max joint speed " << m_params[eParamMaxJointSpeed] << " deg/s, IK damping " << m_params[eParamIkDamping]
        << ", collision avoidance " << (m_params[eParamCollisionAvoidance] != 0.0 ? "on" : "off")
        << ", stall steps " << m_params[eParamStallSteps] << ", debug elements "
        << (m_bShowExtraDebugElements ? "on" : "off");
    return out.str();
}

void SimKernelObject::SetRenderCallback(RenderCallback fn, void* context)
{
    s_renderFn = fn;
    s_renderContext = context;
}

void SimKernelObject::RequestRender()
{
    // Does nothing while no callback is registered; the context goes back to the callback exactly
    // as it was registered.
    if (s_renderFn) s_renderFn(s_renderContext);
}

void SimKernelObject::SimLogError(const std::string& code, const std::string& detail)
{
    // Passing the code through "%s" keeps its characters from being read as a format; a code
    // longer than 63 characters is stored cut short.
    std::snprintf(g_lastError, sizeof(g_lastError), "%s", code.c_str());
    if (detail.empty())
        std::fprintf(stderr, "SimKernel error %s\n", code.c_str());
    else
        std::fprintf(stderr, "SimKernel error %s: %s\n", code.c_str(), detail.c_str());
}

std::string SimKernelObject::GetLastErrorCode() { return g_lastError; }

std::string SimKernelObject::GetCurrentTimeStr()
{
    // Uses local time at the moment of the call.
    return QDateTime::currentDateTime().toString("yyyy-MM-dd_hh-mm-ss").toStdString();
}
