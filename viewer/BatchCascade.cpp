/*
 * Runs one scene and scenario for a list of virtual user model files through a SimulationCascade
 * without a window, printing each user's outcome as that user ends. BatchCascadeOptions::Parse
 * checks the arguments, ResolveUsers turns --users or --users-dir into file paths, and Shard can
 * keep one slice of them. BatchCascadeCommand then configures the cascade, runs it, and reports
 * the design report, the exclusion summary and, on request, the JSON summary and CSV. A Printer on
 * the stack hands the cascade to printUser, which the cascade calls back while Run is going.
 */
#include "BatchCascade.h"

#include "CSimKernelLibrary.h"
#include "ExclusionSummary.h"
#include "SimKernelObject.h"
#include "SimulationCascade.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <vector>

const char* const kBatchCascadeUsage =
    "--batch cascade --scene S --scenario T (--users FILE... | --users-dir DIR) [--level 0|1|2] "
    "[--collision-avoidance] [--design-report FILE] [--csv FILE] [--summary FILE.json] [--shard K/N]";

namespace {

// Paths and messages reach the core and printf in the local 8-bit encoding.
std::string toStd(const QString& s) { return s.toLocal8Bit().toStdString(); }

// Passes only an existing regular file that can be read; otherwise fills error with the kind of
// file and its path, e.g. "Cannot read the scene file ...", and the caller stops.
bool readableFile(const QString& path, const char* what, std::string& error)
{
    const QFileInfo info(path);
    if (info.isFile() && info.isReadable()) return true;
    error = std::string("Cannot read the ") + what + " file \"" + toStd(path) + "\".";
    return false;
}

// Trailing line ends are dropped first, then inner ones become spaces, so "x\ny\r\n" becomes "x y"
// and a feedback text fits on one printed line or CSV row.
std::string oneLine(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

}  // namespace

// A field without a comma, quote or line end passes unchanged; otherwise each quote is doubled and
// the whole field is wrapped in quotes, so a"b,c becomes "a""b,c".
std::string BatchCascadeCsvField(const std::string& s)
{
    if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

namespace {

// Whatever the process locale, a '.' decimal point.
std::string fixed(double s, int decimals) { return QString::number(s, 'f', decimals).toStdString(); }

// What the core's callback needs to print a user's line as it ends.
struct Printer {
    const SimulationCascade* cascade = nullptr;
};

void printUser(void* p, int event, double, const std::vector<int>& states)
{
    const Printer* printer = static_cast<const Printer*>(p);
    // Every event but eEventUserFinished is ignored, as is any call before the printer has a
    // cascade.
    if (event != SimulationCascade::eEventUserFinished || !printer->cascade) return;
    // The user that just ended is the last one no longer waiting.
    size_t user = states.size();
    // The index starts past the end to mean none found: with states {Succeeded, Failed, Waiting}
    // the loop ends at user 1, and with all users waiting it stays at size and nothing is printed.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i] != SimulationCascade::eWaiting) user = i;
    if (user >= states.size()) return;
    std::printf("%s\n", BatchCascadeUserLine(*printer->cascade, user).c_str());
    // Flushing makes each line appear as its user ends, even when stdout is a pipe.
    std::fflush(stdout);
}

}  // namespace

// Walks the arguments once, each option consuming its own values; a repeated single-value option
// overwrites the earlier value, while a repeated --users appends to the list.
bool BatchCascadeOptions::Parse(const QStringList& args, std::string& error)
{
    bool usersGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Refuses a missing next argument or one starting with "--", so "--csv --level 2" reports
        // that --csv needs a value instead of writing a file named "--level".
        auto value = [&](QString& out) {
            if (i + 1 >= args.size() || args[i + 1].startsWith("--")) {
                error = "Option " + toStd(a) + " needs a value.";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == "--scene") {
            if (!value(scene)) return false;
        } else if (a == "--scenario") {
            if (!value(scenario)) return false;
        } else if (a == "--users") {
            usersGiven = true;
            while (i + 1 < args.size() && !args[i + 1].startsWith("--")) users << args[++i];
            // --users takes every following argument up to the next "--" option, so the list is
            // still empty here only when no file has been added.
            if (users.isEmpty()) {
                error = "--users needs one or more files.";
                return false;
            }
        } else if (a == "--users-dir") {
            if (!value(usersDir)) return false;
        } else if (a == "--design-report") {
            if (!value(designReport)) return false;
        } else if (a == "--csv") {
            if (!value(csv)) return false;
        } else if (a == "--summary") {
            if (!value(summary)) return false;
        } else if (a == "--shard") {
            QString text;
            if (!value(text) || !ParseShard(text, shard, shards, error)) return false;
        } else if (a == "--level") {
            QString text;
            if (!value(text)) return false;
            bool ok = false;
            // toInt fails on text such as "1.5" or "two", leaving ok false.
            level = text.toInt(&ok);
            if (!ok || level < 0 || level > 2) {
                error = "--level takes 0, 1 or 2, not \"" + toStd(text) + "\".";
                return false;
            }
        } else if (a == "--collision-avoidance") {
            collisionAvoidance = true;
        } else {
            error = "Unknown option \"" + toStd(a) + "\".";
            return false;
        }
    }
    if (scene.isEmpty() || scenario.isEmpty()) {
        error = "Give --scene FILE and --scenario FILE.";
        return false;
    }
    // Exactly one source of users is allowed: neither (false == false) and both (true == true) are
    // rejected alike.
    if (usersGiven == !usersDir.isEmpty()) {
        error = "Give either --users FILE... or --users-dir DIR.";
        return false;
    }
    // Shards running at once must not write over one another's design report.
    if (shards > 1 && designReport.isEmpty()) {
        error = "With --shard, give each shard its own --design-report FILE.";
        return false;
    }
    return true;
}

// Splits at '/': "2/5" gives k 2 and n 5, while "2", "2/5/1", "x/5" or "6/5" leave an ok flag
// false or fail the range test and fill error.
bool BatchCascadeOptions::ParseShard(const QString& text, int& k, int& n, std::string& error)
{
    const QStringList parts = text.split('/');
    bool okK = false, okN = false;
    if (parts.size() == 2) {
        k = parts[0].toInt(&okK);
        n = parts[1].toInt(&okN);
    }
    if (!okK || !okN || n < 1 || k < 1 || k > n) {
        error = "--shard takes K/N with 1 <= K <= N, not \"" + toStd(text) + "\".";
        return false;
    }
    return true;
}

// Sorting first makes the slices depend only on the set of paths, so every shard given the same
// users cuts them the same way; the products are computed in long long so k*m cannot overflow int.
// With M=10 and N=3 the slices are [0,3), [3,6) and [6,10).
QStringList BatchCascadeOptions::Shard(QStringList users, int k, int n)
{
    std::sort(users.begin(), users.end());
    const long long m = users.size();
    const int begin = static_cast<int>((static_cast<long long>(k) - 1) * m / n);
    const int end = static_cast<int>(static_cast<long long>(k) * m / n);
    return users.mid(begin, end - begin);
}

// The folder branch lists only regular files matching *.usi, sorted by name, and fails on an empty
// result; the --users branch checks each file in the given order and stops at the first unreadable
// one, leaving out empty.
bool BatchCascadeOptions::ResolveUsers(QStringList& out, std::string& error) const
{
    out.clear();
    if (!usersDir.isEmpty()) {
        const QDir dir(usersDir);
        if (!QFileInfo(usersDir).isDir() || !dir.isReadable()) {
            error = "Cannot read the user model folder \"" + toStd(usersDir) + "\".";
            return false;
        }
        for (const QString& name : dir.entryList({"*.usi"}, QDir::Files, QDir::Name)) out << dir.filePath(name);
        if (out.isEmpty()) {
            error = "The folder \"" + toStd(usersDir) + "\" holds no user model (*.usi).";
            return false;
        }
        return true;
    }
    for (const QString& f : users)
        if (!readableFile(f, "user model", error)) return false;
    out = users;
    return true;
}

// Every getter is indexed by user, so user must be below the number of user models. The name drops
// the folder and the last extension ("/m/NormalUser.usi" gives "NormalUser"); a failed line gets
// the task and the feedback only when they are not empty.
std::string BatchCascadeUserLine(const SimulationCascade& cascade, size_t user)
{
    const std::string name = toStd(QFileInfo(QString::fromStdString(cascade.GetUserModels()[user])).completeBaseName());
    const std::string time = fixed(cascade.GetDurations()[user], 2);
    if (cascade.GetStates()[user] == SimulationCascade::eSucceeded) return name + ": Succeeded in " + time + " s";
    std::string line = name + ": Failed after " + time + " s";
    if (!cascade.GetFailedTasks()[user].empty()) line += " at task '" + cascade.GetFailedTasks()[user] + "'";
    const std::string why = oneLine(cascade.GetFeedback()[user]);
    if (!why.empty()) line += " - " + why;
    return line;
}

// Rows follow the cascade's user order and hold the full model path and the duration to three
// decimals; the outcome is "succeeded" only for eSucceeded, and every other state writes "failed".
std::string BatchCascadeCsv(const SimulationCascade& cascade)
{
    std::string out = "file,outcome,duration,failing task,feedback\n";
    for (size_t i = 0; i < cascade.GetUserModels().size(); ++i) {
        const std::string duration = fixed(cascade.GetDurations()[i], 3);
        out += BatchCascadeCsvField(cascade.GetUserModels()[i]) + "," +
               (cascade.GetStates()[i] == SimulationCascade::eSucceeded ? "succeeded" : "failed") + "," + duration +
               "," + BatchCascadeCsvField(cascade.GetFailedTasks()[i]) + "," + BatchCascadeCsvField(oneLine(cascade.GetFeedback()[i])) + "\n";
    }
    return out;
}

// QSaveFile writes to a temporary file, and commit replaces path only after the whole text is
// written; a failed open or short write returns false before commit, so any existing file at path
// is left as it was.
bool BatchWriteTextFile(const QString& path, const std::string& text)
{
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) && f.commit();
}

int BatchCascadeCommand(const QStringList& args)
{
    BatchCascadeOptions o;
    std::string error;
    QStringList users;
    // Arguments and every input file are checked before the core is initialised, so bad input
    // returns 2 without touching it.
    if (!o.Parse(args, error) || !readableFile(o.scene, "scene", error) ||
        !readableFile(o.scenario, "scenario", error) || !o.ResolveUsers(users, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // The slice is cut after resolving, from the sorted list, so the order given to --users does
    // not carry into a shard.
    if (o.shards > 1) {
        users = BatchCascadeOptions::Shard(users, o.shard, o.shards);
        std::printf("Shard %d of %d: %d user(s)\n", o.shard, o.shards, static_cast<int>(users.size()));
    }
    CSimKernelLibrary::Instance()->Initialize(false);
    Simulation* sim = CSimKernelLibrary::Instance()->GetSimulation();
    if (!sim) {
        std::fprintf(stderr, "The simulation core could not be initialised.\n");
        return 1;
    }

    SimulationCascade cascade(sim);
    Printer printer;
    printer.cascade = &cascade;
    // The callback is set before Run so that each user's line prints as that user ends, not after
    // the whole cascade.
    cascade.SetGuiCallback(&printer, &printUser);
    cascade.SetSceneModel(toStd(o.scene));
    cascade.SetScenarioModel(toStd(o.scenario));
    for (const QString& u : users) cascade.AddVirtualUserModel(toStd(u));
    cascade.SetSimulationLevel(o.level);
    cascade.SetCollisionAvoidance(o.collisionAvoidance);
    cascade.SetDesignReportFile(toStd(o.designReport));
    // A failed Run is reported as a scene or scenario problem with exit 2, with the core's last
    // error code appended in parentheses when one exists.
    if (!cascade.Run()) {
        const std::string code = SimKernelObject::GetLastErrorCode();
        std::fprintf(stderr, "The scene \"%s\" or the scenario \"%s\" could not be loaded, or they do not fit%s.\n",
                     toStd(o.scene).c_str(), toStd(o.scenario).c_str(), code.empty() ? "" : (" (" + code + ")").c_str());
        return 2;
    }
    int status = 0;
    // An empty written path means no report was written; the exit becomes 1, but the summary and
    // CSV are still produced.
    if (cascade.GetWrittenReportFile().empty()) {
        std::fprintf(stderr, "The design report could not be written.\n");
        status = 1;
    } else {
        std::printf("Design report: %s\n", cascade.GetWrittenReportFile().c_str());
    }
    std::printf("%s", cascade.GetExclusionSummary().ToText().c_str());
    if (!o.summary.isEmpty()) {
        if (BatchWriteTextFile(o.summary, cascade.GetExclusionSummary().ToJson())) {
            std::printf("Summary: %s\n", toStd(o.summary).c_str());
        } else {
            std::fprintf(stderr, "Cannot write the summary file \"%s\".\n", toStd(o.summary).c_str());
            status = 1;
        }
    }
    if (!o.csv.isEmpty()) {
        if (BatchWriteTextFile(o.csv, BatchCascadeCsv(cascade))) {
            std::printf("CSV: %s\n", toStd(o.csv).c_str());
        } else {
            std::fprintf(stderr, "Cannot write the CSV file \"%s\".\n", toStd(o.csv).c_str());
            status = 1;
        }
    }
    std::fflush(stdout);
    // status stays 0 whatever the users' outcomes; only a file that could not be written raises it
    // to 1.
    return status;
}
