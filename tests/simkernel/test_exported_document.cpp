// The core reads user models with its own reader; the documents it is given
// come from the generator's exporter. The exporter's golden document is the
// contract between the two, so the core must read it as written.
#include "ScotomaField.h"
#include "SensoryProfile.h"
#include "UserCapabilities.h"

#include <gtest/gtest.h>

#include <string>

TEST(ExportedDocument, CoreReadsTheExportersCompleteDocument)
{
    UserCapabilities u;
    ASSERT_TRUE(u.LoadFromFile(std::string(SUITE_SOURCE_DIR) + "/tests/usermodel/golden/complete_model.usi"));
    double deg = 0.0;
    // Values as written in the golden document's left shoulder block.
    ASSERT_TRUE(u.GetRange("left.shoulder.flexion", deg));
    EXPECT_DOUBLE_EQ(deg, 160.0);
    ASSERT_TRUE(u.GetRange("left.shoulder.abduction", deg));
    EXPECT_DOUBLE_EQ(deg, 85.0);
    EXPECT_FALSE(u.GetRanges().empty());
}

TEST(ExportedDocument, CoreReadsBothEyesAndBothEarsOfTheGoldenDocument)
{
    UserCapabilities u;
    ASSERT_TRUE(u.LoadFromFile(std::string(SUITE_SOURCE_DIR) + "/tests/usermodel/golden/complete_model.usi"));
    const struct {
        const char* key;
        double value;
    } expected[] = {
        {"left.eye.visualAcuity", 0.86},      {"right.eye.visualAcuity", 0.86},
        {"left.eye.spectralShort", 0.33},     {"right.eye.spectralLong", 1.0},
        {"left.eye.blindSpotSize", 0.40},     {"left.eye.blindSpotArea", 0.0},
        {"right.eye.blindSpotOpacityMin", 0.68}, {"right.eye.blindSpotOpacityMax", 1.0},
        {"right.eye.blindSpotCount", 2.0},    {"left.ear.250", 20.0},
        {"left.ear.8000", 65.3},              {"right.ear.4000", 0.0},
        {"right.ear.8000", 65.3},
    };
    for (const auto& e : expected) {
        double v = -99.0;
        EXPECT_TRUE(u.GetValue(e.key, v)) << e.key;
        EXPECT_DOUBLE_EQ(v, e.value) << e.key;
    }
    // The profile: short cones at 0.33 make a tritan of severity 0.67 in both eyes.
    const SensoryProfile p = SensoryProfile::FromCapabilities(&u);
    for (int eye = 0; eye < 2; ++eye) {
        EXPECT_EQ(p.eyes[eye].colorVision.GetType(), ColorVision::eTritan);
        EXPECT_NEAR(p.eyes[eye].colorVision.GetSeverity(), 0.67, 1e-12);
        EXPECT_EQ(p.eyes[eye].field.GetScotomas().size(), 2u);
        EXPECT_DOUBLE_EQ(p.eyes[eye].field.GetScotomas()[0].radiusDeg, 12.0);   // 0.4 * 30 degrees
    }
    EXPECT_DOUBLE_EQ(p.ears[0].thresholdHL[5], 65.3);
}

TEST(ExportedDocument, GenericModelsGiveHearingAsDbHlAndVisionAsAttributes)
{
    const std::string doc =
        "<uiModel><capabilityModel><vision><eye leftRight='left'>"
        "<visualAcuity measureUnits='fraction' minValue='0' maxValue='0.45'/>"
        "<spectralSensitivity longValue='0.9' middleValue='0.8' shortValue='0.6'/>"
        "<blindSpotOpacity minValue='0.41' maxValue='0.92'/></eye></vision>"
        "<hearing><ear leftRight='right'><frequencies>"
        "<frequency hertz='4000'><dBHL meanValue='33.5' measureUnits='dB'/></frequency>"
        "<frequency hertz='3000'><dBHL meanValue='20'/></frequency>"
        "<frequency hertz='8000'><dBHL meanValue='-1'/></frequency>"
        "<frequency hertz='250'><dBHL meanValue='-10'/></frequency>"
        "</frequencies></ear></hearing></capabilityModel></uiModel>";
    UserCapabilities u;
    ASSERT_TRUE(u.LoadFromString(doc));
    double v = 0.0;
    ASSERT_TRUE(u.GetValue("left.eye.visualAcuity", v));
    EXPECT_DOUBLE_EQ(v, 0.45);
    ASSERT_TRUE(u.GetValue("left.eye.spectralMiddle", v));
    EXPECT_DOUBLE_EQ(v, 0.8);
    ASSERT_TRUE(u.GetValue("left.eye.blindSpotOpacityMax", v));
    EXPECT_DOUBLE_EQ(v, 0.92);
    ASSERT_TRUE(u.GetValue("right.ear.4000", v));
    EXPECT_DOUBLE_EQ(v, 33.5);
    ASSERT_TRUE(u.GetValue("right.ear.250", v));   // better than average hearing is a real value
    EXPECT_DOUBLE_EQ(v, -10.0);
    EXPECT_FALSE(u.GetValue("right.ear.3000", v));   // not an audiogram band
    EXPECT_FALSE(u.GetValue("right.ear.8000", v));   // -1: not set
    // The same bytes seed the same blind spots; other bytes others.
    UserCapabilities again;
    ASSERT_TRUE(again.LoadFromString(doc));
    EXPECT_EQ(u.GetDocumentSeed(), again.GetDocumentSeed());
    EXPECT_EQ(u.GetDocumentSeed(), ScotomaField::Fnv1a64(doc));
}
