// Sensory thresholds checked against hand computations and published values:
// letter legibility, hearing levels, colour-vision matrices, CIEDE2000 and the
// seeded placement of blind spots.
#include "ColorDifference.h"
#include "ColorVision.h"
#include "DistinguishTask.h"
#include "HearTask.h"
#include "HearingThreshold.h"
#include "ReadTask.h"
#include "ScotomaField.h"
#include "SensoryProfile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using SimMath::Vec3;

// Eyes 1.6 m above the floor at x = -0.032 (left) and 0.032 (right), looking along +y.
SensoryGeometry forward() { return SensoryGeometry::LookingForward(Vec3(0, 0, 1.6)); }

SensoryInterface label(double mm, double contrast = 0.9)
{
    SensoryInterface l;
    l.kind = SensoryInterface::eLabel;
    l.letterHeightMm = mm;
    l.contrast = contrast;
    return l;
}

SensoryProfile withAcuity(double acuity)
{
    SensoryProfile p;
    p.eyes[0].acuity = p.eyes[1].acuity = acuity;
    return p;
}

// A 5 mm capital at 0.6 m subtends 2 atan(5 / 1200) = 28.6477 arcmin; with
// reserve 1 it needs decimal acuity 5 / 28.6477 = 0.17453.
struct ReadCase {
    const char* name;
    double acuity, reserve;
    bool readable;
};

class ReadThreshold : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadThreshold, FiveMillimetresAtSixtyCentimetres)
{
    const ReadCase& c = GetParam();
    ReadTask::Settings s;
    s.reserve = c.reserve;
    // Straight ahead of the left eye, 0.6 m away.
    const ReadTask::Result r =
        ReadTask::Evaluate("Oven display", label(5.0), Vec3(-0.032, 0.6, 1.6), withAcuity(c.acuity), forward(), s);
    EXPECT_EQ(r.success, c.readable);
    EXPECT_NEAR(r.letterArcmin, 28.647724, 1e-5);
    EXPECT_NEAR(r.neededAcuity, 0.1745339 * c.reserve, 1e-6);
    EXPECT_DOUBLE_EQ(r.userAcuity, c.acuity);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadThreshold,
                         ::testing::Values(ReadCase{"Acuity020", 0.2, 1.0, true}, ReadCase{"Acuity015", 0.15, 1.0, false},
                                           ReadCase{"Acuity020Reserve2", 0.2, 2.0, false},
                                           ReadCase{"Acuity035Reserve2", 0.35, 2.0, true},
                                           ReadCase{"JustAtThreshold", 0.17453394, 1.0, true}),
                         [](const ::testing::TestParamInfo<ReadCase>& i) { return std::string(i.param.name); });

TEST(Read, FeedbackNamesSizeDistanceAndBothAcuities)
{
    const ReadTask::Result r = ReadTask::Evaluate("Oven display", label(5.0), Vec3(-0.032, 0.6, 1.6), withAcuity(0.15),
                                                  forward(), ReadTask::Settings());
    EXPECT_EQ(r.cause, ReadTask::eAcuity);
    EXPECT_EQ(r.feedback, "Cannot read 'Oven display' (5 mm text at 0.6 m): needs acuity 0.17, user has 0.15.\n");
}

TEST(Read, OffAxisLabelIsReadWithPeripheralAcuity)
{
    // 0.6 m ahead and 0.6 * tan(10 deg) to the side of the left eye: 10 degrees
    // off the line of sight, so the MAR is (1 + 10 / 2) = 6 times the foveal one.
    const double side = 0.6 * std::tan(10.0 * SimMath::kPi / 180.0);
    const ReadTask::Result r = ReadTask::Evaluate("Dial", label(5.0), Vec3(-0.032 - side, 0.6, 1.6), withAcuity(1.0),
                                                  forward(), ReadTask::Settings());
    EXPECT_EQ(r.eye, 0);
    EXPECT_NEAR(r.eccentricityDeg, 10.0, 1e-9);
    EXPECT_NEAR(r.userAcuity, 1.0 / 6.0, 1e-9);
}

struct ContrastCase {
    const char* name;
    double sensitivity;   // user model value
    double labelContrast;
    bool readable;
};

class ReadContrast : public ::testing::TestWithParam<ContrastCase> {};

