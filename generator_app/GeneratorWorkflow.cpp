/*
 * Keeps the generator road's state per modality in a four-slot array indexed by VUM_TYPE. Each
 * slot holds the disability names and model paths a repository scan found, the chosen index,
 * whether Initialize took, the configured names the generic model enables, and the slot's
 * generator. readDisk fills the names, paths and default choice, and select or selectByName change
 * the choice. initialize builds generators through the factory, and process runs one modality at a
 * share. exportModel hands vision, hearing and cognitive results to the motor generator, which
 * writes the file. The persona methods touch only the motor slot.
 */
#include "GeneratorWorkflow.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "ParameterConfigReader.h"
#include "UsermodelkitVersion.h"

namespace {

// Returned by reference for an invalid modality, so the accessors can hand back a const reference
// that outlives the call instead of one to a temporary.
const std::vector<std::string> kNoNames;
const std::vector<QString> kNoPaths;

// The array is indexed as modalities[modality], and the loops cast 0..kModalityCount-1 to
// VUM_TYPE, so these four values are taken to be 0 to 3 in this order.
bool validModality(VUM_TYPE m)
{
    return m >= VUM_MOTOR && m <= VUM_COGNITIVE;
}

}  // namespace

// The paths are relative, so they resolve against the process's working folder. An unknown value
// yields an empty string; readDisk only ever passes the four valid types.
const char* GeneratorWorkflow::repositoryFolder(VUM_TYPE modality)
{
    switch (modality) {
    case VUM_MOTOR: return "./Data/Generic VUM Repository/Motor";
    case VUM_VISION: return "./Data/Generic VUM Repository/Vision";
    case VUM_HEARING: return "./Data/Generic VUM Repository/Hearing";
    case VUM_COGNITIVE: return "./Data/Generic VUM Repository/Cognitive";
    }
    return "";
}

const char* GeneratorWorkflow::configurationFile()
{
    return "./Config/Orvane_Parameters.xml";
}

// Used in provenance lines and, through tr, in the window's progress label.
const char* GeneratorWorkflow::modalityName(VUM_TYPE modality)
{
    switch (modality) {
    case VUM_MOTOR: return "motor";
    case VUM_VISION: return "vision";
    case VUM_HEARING: return "hearing";
    case VUM_COGNITIVE: return "cognitive";
    }
    return "";
}

// processingType starts at 1, the joint mode that percentageProvenance describes as each motor
// parameter at share^(1/N).
GeneratorWorkflow::GeneratorWorkflow(Factory factory) : factory_(std::move(factory)), processingType(1) {}

GeneratorWorkflow::~GeneratorWorkflow() = default;

// An invalid modality falls back to the motor slot rather than indexing out of range. The public
// accessors check validity first, so they return empty values rather than motor's.
GeneratorWorkflow::Modality& GeneratorWorkflow::at(VUM_TYPE modality)
{
    return modalities[validModality(modality) ? modality : VUM_MOTOR];
}

const GeneratorWorkflow::Modality& GeneratorWorkflow::at(VUM_TYPE modality) const
{
    return modalities[validModality(modality) ? modality : VUM_MOTOR];
}

// Every slot is rescanned and its choice reset, even when the configuration read fails.
// Generators, enabled lists and active flags from an earlier initialize are left as they were.
bool GeneratorWorkflow::readDisk()
{
    ParameterConfigReader reader;
    const bool ok = reader.readConfiguration(configurationFile());
    // A failed read leaves the list empty, whatever was read before the error.
    configured = ok ? reader.getParameterNames() : std::vector<PARAMETER_STATUS>();
    for (int m = 0; m < kModalityCount; ++m) {
        Modality& mod = modalities[m];
        mod.names = reader.scanRepository(repositoryFolder(static_cast<VUM_TYPE>(m)));
        // The paths are read right after each scan, so they pair with that scan's names index by
        // index; modelPath and selectedName rely on that pairing.
        mod.paths = reader.getRepositoryPaths();
        mod.selected = -1;
        // Only the first exact, case-sensitive "Normal" counts. A repository without one leaves
        // the choice at -1, and initialize then skips that modality.
        for (size_t i = 0; i < mod.names.size(); ++i) {
            if (mod.names[i] == "Normal") {
                mod.selected = static_cast<int>(i);
                break;
            }
        }
    }
    return ok;
}

