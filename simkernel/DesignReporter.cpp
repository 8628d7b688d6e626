#include "DesignReporter.h"

#include "DesignReport.h"

#include <algorithm>
#include <set>

DesignReporter::DesignReporter() = default;
DesignReporter::~DesignReporter() = default;

bool DesignReporter::ParseReportFromXml(const std::string& path)
{
    std::unique_ptr<DesignReport> report(new DesignReport);
    if (!report->LoadFromXmlFile(path)) return false;
    m_reports.push_back(std::move(report));
    return true;
}

bool DesignReporter::ParseReportFromXmlData(const std::string& data)
{
    std::unique_ptr<DesignReport> report(new DesignReport);
    if (!report->LoadFromXmlString(data)) return false;
    m_reports.push_back(std::move(report));
    return true;
}

void DesignReporter::Clear() { m_reports.clear(); }

const DesignReport* DesignReporter::GetReport(int i) const
{
    return i >= 0 && i < GetNumReports() ? m_reports[static_cast<size_t>(i)].get() : nullptr;
}

std::vector<std::string> DesignReporter::GetScenarioList() const
{
    std::set<std::string> names;
    for (const auto& r : m_reports)
        for (int i = 0; i < r->GetNumScenarios(); ++i) names.insert(r->GetScenario(i).name);
    return std::vector<std::string>(names.begin(), names.end());
}

std::vector<std::string> DesignReporter::GetVUMList(const std::string& scenario) const
{
    std::set<std::string> names;
    for (const auto& r : m_reports)
        if (const DesignReport::ScenarioRuns* s = r->FindScenario(scenario))
            for (const DesignReport::UserRun& u : s->users) names.insert(u.name);
    return std::vector<std::string>(names.begin(), names.end());
}

namespace {

// Durations of the successful runs of a scenario.
std::vector<double> successfulDurations(const std::vector<std::unique_ptr<DesignReport>>& reports,
                                        const std::string& scenario)
{
    std::vector<double> out;
    for (const auto& r : reports)
        if (const DesignReport::ScenarioRuns* s = r->FindScenario(scenario))
            for (const DesignReport::UserRun& u : s->users)
                if (u.succeeded) out.push_back(u.duration);
    return out;
}

}  // namespace

double DesignReporter::GetMinDuration(const std::string& scenario) const
{
    const std::vector<double> d = successfulDurations(m_reports, scenario);
    return d.empty() ? 0.0 : *std::min_element(d.begin(), d.end());
}

double DesignReporter::GetMaxDuration(const std::string& scenario) const
{
    const std::vector<double> d = successfulDurations(m_reports, scenario);
    return d.empty() ? 0.0 : *std::max_element(d.begin(), d.end());
}
