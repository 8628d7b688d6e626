/*
 * Runs the generator without a window. parse turns the arguments into Options. run builds one
 * model through GeneratorWorkflow and exports it, or exports a persona. runPopulation processes
 * the same way and then hands the workflow to PopulationRun to write many sampled users. Both
 * roads share setUpAndProcess to read the configuration, select and initialise disabilities and
 * process them. Generator questions are answered by a ScriptedGeneratorPrompt whose answers are
 * queued from the options before the call that asks. Results and warnings go to out, and errors
 * and progress go to err. Progress is redrawn in place when stderr is a terminal.
 */
#include "BatchRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <unistd.h>

#include "GeneratorWorkflow.h"
#include "PopulationRun.h"
#include "ScriptedGeneratorPrompt.h"
#include "VUMGeneratorEngine.h"
#include "estimation/DiagnosticsReport.h"

namespace {

// A flag's index is also its index into Options::modality and modalityGiven. setUpAndProcess casts
// that same index to VUM_TYPE, so this order must match that enum's order.
const char* const kModalityOptions[4] = {"--motor", "--vision", "--hearing", "--cognitive"};

// Quotes each name and separates them with commas, so {A, B} gives "A", "B". An empty list reads
// none, both in error messages and in --list.
std::string joinNames(const std::vector<std::string>& names)
{
    if (names.empty()) return "none";
    std::string all;
    for (const std::string& n : names) {
        if (!all.empty()) all += ", ";
        all += "\"" + n + "\"";
    }
    return all;
}

// Converts through the local 8-bit encoding so that paths print readably on the std streams.
std::string text(const QString& s)
{
    return s.toLocal8Bit().toStdString();
}

// False for a missing path and for a path that is a file rather than a folder.
bool isWritableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

// The diagnostics of every generated motor and vision value as one JSON
// document; the parameters whose method the tests reject are also named on
// standard output.
bool writeReport(const GeneratorWorkflow& flow, const BatchRunner::Options& o, std::ostream& out, std::ostream& err)
{
    // The JSON is built by string concatenation. percent goes in as the integer from the command
    // line, for example 75, not 0.75.
    std::string json = "{\"percent\": " + std::to_string(o.percent) + ", \"modalities\": [";
    bool first = true;
    // Only motor and vision are reported. A modality that is not active yields a null generator
    // and is left out, so the modalities array can be empty.
    for (VUM_TYPE type : {VUM_MOTOR, VUM_VISION}) {
        VUMGeneratorEngine* g = flow.active(type) ? flow.generator(type) : nullptr;
        if (!g) continue;
        const std::vector<ParameterReport> reports = g->diagnoseParameters(statfit::FitDiagnosticsSettings());
        // first is cleared only after an object has been written. Commas therefore separate the
        // written modalities even when motor is skipped.
        json += std::string(first ? "" : ", ") + "{\"modality\": " +
                statfit::DiagnosticsReport::jsonString(GeneratorWorkflow::modalityName(type)) +
                ", \"disability\": " + statfit::DiagnosticsReport::jsonString(flow.selectedName(type)) +
                ", \"parameters\": [";
        first = false;
        for (size_t k = 0; k < reports.size(); ++k) {
            json += (k ? ", " : "") + reports[k].json();
            // A poorly fitting parameter is still written to the JSON. The warning is an extra
            // line on out, not a failure.
            if (reports[k].poor)
                out << "warning: " << GeneratorWorkflow::modalityName(type) << " " << reports[k].name << ": "
                    << reports[k].warning << "\n";
        }
        json += "]}";
    }
    json += "]}\n";
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open,
    // a short write or a failed commit leaves any existing report as it was.
    QSaveFile file(o.report);
    if (!file.open(QIODevice::WriteOnly) || file.write(json.data(), static_cast<qint64>(json.size())) !=
                                                static_cast<qint64>(json.size()) ||
        !file.commit()) {
        err << "usergen: cannot write the report \"" << text(o.report) << "\"\n";
        return false;
    }
    out << "Report written: " << text(QFileInfo(o.report).absoluteFilePath()) << "\n";
    return true;
}

// Reads the configuration, chooses each modality's disability, initialises
// and processes them at --percent; false after one error line.
bool setUpAndProcess(GeneratorWorkflow& flow, const BatchRunner::Options& o, std::ostream& out, std::ostream& err)
{
    // Nothing can be selected before the configuration and disability names are read from disk.
    if (!flow.readDisk()) {
        err << "usergen: cannot read the parameter list \"" << GeneratorWorkflow::configurationFile() << "\"\n";
        return false;
    }
    for (int m = 0; m < 4; ++m) {
        const VUM_TYPE type = static_cast<VUM_TYPE>(m);
        // A modality missing from the command line asks for a disability named Normal.
        const std::string wanted = o.modalityGiven[m] ? o.modality[m].toStdString() : std::string("Normal");
        if (!flow.selectByName(type, wanted)) {
            // A modality that was not requested and has no disabilities at all is skipped. It is
            // an error if the modality was named explicitly, if it is motor, or if names exist but
            // none is Normal.
            if (!o.modalityGiven[m] && flow.names(type).empty() && type != VUM_MOTOR) continue;
            err << "usergen: unknown " << GeneratorWorkflow::modalityName(type) << " disability \"" << wanted
                << "\"; available: " << joinNames(flow.names(type)) << "\n";
            return false;
        }
    }

    // Initialisation comes after every selection so that it sees the full choice.
    flow.initialize();
    for (int m = 0; m < 4; ++m) {
        const VUM_TYPE type = static_cast<VUM_TYPE>(m);
        // Skipped modalities have no selection and pass. A selected modality that initialize left
        // inactive fails the whole run with one line.
        if (flow.selectedIndex(type) < 0 || flow.active(type)) continue;
        err << "usergen: the " << GeneratorWorkflow::modalityName(type) << " disability \""
            << flow.selectedName(type) << "\" could not be set up (its parameter file \"./Data/MSP Data/"
            << flow.selectedName(type) << "_parameters.ini\" or its generic model \""
            << text(flow.modelPath(type)) << "\" is missing or unreadable)\n";
        return false;
    }

    // The terminal test is on stderr because progress is written there.
    const bool tty = isatty(fileno(stderr)) != 0;
    // Converts the whole-number share to a fraction, so 75 becomes 0.75 for process.
    const double f = o.percent / 100.0;
    for (VUM_TYPE type : {VUM_MOTOR, VUM_VISION, VUM_COGNITIVE, VUM_HEARING}) {
        if (!flow.active(type)) continue;
        const char* modality = GeneratorWorkflow::modalityName(type);
        // Captures err, tty and modality by reference. It lives only for this iteration's process
        // call, and it returns true in every case.
        const VUMGeneratorEngine::ProgressCallback progress = [&](int done, int total, const std::string& name) {
            if (name.empty()) {
                // A call with an empty name ends the modality. On a terminal the carriage return
                // plus the ANSI erase-line sequence wipe the progress line.
                if (tty) err << "\r\033[K" << std::flush;
                return true;
            }
            // On a terminal one line that follows the run; in a log one line per modality.
            if (tty)
                err << "\r\033[K" << "processing " << modality << " " << done + 1 << "/" << total << ": " << name
                    << std::flush;
            else if (done == 0)
                err << "processing " << total << " " << modality << " parameters\n" << std::flush;
            return true;
        };
        const GeneratorWorkflow::ProcessOutcome outcome = flow.process(type, f, progress);
        VUMGeneratorEngine* g = flow.generator(type);
        out << modality << ": " << flow.selectedName(type) << ": ";
        switch (outcome) {
        case GeneratorWorkflow::Calculated:
        case GeneratorWorkflow::AlreadyCalculated:
            // Hearing reports the fixed band count rather than the engine's enabled-parameter
            // count.
            if (type == VUM_HEARING) {
                out << VUMGeneratorEngine::kBandCount << " band values calculated for " << o.percent
                    << " % of users\n";
            } else {
                // The summary's disabled list names the parameters that got no estimate. They are
                // appended after the count.
                const VUMGeneratorEngine::ProcessingSummary s = g->lastProcessingSummary();
                out << g->getEnabledCount() << " parameter values calculated for " << o.percent << " % of users";
                if (!s.disabled.empty()) {
                    out << "; not estimated:";
                    for (size_t k = 0; k < s.disabled.size(); ++k) out << (k ? ", " : " ") << s.disabled[k];
                }
                out << "\n";
            }
            break;
        case GeneratorWorkflow::CognitiveChecked:
            out << "cognitive model taken from the generic model\n";
            break;
        case GeneratorWorkflow::NothingCalculated:
            out << "no parameter values (the generic model holds none)\n";
            break;
        // Any other outcome is printed as skipped and is not an error, so processing carries on
        // with the next modality.
        default:
            out << "skipped\n";
            break;
        }
    }
    return true;
}

}  // namespace

