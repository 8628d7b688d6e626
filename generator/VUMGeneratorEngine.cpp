// Catalogue, assembly and dialog support of the generator engine. Value
// generation is in VUMGeneratorEngineProcessing.cpp, the curves in
// VUMGeneratorEngineCurves.cpp.
#include "VUMGeneratorEngine.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

#include "CIniFile.h"
#include "GeneratorPrompt.h"
#include "NumberText.h"
#include "StatisticalPrimitives.h"
#include "platform/FileAccess.h"
#include "usiXMLExporter.h"

namespace {

// Base folder for the disability parameter files and their per-parameter literature files, and the
// initial value of parametersIniPath before any disability is set.
const char* const kParametersFolder = "./Data/MSP Data";
const char* const kAnthropometricFolder = "./Data/Anthropometric Models";
// Qt file-dialog filter: ";;" separates the entries, so the dialog offers "All Files" first and
// "usi Files" second.
const char* const kModelFilter = "All Files (*);;usi Files (*.usi)";
// Parameter names of the six hearing bands; index k matches index k of bandThreshold, bandValue
// and the model's left and right threshold arrays.
const char* const kBandNames[VUMGeneratorEngine::kBandCount] = {"0250Hz", "0500Hz", "1000Hz",
                                                                 "2000Hz", "4000Hz", "8000Hz"};

// All user-visible strings of the engine go through the single translation context "VUMGenerator".
QString tr(const char* text)
{
    return QCoreApplication::translate("VUMGenerator", text);
}

// The tokens of an "i" value: TAB separated, runs of TABs count as one
// separator, so an empty token can only come at the end.
std::vector<std::string> tabTokens(const std::string& text)
{
    // Example: "\tGaussian\t\t2.5\t0.4" gives ["Gaussian", "2.5", "0.4"]: leading tabs are skipped
    // and each token runs to the next tab or the end.
    std::vector<std::string> tokens;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == '\t') ++pos;
        if (pos >= text.size()) break;
        const size_t end = text.find('\t', pos);
        const size_t stop = end == std::string::npos ? text.size() : end;
        tokens.push_back(text.substr(pos, stop - pos));
        pos = stop;
    }
    return tokens;
}

// The "increases" key of a section: 1 or 0, -1 when absent or anything else.
int directionKey(const CIniFile& ini, const std::string& section)
{
    // An absent key yields the empty default, which then trims to empty and returns -1.
    std::string text = ini.getString(section, "increases", "");
    const size_t first = text.find_first_not_of(" \t\r");
    const size_t last = text.find_last_not_of(" \t\r");
    // Trims spaces, tabs and carriage returns on both sides, so " 1\r" counts as 1; text that is
    // all whitespace becomes empty.
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    if (text == "1") return 1;
    if (text == "0") return 0;
    return -1;
}

double toNumber(const std::string& text)
{
    return numbertext::toDouble(text.c_str());
}

// One vision parameter: its display name, its ini section, the two keys holding the distribution's
// two parameters, a fixed direction that is not read from the file, and whether those keys are
// read as integers.
struct VisionRow {
    const char* name;
    const char* section;
    const char* firstKey;
    const char* secondKey;
    int increases;
    bool integers;
};

// Lookup is by name, so row order does not matter; parameters whose names are not listed here get
// nothing from the vision loader.
const VisionRow kVisionRows[] = {
    {"Visual Acuity", "visualAcuity", "m", "s", 0, false},
    {"Contrast Sensitivity", "contrastSensitivity", "m", "s", 0, false},
    {"Glare Sensitivity", "glareSensitivity", "m", "s", 0, false},
    {"Spectral Sensitivity Long Value", "spectralSensitivityLong", "m", "s", 0, false},
    {"Spectral Sensitivity Middle Value", "spectralSensitivityMiddle", "m", "s", 0, false},
    {"Spectral Sensitivity Short Value", "spectralSensitivityShort", "m", "s", 0, false},
    {"Blind Spot Area", "blindSpotArea", "min", "max", 0, false},
    {"Blind Spot Size", "blindSpotSize", "min", "max", 0, false},
    {"Blind Spot Opacity", "blindSpotOpacity", "min", "max", 1, false},
    {"Blind Spot Count", "blindSpotCount", "min", "max", 1, true},
};

