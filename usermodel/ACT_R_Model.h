#pragma once

#include <string>

#include "usermodelkit_global.h"

// One ACT-R parameter of the cognitive model. Values stay texts from reading
// to writing, so a value is written exactly as it was read.
struct USERMODELKIT_EXPORT ACT_R_Model {
    std::string module;
    std::string name;
    std::string relatedICF;
    std::string defaultValue;
    std::string defaultValueUnits;
    std::string overlayValue;
    std::string overlayValueUnits;
};
