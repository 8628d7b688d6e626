// The population summary inside a design report: written by the cascade with
// each failed user's cause, read back, and absent from older reports, which
// still load (their causes then come from the feedback).
#include "DesignReport.h"
#include "ExclusionSummary.h"
#include "SimTestSupport.h"
#include "Simulation.h"
#include "SimulationCascade.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A short alias for the cause constants and summary type used throughout.
typedef ExclusionSummary E;

// Sets the name, a duration of 2.0, the cause and the feedback. All other fields keep UserRun's
// defaults.
DesignReport::UserRun failed(const std::string& name, int cause, const std::string& feedback = "")
{
    DesignReport::UserRun u;
    u.name = name;
    u.duration = 2.0;
    u.cause = cause;
    u.feedback = feedback;
    return u;
}

TEST(DesignReportExclusion, RoundTripWithAndWithoutSummary)
{
    DesignReport r("Kitchen");
    DesignReport::ScenarioRuns with;
    with.name = "Reach";
    DesignReport::UserRun ok;
    ok.name = "A";
    ok.succeeded = true;
    with.users = {ok, failed("B", E::eJointRange), failed("C", E::eStrength)};
    // The summary is kept only when hasExclusion is set. Walk leaves it unset and must come back
    // without one.
    with.hasExclusion = true;
    with.exclusion = E("Kitchen", "Reach");
    // Three users are counted: one success and one failure for each listed cause, matching the
    // three users above.
    with.exclusion.AddSucceeded();
    with.exclusion.AddFailed(E::eJointRange);
    with.exclusion.AddFailed(E::eStrength);
    r.SetScenario(with);
    DesignReport::ScenarioRuns without;
    without.name = "Walk";
    without.users = {ok};
    r.SetScenario(without);

    DesignReport back;
    ASSERT_TRUE(back.LoadFromXmlString(r.ToXmlString()));
    const DesignReport::ScenarioRuns* s = back.FindScenario("Reach");
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->hasExclusion);
    EXPECT_EQ(s->exclusion, with.exclusion);
    // A user who succeeded reads back with cause -1.
    EXPECT_EQ(back.FindUser("Reach", "A")->cause, -1);
    EXPECT_EQ(back.FindUser("Reach", "B")->cause, E::eJointRange);
    EXPECT_EQ(back.FindUser("Reach", "C")->cause, E::eStrength);
    EXPECT_FALSE(back.FindScenario("Walk")->hasExclusion);
    // Written again, the same document.
    EXPECT_EQ(back.ToXmlString(), r.ToXmlString());
}

// A report as written before summaries existed: no Exclusion, no cause.
TEST(DesignReportExclusion, OlderReportsLoad)
{
    const std::string old =
        "<DesignReport design=\"Kitchen\" version=\"1\"><Scenario name=\"Reach\" file=\"r.xml\">"
        "<Description>Reach up</Description>"
        "<User name=\"N\" file=\"n.usi\" outcome=\"succeeded\" duration=\"3\" failedTask=\"\"/>"
        "<User name=\"L\" file=\"l.usi\" outcome=\"failed\" duration=\"9\" failedTask=\"ReachTopShelf\">Right hand "
        "cannot reach 'Top shelf': shoulder flexion limited to 95 degrees (12 cm short).</User>"
        "</Scenario></DesignReport>";
    DesignReport r;
    ASSERT_TRUE(r.LoadFromXmlString(old));
    EXPECT_FALSE(r.FindScenario("Reach")->hasExclusion);
    // No cause recorded; the feedback names one.
    EXPECT_EQ(r.FindUser("Reach", "L")->cause, -1);
    // With no cause stored, CauseOf reads one from the feedback. A shoulder flexion limit counts
    // as joint range.
    EXPECT_EQ(DesignReport::CauseOf(*r.FindUser("Reach", "L")), E::eJointRange);
    // A successful run has no cause.
    EXPECT_EQ(DesignReport::CauseOf(*r.FindUser("Reach", "N")), -1);
    // Written back, still without one.
    DesignReport again;
    ASSERT_TRUE(again.LoadFromXmlString(r.ToXmlString()));
    // A second pass must be stable. The first rewrite may add attributes the old text lacked.
    EXPECT_EQ(again.ToXmlString(), r.ToXmlString());
}

struct BadExclusion {
    const char* name;
    const char* element;
};

