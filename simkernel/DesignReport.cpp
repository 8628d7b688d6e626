#include "DesignReport.h"

#include "SimKernelObject.h"
#include "XmlText.h"
#include "XmlTree.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include <cmath>

namespace {

// Trailing line ends are not kept by the reader, so they are not written.
std::string trimmedEnd(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

bool fail(const std::string& detail)
{
    SimKernelObject::SimLogError("0191", "design report: " + detail);
    return false;
}

// Whole non-negative counts only; a summary of a population is never fractional.
bool count(const XmlTree::Element& e, const char* key, long long& out)
{
    double d = -1.0;
    if (!e.number(key, d) || d < 0.0 || d > 9.0e15 || d != std::floor(d)) return false;
    out = static_cast<long long>(d);
    return true;
}

// The share and interval in the file are not trusted: they follow from the counts.
bool readExclusion(const XmlTree::Element& ee, DesignReport::ScenarioRuns& s)
{
    const std::string where = "the exclusion summary of \"" + s.name + "\"";
    long long users = 0, succeeded = 0, failed = 0;
    if (!count(ee, "users", users) || !count(ee, "succeeded", succeeded) || !count(ee, "failed", failed))
        return fail(where + " lacks a valid count");
    if (succeeded + failed != users) return fail(where + ": succeeded and failed do not add up to users");
    std::vector<long long> causes(ExclusionSummary::eNumCauses, 0);
    for (const XmlTree::Element* ce : ee.childrenNamed("Cause")) {
        const int c = ExclusionSummary::CauseFromName(ce->attr("name"));
        long long n = 0;
        if (c < 0) return fail(where + " names the unknown cause \"" + ce->attr("name") + "\"");
        if (!count(*ce, "count", n)) return fail(where + ": the cause \"" + ce->attr("name") + "\" has no valid count");
        causes[static_cast<size_t>(c)] += n;
    }
    ExclusionSummary e(ee.attr("scene"), s.name);
    if (!e.AddCounts(succeeded, failed, causes)) return fail(where + ": the causes do not add up to the failures");
    s.exclusion = e;
    s.hasExclusion = true;
    return true;
}

}  // namespace

DesignReport::DesignReport(const std::string& designName) : m_name(designName) {}

void DesignReport::SetScenario(const ScenarioRuns& runs)
{
    for (ScenarioRuns& s : m_scenarios) {
        if (s.name == runs.name) {
            s = runs;
            return;
        }
    }
    m_scenarios.push_back(runs);
}

const DesignReport::ScenarioRuns* DesignReport::FindScenario(const std::string& scenario) const
{
    for (const ScenarioRuns& s : m_scenarios)
        if (s.name == scenario) return &s;
    return nullptr;
}

const DesignReport::UserRun* DesignReport::FindUser(const std::string& scenario, const std::string& vum) const
{
    const ScenarioRuns* s = FindScenario(scenario);
    if (!s) return nullptr;
    for (const UserRun& u : s->users)
        if (u.name == vum) return &u;
    return nullptr;
}

int DesignReport::CauseOf(const UserRun& run)
{
    if (run.succeeded) return -1;
    return run.cause >= 0 ? run.cause : ExclusionSummary::ClassifyFeedback(run.feedback);
}

std::string DesignReport::GetScenarioDescription(const std::string& scenario) const
{
    const ScenarioRuns* s = FindScenario(scenario);
    return s ? s->description : std::string();
}

bool DesignReport::HasSucceeded(const std::string& scenario, const std::string& vum) const
{
    const UserRun* u = FindUser(scenario, vum);
    return u && u->succeeded;
}

double DesignReport::GetDuration(const std::string& scenario, const std::string& vum) const
{
    const UserRun* u = FindUser(scenario, vum);
    return u ? u->duration : -1.0;
}

std::string DesignReport::ToXmlString() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement("DesignReport");
    w.writeAttribute("design", XmlText::Q(m_name));
    w.writeAttribute("version", "1");
    for (const ScenarioRuns& s : m_scenarios) {
        w.writeStartElement("Scenario");
        w.writeAttribute("name", XmlText::Q(s.name));
        w.writeAttribute("file", XmlText::Q(s.file));
        w.writeTextElement("Description", XmlText::Q(trimmedEnd(s.description)));
        for (const UserRun& u : s.users) {
            w.writeStartElement("User");
            w.writeAttribute("name", XmlText::Q(u.name));
            w.writeAttribute("file", XmlText::Q(u.file));
            w.writeAttribute("outcome", u.succeeded ? "succeeded" : "failed");
            w.writeAttribute("duration", XmlText::Num(u.duration));
            w.writeAttribute("failedTask", XmlText::Q(u.failedTask));
            if (!u.succeeded && u.cause >= 0) w.writeAttribute("cause", ExclusionSummary::CauseName(u.cause));
            const std::string feedback = trimmedEnd(u.feedback);
            if (!feedback.empty()) w.writeCharacters(XmlText::Q(feedback));
            w.writeEndElement();
        }
        if (s.hasExclusion) {
            const ExclusionSummary& e = s.exclusion;
            double lower = 0.0, upper = 1.0;
            e.GetInterval(lower, upper);
            w.writeStartElement("Exclusion");
            w.writeAttribute("scene", XmlText::Q(e.GetScene()));
            w.writeAttribute("users", QString::number(e.GetUsers()));
            w.writeAttribute("succeeded", QString::number(e.GetSucceeded()));
            w.writeAttribute("failed", QString::number(e.GetFailed()));
            w.writeAttribute("share", XmlText::Num(e.GetExcludedShare()));
            w.writeAttribute("lower", XmlText::Num(lower));
            w.writeAttribute("upper", XmlText::Num(upper));
            for (int c = 0; c < ExclusionSummary::eNumCauses; ++c) {
                if (e.GetCauseCount(c) == 0) continue;
                w.writeStartElement("Cause");
                w.writeAttribute("name", ExclusionSummary::CauseName(c));
                w.writeAttribute("count", QString::number(e.GetCauseCount(c)));
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return std::string(out.constData(), static_cast<size_t>(out.size()));
}

bool DesignReport::SaveToXmlFile(const std::string& path) const
{
    const QString dir = QFileInfo(QString::fromStdString(path)).absolutePath();
    QDir().mkpath(dir);
    if (path.empty() || !XmlTree::WriteFileAtomically(path, ToXmlString())) {
        SimKernelObject::SimLogError("0180", "cannot write design report file " + path);
        return false;
    }
    return true;
}

bool DesignReport::LoadFromXmlString(const std::string& data)
{
    XmlTree tree;
    if (!tree.Parse(data)) return fail(tree.Error());
    const XmlTree::Element* root = tree.Root();
    if (root->name != "DesignReport") return fail("the root element is not DesignReport");
    if (root->attr("version", "1") != "1") return fail("unknown version " + root->attr("version"));
    DesignReport read(root->attr("design"));
    if (read.m_name.empty()) return fail("the design has no name");
    for (const XmlTree::Element* se : root->childrenNamed("Scenario")) {
        ScenarioRuns s;
        s.name = se->attr("name");
        s.file = se->attr("file");
        if (s.name.empty()) return fail("a scenario has no name");
        if (read.FindScenario(s.name)) return fail("scenario \"" + s.name + "\" appears twice");
        if (const XmlTree::Element* d = se->child("Description")) s.description = d->text;
        for (const XmlTree::Element* ue : se->childrenNamed("User")) {
            UserRun u;
            u.name = ue->attr("name");
            u.file = ue->attr("file");
            u.failedTask = ue->attr("failedTask");
            u.feedback = ue->text;
            if (u.name.empty()) return fail("a user of \"" + s.name + "\" has no name");
            for (const UserRun& other : s.users)
                if (other.name == u.name) return fail("user \"" + u.name + "\" appears twice in \"" + s.name + "\"");
            const std::string outcome = ue->attr("outcome");
            if (outcome != "succeeded" && outcome != "failed")
                return fail("user \"" + u.name + "\" has the outcome \"" + outcome + "\"");
            u.succeeded = outcome == "succeeded";
            if (!ue->number("duration", u.duration) || u.duration < 0.0)
                return fail("user \"" + u.name + "\" has no valid duration");
            // Reports written before causes were recorded name none (CauseOf
            // then reads the feedback); kept as read so they write back alike.
            const std::string cause = ue->attr("cause");
            if (!u.succeeded && !cause.empty()) {
                u.cause = ExclusionSummary::CauseFromName(cause);
                if (u.cause < 0) return fail("user \"" + u.name + "\" has the unknown cause \"" + cause + "\"");
            }
            s.users.push_back(u);
        }
        if (const XmlTree::Element* ee = se->child("Exclusion")) {
            if (!readExclusion(*ee, s)) return false;
        }
        read.m_scenarios.push_back(s);
    }
    *this = read;
    return true;
}

bool DesignReport::LoadFromXmlFile(const std::string& path)
{
    std::string data, error;
    if (!XmlTree::ReadFile(path, data, error)) return fail(error);
    return LoadFromXmlString(data);
}
