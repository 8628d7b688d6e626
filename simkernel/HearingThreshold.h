#pragma once

// What a pure tone needs to be heard: the listener's hearing level (dB HL, an
// audiogram value) turned into a sound pressure level in the free field by the
// reference threshold of hearing for binaural listening, frontal incidence,
// free field, of
//   ISO 389-7:2005, Acoustics - Reference zero for the calibration of
//   audiometric equipment - Part 7: Reference threshold of hearing under
//   free-field and diffuse-field listening conditions, Table 1 (free field;
//   the same values as the hearing threshold of ISO 226:2003),
// at the six audiogram bands 250, 500, 1000, 2000, 4000 and 8000 Hz:
//   11.4, 4.4, 2.4, -1.3, -5.4, 12.6 dB SPL.
// Between bands both the reference and the hearing level are interpolated
// linearly over log2 of the frequency; outside 250..8000 Hz the end bands hold.
//
// Spreading: a point source in the free field loses 20 log10(r / 1 m) dB, i.e.
// 6 dB per doubling of distance, from its level at 1 m (no closer than 0.1 m).
// Short sounds: below 0.3 s the threshold rises by 10 log10(0.3 s / duration)
// (temporal integration of the ear, about 10 dB per decade of duration).
#include "simkernel_global.h"

class SIMKERNEL_EXPORT HearingThreshold {
public:
    static constexpr int kBandCount = 6;

    // Band frequency (Hz) by index 0..5; -1 outside.
    static int BandFrequency(int band);
    // Reference threshold (dB SPL) of a band.
    static double ReferenceSpl(int band);
    // Reference threshold (dB SPL) at any frequency (Hz > 0).
    static double ReferenceSplAt(double hertz);
    // An audiogram (six dB HL values) read at any frequency.
    static double HearingLevelAt(const double levelsHL[kBandCount], double hertz);
    // Hearing level (dB HL) at a frequency to the sound pressure level (dB SPL)
    // that a tone needs to be just heard in the free field.
    static double ThresholdSpl(double levelHL, double hertz);
    // Extra level a short tone needs (dB, 0 from 0.3 s on).
    static double DurationPenalty(double seconds);
    // Level (dB SPL) at a distance (m) from a source given at 1 m.
    static double LevelAtDistance(double levelAt1m, double metres);
};
