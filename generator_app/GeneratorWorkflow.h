#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StatisticalTypes.h"
#include "VUMGeneratorEngine.h"

// The generation road of the generator program without any window: what
// it found on disk (configured parameters, the disabilities of the four
// repositories), the disability chosen per modality, one generator per
// modality, and the Initialize, Process, Export and Persona steps. The main
// window and the batch mode both drive this class, so a command-line run
// does exactly what the window does.
//
// Generators are made by a factory: the window makes VUMGenerator dialogs,
// the batch mode plain engines. Modalities are indexed by VUM_TYPE.
class GeneratorWorkflow {
public:
    static constexpr int kModalityCount = 4;
    typedef std::function<std::unique_ptr<VUMGeneratorEngine>(VUM_TYPE)> Factory;

    // The repositories and the configuration, relative to the working folder.
    static const char* repositoryFolder(VUM_TYPE modality);
    static const char* configurationFile();
    static const char* modalityName(VUM_TYPE modality);  // "motor", "vision", ...

    // What Process did for one modality.
    enum ProcessOutcome {
        NotActive,          // the modality was not initialised
        PersonaLoaded,      // a persona is loaded: export it first (motor only reports it)
        AlreadyCalculated,  // saved values for the same percentage: shown again
        Calculated,         // fresh values
        NothingCalculated,  // no parameter could be processed
        Cancelled,          // the user stopped it; earlier values are untouched
        CognitiveChecked,   // the cognitive step (nothing to compute)
    };

    explicit GeneratorWorkflow(Factory factory);
    ~GeneratorWorkflow();
    GeneratorWorkflow(const GeneratorWorkflow&) = delete;
    GeneratorWorkflow& operator=(const GeneratorWorkflow&) = delete;

    // Reads the configuration and scans the four repositories. Each
    // modality preselects "Normal" when present. False when the
    // configuration could not be read (the lists are then empty, the
    // repositories scanned all the same).
    bool readDisk();

    const std::vector<PARAMETER_STATUS>& configuredParameters() const { return configured; }
    const std::vector<std::string>& names(VUM_TYPE modality) const;
    const std::vector<QString>& modelPaths(VUM_TYPE modality) const;
    int selectedIndex(VUM_TYPE modality) const;
    // Chooses a disability by index into names(); -1 or out of range clears it.
    void select(VUM_TYPE modality, int index);
    // Chooses a disability by name; false when the repository has none.
    bool selectByName(VUM_TYPE modality, const std::string& name);
    QString modelPath(VUM_TYPE modality) const;
    std::string selectedName(VUM_TYPE modality) const;

    // Initialize: a fresh generator per modality with a selection; fills
    // enabledNames(). Afterwards active() tells which modalities took.
    void initialize();
    int active(VUM_TYPE modality) const;
    // The configured names the modality's generic model holds values for.
    const std::vector<std::string>& enabledNames(VUM_TYPE modality) const;
    VUMGeneratorEngine* generator(VUM_TYPE modality) const;

    void setProcessingType(int type) { processingType = type; }
    int getProcessingType() const { return processingType; }

    // Process one modality for the share f (0..1). Run them in the order
    // motor, vision, cognitive, hearing.
    ProcessOutcome process(VUM_TYPE modality, double f,
                           const VUMGeneratorEngine::ProgressCallback& progress = nullptr);

    // Export is possible once the motor generator is initialised and alive.
    bool canExport() const;
    // ".usi" appended unless the name contains "usi" anywhere.
    static QString withExtension(const QString& name);
    // Hands the other modalities to the motor generator and writes path.
    // 1 when the document was written. Unless the motor generator carries a
    // provenance text already (a population run), the document records how
    // its values were made: generator version, percentage, the disabilities,
    // per value its method and share, and the SHA-256 of dataFiles().
    int exportModel(const QString& path);

    // The data files the processed values come from, as they exist: the
    // configuration, the generic models, the parameter files of motor and
    // vision, the measured and literature samples of the motor parameters
    // with a curve.
    std::vector<QString> dataFiles() const;
    // SHA-256 of a file's bytes as lowercase hex; empty when unreadable.
    static std::string fileDigest(const QString& path);

    // Persona road: load a persona through a motor generator (made if
    // needed); exportPersona writes it; endPersona drops the generator.
    int loadPersona();
    int exportPersona(const QString& path);
    void endPersona();

private:
    struct Modality {
        std::vector<std::string> names;
        std::vector<QString> paths;
        int selected = -1;
        int active = 0;
        std::vector<std::string> enabled;
        std::unique_ptr<VUMGeneratorEngine> generator;
    };

    // The provenance text of a percentage export.
    std::string percentageProvenance() const;
    Modality& at(VUM_TYPE modality);
    const Modality& at(VUM_TYPE modality) const;

    Factory factory_;
    std::vector<PARAMETER_STATUS> configured;
    Modality modalities[kModalityCount];
    int processingType;
};
