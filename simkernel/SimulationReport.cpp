/*
 * Holds a named set of per-user statistics, builds an "Average" user from the others and moves the
 * whole report to and from XML. Users are owned through unique pointers, and the report hands out
 * raw pointers that stay valid only while it keeps them. Loading parses into local containers
 * first. It replaces the name, users and skipped list only after every check has passed, so a
 * failed load leaves the existing users as they were. Joints are stored one element each: seven
 * summary statistics in an attribute and one text line per instant.
 */
#include "SimulationReport.h"

#include "SimKernelObject.h"
#include "Task.h"
#include "XmlTree.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstring>

SimulationReport::SimulationReport(const std::string& name) : m_name(name) {}

// A shallow copy starts with no users at all. A deep copy clones each user's statistics, so the
// two reports never share a DataUserStats.
SimulationReport::SimulationReport(const SimulationReport& other, bool deep) : m_name(other.m_name)
{
    if (!deep) return;
    for (const auto& u : other.m_users) m_users.emplace_back(new DataUserStats(*u));
}

SimulationReport::~SimulationReport() = default;

// A null pointer is ignored, so the count of users only grows by real entries.
void SimulationReport::AddUserStats(DataUserStats* stats)
{
    if (stats) m_users.emplace_back(stats);
}

DataUserStats* SimulationReport::GetUserStats(int i) const
{
    // Any index outside 0..GetNumUsers()-1 gives null instead of touching the vector.
    return i >= 0 && i < GetNumUsers() ? m_users[static_cast<size_t>(i)].get() : nullptr;
}

std::vector<DataUserStats*> SimulationReport::GetUserList() const
{
    std::vector<DataUserStats*> out;
    for (const auto& u : m_users) out.push_back(u.get());
    return out;
}

std::vector<std::string> SimulationReport::GetJointList() const
{
    std::vector<std::string> out;
    // This scan is quadratic in the number of names, and it keeps each name where it was first
    // seen. For example, users with {a,b} and {b,c} give {a,b,c}.
    for (const auto& u : m_users)
        for (const std::string& j : u->GetJointNames())
            if (std::find(out.begin(), out.end(), j) == out.end()) out.push_back(j);
    return out;
}

void SimulationReport::Finalize()
{
    for (auto& u : m_users) u->Finalize();
}

bool SimulationReport::ComputeAverage()
{
    // Earlier averages are removed first so that they never feed into the new mean.
    m_users.erase(std::remove_if(m_users.begin(), m_users.end(),
                                 [](const std::unique_ptr<DataUserStats>& u) { return u->IsAverage(); }),
                  m_users.end());
    // With no real users left there is nothing to average, and the report then holds no average at
    // all.
    if (m_users.empty()) return false;
    // The users are finalized first so that every GetStat below reads their current summary
    // values.
    Finalize();
    const std::vector<std::string> joints = GetJointList();
    std::unique_ptr<DataUserStats> avg(new DataUserStats("Average", joints));
    avg->SetAverage(true);
    double duration = 0.0;
    // The mean duration is over all users. For example, durations 10 and 20 give 15.
    for (const auto& u : m_users) duration += u->GetDuration();
    avg->SetDuration(duration / static_cast<double>(m_users.size()));
    for (size_t j = 0; j < joints.size(); ++j) {
        DataJointStatsSeries* out = avg->GetJointStats(static_cast<int>(j));
        int count = 0;
        double sums[DataJointStatsSeries::eSeriesStatCount] = {0, 0, 0, 0, 0, 0, 0};
        // Users that lack this joint are skipped, so each statistic is a mean over only the users
        // that have it. For example, one user with a stat of 4 and another without the joint gives
        // 4.
        for (const auto& u : m_users) {
            const DataJointStatsSeries* s = u->GetJointStats(joints[j]);
            if (!s) continue;
            ++count;
            for (int k = 0; k < DataJointStatsSeries::eSeriesStatCount; ++k) sums[k] += s->GetStat(k);
        }
        // A joint that no user actually has (count 0) gets zeros rather than a division by zero.
        for (int k = 0; k < DataJointStatsSeries::eSeriesStatCount; ++k) out->SetStat(k, count ? sums[k] / count : 0.0);
        out->SetFinalized(true);
    }
    m_users.push_back(std::move(avg));
    return true;
}