const std::vector<std::string>& GeneratorWorkflow::names(VUM_TYPE modality) const
{
    return validModality(modality) ? at(modality).names : kNoNames;
}

const std::vector<QString>& GeneratorWorkflow::modelPaths(VUM_TYPE modality) const
{
    return validModality(modality) ? at(modality).paths : kNoPaths;
}

int GeneratorWorkflow::selectedIndex(VUM_TYPE modality) const
{
    return validModality(modality) ? at(modality).selected : -1;
}

// Any new choice, valid or not, empties the enabled list; the generator and active flag stay until
// the next initialize.
void GeneratorWorkflow::select(VUM_TYPE modality, int index)
{
    if (!validModality(modality)) return;
    Modality& mod = at(modality);
    // With three names, index 2 is kept, while 3 or -5 becomes -1.
    mod.selected = index >= 0 && index < static_cast<int>(mod.names.size()) ? index : -1;
    mod.enabled.clear();
}

// When names repeat, the first match wins. The index goes through select, so the enabled list is
// cleared in the same way.
bool GeneratorWorkflow::selectByName(VUM_TYPE modality, const std::string& name)
{
    if (!validModality(modality)) return false;
    const Modality& mod = at(modality);
    for (size_t i = 0; i < mod.names.size(); ++i) {
        if (mod.names[i] == name) {
            select(modality, static_cast<int>(i));
            return true;
        }
    }
    return false;
}

QString GeneratorWorkflow::modelPath(VUM_TYPE modality) const
{
    if (!validModality(modality)) return QString();
    const Modality& mod = at(modality);
    if (mod.selected < 0 || mod.selected >= static_cast<int>(mod.paths.size())) return QString();
    // The file the scan found, which may lie in a subfolder of the repository.
    return mod.paths[static_cast<size_t>(mod.selected)];
}

std::string GeneratorWorkflow::selectedName(VUM_TYPE modality) const
{
    if (!validModality(modality)) return std::string();
    const Modality& mod = at(modality);
    if (mod.selected < 0 || mod.selected >= static_cast<int>(mod.names.size())) return std::string();
    return mod.names[static_cast<size_t>(mod.selected)];
}

// Only modalities with a choice get a new generator. active is only ever set to 1, here and
// nowhere else, so once a modality took it stays 1 across later calls.
void GeneratorWorkflow::initialize()
{
    for (int m = 0; m < kModalityCount; ++m) {
        const VUM_TYPE type = static_cast<VUM_TYPE>(m);
        Modality& mod = modalities[m];
        if (mod.selected < 0) continue;
        // The old generator is destroyed before the factory runs, so any pointer earlier obtained
        // from generator() no longer refers to a live object.
        mod.generator.reset();
        mod.generator = factory_(type);
        if (!mod.generator) continue;
        VUMGeneratorEngine& g = *mod.generator;
        // Only non-motor generators get setType; a motor generator keeps the type the factory's
        // engine starts with.
        if (type != VUM_MOTOR) g.setType(type);
        mod.enabled.clear();
        const std::string name = selectedName(type);
        // The && short-circuits, so the model is loaded only once setDisability has returned
        // non-zero. On success the configured list is handed over and the enabled names are
        // collected; cognitive keeps an empty list.
        if (g.setDisability(name) != 0 && g.loadGenericVUM(modelPath(type)) == 1) {
            g.setParametersList(configured);
            g.setEnabledParameters();
            if (type != VUM_COGNITIVE) {
                for (const PARAMETER_STATUS& s : configured)
                    if (g.isParameterEnabled(s.name) == 1) mod.enabled.push_back(s.name);
            }
            mod.active = 1;
        } else if (type == VUM_MOTOR && name == "Normal") {
            mod.active = 1;
        }
    }
}

int GeneratorWorkflow::active(VUM_TYPE modality) const
{
    return validModality(modality) ? at(modality).active : 0;
}

const std::vector<std::string>& GeneratorWorkflow::enabledNames(VUM_TYPE modality) const
{
    return validModality(modality) ? at(modality).enabled : kNoNames;
}

VUMGeneratorEngine* GeneratorWorkflow::generator(VUM_TYPE modality) const
{
    return validModality(modality) ? at(modality).generator.get() : nullptr;
}

