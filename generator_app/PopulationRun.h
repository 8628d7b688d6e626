#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CorrelationMatrix.h"
#include "PopulationSampler.h"

class GeneratorWorkflow;
class VUMGeneratorEngine;

// A sampled population of virtual users over a processed GeneratorWorkflow:
// N documents user_0001.usi ... in one folder, each a user whose motor and
// vision values are drawn from their generated densities (PopulationSampler,
// optionally joined by a correlation file), and population.csv with every
// user's values. Hearing and cognitive values stay at the workflow's
// percentage. The batch mode and the window's population dialog both run
// this class; it asks nothing and needs no display.
//
// Every document carries its provenance as an XML comment: generator
// version, seed, user index, the modalities, per sampled parameter its
// estimation method, level and value, and the SHA-256 of every data file
// the values came from.
class PopulationRun {
public:
    struct Settings {
        int count = 0;
        std::uint64_t seed = 1;
        QString correlationFile;      // empty: independent parameters
        bool repairCorrelation = false;
        QString outputDir;
        int percent = 75;             // the share the workflow was processed at
    };
    // Called before each user (done users so far, total) and once at the
    // end; returning false stops the run after the documents written so far.
    typedef std::function<bool(int done, int total)> Progress;

    // Why prepare() or run() failed.
    enum Failure {
        NoFailure,
        BadInput,    // settings, correlation file or matrix: the user's to mend
        WriteFailed, // a document or the table could not be written
        Cancelled,
    };

    // Collects the sampled parameters of the processed motor and vision
    // generators, reads the correlation file and checks (or repairs) its
    // matrix. False with error() and failure() set when it cannot run;
    // notes() then or afterwards lists what the repair changed.
    bool prepare(GeneratorWorkflow& flow, const Settings& settings);
    // Writes the documents and the table. False with error() set when a file
    // could not be written or the run was cancelled (failure() tells which).
    bool run(const Progress& progress = Progress());

    const std::string& error() const { return error_; }
    Failure failure() const { return failure_; }
    const std::vector<std::string>& notes() const { return notes_; }
    // "Name (unit)" of every sampled parameter, in the order the levels come.
    const std::vector<std::string>& columns() const { return columns_; }
    const std::vector<std::string>& parameterNames() const { return names_; }
    int written() const { return written_; }
    QString tablePath() const;

    // The document of user `index` (from 1): user_0001.usi, wider when the
    // population needs more digits.
    static QString documentName(int index, int count);

private:
    struct Slot {
        VUMGeneratorEngine* engine = nullptr;
        std::vector<int> indices;
        const char* modality = "";
    };
    std::string provenance(int user, const std::vector<double>& levels) const;
    bool fail(Failure failure, const std::string& message);

    GeneratorWorkflow* flow_ = nullptr;
    Settings settings_;
    std::vector<Slot> slots_;
    std::vector<std::string> names_;
    std::vector<std::string> columns_;
    std::vector<double> factor_;
    std::vector<std::string> notes_;
    std::vector<std::pair<std::string, std::string>> digests_;  // file, SHA-256
    std::string correlationState_;
    std::string error_;
    Failure failure_ = NoFailure;
    int written_ = 0;
};
