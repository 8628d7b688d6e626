// The regression settings record: the three callers' starting values are the
// ones each used before they shared one record (written out here from the
// former literal tables), and the setter's truncation rules.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "estimation/RegressionSettings.h"

namespace {

using Table = std::array<double, REGRESSION_PARAMETER_COUNT>;

struct PresetCase {
    const char* name;
    RegressionSettings settings;
    Table expected;
};

TEST(RegressionSettings, EachCallerStartsFromItsFormerValues)
{
    const PresetCase cases[] = {
        // A fresh regression (resetData): hybrid, kernel 1.0 bin, EZ-hybrid k-means, source 1, weight 1.
        {"estimator", RegressionSettings{}, {3, 0, 0, 0, 5, 8, 1.0, 2, 2, 1, 1.0}},
        // A catalogue parameter of the generator.
        {"generator", RegressionSettings::generatorDefaults(), {3, 0, 0, 0, 5, 8, 1.1, 2, 2, 2, 0.5}},
        // The workbench's widgets; hybrid source and weight are not widgets there.
        {"workbench", RegressionSettings::workbenchDefaults(), {3, 0, 0, 0, 5, 8, 1.1, 0, 2, 1, 1.0}},
        // The silent choice's two passes, before the type is set.
        {"silent", RegressionSettings::silentChoiceDefaults(), {3, 0, 0, 0, 5, 8, 1.1, 0, 2, 2, 0.5}},
    };
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.settings.toArray(), c.expected);
    }
}

TEST(RegressionSettings, IntegerSettingsTruncateTowardZeroAndSaturate)
{
    const struct {
        double in;
        double out;
    } cases[] = {{2.9, 2}, {-2.9, -2}, {NAN, 0}, {1e300, INT_MAX}, {-1e300, INT_MIN}, {7, 7}};
    for (const auto& c : cases) {
        RegressionSettings s;
        ASSERT_EQ(s.set(CLUSTER_COUNT, c.in), 1);
        EXPECT_EQ(s.get(CLUSTER_COUNT), c.out) << c.in;
    }
    // The two real-valued settings keep their value as given.
    RegressionSettings s;
    s.set(BANDWIDTH_FACTOR, 1.75);
    s.set(LITERATURE_WEIGHT, 0.25);
    EXPECT_EQ(s.bandwidthFactor, 1.75);
    EXPECT_EQ(s.literatureWeight, 0.25);
}

TEST(RegressionSettings, UnknownSettingIsRefusedAndChangesNothing)
{
    RegressionSettings s;
    const Table before = s.toArray();
    EXPECT_EQ(s.set(static_cast<RegressionParameter>(REGRESSION_PARAMETER_COUNT), 4.0), 0);
    EXPECT_EQ(s.set(static_cast<RegressionParameter>(-1), 4.0), 0);
    EXPECT_EQ(s.toArray(), before);
}

TEST(RegressionSettings, ArrayRoundTripKeepsEverySetting)
{
    const Table values{4, 5, 3, 1, 2, 12, 0.35, 3, 4, 3, 0.125};
    EXPECT_EQ(RegressionSettings::fromArray(values).toArray(), values);
}

}  // namespace