// The checks run in this order: invalid or inactive, then cognitive, then a loaded persona, then
// an unchanged share. The share is compared with exact ==: the window passes the spin box value /
// 100.0, so 75 gives 0.75 again and repeats AlreadyCalculated.
GeneratorWorkflow::ProcessOutcome GeneratorWorkflow::process(
    VUM_TYPE modality, double f, const VUMGeneratorEngine::ProgressCallback& progress)
{
    if (!validModality(modality)) return NotActive;
    Modality& mod = at(modality);
    VUMGeneratorEngine* g = mod.generator.get();
    if (!mod.active || !g) return NotActive;
    if (modality == VUM_COGNITIVE) {
        // The cognitive model is the generic persona itself; nothing to compute.
        g->loadCognitivePersona(modelPath(modality));
        return CognitiveChecked;
    }
    if (g->isPersonaLoaded()) return PersonaLoaded;
    if (g->areParametersCalculated() == 1 && g->settedUserPercentage() == f)
        return AlreadyCalculated;
    g->setUserPercentage(f);
    g->setProcessingType(processingType);
    // Without a callback, the no-argument overload runs.
    const int ok = progress ? g->startDataProcessing(progress) : g->startDataProcessing();
    // Cancellation is read from the summary after the run, so it wins over the return value.
    if (g->lastProcessingSummary().cancelled) return Cancelled;
    return ok ? Calculated : NothingCalculated;
}

// Only the motor slot is required; vision, hearing and cognitive are optional additions.
bool GeneratorWorkflow::canExport() const
{
    return modalities[VUM_MOTOR].active == 1 && modalities[VUM_MOTOR].generator != nullptr;
}

QString GeneratorWorkflow::withExtension(const QString& name)
{
    // The check is case-sensitive and matches anywhere in the name. For example, "a.usi" and
    // "usimodel" stay as they are, while "model" becomes "model.usi" and "model.USI" becomes
    // "model.USI.usi".
    if (name.contains(QLatin1String("usi"), Qt::CaseSensitive)) return name;
    return name + QStringLiteral(".usi");
}

int GeneratorWorkflow::exportModel(const QString& path)
{
    if (!canExport()) return 0;
    VUMGeneratorEngine& motor = *modalities[VUM_MOTOR].generator;
    VUMGeneratorEngine* vision = modalities[VUM_VISION].generator.get();
    VUMGeneratorEngine* hearing = modalities[VUM_HEARING].generator.get();
    VUMGeneratorEngine* cognitive = modalities[VUM_COGNITIVE].generator.get();
    // Each export hands the other modalities over afresh; what an earlier
    // export of the same run handed over must not be listed again.
    motor.clearHandedOverDisabilities();
    // A modality is handed over only when it is active and has a generator.
    if (modalities[VUM_VISION].active && vision)
        motor.setVisionParameters(vision->getProcessedParameters(), vision->getDisabilities());
    if (modalities[VUM_HEARING].active && hearing)
        motor.setHearingParameters(hearing->getProcessedModel(), hearing->getDisabilities());
    if (modalities[VUM_COGNITIVE].active && cognitive)
        motor.setCognitiveParameters(cognitive->getCognitiveModel(), cognitive->getDisabilities());
    // A provenance already on the motor generator, such as one from a population run, is kept.
    // Otherwise a percentage provenance is set just for this save and cleared afterwards, so it
    // does not carry over to a later export.
    const bool ownProvenance = motor.provenanceText().isEmpty();
    if (ownProvenance) motor.setProvenance(QString::fromStdString(percentageProvenance()));
    // Any non-zero result from saveParameters is folded to 1.
    const int written = motor.saveParameters(path) != 0 ? 1 : 0;
    if (ownProvenance) motor.setProvenance(QString());
    return written;
}

std::string GeneratorWorkflow::fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::string();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData with a device reads the file to its end. A failure to open or to read gives the
    // empty string.
    if (!hash.addData(&file)) return std::string();
    return hash.result().toHex().toStdString();
}