BatchRunner::Options BatchRunner::parse(const QStringList& arguments)
{
    Options o;
    // Scans the whole list before parsing. If any population-related flag is present,
    // populationRoad is set even when a later argument fails to parse.
    for (const char* option : {"--population", "--seed", "--correlation", "--repair-correlation", "--output-dir"})
        if (arguments.contains(QLatin1String(option))) o.populationRoad = true;
    // Starts at 1 because index 0 is the program name.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString a = arguments[i];
        // Takes the next argument as the option's value and advances i past it. At the end of the
        // list it records an error and returns false.
        auto value = [&](QString& target) {
            if (i + 1 >= arguments.size()) {
                o.error = QStringLiteral("option %1 needs a value").arg(a);
                return false;
            }
            target = arguments[++i];
            return true;
        };
        bool known = true;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
        } else if (a == QLatin1String("--version")) {
            o.version = true;
        } else if (a == QLatin1String("--list")) {
            o.list = true;
        } else if (a == QLatin1String("--batch")) {
            o.batch = true;
        } else if (a == QLatin1String("--percent")) {
            QString v;
            // Each failure breaks out of the loop with o.error set. Arguments after the first
            // error are never looked at.
            if (!value(v)) break;
            bool ok = false;
            const int n = v.toInt(&ok);
            // toInt fails on text such as 75.5, and 0 or 100 fall outside the range. Any of these
            // is an error.
            if (!ok || n < 1 || n > 99) {
                o.error = QStringLiteral("--percent wants a whole number from 1 to 99, not \"%1\"").arg(v);
                break;
            }
            o.percent = n;
        } else if (a == QLatin1String("--output")) {
            if (!value(o.output)) break;
        } else if (a == QLatin1String("--report")) {
            if (!value(o.report)) break;
        } else if (a == QLatin1String("--anthropometric")) {
            if (!value(o.anthropometric)) break;
        } else if (a == QLatin1String("--persona")) {
            if (!value(o.persona)) break;
        } else if (a == QLatin1String("--population")) {
            QString v;
            if (!value(v)) break;
            bool ok = false;
            const int n = v.toInt(&ok);
            if (!ok || n < 1 || n > 1000000) {
                o.error = QStringLiteral("--population wants a whole number from 1 to 1000000, not \"%1\"").arg(v);
                break;
            }
            o.population = n;
        } else if (a == QLatin1String("--seed")) {
            QString v;
            if (!value(v)) break;
            bool ok = false;
            const quint64 seed = v.toULongLong(&ok);
            // A leading sign is refused in addition to the conversion check.
            if (!ok || v.startsWith(QLatin1Char('+')) || v.startsWith(QLatin1Char('-'))) {
                o.error = QStringLiteral("--seed wants a whole number from 0 to 18446744073709551615, not \"%1\"").arg(v);
                break;
            }
            o.seed = seed;
        } else if (a == QLatin1String("--correlation")) {
            if (!value(o.correlation)) break;
        } else if (a == QLatin1String("--repair-correlation")) {
            // A bare flag with no value.
            o.repairCorrelation = true;
        } else if (a == QLatin1String("--output-dir")) {
            if (!value(o.outputDir)) break;
        } else if (a == QLatin1String("--screenshots")) {
            if (!value(o.screenshots)) break;
        } else {
            // Only the four modality flags remain. Anything else leaves known false.
            known = false;
            for (int m = 0; m < 4; ++m) {
                if (a == QLatin1String(kModalityOptions[m])) {
                    // A modality flag without a value returns at once with the error that value
                    // already set, which has the same result as breaking out.
                    if (!value(o.modality[m])) return o;
                    o.modalityGiven[m] = true;
                    known = true;
                }
            }
        }
        if (!known) {
            o.error = QStringLiteral("unknown option \"%1\" (see --help)").arg(a);
            break;
        }
    }
    return o;
}