// Threshold 10^-logCS; a fraction f of normal is 2 f log units: 0.6 -> 6.31 %,
// a Pelli-Robson value 1.5 -> 3.16 %.
TEST_P(ReadContrast, LabelContrastAgainstTheUsersThreshold)
{
    const ContrastCase& c = GetParam();
    SensoryProfile p;
    p.eyes[0].contrastSensitivity = p.eyes[1].contrastSensitivity = c.sensitivity;
    const ReadTask::Result r = ReadTask::Evaluate("Timer", label(20.0, c.labelContrast), Vec3(0, 0.6, 1.6), p, forward(),
                                                  ReadTask::Settings());
    EXPECT_EQ(r.success, c.readable);
    if (!c.readable) {
        EXPECT_EQ(r.cause, ReadTask::eContrast);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadContrast,
                         ::testing::Values(ContrastCase{"FractionBelow", 0.6, 0.062, false},
                                           ContrastCase{"FractionAbove", 0.6, 0.064, true},
                                           ContrastCase{"PelliRobsonBelow", 1.5, 0.031, false},
                                           ContrastCase{"PelliRobsonAbove", 1.5, 0.032, true},
                                           ContrastCase{"NormalReadsOnePercent", 1.0, 0.0101, true}),
                         [](const ::testing::TestParamInfo<ContrastCase>& i) { return std::string(i.param.name); });

TEST(Read, LabelColoursGiveTheLuminanceContrast)
{
    // Mid grey sRGB 0.5 (Y = 0.21404) on white (Y = 1): (1 - 0.21404) / 1.
    SensoryInterface l = label(5.0, -1.0);
    for (int i = 0; i < 3; ++i) {
        l.color[i] = 0.5;
        l.background[i] = 1.0;
    }
    EXPECT_NEAR(l.EffectiveContrast(), 1.0 - 0.2140412, 1e-6);
}

TEST(Read, ABlindSpotOverTheLabelInOneEyeLeavesTheOther)
{
    SensoryProfile p = withAcuity(1.0);
    ScotomaField::BlindSpotValues central;
    central.count = 1;
    central.area = 0.0001;   // centre within 0.3 degrees of fixation
    central.size = 0.2;      // radius 6 degrees
    central.opacityMin = central.opacityMax = 1.0;
    p.eyes[0].field.Place(central, 1);
    const Vec3 target(0, 2.0, 1.6);   // far enough that both eyes look almost straight at it
    ReadTask::Result r = ReadTask::Evaluate("Sign", label(20.0), target, p, forward(), ReadTask::Settings());
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.eye, 1);
    p.eyes[1].field.Place(central, 2);
    r = ReadTask::Evaluate("Sign", label(20.0), target, p, forward(), ReadTask::Settings());
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.cause, ReadTask::eBlindSpot);
    EXPECT_EQ(r.feedback, "Cannot read 'Sign': it lies in a blind spot of both eyes.\n");
}

// ---- Hearing ------------------------------------------------------------

TEST(Hearing, FreeFieldReferenceThresholdsAndInterpolation)
{
    const double iso[6] = {11.4, 4.4, 2.4, -1.3, -5.4, 12.6};
    for (int b = 0; b < 6; ++b) EXPECT_DOUBLE_EQ(HearingThreshold::ReferenceSplAt(HearingThreshold::BandFrequency(b)), iso[b]);
    // 3 kHz lies log2(1.5) = 0.585 of the way from 2 to 4 kHz.
    EXPECT_NEAR(HearingThreshold::ReferenceSplAt(3000.0), -3.6983463, 1e-6);
    EXPECT_DOUBLE_EQ(HearingThreshold::ReferenceSplAt(100.0), 11.4);
    EXPECT_DOUBLE_EQ(HearingThreshold::ReferenceSplAt(16000.0), 12.6);
    // 6 dB per doubling of distance (20 log10 2 = 6.0206), from the level at 1 m.
    EXPECT_NEAR(HearingThreshold::LevelAtDistance(70.0, 2.0), 63.9794, 1e-4);
    EXPECT_NEAR(HearingThreshold::LevelAtDistance(70.0, 4.0), 57.9588, 1e-4);
    EXPECT_DOUBLE_EQ(HearingThreshold::LevelAtDistance(70.0, 0.01), 90.0);   // never nearer than 0.1 m
    EXPECT_DOUBLE_EQ(HearingThreshold::DurationPenalty(0.03), 10.0);
    EXPECT_DOUBLE_EQ(HearingThreshold::DurationPenalty(0.5), 0.0);
    EXPECT_DOUBLE_EQ(HearingThreshold::DurationPenalty(0.0), 0.0);
}

