#pragma once

// Entry point of the core: initialised once per process, owns the one Simulation.
#include "simkernel_global.h"

#include <memory>

class Simulation;

class SIMKERNEL_EXPORT CSimKernelLibrary {
public:
    static CSimKernelLibrary* Instance();

    // Creates the simulation on the first call; later calls do nothing.
    // verbose: print the parameter string. Returns 1.
    int Initialize(bool verbose);
    bool IsInitialized() const { return m_simulation != nullptr; }
    // The shared simulation; nullptr before Initialize. Owned by the library.
    Simulation* GetSimulation() const { return m_simulation.get(); }
    // Frees the simulation (tests and shutdown).
    void Shutdown();

private:
    CSimKernelLibrary();
    ~CSimKernelLibrary();
    std::unique_ptr<Simulation> m_simulation;
};