TEST(DesignReportExclusion, BadSummaryRefused)
{
    // For each case, either counts are missing or not whole numbers that are zero or more, or
    // users is not succeeded plus failed, or the cause counts do not add up to failed, or a cause
    // name is unknown. Negative adds up, since 1 + -1 = 0, and is refused only for its sign.
    const BadExclusion cases[] = {
        {"NoCounts", "<Exclusion/>"},
        {"DoNotAdd", "<Exclusion users=\"3\" succeeded=\"1\" failed=\"1\"><Cause name=\"other\" count=\"1\"/></Exclusion>"},
        {"CausesShort", "<Exclusion users=\"2\" succeeded=\"0\" failed=\"2\"><Cause name=\"other\" count=\"1\"/></Exclusion>"},
        {"UnknownCause", "<Exclusion users=\"1\" succeeded=\"0\" failed=\"1\"><Cause name=\"luck\" count=\"1\"/></Exclusion>"},
        {"Fraction", "<Exclusion users=\"1\" succeeded=\"0.5\" failed=\"0.5\"/>"},
        {"Negative", "<Exclusion users=\"0\" succeeded=\"1\" failed=\"-1\"/>"},
        {"CauseCount", "<Exclusion users=\"1\" succeeded=\"0\" failed=\"1\"><Cause name=\"other\" count=\"x\"/></Exclusion>"},
    };
    for (const BadExclusion& c : cases) {
        DesignReport r("Before");
        const std::string doc = std::string("<DesignReport design=\"K\" version=\"1\"><Scenario name=\"Reach\">") +
                                c.element + "</Scenario></DesignReport>";
        EXPECT_FALSE(r.LoadFromXmlString(doc)) << c.name;
        // The report keeps its earlier name, so nothing from the refused document is applied.
        EXPECT_EQ(r.GetName(), "Before") << c.name;
    }
    DesignReport r;
    // An unknown cause on a single User is refused as well.
    EXPECT_FALSE(r.LoadFromXmlString(
        "<DesignReport design=\"K\"><Scenario name=\"R\"><User name=\"U\" outcome=\"failed\" duration=\"1\" "
        "cause=\"bad luck\"/></Scenario></DesignReport>"));
}

// The kitchen: the normal user succeeds, a broken file and the user with
// stiff shoulders fail (the top shelf needs more shoulder flexion).
TEST(DesignReportExclusion, CascadeWritesTheSummary)
{
    QTemporaryDir tmp;
    const std::string garbage = tmp.filePath("Garbage.usi").toStdString();
    testsupport::writeFile(garbage, "<<< not a user model");
    Simulation sim;
    SimulationCascade c(&sim);
    c.SetSceneModel(simtest::kitchen());
    c.SetScenarioModel(simtest::reachScenario());
    c.AddVirtualUserModel(simtest::normalUser());
    c.AddVirtualUserModel(garbage);
    c.AddVirtualUserModel(simtest::limitedUser());
    c.SetDesignReportFile(tmp.filePath("Kitchen.xml").toStdString());
    ASSERT_TRUE(c.Run());
    // Causes are listed in the order users were added: -1 for the success, other for the file that
    // does not load, and joint range for the stiff shoulders.
    EXPECT_EQ(c.GetCauses(), (std::vector<int>{-1, E::eOther, E::eJointRange}));
    const E& e = c.GetExclusionSummary();
    EXPECT_EQ(e.GetUsers(), 3);
    EXPECT_EQ(e.GetFailed(), 2);
    EXPECT_EQ(e.GetCauseCount(E::eOther), 1);
    EXPECT_EQ(e.GetCauseCount(E::eJointRange), 1);
    EXPECT_EQ(e.GetScenario(), "Reach the kitchen shelves");

    DesignReport r;
    ASSERT_TRUE(r.LoadFromXmlFile(c.GetWrittenReportFile()));
    const DesignReport::ScenarioRuns* s = r.FindScenario("Reach the kitchen shelves");
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->hasExclusion);
    // The summary in the file must equal the one the cascade holds.
    EXPECT_EQ(s->exclusion, e);
    EXPECT_EQ(r.FindUser("Reach the kitchen shelves", "LimitedShoulderUser")->cause, E::eJointRange);
}

}  // namespace

namespace {

// The shipped demo reports hold their populations: three users each; over the
// shelves the kitchen excludes the user with stiff shoulders (joint range),
// the lower shelves nobody.
TEST(DesignReportExclusion, ShippedDemoReportsHoldSummaries)
{
    const std::string reach = "Reach the kitchen shelves";
    DesignReport kitchen, lower;
    ASSERT_TRUE(kitchen.LoadFromXmlFile(simtest::data("DesignReports/Kitchen.xml")));
    ASSERT_TRUE(lower.LoadFromXmlFile(simtest::data("DesignReports/Kitchen (KitchenLowerShelves).xml")));
    ASSERT_TRUE(kitchen.FindScenario(reach)->hasExclusion);
    ASSERT_TRUE(lower.FindScenario(reach)->hasExclusion);
    const E& k = kitchen.FindScenario(reach)->exclusion;
    EXPECT_EQ(k.GetUsers(), 3);
    EXPECT_EQ(k.GetFailed(), 1);
    EXPECT_EQ(k.GetCauseCount(E::eJointRange), 1);
    const E& l = lower.FindScenario(reach)->exclusion;
    EXPECT_EQ(l.GetUsers(), 3);
    EXPECT_EQ(l.GetFailed(), 0);
    // 0/3: upper z^2/(n + z^2) = 3.841459/6.841459 = 0.561497.
    double lo = -1.0, hi = -1.0;
    l.GetInterval(lo, hi);
    // With no failures, the lower bound is exactly zero.
    EXPECT_EQ(lo, 0.0);
    EXPECT_NEAR(hi, 0.561497, 1e-6);
}

}  // namespace
