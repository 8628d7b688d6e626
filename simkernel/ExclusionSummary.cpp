#include "ExclusionSummary.h"

#include "XmlTree.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const char* const kCauseNames[ExclusionSummary::eNumCauses] = {"joint range", "strength", "reach distance", "vision",
                                                                "hearing",     "gait",     "planning",       "other"};

// A summary file holds a few hundred bytes; anything far larger is not one.
const size_t kMaxJsonBytes = 1 << 20;
// Counts beyond this cannot come from a run (and would lose precision as doubles).
const double kMaxCount = 9.0e15;

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
bool starts(const std::string& s, const char* part) { return s.compare(0, std::char_traits<char>::length(part), part) == 0; }

// The cause one sentence of feedback names, or -1 when it names no limit.
int classifySentence(const std::string& s)
{
    typedef ExclusionSummary E;
    // Strength first: its sentences also name the place the arm was held at.
    if (has(s, " N m needed") || has(s, " cannot lift '") || has(s, " cannot hold ") || has(s, " did not hold '"))
        return E::eStrength;
    if (starts(s, "Posture ") && has(s, "limited to ")) return E::eJointRange;
    const bool reaching = has(s, " hand cannot reach ");
    const bool looking = starts(s, "The user cannot look at ");
    if (reaching || looking) {
        if (has(s, "' is in the way")) return E::ePlanning;
        if (has(s, " limited to ")) return E::eJointRange;
        if (has(s, "it is out of reach")) return reaching ? E::eReachDistance : E::eVision;
    }
    if (has(s, " hand did not reach ")) return E::eReachDistance;
    if (starts(s, "The user did not look at ")) return E::eVision;
    if (starts(s, "Cannot read ") || starts(s, "Cannot see ") || starts(s, "Cannot tell ")) return E::eVision;
    if (starts(s, "Cannot hear ")) return E::eHearing;
    // Walking: no way there is the planner's verdict; too slow is the gait's.
    if (starts(s, "The user cannot walk to ") || (starts(s, "The walk to ") && has(s, " was cut short")))
        return E::ePlanning;
    if (starts(s, "The user did not reach ")) return E::eGait;
    return -1;
}

QString countKey(int cause) { return QString::fromLatin1(kCauseNames[cause]); }

bool readCount(const QJsonObject& o, const char* key, long long& out, std::string& error)
{
    const QJsonValue v = o.value(QLatin1String(key));
    const double d = v.toDouble(-1.0);
    if (!v.isDouble() || d < 0.0 || d > kMaxCount || d != std::floor(d)) {
        error = std::string("\"") + key + "\" is not a count (a whole number of at least 0)";
        return false;
    }
    out = static_cast<long long>(d);
    return true;
}

std::string percent(double share)
{
    return QString::number(share * 100.0, 'f', 1).toStdString() + " %";
}

}  // namespace

const char* ExclusionSummary::CauseName(int cause)
{
    return cause >= 0 && cause < eNumCauses ? kCauseNames[cause] : "";
}

int ExclusionSummary::CauseFromName(const std::string& name)
{
    for (int c = 0; c < eNumCauses; ++c)
        if (name == kCauseNames[c]) return c;
    return -1;
}

int ExclusionSummary::ClassifyFeedback(const std::string& feedback)
{
    size_t begin = 0;
    while (begin <= feedback.size()) {
        size_t end = feedback.find('\n', begin);
        if (end == std::string::npos) end = feedback.size();
        const int c = classifySentence(feedback.substr(begin, end - begin));
        if (c >= 0) return c;
        begin = end + 1;
    }
    return eOther;
}

void ExclusionSummary::WilsonInterval(long long k, long long n, double& lower, double& upper)
{
    if (n <= 0 || k < 0 || k > n) {
        lower = 0.0;
        upper = 1.0;
        return;
    }
    const double z = 1.959963984540054;
    const double nn = static_cast<double>(n);
    const double p = static_cast<double>(k) / nn;
    const double z2n = z * z / nn;
    const double centre = (p + z2n / 2.0) / (1.0 + z2n);
    const double half = z * std::sqrt(p * (1.0 - p) / nn + z * z / (4.0 * nn * nn)) / (1.0 + z2n);
    // At 0 and n the bound is exactly 0 or 1; rounding must not move it.
    lower = k == 0 ? 0.0 : std::max(0.0, centre - half);
    upper = k == n ? 1.0 : std::min(1.0, centre + half);
}

void ExclusionSummary::AddFailed(int cause)
{
    if (cause < 0 || cause >= eNumCauses) cause = eOther;
    ++m_failed;
    ++m_causes[static_cast<size_t>(cause)];
}

bool ExclusionSummary::AddCounts(long long succeeded, long long failed, const std::vector<long long>& causes)
{
    if (succeeded < 0 || failed < 0 || causes.size() != static_cast<size_t>(eNumCauses)) return false;
    long long sum = 0;
    for (long long c : causes) {
        if (c < 0) return false;
        sum += c;
    }
    if (sum != failed) return false;
    m_succeeded += succeeded;
    m_failed += failed;
    for (size_t i = 0; i < causes.size(); ++i) m_causes[i] += causes[i];
    return true;
}