struct BeepCase {
    const char* name;
    double levelAt1m, distance, duration;
    bool heard;
};

class BeepAtThreshold : public ::testing::TestWithParam<BeepCase> {};

// 40 dB HL at 4 kHz: -5.4 + 40 = 34.6 dB SPL, plus the 10 dB margin = 44.6 dB SPL at the ear.
TEST_P(BeepAtThreshold, FlipsAtExactlyTheDocumentedLevel)
{
    const BeepCase& c = GetParam();
    SensoryProfile p;
    p.ears[0].thresholdHL[4] = p.ears[1].thresholdHL[4] = 40.0;
    SensoryInterface beep;
    beep.kind = SensoryInterface::eSound;
    beep.frequencyHz = 4000.0;
    beep.levelDb = c.levelAt1m;
    beep.durationS = c.duration;
    const double d[2] = {c.distance, c.distance};
    const HearTask::Result r = HearTask::Evaluate("Timer beep", beep, d, p, HearTask::Settings());
    EXPECT_EQ(r.success, c.heard);
    EXPECT_NEAR(r.neededAtEar[0], c.duration > 0 && c.duration < 0.3 ? 54.6 : 44.6, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, BeepAtThreshold,
                         ::testing::Values(BeepCase{"AtTheLevel", 44.6, 1.0, 0.5, true},
                                           BeepCase{"JustBelow", 44.59, 1.0, 0.5, false},
                                           BeepCase{"TwoMetresAtTheLevel", 50.6206, 2.0, 0.5, true},
                                           BeepCase{"TwoMetresJustBelow", 50.62, 2.0, 0.5, false},
                                           BeepCase{"ShortBeepNeedsTenMore", 54.59, 1.0, 0.03, false},
                                           BeepCase{"ShortBeepLoudEnough", 54.6, 1.0, 0.03, true}),
                         [](const ::testing::TestParamInfo<BeepCase>& i) { return std::string(i.param.name); });

TEST(Hearing, BothEarsAreReportedAndTheBetterOneDecides)
{
    SensoryProfile p;
    p.ears[0].thresholdHL[4] = 40.0;   // left: needs 44.6
    p.ears[1].thresholdHL[4] = 60.0;   // right: needs 64.6
    SensoryInterface beep;
    beep.kind = SensoryInterface::eSound;
    beep.frequencyHz = 4000.0;
    beep.levelDb = 41.0;
    const double d[2] = {1.0, 1.0};
    HearTask::Result r = HearTask::Evaluate("Timer beep", beep, d, p, HearTask::Settings());
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.betterEar, 0);
    EXPECT_EQ(r.feedback,
              "Cannot hear 'Timer beep' (4 kHz, 41 dB SPL at the ear): threshold 45 dB SPL. Better ear (left): 41 dB SPL, "
              "needs 45 dB SPL; worse ear (right): 41 dB SPL, needs 65 dB SPL.\n");
    beep.levelDb = 50.0;
    r = HearTask::Evaluate("Timer beep", beep, d, p, HearTask::Settings());
    EXPECT_TRUE(r.success);
    HearTask::Settings strict;
    strict.marginDb = 15.6;   // needs 50.2 at the better ear
    EXPECT_FALSE(HearTask::Evaluate("Timer beep", beep, d, p, strict).success);
}

// ---- Colour vision and colour difference --------------------------------

TEST(ColourVision, ProtanopeSeesPureRedAsThePublishedMatrixColumn)
{
    // Severity 1.0 protan matrix, first column (0.152286, 0.114503, -0.003882)
    // for linear red (1, 0, 0); clamped and encoded to sRGB by hand.
    const ColorVision v(ColorVision::eProtan, 1.0);
    const double red[3] = {1, 0, 0};
    double out[3];
    v.SimulateSrgb(red, out);
    EXPECT_NEAR(out[0], 0.42660847, 1e-7);
    EXPECT_NEAR(out[1], 0.37265428, 1e-7);
    EXPECT_NEAR(out[2], 0.0, 1e-12);
}

struct MatrixCase {
    const char* name;
    ColorVision::Type type;
    double severity;
    double expected[3];   // matrix times linear (0.2, 0.5, 0.8)
};

