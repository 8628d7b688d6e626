/*
 * Hand-written name tables that tests compare the data files against. Most accessors build a
 * function-local static on first call and return it by reference. allParameterNames instead builds
 * a fresh set on each call from the motor, vision and hearing names. modalities lists the
 * disabilities of each data folder. motorPlacements gives the element path where the generic-model
 * reader stores each motor parameter.
 */
#pragma once

// The names the programs know, written out independently of the data files:
// the generator's parameter binding, the exporter's name table, the shipped
// disabilities and where a parameter's value sits in a generic model.
#include <set>
#include <string>
#include <vector>

namespace known {

// Parameters bound by the generator to model entries, and the rows of the
// exporter's name table (the union of both).
inline const std::set<std::string>& motorNames()
{
    // This is a set, so order does not matter and a repeated literal would silently collapse into
    // one.
    static const std::set<std::string> names = {
        // bound to a left and a right entry
        "Lateral Flexion Torso", "Neck Lateral", "Push Force", "Pull Force", "In Force", "Out Force",
        "Elbow Torque", "Shoulder Torque", "Shoulder Abduction", "Shoulder Rotation", "Shoulder Flexion",
        "Knee Flexion Force", "Knee Extension Force", "Hip Flexion Torque", "Hip Extension Torque",
        // bound to one entry
        "Weight Shift", "Step Length", "Step Width", "Stride Length", "Asymmetry", "Double Support",
        "Gait Cycle", "Cadence", "Velocity", "Knee Flexion Left", "Knee Flexion Right", "Hip Flexion Left",
        "Hip Extension Left", "Hip Flexion Right", "Hip Extension Right", "Hip Adduction Left",
        "Hip Adduction Right", "Sagittal Flexion Torso", "Neck Flexion", "Neck Extension",
        "Elbow Extension Left", "Elbow Extension Right", "Elbow Flexion Left", "Elbow Flexion Right",
        "Wrist Prono Left", "Wrist Prono Right", "Wrist Ulnar Left", "Wrist Radial Left", "Wrist Ulnar Right",
        "Wrist Radial Right", "Wrist Flexion Left", "Wrist Extension Left", "Wrist Flexion Right",
        "Wrist Extension Right", "HTT_tau", "HTT_wZ", "HTT_wP", "HTT_csi", "HTT_wN", "HTT_rms", "Fitts_A",
        "Fitts_B", "Fingers Extension"};
    return names;
}

inline const std::vector<std::string>& visionNames()
{
    // The names appear in the same order as the sections in visionSections.
    static const std::vector<std::string> names = {
        "Visual Acuity", "Contrast Sensitivity", "Glare Sensitivity", "Spectral Sensitivity Long Value",
        "Spectral Sensitivity Middle Value", "Spectral Sensitivity Short Value", "Blind Spot Area",
        "Blind Spot Size", "Blind Spot Opacity", "Blind Spot Count"};
    return names;
}

inline const std::vector<std::string>& hearingBands()
{
    // The bands are zero-padded to four digits, so "0250Hz" sorts before "1000Hz" inside a
    // std::set.
    static const std::vector<std::string> names = {"0250Hz", "0500Hz", "1000Hz", "2000Hz", "4000Hz", "8000Hz"};
    return names;
}

// The union drops any name shared between groups. The result is returned by value, so callers may
// modify it.
inline std::set<std::string> allParameterNames()
{
    std::set<std::string> all = motorNames();
    all.insert(visionNames().begin(), visionNames().end());
    all.insert(hearingBands().begin(), hearingBands().end());
    return all;
}

// Vision parameter file: section of each parameter and whether it is a range.
struct VisionSection {
    // The section name in the vision parameter file.
    const char* section;
    bool range;    // "min"/"max" (Uniform) instead of "m"/"s"
    bool integer;  // read as integers
};
inline const std::vector<VisionSection>& visionSections()
{
    // blindSpotCount is the only section read as integers. It and the other blindSpot sections are
    // the only ranges.
    static const std::vector<VisionSection> s = {
        {"visualAcuity", false, false},         {"contrastSensitivity", false, false},
        {"glareSensitivity", false, false},     {"spectralSensitivityLong", false, false},
        {"spectralSensitivityMiddle", false, false}, {"spectralSensitivityShort", false, false},
        {"blindSpotArea", true, false},         {"blindSpotSize", true, false},
        {"blindSpotOpacity", true, false},      {"blindSpotCount", true, true}};
    return s;
}

inline const std::set<std::string>& distributionNames()
{
    // The distribution names in this set all begin with a capital letter.
    static const std::set<std::string> names = {"Gaussian", "Levy", "Gaussian Mixture", "Exponential", "Uniform",
                                                "Gamma"};
    return names;
}

struct Modality {
    const char* folder;  // below "Data/Generic VUM Repository"
    std::vector<std::string> disabilities;
};
inline const std::vector<Modality>& modalities()
{
    // "Normal" appears under all four folders.
    static const std::vector<Modality> m = {
        {"Motor", {"Normal", "Stroke", "Parkinson", "Rheumatoid Arthritis", "Spinal Cord Injury"}},
        {"Vision", {"Normal", "Glaucoma", "Cataract", "Macular Degeneration"}},
        {"Hearing", {"Normal", "Presbycusis 60", "Presbycusis 70", "Noise Induced"}},
        {"Cognitive", {"Normal", "Mild Cognitive Impairment"}}};
    return m;
}

// Where the generic-model reader puts a motor parameter's entry: the element
// path below "capabilityModel/motor"; a step "upperLimb@left" is the element
// with leftRight="left". Parameters whose entry the reader never fills are
// absent (they cannot be offered from a generic model).
struct Placement {
    const char* parameter;
    // Each step is an element name, and a step written "name@side" selects the element whose
    // leftRight attribute equals side.
    std::vector<std::string> path;
};
inline const std::vector<Placement>& motorPlacements()
{
    // Some parameters share an entry or take only one side. "Fingers Extension" uses the same
    // gait/weightShift path as "Weight Shift". The Shoulder rows read only upperLimb@left. The
    // Elbow Extension rows read the elbow's flexion element.
    static const std::vector<Placement> p = {
        {"Step Length", {"gait", "stepLength"}},
        {"Step Width", {"gait", "stepWidth"}},
        {"Stride Length", {"gait", "strideLength"}},
        {"Asymmetry", {"gait", "asymmetry"}},
        {"Weight Shift", {"gait", "weightShift"}},
        {"Fingers Extension", {"gait", "weightShift"}},
        {"Double Support", {"gait", "doubleSupport"}},
        {"Gait Cycle", {"gait", "gaitCycle"}},
        {"Cadence", {"gait", "cadence"}},
        {"Velocity", {"gait", "velocity"}},
        {"Knee Flexion Left", {"lowerLimb@left", "knee", "flexion"}},
        {"Knee Flexion Right", {"lowerLimb@right", "knee", "flexion"}},
        {"Hip Flexion Left", {"lowerLimb@left", "hip", "flexion"}},
        {"Hip Flexion Right", {"lowerLimb@right", "hip", "flexion"}},
        {"Hip Extension Left", {"lowerLimb@left", "hip", "extension"}},
        {"Hip Extension Right", {"lowerLimb@right", "hip", "extension"}},
        {"Hip Adduction Left", {"lowerLimb@left", "hip", "adduction"}},
        {"Hip Adduction Right", {"lowerLimb@right", "hip", "adduction"}},
        {"Neck Flexion", {"neck", "flexion"}},
        {"Neck Extension", {"neck", "extension"}},
        {"Neck Lateral", {"neck", "leftLateralFlexion"}},
        {"Elbow Extension Left", {"upperLimb@left", "elbow", "flexion"}},
        {"Elbow Extension Right", {"upperLimb@right", "elbow", "flexion"}},
        {"Wrist Prono Left", {"upperLimb@left", "hand", "pronation"}},
        {"Wrist Prono Right", {"upperLimb@right", "hand", "pronation"}},
        {"Wrist Flexion Left", {"upperLimb@left", "wrist", "flexion"}},
        {"Wrist Flexion Right", {"upperLimb@right", "wrist", "flexion"}},
        {"Wrist Extension Left", {"upperLimb@left", "wrist", "extension"}},
        {"Wrist Extension Right", {"upperLimb@right", "wrist", "extension"}},
        {"Shoulder Flexion", {"upperLimb@left", "shoulder", "flexion"}},
        {"Shoulder Abduction", {"upperLimb@left", "shoulder", "abduction"}},
        {"Shoulder Rotation", {"upperLimb@left", "shoulder", "internalRotation"}},
        {"Push Force", {"strength", "pushForce"}},
        {"Pull Force", {"strength", "pullForce"}},
        {"In Force", {"strength", "inForce"}},
        {"Out Force", {"strength", "outForce"}},
        {"Elbow Torque", {"strength", "elbowJointTorque"}},
        {"Shoulder Torque", {"strength", "shoulderJointTorque"}},
        {"HTT_tau", {"dexterityControl", "humanTransferFunction", "tau"}},
        {"HTT_wZ", {"dexterityControl", "humanTransferFunction", "wZ"}},
        {"HTT_wP", {"dexterityControl", "humanTransferFunction", "wP"}},
        {"HTT_csi", {"dexterityControl", "humanTransferFunction", "csi"}},
        {"HTT_wN", {"dexterityControl", "humanTransferFunction", "wN"}},
        {"HTT_rms", {"dexterityControl", "humanTransferFunction", "rms"}},
        {"Fitts_A", {"dexterityControl", "fittsLaw", "A"}},
        {"Fitts_B", {"dexterityControl", "fittsLaw", "B"}},
    };
    return p;
}

}  // namespace known