void BatchRunner::printHelp(std::ostream& out)
{
    out << "Usage: usergen [--help | --version | --list]\n"
           "       usergen --batch --output FILE [--motor NAME] [--vision NAME] [--hearing NAME]\n"
           "               [--cognitive NAME] [--percent N] [--anthropometric FILE]\n"
           "               [--report FILE.json]\n"
           "       usergen --batch --persona FILE --output FILE [--anthropometric FILE]\n"
           "       usergen --batch --population N --output-dir DIR [--seed S]\n"
           "               [--correlation FILE] [--repair-correlation] [--motor NAME] ...\n"
           "\n"
           "Without options the generator window opens. Run it from the folder that\n"
           "holds Config/ and Data/ (the installed share/orvane folder, or the sources).\n"
           "\n"
           "  --batch               generate a virtual user model without a window\n"
           "  --motor NAME          motor disability (default \"Normal\")\n"
           "  --vision NAME         vision disability (default \"Normal\")\n"
           "  --hearing NAME        hearing disability (default \"Normal\")\n"
           "  --cognitive NAME      cognitive disability (default \"Normal\")\n"
           "  --percent N           share of users the model represents, 1 to 99 (default 75)\n"
           "                        A 75 % user is not at the 75th percentile of each\n"
           "                        parameter: each of the N motor parameters is set\n"
           "                        where 0.75^(1/N) of the group do as well or better\n"
           "                        (99.3 % for N = 40), so that, taking the parameters\n"
           "                        as independent, 75 % do as well or better in all.\n"
           "                        Vision parameters are each set at the chosen share.\n"
           "  --output FILE         the UsiXML document to write (\".usi\" added unless the\n"
           "                        name contains \"usi\")\n"
           "  --anthropometric FILE anthropometric model to include\n"
           "  --report FILE.json    also write, per generated parameter, the method used, the\n"
           "                        value and its 95 % bootstrap interval, the best\n"
           "                        distribution family of the measured samples by AICc\n"
           "                        with its KS/AD p-values, and a warning when the tests\n"
           "                        reject the method's curve at the 5 % level\n"
           "  --persona FILE        export this persona unchanged instead of generating\n"
           "  --population N        draw N virtual users (1 to 1000000) instead of one: each\n"
           "                        motor and vision value is drawn from its generated\n"
           "                        density; hearing and cognitive stay at --percent.\n"
           "                        Writes DIR/user_0001.usi ... and DIR/population.csv\n"
           "                        (one row per user, one column per parameter)\n"
           "  --output-dir DIR      the folder the population is written to (made when missing)\n"
           "  --seed S              seed of the population (default 1); the same seed and\n"
           "                        options give the same documents but for their dates\n"
           "  --correlation FILE    pairs of correlated parameters (\"spearman A ; B ; 0.6\"\n"
           "                        or \"pearson A ; B ; 0.6\" per line), joined through a\n"
           "                        Gaussian copula; a set that is not positive\n"
           "                        semi-definite is refused\n"
           "  --repair-correlation  use the nearest correlation matrix instead of refusing\n"
           "  --list                the disabilities found per modality\n"
           "  --version             the program version\n"
           "  --help                this text\n";
}