class ColourMatrix : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(ColourMatrix, ProductWithATestColour)
{
    const MatrixCase& c = GetParam();
    const double in[3] = {0.2, 0.5, 0.8};
    double out[3];
    ColorVision(c.type, c.severity).SimulateLinear(in, out);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-9) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColourMatrix,
    ::testing::Values(MatrixCase{"Deutan05", ColorVision::eDeutan, 0.5, {0.2891741, 0.4564622, 0.7980643}},
                      // halfway between the published 0.4 and 0.5 matrices
                      MatrixCase{"Deutan045", ColorVision::eDeutan, 0.45, {0.28364975, 0.4597808, 0.79836855}},
                      MatrixCase{"Normal", ColorVision::eNormal, 0.7, {0.2, 0.5, 0.8}}),
    [](const ::testing::TestParamInfo<MatrixCase>& i) { return std::string(i.param.name); });

TEST(ColourVision, TheWeakestConeClassDecides)
{
    const ColorVision cataract = ColorVision::FromSpectralSensitivity(0.9, 0.8, 0.6);
    EXPECT_EQ(cataract.GetType(), ColorVision::eTritan);
    EXPECT_NEAR(cataract.GetSeverity(), 0.4, 1e-12);
    EXPECT_EQ(ColorVision::FromSpectralSensitivity(0.3, 0.9, 1.0).GetType(), ColorVision::eProtan);
    EXPECT_TRUE(ColorVision::FromSpectralSensitivity(0.97, 1.0, -1.0).IsNormal());
}

struct DeltaECase {
    double L1, a1, b1, L2, a2, b2, dE;
};

class Ciede2000 : public ::testing::TestWithParam<DeltaECase> {};

// Sharma, Wu and Dalal (2005), Table 1.
TEST_P(Ciede2000, PublishedPairs)
{
    const DeltaECase& c = GetParam();
    const ColorDifference::Lab x{c.L1, c.a1, c.b1}, y{c.L2, c.a2, c.b2};
    EXPECT_NEAR(ColorDifference::DeltaE2000(x, y), c.dE, 5e-5);
    EXPECT_NEAR(ColorDifference::DeltaE2000(y, x), c.dE, 5e-5);
}

INSTANTIATE_TEST_SUITE_P(Sharma, Ciede2000,
                         ::testing::Values(DeltaECase{50.0, 2.6772, -79.7751, 50.0, 0.0, -82.7485, 2.0425},
                                           DeltaECase{50.0, 3.1571, -77.2803, 50.0, 0.0, -82.7485, 2.8615},
                                           DeltaECase{50.0, 2.8361, -74.0200, 50.0, 0.0, -82.7485, 3.4412},
                                           DeltaECase{50.0, -1.3802, -84.2814, 50.0, 0.0, -82.7485, 1.0000},
                                           DeltaECase{50.0, 2.5, 0.0, 73.0, 25.0, -18.0, 27.1492},
                                           DeltaECase{50.0, 2.5, 0.0, 61.0, -5.0, 29.0, 22.8977},
                                           DeltaECase{50.0, 2.5, 0.0, 56.0, -27.0, -3.0, 31.9030},
                                           DeltaECase{50.0, 2.5, 0.0, 58.0, 24.0, 15.0, 19.4535}));

TEST(Distinguish, RedAndGreenLightsMergeForAProtanope)
{
    SensoryInterface red, green;
    red.kind = green.kind = SensoryInterface::eIndicator;
    red.sizeMm = green.sizeMm = 5.0;
    const double r[3] = {0.8, 0.3, 0.2}, g[3] = {0.5, 0.5, 0.25};
    for (int i = 0; i < 3; ++i) {
        red.color[i] = r[i];
        green.color[i] = g[i];
    }
    const DistinguishTask::Light a{"Power LED", &red, Vec3(-0.05, 0.8, 1.6)}, b{"Standby LED", &green, Vec3(0.05, 0.8, 1.6)};
    SensoryProfile normal;
    const DistinguishTask::Result n = DistinguishTask::Evaluate(a, b, normal, forward(), DistinguishTask::Settings());
    EXPECT_TRUE(n.success);
    // Expected differences from an independent script of the same published formulas.
    EXPECT_NEAR(n.deltaE, 37.329784, 1e-5);
    SensoryProfile protan;
    protan.eyes[0].colorVision = protan.eyes[1].colorVision = ColorVision(ColorVision::eProtan, 1.0);
    const DistinguishTask::Result d = DistinguishTask::Evaluate(a, b, protan, forward(), DistinguishTask::Settings());
    EXPECT_FALSE(d.success);
    EXPECT_NEAR(d.deltaE, 8.868930, 1e-5);
    EXPECT_EQ(d.feedback, "Cannot tell 'Power LED' from 'Standby LED' apart (simulated colour difference 8.9, needs 10).\n");
}

