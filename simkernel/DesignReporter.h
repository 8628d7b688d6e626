#pragma once

// A set of design reports read from files, compared scenario by scenario.
#include "simkernel_global.h"

#include <memory>
#include <string>
#include <vector>

class DesignReport;

class SIMKERNEL_EXPORT DesignReporter {
public:
    DesignReporter();
    ~DesignReporter();
    DesignReporter(const DesignReporter&) = delete;
    DesignReporter& operator=(const DesignReporter&) = delete;

    // Adds the report the file holds; false (and nothing added) when the file
    // cannot be read or is not a valid design report.
    bool ParseReportFromXml(const std::string& path);
    // The same from the document's bytes.
    bool ParseReportFromXmlData(const std::string& data);
    void Clear();

    int GetNumReports() const { return static_cast<int>(m_reports.size()); }
    const DesignReport* GetReport(int i) const;

    // Every scenario of any report, sorted by name, each once.
    std::vector<std::string> GetScenarioList() const;
    // Every user model any report ran in the scenario, sorted by name, each once.
    std::vector<std::string> GetVUMList(const std::string& scenario) const;
    // Shortest and longest duration of the successful runs of the scenario
    // over all reports; 0 when none succeeded.
    double GetMinDuration(const std::string& scenario) const;
    double GetMaxDuration(const std::string& scenario) const;

private:
    std::vector<std::unique_ptr<DesignReport>> m_reports;
};
