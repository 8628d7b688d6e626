#pragma once

// Where the compensation data lives and what a walk excludes. The paths are
// relative to the working directory, like every data path of the suite.
#include "MTask.h"
#include "modalitykit_global.h"

#include <string>

struct MODALITYKIT_EXPORT ModalityWalkSettings {
    std::string modelsFile = "Data_MultimodalInterfaces/Data/MultimodalInteractionModels/MultimodalInteractionModels.xml";
    std::string interfacesFile = "Data_MultimodalInterfaces/Data/Interfaces.xml";
    std::string modulesFile = "Data_MultimodalInterfaces/modules.xml";
    std::string logFile = "moduleManager.log";
    // The model walked.
    int applicationArea = 1;
    std::string modelName = "Make_phone_call";
    // The modality the user lacks (MTask::Modality).
    int excludedModality = MTask::eVision;
    // Task visits at most; bounds the walk of a model with very many branches.
    int maxSteps = 1000;
};