long long ExclusionSummary::GetCauseCount(int cause) const
{
    return cause >= 0 && cause < eNumCauses ? m_causes[static_cast<size_t>(cause)] : 0;
}

double ExclusionSummary::GetExcludedShare() const
{
    const long long n = GetUsers();
    return n > 0 ? static_cast<double>(m_failed) / static_cast<double>(n) : 0.0;
}

bool ExclusionSummary::Merge(const ExclusionSummary& other, std::string& error)
{
    // A summary without users (an empty slice) fits any population.
    const bool mine = GetUsers() > 0 || !m_scenario.empty();
    if (mine && other.GetUsers() > 0 && (other.m_scene != m_scene || other.m_scenario != m_scenario)) {
        error = "the summaries are of different runs (scene \"" + m_scene + "\", scenario \"" + m_scenario +
                "\" against scene \"" + other.m_scene + "\", scenario \"" + other.m_scenario + "\")";
        return false;
    }
    if (!mine) {
        m_scene = other.m_scene;
        m_scenario = other.m_scenario;
    }
    AddCounts(other.m_succeeded, other.m_failed, other.m_causes);
    return true;
}

std::string ExclusionSummary::ToJson() const
{
    double lower = 0.0, upper = 1.0;
    GetInterval(lower, upper);
    QJsonObject causes;
    for (int c = 0; c < eNumCauses; ++c) causes.insert(countKey(c), static_cast<double>(m_causes[static_cast<size_t>(c)]));
    QJsonObject o;
    o.insert("scene", QString::fromStdString(m_scene));
    o.insert("scenario", QString::fromStdString(m_scenario));
    o.insert("users", static_cast<double>(GetUsers()));
    o.insert("succeeded", static_cast<double>(m_succeeded));
    o.insert("failed", static_cast<double>(m_failed));
    o.insert("excludedShare", GetExcludedShare());
    o.insert("interval", QJsonArray{lower, upper});
    o.insert("causes", causes);
    const QByteArray bytes = QJsonDocument(o).toJson(QJsonDocument::Indented);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

std::string ExclusionSummary::ToText() const
{
    double lower = 0.0, upper = 1.0;
    GetInterval(lower, upper);
    std::string out = "Users: " + std::to_string(GetUsers()) + ", succeeded: " + std::to_string(m_succeeded) +
                      ", failed: " + std::to_string(m_failed) + "\n";
    out += "Excluded: " + percent(GetExcludedShare()) + " (95 % interval " + percent(lower) + " to " + percent(upper) +
           ")\n";
    for (int c = 0; c < eNumCauses; ++c)
        if (m_causes[static_cast<size_t>(c)] > 0)
            out += std::string("  ") + kCauseNames[c] + ": " + std::to_string(m_causes[static_cast<size_t>(c)]) + "\n";
    return out;
}

bool ExclusionSummary::FromJson(const std::string& bytes, std::string& error)
{
    if (bytes.size() > kMaxJsonBytes) {
        error = "too large for a summary (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    QJsonParseError parse;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray(bytes.data(), static_cast<int>(bytes.size())), &parse);
    if (parse.error != QJsonParseError::NoError) {
        error = "not JSON: " + parse.errorString().toStdString() + " at byte " + std::to_string(parse.offset);
        return false;
    }
    if (!doc.isObject()) {
        error = "not a JSON object";
        return false;
    }
    const QJsonObject o = doc.object();
    ExclusionSummary read(o.value("scene").toString().toStdString(), o.value("scenario").toString().toStdString());
    if (!o.value("scene").isString() || !o.value("scenario").isString()) {
        error = "\"scene\" and \"scenario\" must be texts";
        return false;
    }
    long long users = 0, succeeded = 0, failed = 0;
    if (!readCount(o, "users", users, error) || !readCount(o, "succeeded", succeeded, error) ||
        !readCount(o, "failed", failed, error))
        return false;
    if (succeeded + failed != users) {
        error = "succeeded and failed do not add up to users";
        return false;
    }
    if (!o.value("causes").isObject()) {
        error = "\"causes\" is missing or not an object";
        return false;
    }
    const QJsonObject causes = o.value("causes").toObject();
    std::vector<long long> counts(eNumCauses, 0);
    for (auto it = causes.begin(); it != causes.end(); ++it) {
        const int c = CauseFromName(it.key().toStdString());
        if (c < 0) {
            error = "unknown cause \"" + it.key().toStdString() + "\"";
            return false;
        }
        const std::string key = it.key().toStdString();
        if (!readCount(causes, key.c_str(), counts[static_cast<size_t>(c)], error)) return false;
    }
    if (!read.AddCounts(succeeded, failed, counts)) {
        error = "the causes do not add up to the failures";
        return false;
    }
    *this = read;
    return true;
}

bool ExclusionSummary::FromJsonFile(const std::string& path, std::string& error)
{
    std::string data;
    if (!XmlTree::ReadFile(path, data, error, kMaxJsonBytes)) return false;
    return FromJson(data, error);
}