int BatchRunner::printList(std::ostream& out, std::ostream& err)
{
    // The factory returns null generators. The workflow is used only to read disability names from
    // disk, and no engine is built.
    GeneratorWorkflow flow([](VUM_TYPE) { return std::unique_ptr<VUMGeneratorEngine>(); });
    // Listing needs only the repository folder, not Config.
    if (!QFileInfo(QStringLiteral("./Data/Generic VUM Repository")).isDir()) {
        err << "usergen: no \"./Data/Generic VUM Repository\" folder below " << text(QDir::currentPath())
            << "; run usergen from the folder that holds Config/ and Data/\n";
        return 1;
    }
    // The result of readDisk is ignored, and a modality with nothing found prints none.
    flow.readDisk();
    for (int m = 0; m < 4; ++m) {
        const VUM_TYPE type = static_cast<VUM_TYPE>(m);
        out << GeneratorWorkflow::modalityName(type) << ": " << joinNames(flow.names(type)) << "\n";
    }
    return 0;
}

int BatchRunner::run(const Options& o, std::ostream& out, std::ostream& err)
{
    // A parse error is reported before any file checks.
    if (!o.error.isEmpty()) {
        err << "usergen: " << text(o.error) << "\n";
        return 1;
    }
    if (o.output.isEmpty()) {
        err << "usergen: --batch needs --output FILE (the document to write)\n";
        return 1;
    }
    if (!QFileInfo(QStringLiteral("./Data/Generic VUM Repository")).isDir() ||
        !QFileInfo(QStringLiteral("./Config")).isDir()) {
        err << "usergen: no \"./Config\" or \"./Data/Generic VUM Repository\" folder below "
            << text(QDir::currentPath()) << "; run usergen from the folder that holds Config/ and Data/\n";
        return 1;
    }
    // The report target is checked before any computation, so a report that could not be written
    // stops the run before processing starts.
    if (!o.report.isEmpty()) {
        const QFileInfo reportInfo(o.report);
        if (reportInfo.isDir() || !isWritableFolder(reportInfo.absolutePath()) ||
            (reportInfo.exists() && !reportInfo.isWritable())) {
            err << "usergen: cannot write the report \"" << text(o.report) << "\": it is a folder, or the folder \""
                << text(reportInfo.absolutePath()) << "\" is missing or not writable\n";
            return 1;
        }
    }
    // The checks apply to the name as it will be written after withExtension, not to the raw
    // --output text.
    const QString output = GeneratorWorkflow::withExtension(o.output);
    const QFileInfo outputInfo(output);
    if (outputInfo.isDir()) {
        err << "usergen: the output \"" << text(output) << "\" is a folder\n";
        return 1;
    }
    if (!isWritableFolder(outputInfo.absolutePath()) || (outputInfo.exists() && !outputInfo.isWritable())) {
        err << "usergen: cannot write \"" << text(output) << "\": the folder \""
            << text(outputInfo.absolutePath()) << "\" is missing or not writable\n";
        return 1;
    }
    // Both inputs must be existing regular files. A folder or missing path is refused here, before
    // a generator is built.
    for (const QString& f : {o.anthropometric, o.persona}) {
        if (!f.isEmpty() && !QFileInfo(f).isFile()) {
            err << "usergen: no such file \"" << text(f) << "\"\n";
            return 1;
        }
    }

    // Every question a generator asks is answered from the options: an
    // anthropometric model when one was given, no otherwise.
    ScriptedGeneratorPrompt prompt;
    // Queues the answer to the anthropometric question, then the file to open if the answer is
    // Yes. It must be called just before the export that asks.
    auto answerAnthropometric = [&]() {
        if (!o.anthropometric.isEmpty()) {
            prompt.addAnswer(GeneratorPrompt::Yes);
            prompt.addOpenFile(o.anthropometric);
        } else {
            prompt.addAnswer(GeneratorPrompt::No);
        }
    };
    // Each generator the factory builds shares the one prompt declared above. flow is declared
    // after prompt, so it is destroyed first and never holds a dangling prompt.
    GeneratorWorkflow flow([&prompt](VUM_TYPE) {
        std::unique_ptr<VUMGeneratorEngine> g(new VUMGeneratorEngine());
        g->setPrompt(&prompt);
        return g;
    });

    if (!o.persona.isEmpty()) {
        // The persona path is queued before loadPersona so that its open-file request takes it.
        prompt.addOpenFile(o.persona);
        // The workflow signals success with 1. Any other value means the persona was not loaded.
        if (flow.loadPersona() != 1) {
            err << "usergen: \"" << text(o.persona) << "\" is not a readable persona model\n";
            return 1;
        }
        out << "persona: " << text(o.persona) << "\n";
        // The anthropometric answers are queued only after the persona has loaded, so the load
        // cannot use them up.
        answerAnthropometric();
        if (flow.exportPersona(output) != 1) {
            err << "usergen: Virtual User Model Failed! (" << text(output) << " was not written)\n";
            return 1;
        }
        out << "Virtual User Model Exported: " << text(QFileInfo(output).absoluteFilePath()) << "\n";
        return 0;
    }

    if (!setUpAndProcess(flow, o, out, err)) return 1;

    // The report comes before the export, so a report failure returns 1 and the model file is not
    // written.
    if (!o.report.isEmpty() && !writeReport(flow, o, out, err)) return 1;

    answerAnthropometric();
    if (flow.exportModel(output) != 1) {
        err << "usergen: Virtual User Model Failed! (" << text(output) << " was not written)\n";
        return 1;
    }
    out << "Virtual User Model Exported: " << text(QFileInfo(output).absoluteFilePath()) << "\n";
    return 0;
}

