#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <iosfwd>
#include <string>

// The generator program without a window: parses the command line and runs
// Initialize, Process and Export (or the persona road) through the same
// GeneratorWorkflow the window drives, answering the generators' questions
// from the options. Needs no display; a QCoreApplication is enough.
class BatchRunner {
public:
    struct Options {
        bool batch = false;
        bool help = false;
        bool version = false;
        bool list = false;
        QString modality[4];  // motor, vision, hearing, cognitive; empty: "Normal" when present
        bool modalityGiven[4] = {false, false, false, false};
        int percent = 75;
        QString output;
    QString report;  // --report: the diagnostics of the generated values as JSON
        QString anthropometric;
        QString persona;
        QString error;  // set when the command line is not understood
        // A hidden aid for looking at the window: grab screenshots to this folder.
        QString screenshots;
        // Population road (--population N): N sampled users in outputDir.
        bool populationRoad = false;  // any population option given: errors exit with 2
        int population = 0;
        quint64 seed = 1;
        QString correlation;
        bool repairCorrelation = false;
        QString outputDir;
    };

    static Options parse(const QStringList& arguments);
    static void printHelp(std::ostream& out);
    // The disabilities found per modality; 1 when the repository is missing.
    static int printList(std::ostream& out, std::ostream& err);
    // The whole batch road; 0 on success, 1 with one error line otherwise
    // (and nothing written).
    static int run(const Options& options, std::ostream& out, std::ostream& err);
    // The population road: 0 on success, 2 for bad arguments or an
    // unreadable or unusable file (one line naming it), 1 when writing
    // failed.
    static int runPopulation(const Options& options, std::ostream& out, std::ostream& err);
};
