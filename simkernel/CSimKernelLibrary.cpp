#include "CSimKernelLibrary.h"

#include "SimKernelObject.h"
#include "Simulation.h"

#include <cstdio>

CSimKernelLibrary* CSimKernelLibrary::Instance()
{
    static CSimKernelLibrary library;
    return &library;
}

CSimKernelLibrary::CSimKernelLibrary() = default;
CSimKernelLibrary::~CSimKernelLibrary() = default;

int CSimKernelLibrary::Initialize(bool verbose)
{
    if (!m_simulation) {
        m_simulation.reset(new Simulation);
        if (verbose) std::printf("%s\n", SimKernelObject::GetParamsString().c_str());
    }
    return 1;
}

void CSimKernelLibrary::Shutdown() { m_simulation.reset(); }
