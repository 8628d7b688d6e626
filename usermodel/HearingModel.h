#pragma once

#include <cstdint>
#include <string>

#include "usermodelkit_global.h"

// Hearing thresholds of both ears in dB at the six audiogram bands
// 250, 500, 1000, 2000, 4000 and 8000 Hz (index 0 to 5).
// The two integers and the text at the head are carried and copied for
// callers that tag a hearing record; no document reads or writes them.
struct USERMODELKIT_EXPORT HearingModel {
    static constexpr int kBandCount = 6;

    std::int32_t tag = 0;
    std::int32_t tagFlags = 0;
    std::string tagText;
    double leftThresholds[kBandCount] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    double rightThresholds[kBandCount] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};

    // The band frequencies in Hz, in index order.
    static int bandFrequency(int band)
    {
        static const int kHz[kBandCount] = {250, 500, 1000, 2000, 4000, 8000};
        return band >= 0 && band < kBandCount ? kHz[band] : -1;
    }
    // Index of a band frequency, -1 for any other frequency.
    static int bandIndex(int hertz)
    {
        for (int i = 0; i < kBandCount; ++i)
            if (bandFrequency(i) == hertz) return i;
        return -1;
    }
};
