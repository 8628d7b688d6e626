/*
 * Prepares and writes a sampled population over the processed motor and vision generators. prepare
 * must run first: it resets all state, validates the settings and records each sampled parameter.
 * It also hashes the data files and checks, repairs and factors the correlation matrix. run then
 * draws one level vector per user and applies its slices to the engines. Each document is exported
 * with its provenance attached to the motor generator, and the value table is written last. The
 * engines' earlier levels are reapplied however run ends.
 */
#include "PopulationRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CorrelationFile.h"
#include "GeneratorWorkflow.h"
#include "UsermodelkitVersion.h"
#include "VUMGeneratorEngine.h"

namespace {

std::string local(const QString& s)
{
    // Paths go into messages and provenance text in the local 8-bit encoding.
    return s.toLocal8Bit().toStdString();
}

// Enough digits that the value reads back as the same double.
std::string exact(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

std::string csvField(const std::string& s)
{
    // Quotes a field only when it contains a comma, a quote or a newline, and doubles the inner
    // quotes. For example, a"b,c becomes "a""b,c".
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

}  // namespace

QString PopulationRun::documentName(int index, int count)
{
    // At least four digits, more when count needs them, so names sort in user order. Count 100
    // gives user_0007.usi for user 7; count 123456 gives user_000007.usi.
    const int width = std::max(4, static_cast<int>(QString::number(count).size()));
    return QStringLiteral("user_%1.usi").arg(index, width, 10, QLatin1Char('0'));
}

QString PopulationRun::tablePath() const
{
    return QDir(settings_.outputDir).filePath(QStringLiteral("population.csv"));
}

bool PopulationRun::fail(Failure failure, const std::string& message)
{
    failure_ = failure;
    error_ = message;
    return false;
}

bool PopulationRun::prepare(GeneratorWorkflow& flow, const Settings& settings)
{
    // Every field is reset first, so the object can be prepared again and an earlier failure does
    // not carry over.
    flow_ = &flow;
    settings_ = settings;
    slots_.clear();
    names_.clear();
    columns_.clear();
    factor_.clear();
    notes_.clear();
    digests_.clear();
    error_.clear();
    failure_ = NoFailure;
    written_ = 0;

    if (settings.count < 1 || settings.count > 1000000)
        return fail(BadInput, "the population size must be a whole number from 1 to 1000000");
    const QFileInfo dir(settings.outputDir);
    if (settings.outputDir.isEmpty() || !dir.isDir() || !dir.isWritable())
        return fail(BadInput, "the output folder \"" + local(settings.outputDir) +
                                  "\" is missing or not writable");
    if (!flow.canExport()) return fail(BadInput, "no motor generator is set up to export the users");

    // names_ and columns_ grow in this loop, motor first and then vision, so their order is the
    // order of the sampled levels and of the table columns.
    for (VUM_TYPE type : {VUM_MOTOR, VUM_VISION}) {
        VUMGeneratorEngine* g = flow.active(type) ? flow.generator(type) : nullptr;
        if (!g) continue;
        Slot slot;
        slot.engine = g;
        slot.indices = g->populationIndices();
        slot.modality = GeneratorWorkflow::modalityName(type);
        for (int i : slot.indices) {
            const std::string name = g->parameterAt(i).name;
            const std::string unit = g->parameterUnits(i);
            names_.push_back(name);
            columns_.push_back(unit.empty() ? name : name + " (" + unit + ")");
        }
        slots_.push_back(slot);
    }

    // The files the values come from, hashed once: regenerating a user
    // from its provenance needs the same bytes.
    std::vector<QString> files = flow.dataFiles();
    // A correlation path that does not name an existing file adds no digest.
    if (!settings.correlationFile.isEmpty() && QFileInfo(settings.correlationFile).isFile())
        files.push_back(settings.correlationFile);
    for (const QString& f : files) digests_.push_back({local(f), GeneratorWorkflow::fileDigest(f)});

    correlationState_ = "none (independent parameters)";
    if (!settings.correlationFile.isEmpty()) {
        CorrelationFile file;
        // The file is read against names_, so its entries refer to the sampled parameters
        // collected above.
        if (!file.readFile(settings.correlationFile, names_)) return fail(BadInput, file.error());
        CorrelationMatrix matrix(names_, file.entries());
        std::string message;
        correlationState_ = local(settings.correlationFile) + " (as given)";
        // A matrix that is not positive semidefinite is refused unless repair was asked for. Each
        // repair change is noted with four decimals, in the form "0.9500 -> 0.9312".
        if (!matrix.isPositiveSemiDefinite(message)) {
            if (!settings.repairCorrelation)
                return fail(BadInput, "correlation file \"" + local(settings.correlationFile) + "\": " + message +
                                          " (--repair-correlation uses the nearest correlation matrix instead)");
            std::vector<CorrelationMatrix::Change> changes;
            matrix.repair(changes);
            notes_.push_back("correlation file \"" + local(settings.correlationFile) + "\": " + message +
                             "; repaired to the nearest correlation matrix:");
            for (const CorrelationMatrix::Change& c : changes) {
                char line[64];
                std::snprintf(line, sizeof line, "%.4f -> %.4f", c.before, c.after);
                notes_.push_back("  \"" + c.first + "\" / \"" + c.second + "\": " + line);
            }
            correlationState_ = local(settings.correlationFile) + " (repaired to the nearest correlation matrix)";
        }
        // An identity matrix is not factored and leaves factor_ empty, as it stays when no
        // correlation file is given.
        if (!matrix.isIdentity() && !matrix.factor(factor_))
            return fail(BadInput, "correlation file \"" + local(settings.correlationFile) +
                                      "\": the matrix cannot be factored");
    }
    return true;
}

std::string PopulationRun::provenance(int user, const std::vector<double>& levels) const
{
    std::string t = "Provenance of this virtual user; the same generator version, data files and options "
                    "give the same values.\n";
    t += "generator: usergen " + std::string(usermodelkitVersion()) + "\n";
    t += "mode: population (levels drawn per parameter; hearing and cognitive at " +
         std::to_string(settings_.percent) + " %)\n";
    t += "sampler: std::mt19937_64 seeded with the seed, one 64-bit draw per parameter and user\n";
    t += "seed: " + std::to_string(settings_.seed) + "\n";
    // The sampler index is zero-based: user 1 is index 0.
    t += "user: " + std::to_string(user) + " of " + std::to_string(settings_.count) + " (sampler index " +
         std::to_string(user - 1) + ")\n";
    for (int m = 0; m < GeneratorWorkflow::kModalityCount; ++m) {
        const VUM_TYPE type = static_cast<VUM_TYPE>(m);
        if (!flow_->active(type)) continue;
        t += std::string("disability: ") + GeneratorWorkflow::modalityName(type) + " \"" +
             flow_->selectedName(type) + "\"\n";
    }
    t += "correlation: " + correlationState_ + "\n";
    // k walks the levels across all slots in the same order that run slices them.
    size_t k = 0;
    for (const Slot& slot : slots_) {
        for (int i : slot.indices) {
            const PARAMETER_INFO p = slot.engine->parameterAt(i);
            t += std::string("parameter: ") + slot.modality + " \"" + p.name + "\"; " +
                 slot.engine->estimationMethod(i) + "; level " + exact(levels[k]) + "; value " + exact(p.value) +
                 "\n";
            ++k;
        }
    }
    for (const auto& d : digests_) t += "file: \"" + d.first + "\" sha256 " + d.second + "\n";
    return t;
}

bool PopulationRun::run(const Progress& progress)
{
    // A run without a successful prepare fails, keeping prepare's message when there is one.
    if (!flow_ || failure_ != NoFailure) return fail(BadInput, error_.empty() ? "not prepared" : error_);
    // The generators go back to the values they had (the window shows them)
    // however the run ends.
    std::vector<std::vector<double>> saved;
    for (const Slot& slot : slots_) {
        std::vector<double> levels;
        for (int i : slot.indices) {
            const PARAMETER_INFO p = slot.engine->parameterAt(i);
            // Saves each parameter's current level, taken as 1 - percentile when increases is
            // zero, so the restore below can reapply it.
            levels.push_back(p.increases != 0 ? p.percentile : 1.0 - p.percentile);
        }
        saved.push_back(levels);
    }
    struct Restore {
        std::vector<Slot>& targets;
        std::vector<std::vector<double>>& saved;
        // Runs on every return below (success, cancel or write failure), clamping each saved level
        // into [0, 1] before reapplying it.
        ~Restore()
        {
            for (size_t k = 0; k < targets.size(); ++k) {
                // Exact for values read at a level; a value set by hand
                // between the grid points would come back as its level's.
                std::vector<double>& levels = saved[k];
                for (double& u : levels) u = std::min(1.0, std::max(0.0, u));
                targets[k].engine->applyPopulationLevels(levels);
            }
        }
    } restore{slots_, saved};
    // Makes one draw per parameter and user in names_ order; factor_ couples the draws when it is
    // set.
    PopulationSampler sampler(settings_.seed, static_cast<int>(names_.size()));
    sampler.setFactor(factor_);
    VUMGeneratorEngine* motor = flow_->generator(VUM_MOTOR);

    std::string table = "user";
    for (const std::string& c : columns_) table += "," + csvField(c);
    table += "\n";
    const QDir dir(settings_.outputDir);
    for (int user = 1; user <= settings_.count; ++user) {
        // Checked before each user with the count already done, so a cancel leaves exactly
        // written_ documents and no table.
        if (progress && !progress(user - 1, settings_.count))
            return fail(Cancelled, "cancelled after " + std::to_string(written_) + " of " +
                                       std::to_string(settings_.count) + " users");
        const std::vector<double> levels = sampler.next();
        size_t k = 0;
        std::string row = std::to_string(user);
        for (const Slot& slot : slots_) {
            // Each slot takes its own contiguous slice of the user's levels. For example, with 3
            // motor and 2 vision parameters, motor gets levels 0-2 and vision gets levels 3-4.
            const std::vector<double> part(levels.begin() + static_cast<long>(k),
                                           levels.begin() + static_cast<long>(k + slot.indices.size()));
            slot.engine->applyPopulationLevels(part);
            for (int i : slot.indices) row += "," + exact(slot.engine->parameterAt(i).value);
            k += slot.indices.size();
        }
        table += row + "\n";
        // The provenance is set on the motor generator only for this export and is cleared right
        // after it.
        motor->setProvenance(QString::fromStdString(provenance(user, levels)));
        const QString path = dir.filePath(documentName(user, settings_.count));
        const int ok = flow_->exportModel(path);
        motor->setProvenance(QString());
        if (ok != 1) return fail(WriteFailed, "cannot write \"" + local(path) + "\"");
        ++written_;
    }
    // The table is written only after every document, through QSaveFile, so a failed write leaves
    // no partial population.csv.
    QSaveFile file(tablePath());
    const QByteArray bytes = QByteArray::fromStdString(table);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(WriteFailed, "cannot write \"" + local(tablePath()) + "\"");
    // The final call reports completion; its return value is ignored.
    if (progress) progress(settings_.count, settings_.count);
    return true;
}