// The model entries a parameter name stands for: the same entries the
// document writer fills for that name.
std::vector<const MODEL_PARAMETER*> boundEntries(const UserModel& m, const std::string& n)
{
    // The returned pointers point into m, so they are valid only while m lives; callers use them
    // at once.
    const UpperLimbModel& lu = m.leftUpperLimb;
    const UpperLimbModel& ru = m.rightUpperLimb;
    const LowerLimbModel& ll = m.leftLowerLimb;
    const LowerLimbModel& rl = m.rightLowerLimb;
    const EyeModel& le = m.leftEye;
    const EyeModel& re = m.rightEye;
    // Bound to two entries.
    if (n == "Lateral Flexion Torso") return {&m.spinalColumn.leftLateralFlexion, &m.spinalColumn.rightLateralFlexion};
    if (n == "Neck Lateral") return {&m.neck.leftLateralFlexion, &m.neck.rightLateralFlexion};
    if (n == "Push Force") return {&lu.pushForce, &ru.pushForce};
    if (n == "Pull Force") return {&lu.pullForce, &ru.pullForce};
    if (n == "In Force") return {&lu.inForce, &ru.inForce};
    if (n == "Out Force") return {&lu.outForce, &ru.outForce};
    if (n == "Elbow Torque") return {&lu.elbowTorque, &ru.elbowTorque};
    if (n == "Shoulder Torque") return {&lu.shoulderTorque, &ru.shoulderTorque};
    if (n == "Shoulder Abduction") return {&lu.shoulder.abduction, &ru.shoulder.abduction};
    if (n == "Shoulder Rotation") return {&lu.shoulder.internalRotation, &ru.shoulder.internalRotation};
    if (n == "Shoulder Flexion") return {&lu.shoulder.flexion, &ru.shoulder.flexion};
    if (n == "Knee Flexion Force") return {&ll.knee.flexionForce, &rl.knee.flexionForce};
    if (n == "Knee Extension Force") return {&ll.knee.extensionForce, &rl.knee.extensionForce};
    if (n == "Hip Flexion Torque") return {&ll.hip.flexionTorque, &rl.hip.flexionTorque};
    if (n == "Hip Extension Torque") return {&ll.hip.extensionTorque, &rl.hip.extensionTorque};
    if (n == "Visual Acuity") return {&le.visualAcuity, &re.visualAcuity};
    if (n == "Contrast Sensitivity") return {&le.contrastSensitivity, &re.contrastSensitivity};
    if (n == "Glare Sensitivity") return {&le.glareSensitivity, &re.glareSensitivity};
    if (n == "Spectral Sensitivity Long Value") return {&le.spectralLong, &re.spectralLong};
    if (n == "Spectral Sensitivity Middle Value") return {&le.spectralMiddle, &re.spectralMiddle};
    if (n == "Spectral Sensitivity Short Value") return {&le.spectralShort, &re.spectralShort};
    if (n == "Blind Spot Area") return {&le.blindSpotArea, &re.blindSpotArea};
    if (n == "Blind Spot Size") return {&le.blindSpotSize, &re.blindSpotSize};
    if (n == "Blind Spot Opacity") return {&le.blindSpotOpacity, &re.blindSpotOpacity};
    if (n == "Blind Spot Count") return {&le.blindSpotCount, &re.blindSpotCount};
    // Bound to one entry.
    if (n == "Weight Shift" || n == "Fingers Extension") return {&m.gait.weightShift};
    if (n == "Step Length") return {&m.gait.stepLength};
    if (n == "Step Width") return {&m.gait.stepWidth};
    if (n == "Stride Length") return {&m.gait.strideLength};
    if (n == "Asymmetry") return {&m.gait.asymmetry};
    if (n == "Double Support") return {&m.gait.doubleSupport};
    if (n == "Gait Cycle") return {&m.gait.gaitCycle};
    if (n == "Cadence") return {&m.gait.cadence};
    if (n == "Velocity") return {&m.gait.velocity};
    if (n == "Knee Flexion Left") return {&ll.knee.flexion};
    if (n == "Knee Flexion Right") return {&rl.knee.flexion};
    if (n == "Hip Flexion Left") return {&ll.hip.flexion};
    if (n == "Hip Extension Left") return {&ll.hip.extension};
    if (n == "Hip Flexion Right") return {&rl.hip.flexion};
    if (n == "Hip Extension Right") return {&rl.hip.extension};
    if (n == "Hip Adduction Left") return {&ll.hip.adduction};
    if (n == "Hip Adduction Right") return {&rl.hip.adduction};
    if (n == "Sagittal Flexion Torso") return {&m.spinalColumn.flexion};
    if (n == "Neck Flexion") return {&m.neck.flexion};
    if (n == "Neck Extension") return {&m.neck.extension};
    // The writer puts both the elbow extension and the elbow flexion
    // parameter into the elbow's flexion entry.
    if (n == "Elbow Extension Left" || n == "Elbow Flexion Left") return {&lu.elbow.flexion};
    if (n == "Elbow Extension Right" || n == "Elbow Flexion Right") return {&ru.elbow.flexion};
    if (n == "Wrist Prono Left") return {&lu.handPronation};
    if (n == "Wrist Prono Right") return {&ru.handPronation};
    if (n == "Wrist Ulnar Left") return {&lu.wrist.ulnarDeviation};
    if (n == "Wrist Radial Left") return {&lu.wrist.radialDeviation};
    if (n == "Wrist Ulnar Right") return {&ru.wrist.ulnarDeviation};
    if (n == "Wrist Radial Right") return {&ru.wrist.radialDeviation};
    if (n == "Wrist Flexion Left") return {&lu.wrist.flexion};
    if (n == "Wrist Extension Left") return {&lu.wrist.extension};
    if (n == "Wrist Flexion Right") return {&ru.wrist.flexion};
    if (n == "Wrist Extension Right") return {&ru.wrist.extension};
    if (n == "HTT_tau") return {&m.humanTransferFunction.tau};
    if (n == "HTT_wZ") return {&m.humanTransferFunction.wZ};
    if (n == "HTT_wP") return {&m.humanTransferFunction.wP};
    if (n == "HTT_csi") return {&m.humanTransferFunction.csi};
    if (n == "HTT_wN") return {&m.humanTransferFunction.wN};
    if (n == "HTT_rms") return {&m.humanTransferFunction.rms};
    if (n == "Fitts_A") return {&m.fittsLaw.A};
    if (n == "Fitts_B") return {&m.fittsLaw.B};
    // An unknown name gives an empty list, so isParameterEnabled reports 0 and parameterUnits
    // moves on to the default model.
    return {};
}

