#include "MTask.h"

std::string MTask::ConvertModalityToStr(int modality)
{
    switch (modality) {
    case eMotor: return "motor";
    case eVision: return "vision";
    case eHearing: return "hearing";
    case eSpeech: return "speech";
    case eCognitive: return "cognitive";
    default: return "none";
    }
}