// Candidates are, in order: three fixed configuration files, each active modality's model, and a
// parameters .ini named after the motor and vision disability. Then come an msp file and a
// literature .data file for each population index of the motor generator. For disability X and
// parameter P these are "./Data/MSP Data/X/P_msp.data" and "./Data/MSP Data/X/P_literature.data".
std::vector<QString> GeneratorWorkflow::dataFiles() const
{
    std::vector<QString> files = {QString::fromLatin1(configurationFile()),
                                  QStringLiteral("./Config/default_Values.ini"),
                                  QStringLiteral("./Config/disabilities_info.ini")};
    for (int m = 0; m < kModalityCount; ++m) {
        const VUM_TYPE type = static_cast<VUM_TYPE>(m);
        if (!active(type)) continue;
        files.push_back(modelPath(type));
        if (type == VUM_MOTOR || type == VUM_VISION)
            files.push_back(QStringLiteral("./Data/MSP Data/%1_parameters.ini").arg(QString::fromStdString(selectedName(type))));
    }
    const VUMGeneratorEngine* motor = active(VUM_MOTOR) ? generator(VUM_MOTOR) : nullptr;
    if (motor) {
        const QString disability = QString::fromStdString(motor->getDisability());
        for (int i : motor->populationIndices()) {
            const QString name = QString::fromStdString(motor->parameterAt(i).name);
            for (const char* kind : {"msp", "literature"})
                files.push_back(QStringLiteral("./Data/MSP Data/%1/%2_%3.data").arg(disability, name, kind));
        }
    }
    // Only the paths that name existing regular files are kept, so a missing sample file drops out
    // of the provenance silently.
    std::vector<QString> existing;
    for (const QString& f : files)
        if (QFileInfo(f).isFile()) existing.push_back(f);
    return existing;
}

// %.17g prints a double with enough digits to round-trip it: 0.75 prints as 0.75, but 0.1 prints
// as 0.10000000000000001. The share is the motor generator's set percentage, or 0 when there is no
// motor generator.
std::string GeneratorWorkflow::percentageProvenance() const
{
    const VUMGeneratorEngine* motor = generator(VUM_MOTOR);
    const double p = motor ? const_cast<VUMGeneratorEngine*>(motor)->settedUserPercentage() : 0.0;
    char share[64];
    std::snprintf(share, sizeof share, "%.17g", p);
    std::string t = "Provenance of this virtual user; the same generator version, data files and options give the "
                    "same values.\n";
    t += "generator: usergen " + std::string(usermodelkitVersion()) + "\n";
    t += "mode: percentage " + std::string(share) +
         (processingType == 1 ? " (joint: each motor parameter at the share^(1/N))" : " (each parameter at the share)") +
         "\n";
    for (int m = 0; m < kModalityCount; ++m) {
        const VUM_TYPE type = static_cast<VUM_TYPE>(m);
        if (!active(type)) continue;
        t += std::string("disability: ") + modalityName(type) + " \"" + selectedName(type) + "\"\n";
    }
    // Only motor and vision contribute parameter lines; each line names the estimation method and
    // the percentile and value of one population index.
    for (VUM_TYPE type : {VUM_MOTOR, VUM_VISION}) {
        const VUMGeneratorEngine* g = active(type) ? generator(type) : nullptr;
        if (!g) continue;
        for (int i : g->populationIndices()) {
            const PARAMETER_INFO info = g->parameterAt(i);
            char numbers[96];
            std::snprintf(numbers, sizeof numbers, "share %.17g; value %.17g", info.percentile, info.value);
            t += std::string("parameter: ") + modalityName(type) + " \"" + info.name + "\"; " +
                 g->estimationMethod(i) + "; " + numbers + "\n";
        }
    }
    // Every data file is read in full to hash it, so building this text costs time in proportion
    // to the size of the files.
    for (const QString& f : dataFiles())
        t += "file: \"" + f.toLocal8Bit().toStdString() + "\" sha256 " + fileDigest(f) + "\n";
    return t;
}

// Reuses the existing motor generator, including one made by initialize, or makes one. Returns 0
// when the factory yields none, and otherwise the generator's own result.
int GeneratorWorkflow::loadPersona()
{
    Modality& motor = modalities[VUM_MOTOR];
    if (!motor.generator) motor.generator = factory_(VUM_MOTOR);
    if (!motor.generator) return 0;
    return motor.generator->loadPersona();
}

// Writes only while a persona is loaded; any non-zero save result becomes 1.
int GeneratorWorkflow::exportPersona(const QString& path)
{
    VUMGeneratorEngine* g = modalities[VUM_MOTOR].generator.get();
    if (!g || !g->isPersonaLoaded()) return 0;
    return g->saveParameters(path) != 0 ? 1 : 0;
}

// This drops any motor generator, including one made by initialize, so canExport stays false until
// the next initialize.
void GeneratorWorkflow::endPersona()
{
    modalities[VUM_MOTOR].generator.reset();
}