// -1.0 is the "not set" marker in all four fields; an entry holds a value as soon as any one field
// differs from it.
bool holdsValue(const MODEL_PARAMETER& p)
{
    return p.maxValue != -1.0 || p.minValue != -1.0 || p.meanValue != -1.0 ||
           p.standardDeviation != -1.0;
}

}  // namespace

// userPercentage starts at 0.8, and processingType 1 selects joint generation, in which each
// parameter gets the N-th root of the user percentage. With prompt_ null, every file-selecting
// method works with an empty path.
VUMGeneratorEngine::VUMGeneratorEngine()
    : type(VUM_MOTOR),
      parametersIniPath(kParametersFolder),
      bandThreshold{0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
      gvumLoaded(0),
      userPercentage(0.8),
      processingType(1),
      enabledCount(0),
      calculated(0),
      bandValue{0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
      personaLoaded(0),
      prompt_(nullptr)
{
}

VUMGeneratorEngine::~VUMGeneratorEngine() = default;

// --- Catalogue -------------------------------------------------------------

void VUMGeneratorEngine::setType(VUM_TYPE newType)
{
    type = newType;
}

// Motor and vision succeed only when "<name>_parameters.ini" exists in the parameters folder.
// Hearing and cognitive always return 1 and leave parametersIniPath unchanged. The final return
// covers type values outside the four cases.
int VUMGeneratorEngine::setDisability(std::string name)
{
    disability = name;
    switch (type) {
    case VUM_MOTOR:
    case VUM_VISION:
        parametersIniPath = std::string(kParametersFolder) + "\\" + name + "_parameters.ini";
        // The path is built with a backslash and passed through nativePath before the existence
        // test.
        return platform::pathExists(platform::nativePath(parametersIniPath)) ? 1 : 0;
    case VUM_HEARING:
    case VUM_COGNITIVE:
        return 1;
    }
    return 0;
}

// Entries are appended without clearing, so a second call keeps the earlier entries. The reload
// then runs over all of them, old and new.
void VUMGeneratorEngine::setParametersList(std::vector<PARAMETER_STATUS> list)
{
    for (const PARAMETER_STATUS& status : list) {
        PARAMETER_INFO info;
        info.name = status.name;
        info.enabled = status.active;
        parameters.push_back(info);
    }
    loadParametersInfo();
}

int VUMGeneratorEngine::loadParametersInfo()
{
    // Built with "/" and passed through nativePath; it is used only by the motor and vision
    // branches.
    const std::string path =
        platform::nativePath(std::string(kParametersFolder) + "/" + disability + "_parameters.ini");
    switch (type) {
    case VUM_MOTOR: {
        CIniFile ini(path);
        for (PARAMETER_INFO& info : parameters) {
            // A section that is missing from the file gives "null" for both keys. Its "t" then
            // matches neither type, and the entry ends up with infoLoaded 0.
            const std::string t = ini.getString(info.name, "t", "null");
            const std::string i = ini.getString(info.name, "i", "null");
            const std::vector<std::string> tokens = tabTokens(i);
            if (t.find("Parametric") != std::string::npos) {
                info.infoType = 0;
                info.distribution =
                    tokens.empty() ? UNDEFINED_DISTRIBUTION : statfit::distributionFromName(tokens[0]);
                // Read afresh: a second pass over the same record must not
                // add the components again.
                info.mixture.clear();
                // Token layout after the distribution name. For a single distribution, tokens[1]
                // is skipped, tokens[2] is the first parameter and tokens[3] the second. For a
                // Gaussian mixture, tokens[1] is skipped and each component takes four tokens: the
                // first opens the component without being read, and the next three give first,
                // second and third. A sixth token therefore opens the second component.
                for (size_t k = 1; k < tokens.size(); ++k) {
                    const size_t number = k - 1;
                    if (info.distribution == GAUSSIAN_MIXTURE) {
                        if (number == 0) continue;
                        switch (number % 4) {
                        case 1:
                            info.mixture.push_back(vScalar());
                            break;
                        case 2:
                            info.mixture.back().first = toNumber(tokens[k]);
                            break;
                        case 3:
                            info.mixture.back().second = toNumber(tokens[k]);
                            break;
                        default:
                            info.mixture.back().third = toNumber(tokens[k]);
                            break;
                        }
                    } else if (number == 1) {
                        info.distParams.first = toNumber(tokens[k]);
                    } else if (number == 2) {
                        info.distParams.second = toNumber(tokens[k]);
                    }
                }
                info.infoLoaded = 1;
            } else if (t.find("smallSample") != std::string::npos) {
                info.infoType = 2;
                // Tokens missing at the end read as empty strings, so a short record still fills
                // all seven fields by position: distribution, two parameters, a second
                // distribution, its two parameters, and the mix weight.
                auto token = [&tokens](size_t k) { return k < tokens.size() ? tokens[k] : std::string(); };
                info.distribution = statfit::distributionFromName(token(0));
                info.distParams.first = toNumber(token(1));
                info.distParams.second = toNumber(token(2));
                info.distribution2 = statfit::distributionFromName(token(3));
                info.distParams2.first = toNumber(token(4));
                info.distParams2.second = toNumber(token(5));
                info.mixWeight = toNumber(token(6));
                info.infoLoaded = 1;
            } else {
                // Any other or absent type marks the entry as not loaded and leaves its earlier
                // fields untouched.
                info.infoLoaded = 0;
            }
        }
        for (PARAMETER_INFO& info : parameters) {
            // Which way is "more affected": the parameter's section of the
            // disability file, else its literature file, else the few
            // parameters known by name. Without this every other parameter
            // read as "smaller is more affected", so a longer double support
            // or a wider step gave the least affected user.
            const CIniFile literature(platform::nativePath(std::string(kParametersFolder) + "/" + disability +
                                                           "/" + info.name + "_literature.data"));
            int direction = directionKey(ini, info.name);
            if (direction < 0) direction = directionKey(literature, "DATA");
            // When no source gives a direction and the name is none of the HTT ones,
            // info.increases keeps whatever value it already had.
            if (direction >= 0)
                info.increases = direction;
            else if (info.name == "HTT_csi" || info.name == "HTT_rms" || info.name == "HTT_wN" ||
                     info.name == "HTT_wZ" || info.name == "HTT_wP")
                info.increases = 1;
            else if (info.name == "HTT_tau")
                info.increases = 0;
        }
        // Returns 1 whether or not the files exist; missing files only leave entries unloaded.
        return 1;
    }
    case VUM_VISION: {
        CIniFile ini(path);
        for (PARAMETER_INFO& info : parameters) {
            for (const VisionRow& row : kVisionRows) {
                if (info.name != row.name) continue;
                // A missing "d" key defaults to a Gaussian, and missing parameter keys default to
                // 1.
                info.distribution = statfit::distributionFromName(ini.getString(row.section, "d", "Gaussian"));
                if (row.integers) {
                    // Only rows flagged as integers use getInt; in kVisionRows that is only Blind
                    // Spot Count.
                    info.distParams.first = ini.getInt(row.section, row.firstKey, 1);
                    info.distParams.second = ini.getInt(row.section, row.secondKey, 1);
                } else {
                    info.distParams.first = ini.getNumber(row.section, row.firstKey, 1.0);
                    info.distParams.second = ini.getNumber(row.section, row.secondKey, 1.0);
                }
                info.increases = row.increases;
                info.infoLoaded = 1;
                break;
            }
        }
        return 1;
    }
    case VUM_HEARING:
        // Only the generic model's left-ear thresholds are copied; the right ear is not used here.
        for (int k = 0; k < kBandCount; ++k) bandThreshold[k] = genericModel.hearing.leftThresholds[k];
        return 1;
    case VUM_COGNITIVE:
        // Cognitive has nothing to load and falls through to return 0.
        break;
    }
    return 0;
}

int VUMGeneratorEngine::isParameterEnabled(std::string name)
{
    for (int k = 0; k < kBandCount; ++k) {
        // A band counts as enabled when either ear has a nonzero threshold in the generic model.
        if (name == kBandNames[k])
            return genericModel.hearing.leftThresholds[k] != 0.0 ||
                           genericModel.hearing.rightThresholds[k] != 0.0
                       ? 1
                       : 0;
    }
    for (const MODEL_PARAMETER* entry : boundEntries(genericModel, name))
        if (holdsValue(*entry)) return 1;
    return 0;
}

void VUMGeneratorEngine::setEnabledParameters()
{
    // Without a successfully loaded generic model, the flags set by setParametersList stay as they
    // are.
    if (gvumLoaded != 1) return;
    for (PARAMETER_INFO& info : parameters) info.enabled = isParameterEnabled(info.name) == 1;
}

PARAMETER_INFO VUMGeneratorEngine::getParameterInfo(std::string name)
{
    // Returns a copy of the first entry with that name; an unknown name gives a
    // default-constructed entry.
    for (const PARAMETER_INFO& info : parameters)
        if (info.name == name) return info;
    return PARAMETER_INFO();
}

int VUMGeneratorEngine::getNumberOfEnabledParameters()
{
    return countEnabled(parameters, type);
}

int VUMGeneratorEngine::getNumberOfViewedParameters()
{
    int n = 0;
    for (const PARAMETER_INFO& info : parameters)
        if (info.viewed == 1) ++n;
    return n;
}

// --- Assembly --------------------------------------------------------------

usiXMLExporter& VUMGeneratorEngine::ensureExporter()
{
    // The exporter is created lazily on first use and then shared by the generic-model load, the
    // anthropometric load and the export, until loadPersona replaces it.
    if (!exporter) exporter.reset(new usiXMLExporter());
    return *exporter;
}

int VUMGeneratorEngine::loadGenericVUM(QString path)
{
    usiXMLExporter& ex = ensureExporter();
    // A cognitive engine reads its file as a persona and takes the imported persona instead of the
    // imported generic model.
    const int persona = type == VUM_COGNITIVE ? 1 : 0;
    gvumLoaded = ex.loadGVUM(path, persona);
    // On a failed load, genericModel keeps whatever it held before; only gvumLoaded reports the
    // failure.
    if (gvumLoaded == 1) genericModel = persona ? ex.getImportedPersona() : ex.getImportedGVUM();
    // Any earlier persona is marked as not loaded, even when this load fails.
    personaLoaded = 0;
    return gvumLoaded;
}

int VUMGeneratorEngine::loadPersona()
{
    // A fresh exporter per persona, so nothing of an earlier model or
    // anthropometric file travels along. It is kept after a successful load:
    // the persona export takes the model from it.
    exporter.reset(new usiXMLExporter());
    QString file;
    if (prompt_)
        file = prompt_->openFileName(tr("Select File:"), QString::fromLatin1(kAnthropometricFolder),
                                     QString::fromLatin1(kModelFilter));
    // With no prompt, or a cancelled dialog, the exporter is asked to load an empty path.
    personaLoaded = exporter->loadGVUM(file, 1);
    if (personaLoaded == 1)
        personaModel = exporter->getImportedPersona();
    else
        exporter.reset();
    return personaLoaded;
}

// The path is ignored; this only reports whether loadPersona last succeeded.
int VUMGeneratorEngine::loadCognitivePersona(QString /*path*/)
{
    return personaLoaded;
}

int VUMGeneratorEngine::isPersonaLoaded()
{
    return personaLoaded;
}

int VUMGeneratorEngine::loadAnthropometricModel()
{
    usiXMLExporter& ex = ensureExporter();
    QString file;
    if (prompt_)
        file = prompt_->openFileName(tr("Select File:"), QString::fromLatin1(kAnthropometricFolder),
                                     QString::fromLatin1(kModelFilter));
    // The chosen path is stored even when it is empty or fails to load.
    anthropometricFile = file;
    // Read even for an empty path, as the exporter expects; it refuses it.
    const int read = ex.loadAnthropometricsModel(file);
    return !file.isEmpty() && read == 1 ? 1 : 0;
}

UserModel VUMGeneratorEngine::getProcessedModel()
{
    usiXMLExporter& ex = ensureExporter();
    // The order matters: the extractor is initialised, then the disability is set, then the
    // filtered parameters are prepared, and only then is the model taken out. After loadPersona
    // this runs on the exporter that holds the persona.
    ex.initializeExtractor();
    ex.setDisability(disability);
    ex.prepareDataForExport(exportableParameters());
    return ex.getExportModel();
}

std::vector<PARAMETER_INFO> VUMGeneratorEngine::getProcessedParameters()
{
    return parameters;
}

UserModel VUMGeneratorEngine::getCognitiveModel()
{
    return genericModel;
}

std::vector<DisabilityInfo> VUMGeneratorEngine::getDisabilities()
{
    return genericModel.disabilities;
}

void VUMGeneratorEngine::setVisionParameters(std::vector<PARAMETER_INFO> params,
                                             std::vector<DisabilityInfo> list)
{
    // Disabilities handed over by the vision, hearing and cognitive steps accumulate until
    // clearHandedOverDisabilities empties the list.
    disabilities.insert(disabilities.end(), list.begin(), list.end());
    for (const PARAMETER_INFO& p : params) {
        if (!p.enabled) continue;
        if (p.name == "Blind Spot Area" || p.name == "Blind Spot Size") {
            // The two blind-spot range parameters pass their two distribution parameters as the
            // pair, not the generated value.
            setParameterValue(p.name, p.distParams.first, p.distParams.second);
        } else if (isGeneratedValue(p.value)) {
            // A value the vision run never produced (still "not set") is
            // not handed on as if it were one.
            setParameterValue(p.name, p.value, -1.0);
        }
    }
}

void VUMGeneratorEngine::setHearingParameters(UserModel model, std::vector<DisabilityInfo> list)
{
    disabilities.insert(disabilities.end(), list.begin(), list.end());
    // Every band is handed on, with the left-ear threshold, regardless of any enabled flag.
    for (int k = 0; k < kBandCount; ++k)
        setParameterValue(kBandNames[k], model.hearing.leftThresholds[k], -1.0);
}

void VUMGeneratorEngine::setCognitiveParameters(UserModel model, std::vector<DisabilityInfo> list)
{
    disabilities.insert(disabilities.end(), list.begin(), list.end());
    actrModels = model.actrModel;
}

void VUMGeneratorEngine::clearHandedOverDisabilities()
{
    disabilities.clear();
}

bool VUMGeneratorEngine::isGeneratedValue(double value)
{
    // NaN, infinities and the -1.0 marker all count as not generated; for example 0.0 counts as
    // generated, while -1.0 does not.
    return std::isfinite(value) && value != -1.0;
}

std::vector<PARAMETER_INFO> VUMGeneratorEngine::exportableParameters() const
{
    // Works on a copy, so the engine's own enabled flags and values are left unchanged.
    std::vector<PARAMETER_INFO> list = parameters;
    for (PARAMETER_INFO& p : list) {
        if (!p.enabled) continue;
        const bool range = p.name == "Blind Spot Area" || p.name == "Blind Spot Size";
        // Enabled but never generated (the generic model knew the parameter,
        // processing did not reach it): leave the model's default in place
        // rather than writing the "not set" marker over it.
        if (!isGeneratedValue(p.value) && !(range && isGeneratedValue(p.value2))) p.enabled = false;
        // A non-finite second bound is replaced with the -1.0 marker before export.
        if (!std::isfinite(p.value2)) p.value2 = -1.0;
    }
    return list;
}

// --- Read-out and dialog support ---------------------------------------------

void VUMGeneratorEngine::setPrompt(GeneratorPrompt* prompt)
{
    // The pointer may be null; it is only stored, never deleted here.
    prompt_ = prompt;
}

GeneratorPrompt* VUMGeneratorEngine::prompt() const
{
    return prompt_;
}

PARAMETER_INFO VUMGeneratorEngine::parameterAt(int index) const
{
    // An out-of-range index gives a default-constructed entry rather than failing.
    if (index < 0 || index >= static_cast<int>(parameters.size())) return PARAMETER_INFO();
    return parameters[static_cast<size_t>(index)];
}

std::vector<double> VUMGeneratorEngine::getBandValues() const
{
    // Returns a copy of the six band values in kBandNames order.
    return std::vector<double>(bandValue, bandValue + kBandCount);
}

std::vector<double> VUMGeneratorEngine::getBandThresholds() const
{
    return std::vector<double>(bandThreshold, bandThreshold + kBandCount);
}

int VUMGeneratorEngine::findParameterInText(const QString& text) const
{
    // The first parameter, in list order, whose name occurs anywhere in the text wins, matched
    // without regard to case. The result is -1 when no name occurs.
    for (size_t i = 0; i < parameters.size(); ++i) {
        const QString name = QString::fromStdString(parameters[i].name);
        if (text.contains(name, Qt::CaseInsensitive)) return static_cast<int>(i);
    }
    return -1;
}

QVector<QPointF> VUMGeneratorEngine::markerFor(int index) const
{
    QVector<QPointF> marker;
    if (index < 0 || index >= static_cast<int>(parameters.size())) return marker;
    const PARAMETER_INFO& p = parameters[static_cast<size_t>(index)];
    if (p.pdf.isEmpty()) return marker;
    // The marker is a single point: x is the current value and y is the highest pdf ordinate, so
    // it reaches the top of the curve.
    double top = p.pdf.front().y();
    for (const QPointF& pt : p.pdf) top = std::max(top, pt.y());
    marker.append(QPointF(p.value, top));
    return marker;
}

std::string VUMGeneratorEngine::parameterUnits(int index) const
{
    if (index < 0 || index >= static_cast<int>(parameters.size())) return std::string();
    const std::string& name = parameters[static_cast<size_t>(index)].name;
    // Hearing bands are always reported in dB.
    for (int k = 0; k < kBandCount; ++k)
        if (name == kBandNames[k]) return "dB";
    // An empty unit and the literal "null" both count as unknown.
    auto known = [](const std::string& u) { return !u.empty() && u != "null"; };
    for (const MODEL_PARAMETER* entry : boundEntries(genericModel, name))
        if (known(entry->measureUnits)) return entry->measureUnits;
    // A generic model that leaves the unit open: the unit the document
    // writer would give the value.
    static const UserModel defaults = [] {
        usiXMLExporter ex;
        ex.initializeExtractor();
        return ex.getDefaultModel();
    }();
    for (const MODEL_PARAMETER* entry : boundEntries(defaults, name))
        if (known(entry->measureUnits)) return entry->measureUnits;
    return std::string();
}

double VUMGeneratorEngine::shareBelow(int index) const
{
    if (index < 0 || index >= static_cast<int>(parameters.size())) return -1.0;
    const PARAMETER_INFO& p = parameters[static_cast<size_t>(index)];
    const QVector<QPointF>& cdf = p.cdf;
    // -1.0 signals no answer: a bad index, no cdf, or a value that was never generated.
    if (cdf.isEmpty() || !isGeneratedValue(p.value)) return -1.0;
    const double x = p.value;
    // This assumes cdf x values ascend. A value at or below the first point gives 0, except for a
    // one-point cdf, which gives 1.
    if (x <= cdf.front().x()) return cdf.size() == 1 ? 1.0 : 0.0;
    if (x >= cdf.back().x()) return 1.0;
    // The running sum puts each point's mass at its x: interpolate between
    // the two grid points around the value.
    for (int i = 1; i < cdf.size(); ++i) {
        if (x <= cdf[i].x()) {
            const QPointF& lo = cdf[i - 1];
            const QPointF& hi = cdf[i];
            const double t = (x - lo.x()) / (hi.x() - lo.x());
            // The result is clamped to [0, 1] in case the cdf overshoots.
            return std::min(1.0, std::max(0.0, lo.y() + t * (hi.y() - lo.y())));
        }
    }
    return 1.0;
}

QString VUMGeneratorEngine::explainPercentage(double p, int n)
{
    // The percentage is shown rounded to whole percent, so 0.8 reads as "80".
    const QString percent = QString::number(100.0 * p, 'f', 0);
    // When n is below 1 or p lies outside the open interval (0, 1), the general text with a
    // symbolic N is given instead.
    if (n < 1 || !std::isfinite(p) || p <= 0.0 || p >= 1.0)
        return tr("A %1 % user: each of the N parameters is set where %1 %^(1/N) of the group "
                  "do as well or better, so that, taking the parameters as independent, %1 % of the "
                  "group do as well or better in all of them.")
            .arg(percent);
    // Example: p = 0.8 and n = 4 give level 0.8^(1/4) ≈ 0.9457, shown as "94.6"; %4 shows p as
    // "0.8".
    const double level = std::pow(p, 1.0 / n);
    return tr("A %1 % user: each of the %2 parameters is set where %3 % of the group do as well or "
              "better (%4^(1/%2)), so that, taking the parameters as independent, %1 % do as well or "
              "better in all of them.")
        .arg(percent)
        .arg(n)
        .arg(QString::number(100.0 * level, 'f', 1))
        .arg(QString::number(p, 'g', 3));
}

double VUMGeneratorEngine::perParameterLevel() const
{
    // -1.0 means there is no level yet: no enabled parameters were counted, or the percentage is
    // not finite.
    if (enabledCount < 1 || !std::isfinite(userPercentage)) return -1.0;
    // Only joint motor generation splits the share. For example, 0.8 over 2 parameters gives about
    // 0.894 each; every other case uses the percentage itself.
    if (type == VUM_MOTOR && processingType == 1) return std::pow(userPercentage, 1.0 / enabledCount);
    return userPercentage;
}

void VUMGeneratorEngine::setLocked(int index, int locked)
{
    // Out-of-range indices are ignored silently, here and in setViewed.
    if (index >= 0 && index < static_cast<int>(parameters.size()))
        parameters[static_cast<size_t>(index)].locked = locked;
}

void VUMGeneratorEngine::setViewed(int index, int viewed)
{
    if (index >= 0 && index < static_cast<int>(parameters.size()))
        parameters[static_cast<size_t>(index)].viewed = viewed;
}

double VUMGeneratorEngine::generatedValue(int index, double p)
{
    if (index < 0 || index >= static_cast<int>(parameters.size())) return -1.0;
    const PARAMETER_INFO& info = parameters[static_cast<size_t>(index)];
    // Without a cdf, -1.0 is returned without calling getValue.
    if (info.cdf.isEmpty()) return -1.0;
    double v = getValue(index, p);
    // The blind-spot count is rounded half up to a whole number: 2.5 becomes 3, and 2.4 becomes 2.
    if (info.name == "Blind Spot Count") v = std::floor(v + 0.5);
    return v;
}

double VUMGeneratorEngine::rebalancePercentiles(int selected, double percentile)
{
    // -1.0 means nothing was changed: a bad index, a vision or hearing engine, Blind Spot Opacity
    // selected, or a non-finite percentile.
    if (selected < 0 || selected >= static_cast<int>(parameters.size())) return -1.0;
    if (type == VUM_VISION || type == VUM_HEARING) return -1.0;
    if (parameters[static_cast<size_t>(selected)].name == "Blind Spot Opacity") return -1.0;
    if (!std::isfinite(percentile)) return -1.0;

    std::vector<size_t> others;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const PARAMETER_INFO& p = parameters[i];
        if (static_cast<int>(i) == selected || !p.enabled) continue;
        // Blind Spot Area and Blind Spot Opacity are never adjusted by the rebalance.
        if (p.name == "Blind Spot Area" || p.name == "Blind Spot Opacity") continue;
        others.push_back(i);
    }
    // This reference stays valid throughout, because parameters is not resized below.
    PARAMETER_INFO& s = parameters[static_cast<size_t>(selected)];
    const double P = userPercentage;

    // The share the unlocked others need so that the product of all shares
    // is P: (P / L)^(1/n). With no unlocked other it is 1 when L equals P,
    // unbounded when L is smaller and 0 when L is larger.
    auto share = [&]() {
        // L is the product of the selected share and the shares of the locked others; n counts the
        // unlocked others. Example: P = 0.8, selected 0.9, no locks and two unlocked others give
        // ratio 0.889 and a share of about 0.943.
        double L = s.percentile;
        int n = 0;
        for (size_t i : others) {
            if (parameters[i].locked == 1)
                L *= parameters[i].percentile;
            else
                ++n;
        }
        // L at or below 0, or NaN, makes the target unreachable; this is reported as an infinite
        // share.
        if (!(L > 0.0)) return HUGE_VAL;
        const double ratio = P / L;
        if (n == 0) return ratio > 1.0 ? HUGE_VAL : (ratio == 1.0 ? 1.0 : 0.0);
        return std::pow(ratio, 1.0 / n);
    };

    s.percentile = percentile;
    s.value = generatedValue(selected, s.percentile);
    double sh = share();
    // While the others would need a share of 1 or more, raise the selected
    // one; it cannot go beyond 1 (the whole population), which also ends the
    // loop when a locked share of 0 makes the product unreachable.
    while (sh >= 1.0 && s.percentile < 1.0) {
        s.percentile = std::min(1.0, s.percentile + 0.01);
        s.value = generatedValue(selected, s.percentile);
        sh = share();
    }
    // An infinite or NaN share is capped at 1, so the others are set to the whole population.
    if (!(sh <= 1.0)) sh = 1.0;
    for (size_t i : others) {
        PARAMETER_INFO& p = parameters[i];
        // Locked parameters keep their share and value; only the unlocked others get the common
        // share.
        if (p.locked == 1) continue;
        p.percentile = sh;
        p.value = generatedValue(static_cast<int>(i), sh);
    }
    // The caller gets the selected percentile as possibly raised by the loop, not necessarily the
    // one it asked for.
    return s.percentile;
}

void VUMGeneratorEngine::resetToUserPercentage()
{
    // Back to the shares the processing run gave: the joint share for joint
    // generation, so the product of all shares is the user percentage again.
    const int n = enabledCount > 0 ? enabledCount : getNumberOfEnabledParameters();
    double q = userPercentage;
    // Unlike perParameterLevel, the root here depends only on processingType, not on the type.
    // Example: 0.8 with 4 parameters gives about 0.9457 each.
    if (processingType == 1 && n >= 1) q = std::pow(userPercentage, 1.0 / n);
    for (size_t i = 0; i < parameters.size(); ++i) {
        PARAMETER_INFO& p = parameters[i];
        // Disabled parameters, and those without a cdf, keep their current share and value.
        if (!p.enabled || p.cdf.isEmpty()) continue;
        p.percentile = q;
        p.value = generatedValue(static_cast<int>(i), q);
    }
}