// ---- Blind spots ----------------------------------------------------------

struct PlacementCase {
    std::uint64_t seed;
    double e0, phi0, o0, e1, phi1, o1;   // from an independent SplitMix64 script
};

class ScotomaPlacement : public ::testing::TestWithParam<PlacementCase> {};

// Two spots, area 0.25 (centres within 30 * sqrt(0.25) = 15 degrees), size 0.1
// (radius 3 degrees), opacity 0.4 .. 0.8.
TEST_P(ScotomaPlacement, FixedSeedsLandWhereTheHandComputationSays)
{
    const PlacementCase& c = GetParam();
    ScotomaField::BlindSpotValues v;
    v.count = 2;
    v.area = 0.25;
    v.size = 0.1;
    v.opacityMin = 0.4;
    v.opacityMax = 0.8;
    ScotomaField f;
    f.Place(v, c.seed);
    ASSERT_EQ(f.GetScotomas().size(), 2u);
    const auto& s = f.GetScotomas();
    EXPECT_NEAR(s[0].eccentricityDeg, c.e0, 1e-9);
    EXPECT_NEAR(s[0].polarDeg, c.phi0, 1e-9);
    EXPECT_NEAR(s[0].opacity, c.o0, 1e-9);
    EXPECT_NEAR(s[1].eccentricityDeg, c.e1, 1e-9);
    EXPECT_NEAR(s[1].polarDeg, c.phi1, 1e-9);
    EXPECT_NEAR(s[1].opacity, c.o1, 1e-9);
    EXPECT_DOUBLE_EQ(s[0].radiusDeg, 3.0);
    // At a centre the spot's own opacity (the other is 8 or more degrees away);
    // at 0.9 of the radius two thirds of it (fading over the outer 15 %).
    EXPECT_NEAR(f.OpacityAtAngles(c.e1, c.phi1), c.o1, 1e-9);
    const Vec3 centre = ScotomaField::DirectionFromAngles(c.e1, c.phi1);
    const Vec3 axis = centre.cross(Vec3(0, 0, 1)).normalized();
    const Vec3 off = SimMath::AxisAngle(axis, 2.7 * SimMath::kPi / 180.0) * centre;
    EXPECT_NEAR(f.OpacityAt(off), c.o1 * 2.0 / 3.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ScotomaPlacement,
                         ::testing::Values(PlacementCase{42, 12.9171242049, 57.5677414357, 0.5114404521, 8.8001654085,
                                                         13.6908606745, 0.7472912306},
                                           PlacementCase{7, 9.3654521187, 6.0437860301, 0.7603042722, 11.4524807763,
                                                         162.8790822041, 0.4997726089}));

TEST(ScotomaPlacement, ProfileSeedsTheRightEyeWithSeedPlusOne)
{
    SensoryProfile p;
    for (auto& e : p.eyes) {
        e.blindSpots.count = 2;
        e.blindSpots.area = 0.25;
        e.blindSpots.size = 0.1;
        e.blindSpots.opacityMin = 0.4;
        e.blindSpots.opacityMax = 0.8;
    }
    p.PlaceScotomas(42);
    EXPECT_NEAR(p.eyes[0].field.GetScotomas()[0].polarDeg, 57.5677414357, 1e-9);
    EXPECT_NEAR(p.eyes[1].field.GetScotomas()[0].polarDeg, 220.5977551512, 1e-9);   // seed 43
}

TEST(ScotomaPlacement, DocumentHashIsFnv1a)
{
    // Published FNV-1a 64-bit test vectors.
    EXPECT_EQ(ScotomaField::Fnv1a64(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(ScotomaField::Fnv1a64("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(ScotomaField::Fnv1a64("foobar"), 0x85944171f73967e8ull);
}

}  // namespace