bool SimulationReport::SaveToXmlFile(const std::string& path) const
{
    // The whole document is built in memory so the file is written in a single step below.
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement("SimulationReport");
    w.writeAttribute("name", QString::fromStdString(m_name));
    w.writeAttribute("version", "1");
    for (const auto& u : m_users) {
        w.writeStartElement("User");
        w.writeAttribute("name", QString::fromStdString(u->GetName()));
        w.writeAttribute("duration", QString::number(u->GetDuration(), 'g', 10));
        w.writeAttribute("average", u->IsAverage() ? "true" : "false");
        for (int j = 0; j < u->GetNumJoints(); ++j) {
            // The series is copied so that it can be finalized here without changing the const
            // report.
            DataJointStatsSeries s = *u->GetJointStats(j);
            if (!s.IsFinalized()) s.Finalize();
            w.writeStartElement("Joint");
            w.writeAttribute("name", QString::fromStdString(s.GetJointName()));
            QString stats;
            for (int k = 0; k < DataJointStatsSeries::eSeriesStatCount; ++k)
                stats += (k ? " " : "") + QString::number(s.GetStat(k), 'g', 10);
            w.writeAttribute("stats", stats);
            // One line per instant: time and the six statistics.
            QString samples;
            for (int i = 0; i < s.GetNumInstants(); ++i) {
                const DataJointStats& st = s.GetJointStatStructure(i);
                samples += "\n" + QString::number(st.time, 'g', 8);
                for (int k = 0; k < DataJointStats::eStatCount; ++k) samples += " " + QString::number(st.values[k], 'g', 8);
            }
            if (!samples.isEmpty()) w.writeCharacters(samples + "\n");
            w.writeEndElement();
        }
        const std::vector<TaskOutcome>& tasks = u->GetTaskOutcomes();
        if (!tasks.empty()) {
            w.writeStartElement("Tasks");
            w.writeAttribute("succeeded", QString::number(TaskOutcome::Count(tasks, Task::eSucceeded)));
            w.writeAttribute("failed", QString::number(TaskOutcome::Count(tasks, Task::eFailed)));
            for (const TaskOutcome& t : tasks) {
                w.writeStartElement("Task");
                w.writeAttribute("id", QString::fromStdString(t.id));
                w.writeAttribute("type", QString::fromStdString(t.type));
                w.writeAttribute("sense", QString::fromStdString(t.sense));
                w.writeAttribute("state", TaskOutcome::StateWord(t.state));
                if (!t.feedback.empty()) w.writeCharacters(QString::fromStdString(t.feedback));
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    // The target directory is created first, because the atomic write needs it to exist.
    const QString dir = QFileInfo(QString::fromStdString(path)).absolutePath();
    QDir().mkpath(dir);
    if (!XmlTree::WriteFileAtomically(path, std::string(out.constData(), static_cast<size_t>(out.size())))) {
        SimKernelObject::SimLogError("0180", "cannot write report file " + path);
        return false;
    }
    return true;
}

bool SimulationReport::LoadFromXmlFile(const std::string& path)
{
    // The skipped list is cleared even when the read then fails, so GetSkipped() is empty after a
    // failed load.
    m_skipped.clear();
    std::string data, error;
    if (!XmlTree::ReadFile(path, data, error)) {
        SimKernelObject::SimLogError("0160", error);
        return false;
    }
    return LoadFromXmlString(data);
}

namespace {
bool numbers(const std::string& text, std::vector<double>& out, size_t limit)
{
    out.clear();
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end) {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
        if (p >= end) break;
        const char* q = p;
        while (q < end && !(*q == ' ' || *q == '\n' || *q == '\r' || *q == '\t')) ++q;
        double v = 0.0;
        if (!XmlTree::ToDouble(std::string(p, q), v)) return false;
        out.push_back(v);
        if (out.size() > limit) return false;
        p = q;
    }
    return true;
}
}  // namespace

namespace {
// The outcomes of a user's task list; false with the reason in 'why'.
bool readTaskList(const XmlTree::Element& list, const std::string& name, std::vector<TaskOutcome>& tasks,
                  std::string& why)
{
    // Stores the reason and returns false, so each check below can fail in a single return.
    auto failWith = [](std::string& out, const std::string& text) {
        out = text;
        return false;
    };
    for (const XmlTree::Element* t : list.childrenNamed("Task")) {
        TaskOutcome o;
        o.id = t->attr("id");
        o.type = t->attr("type");
        o.sense = t->attr("sense");
        Task::Type type;
        // The first bad task rejects the whole list. The caller then aborts the entire load, not
        // just this user.
        if (o.id.empty()) return failWith(why, "a task of \"" + name + "\" has no id");
        // A Sequence is rejected because only action tasks are reported.
        if (!Task::StrToType(o.type, type) || type == Task::eSequence)
            return failWith(why, "task \"" + o.id + "\" of \"" + name + "\" has no action type");
        if (!TaskOutcome::IsSense(o.sense))
            return failWith(why, "task \"" + o.id + "\" of \"" + name + "\" names no sense (motor, vision or hearing)");
        if (!TaskOutcome::StateFromWord(t->attr("state"), o.state))
            return failWith(why, "task \"" + o.id + "\" of \"" + name + "\" has no state (succeeded, failed or not run)");
        o.feedback = t->text;
        tasks.push_back(o);
    }
    // The counts are written for readers of the file; they must agree with the tasks.
    for (const char* key : {"succeeded", "failed"}) {
        double n = 0.0;
        const int state = std::string(key) == "succeeded" ? Task::eSucceeded : Task::eFailed;
        // The counts are optional, but when present they must be numeric and equal the tally. For
        // example, succeeded="2" with one succeeded task fails.
        if (list.has(key) && (!list.number(key, n) || n != TaskOutcome::Count(tasks, state)))
            return failWith(why, std::string("the ") + key + " count of \"" + name + "\" does not match its tasks");
    }
    return true;
}

}  // namespace

bool SimulationReport::LoadFromXmlString(const std::string& data)
{
    m_skipped.clear();
    auto fail = [](const std::string& why) {
        SimKernelObject::SimLogError("0161", "report: " + why);
        return false;
    };
    XmlTree tree;
    if (!tree.Parse(data)) return fail(tree.Error());
    const XmlTree::Element* root = tree.Root();
    // A parse that succeeds is taken to give a root element, which is checked by name.
    if (root->name != "SimulationReport") return fail("root element is not \"SimulationReport\"");
    std::vector<std::unique_ptr<DataUserStats>> users;
    std::vector<std::string> skipped;
    int userNumber = 0, jointsSeen = 0, jointsKept = 0;
    for (const XmlTree::Element* u : root->childrenNamed("User")) {
        ++userNumber;
        const std::string name = u->attr("name");
        if (name.empty()) {
            skipped.push_back("user " + std::to_string(userNumber) + ": it has no name");
            continue;
        }
        double duration = 0.0;
        // A negative or non-numeric duration is recorded as skipped and set to 0, but the user is
        // still kept.
        if (u->has("duration") && (!u->number("duration", duration) || duration < 0.0)) {
            skipped.push_back("the duration of \"" + name + "\": \"" + u->attr("duration") + "\" is not a time");
            duration = 0.0;
        }
        // A joint is kept only whole: its seven statistics and complete lines
        // of time and six per-instant values.
        struct Parsed {
            std::string name;
            std::vector<double> stats, samples;
        };
        std::vector<Parsed> parsed;
        int jointNumber = 0;
        for (const XmlTree::Element* j : u->childrenNamed("Joint")) {
            ++jointNumber;
            ++jointsSeen;
            Parsed p;
            p.name = j->attr("name");
            const std::string where = "of \"" + name + "\"";
            if (p.name.empty()) {
                skipped.push_back("joint " + std::to_string(jointNumber) + " " + where + ": it has no name");
                continue;
            }
            bool duplicate = false;
            // The first joint of a given name wins, and any later one with the same name is
            // skipped.
            for (const Parsed& q : parsed) duplicate = duplicate || q.name == p.name;
            if (duplicate) {
                skipped.push_back("joint \"" + p.name + "\" " + where + ": it is given twice");
                continue;
            }
            // The limit of 7 stops reading at an eighth value. The size check then rejects fewer
            // than seven.
            if (!numbers(j->attr("stats"), p.stats, 7) || p.stats.size() != 7) {
                skipped.push_back("joint \"" + p.name + "\" " + where + ": it needs seven statistics");
                continue;
            }
            // The text must divide into whole lines of 1 + eStatCount numbers. A trailing partial
            // line rejects the joint rather than being cut off.
            if (!numbers(j->text, p.samples, 100000000u) ||
                p.samples.size() % (1 + DataJointStats::eStatCount) != 0) {
                skipped.push_back("joint \"" + p.name + "\" " + where + ": its samples are not lines of seven numbers");
                continue;
            }
            parsed.push_back(std::move(p));
            ++jointsKept;
        }
        std::vector<std::string> joints;
        for (const Parsed& p : parsed) joints.push_back(p.name);
        std::unique_ptr<DataUserStats> stats(new DataUserStats(name, joints));
        stats->SetAverage(u->attr("average") == "true");
        stats->SetDuration(duration);
        for (size_t k = 0; k < parsed.size(); ++k) {
            DataJointStatsSeries* s = stats->GetJointStats(static_cast<int>(k));
            const std::vector<double>& samples = parsed[k].samples;
            // The loop steps seven values at a time: one time followed by six values.
            for (size_t i = 0; i + 6 < samples.size(); i += 7) {
                DataJointStats st;
                st.time = samples[i];
                for (int c = 0; c < DataJointStats::eStatCount; ++c) st.values[c] = samples[i + 1 + static_cast<size_t>(c)];
                s->AddInstant(st);
            }
            for (int c = 0; c < 7; ++c) s->SetStat(c, parsed[k].stats[static_cast<size_t>(c)]);
            s->SetFinalized(true);
        }
        const auto taskLists = u->childrenNamed("Tasks");
        // Unlike a damaged joint, a second task list fails the whole load.
        if (taskLists.size() > 1) return fail("user \"" + name + "\" has more than one task list");
        if (!taskLists.empty()) {
            std::vector<TaskOutcome> tasks;
            std::string why;
            if (!readTaskList(*taskLists[0], name, tasks, why)) return fail(why);
            stats->SetTaskOutcomes(tasks);
        }
        users.push_back(std::move(stats));
    }
    // A file whose every joint is damaged has nothing to show.
    if (jointsSeen > 0 && jointsKept == 0) return fail("no joint could be read; the first: " + skipped.front());
    // The current name is kept when the root has no name attribute.
    m_name = root->attr("name", m_name);
    m_users = std::move(users);
    m_skipped = std::move(skipped);
    for (const std::string& why : m_skipped) SimKernelObject::SimLogError("0162", "report: skipped " + why);
    return true;
}
