// A population cascade's excluded share against the share worked out from the
// population's distribution. The scenario is one reach to the kitchen's top
// shelf, which only shoulder flexion limits: a user succeeds when the flexion
// limit is at least some threshold t. Users are written as user model files
// whose flexion limit is drawn from a Gaussian N(mu, sigma), so the share that
// fails should be Phi((t - mu) / sigma).
#include "ExclusionSummary.h"
#include "SimTestSupport.h"
#include "Simulation.h"
#include "SimulationCascade.h"
#include "TestSupport.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const kReachTop =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Scenario name=\"Reach the top shelf\" scene=\"Kitchen\" start=\"0 0 0\" heading=\"0\">\n"
    "    <Task id=\"ReachTopShelf\" type=\"Reach\" description=\"Reach the top shelf\" target=\"Top shelf\" "
    "hand=\"right\" tolerance=\"0.03\" timeLimit=\"8\"/>\n"
    "</Scenario>\n";

// The user with stiff shoulders (abduction limited to 70 degrees, so the arm
// cannot go round a flexion limit sideways) with both shoulders' flexion
// limit set to 'degrees'.
class UserWriter {
public:
    explicit UserWriter(const QTemporaryDir& dir) : m_dir(dir)
    {
        QFile f(QString::fromStdString(simtest::limitedUser()));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        m_template = f.readAll().toStdString();
    }
    std::string Write(const std::string& name, double degrees) const
    {
        const std::string line = "<flexion measureUnits=\"degrees\" minValue=\"0.0\" maxValue=\"95.00\"/>";
        // The shoulders are the only joints with this exact line (both sides).
        std::string text = m_template;
        const std::string value = QString::number(degrees, 'f', 2).toStdString();
        int replaced = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1), ++replaced)
            text.replace(at, line.size(),
                         "<flexion measureUnits=\"degrees\" minValue=\"0.0\" maxValue=\"" + value + "\"/>");
        EXPECT_EQ(replaced, 2);
        const std::string path = m_dir.filePath(QString::fromStdString(name + ".usi")).toStdString();
        testsupport::writeFile(path, text);
        return path;
    }

private:
    const QTemporaryDir& m_dir;
    std::string m_template;
};

struct Outcome {
    std::vector<int> states;
    std::vector<int> causes;
    ExclusionSummary summary;
};

Outcome cascade(const std::string& scenario, const std::vector<std::string>& users, const QTemporaryDir& dir)
{
    Simulation sim;
    SimulationCascade c(&sim);
    c.SetSceneModel(simtest::kitchen());
    c.SetScenarioModel(scenario);
    for (const std::string& u : users) c.AddVirtualUserModel(u);
    c.SetDesignReportFile(dir.filePath("report.xml").toStdString());
    EXPECT_TRUE(c.Run());
    return {c.GetStates(), c.GetCauses(), c.GetExclusionSummary()};
}

// The standard normal distribution function.
double phi(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

TEST(PopulationExclusion, ShareAgreesWithTheDistribution)
{
    QTemporaryDir dir;
    const std::string scenario = dir.filePath("ReachTop.xml").toStdString();
    testsupport::writeFile(scenario, kReachTop);
    const UserWriter writer(dir);

    // The threshold, bracketed on a 5 degree grid and then to 1 degree. The
    // outcome must be monotone in the limit for a threshold to exist at all.
    std::vector<std::string> grid;
    for (int d = 60; d <= 180; d += 5) grid.push_back(writer.Write("grid" + std::to_string(d), d));
    const Outcome coarse = cascade(scenario, grid, dir);
    int firstOk = -1;
    for (size_t i = 0; i < grid.size(); ++i) {
        const bool ok = coarse.states[i] == SimulationCascade::eSucceeded;
        if (ok && firstOk < 0) firstOk = 60 + 5 * static_cast<int>(i);
        if (firstOk >= 0) {
            EXPECT_TRUE(ok) << "not monotone at " << 60 + 5 * i;
        } else {
            EXPECT_EQ(coarse.causes[i], ExclusionSummary::eJointRange) << 60 + 5 * i;
        }
    }
    ASSERT_GT(firstOk, 60);   // a stiff shoulder fails, a free one succeeds
    std::vector<std::string> fine;
    for (int d = firstOk - 4; d < firstOk; ++d) fine.push_back(writer.Write("fine" + std::to_string(d), d));
    const Outcome near = cascade(scenario, fine, dir);
    // t lies in (lastFail, lastFail + 1].
    int lastFail = firstOk - 5;
    for (size_t i = 0; i < fine.size(); ++i)
        if (near.states[i] != SimulationCascade::eSucceeded) lastFail = firstOk - 4 + static_cast<int>(i);

    // The population: N(mu, sigma) with mu placed near the threshold so that a
    // fair share on both sides is drawn, by Box-Muller over a fixed mt19937
    // stream (its output is fixed by the language standard).
    const double mu = firstOk - 10.0, sigma = 25.0;
    std::mt19937 rng(20261209u);
    auto uniform = [&rng]() { return (static_cast<double>(rng()) + 0.5) / 4294967296.0; };
    const int n = 160;
    std::vector<std::string> users;
    for (int i = 0; i < n; i += 2) {
        const double r = std::sqrt(-2.0 * std::log(uniform())), a = 2.0 * M_PI * uniform();
        for (double z : {r * std::cos(a), r * std::sin(a)}) {
            // Limits at or past 180 degrees are the normal user's; below 0 none.
            const double d = std::max(0.0, std::min(180.0, mu + sigma * z));
            users.push_back(writer.Write("user" + std::to_string(users.size()), d));
        }
    }
    const Outcome population = cascade(scenario, users, dir);
    const ExclusionSummary& e = population.summary;
    ASSERT_EQ(e.GetUsers(), n);
    EXPECT_EQ(e.GetCauseCount(ExclusionSummary::eJointRange), e.GetFailed());   // the only limit in play
    double lower = 0.0, upper = 1.0;
    e.GetInterval(lower, upper);
    // The threshold is known to a degree: the expected share lies between
    // Phi at its two ends; the interval must meet that range.
    const double pLow = phi((lastFail - mu) / sigma), pHigh = phi((lastFail + 1 - mu) / sigma);
    EXPECT_LE(pLow, upper) << "share " << e.GetExcludedShare() << " threshold " << lastFail;
    EXPECT_GE(pHigh, lower) << "share " << e.GetExcludedShare() << " threshold " << lastFail;
    // A population drawn as above holds failures and successes both.
    EXPECT_GT(e.GetFailed(), 0);
    EXPECT_GT(e.GetSucceeded(), 0);
}

}  // namespace
