// Any bytes as an interaction-models file; every accepted model is also laid
// out and walked (the walk is bounded by its step limit).
#include <cstddef>
#include <cstdint>

#include "MInteractionModelManager.h"
#include "ModalityCompensationWalk.h"
#include "TaskGraphLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MInteractionModelManager m;
    if (!m.ParseXmlBuffer(reinterpret_cast<const char*>(data), size)) return 0;
    for (int i = 0; i < m.GetNumModels(); ++i) {
        const MInteractionModel* model = m.GetModel(i);
        TaskGraphLayout::Compute(*model);
        ModalityWalkSettings s;
        s.maxSteps = 200;
        for (int excluded = 0; excluded < MTask::kNumModalities; ++excluded) {
            s.excludedModality = excluded;
            ModalityCompensationWalk walk(model, s);
            for (const ModalityAlternative& a : walk.ListAlternatives()) walk.DescribeAlternative(a);
        }
    }
    return 0;
}
