#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "usermodelkit_global.h"

// One task that a disability affects.
struct USERMODELKIT_EXPORT AffectedTask {
    std::string idTask;
    std::string name;
};

// One disability of a user model: read from generic models, passed between
// the modality generators by value and written into exported documents.
struct USERMODELKIT_EXPORT DisabilityInfo {
    std::string name = "invalid";
    std::string details = "null";
    std::string category = "Motor";
    std::int32_t ageRelated = 0;  // 1 = age related; any other value is "not"
    std::string typesICF = "null";
    std::vector<AffectedTask> affectedTasks;
};