int BatchRunner::runPopulation(const Options& o, std::ostream& out, std::ostream& err)
{
    if (!o.error.isEmpty()) {
        err << "usergen: " << text(o.error) << "\n";
        return 2;
    }
    // population stays 0 unless --population was parsed. This catches --output-dir, --seed,
    // --correlation or --repair-correlation given without it.
    if (o.population < 1) {
        err << "usergen: --output-dir, --seed and --correlation belong to --population N\n";
        return 2;
    }
    if (!o.output.isEmpty() || !o.persona.isEmpty() || !o.report.isEmpty()) {
        err << "usergen: --population writes into --output-dir; --output, --persona and --report do not apply\n";
        return 2;
    }
    if (o.outputDir.isEmpty()) {
        err << "usergen: --population needs --output-dir DIR (an existing folder)\n";
        return 2;
    }
    // A missing folder is made (with its parents).
    if (!QFileInfo::exists(o.outputDir)) QDir().mkpath(o.outputDir);
    if (!isWritableFolder(o.outputDir)) {
        err << "usergen: the output folder \"" << text(o.outputDir) << "\" cannot be made or is not a writable folder\n";
        return 2;
    }
    for (const QString& f : {o.anthropometric, o.correlation}) {
        if (!f.isEmpty() && !QFileInfo(f).isFile()) {
            err << "usergen: no such file \"" << text(f) << "\"\n";
            return 2;
        }
    }
    // This check comes after the folder creation, so the output folder may already exist when the
    // run stops here.
    if (!QFileInfo(QStringLiteral("./Data/Generic VUM Repository")).isDir() ||
        !QFileInfo(QStringLiteral("./Config")).isDir()) {
        err << "usergen: no \"./Config\" or \"./Data/Generic VUM Repository\" folder below "
            << text(QDir::currentPath()) << "; run usergen from the folder that holds Config/ and Data/\n";
        return 2;
    }

    // The anthropometric question comes once, at the first export; the
    // exporter keeps the model for the later ones.
    ScriptedGeneratorPrompt prompt;
    // Unlike run, nothing is queued when no anthropometric model was given.
    if (!o.anthropometric.isEmpty()) {
        prompt.addAnswer(GeneratorPrompt::Yes);
        prompt.addOpenFile(o.anthropometric);
    }
    GeneratorWorkflow flow([&prompt](VUM_TYPE) {
        std::unique_ptr<VUMGeneratorEngine> g(new VUMGeneratorEngine());
        g->setPrompt(&prompt);
        return g;
    });
    if (!setUpAndProcess(flow, o, out, err)) return 2;

    PopulationRun population;
    PopulationRun::Settings settings;
    settings.count = o.population;
    settings.seed = o.seed;
    settings.correlationFile = o.correlation;
    settings.repairCorrelation = o.repairCorrelation;
    settings.outputDir = o.outputDir;
    settings.percent = o.percent;
    // prepare can fail on the settings, and its error text is printed as given.
    if (!population.prepare(flow, settings)) {
        err << "usergen: " << population.error() << "\n";
        return 2;
    }
    // Notes from prepare go to err, one line each, before the run starts.
    for (const std::string& note : population.notes()) err << note << "\n";
    out << "population: " << o.population << " users over " << population.parameterNames().size()
        << " sampled parameters, seed " << o.seed << "\n";

    const bool tty = isatty(fileno(stderr)) != 0;
    // Progress lines in a log come every count/20 users, at least every user. For example, 1000
    // gives every 50 users and 7 gives every user.
    const int step = std::max(1, o.population / 20);
    const bool ok = population.run([&](int done, int total) {
        // min keeps the final call, where done equals total, from reading one past the total.
        if (tty)
            err << "\r\033[K" << "user " << std::min(done + 1, total) << "/" << total << std::flush;
        else if (done > 0 && (done % step == 0 || done == total))
            err << "users written: " << done << "/" << total << "\n" << std::flush;
        // Once done equals total, the terminal line is cleared so later output starts clean.
        if (done == total && tty) err << "\r\033[K" << std::flush;
        return true;
    });
    // A failure while writing users exits with 1, not the 2 used for argument and file problems.
    if (!ok) {
        err << "usergen: " << population.error() << "\n";
        return 1;
    }
    out << "Population written: " << o.population << " documents and "
        << text(QFileInfo(population.tablePath()).absoluteFilePath()) << "\n";
    return 0;
}
