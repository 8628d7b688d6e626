// Locating, reading and preparing a parameter's measured samples and
// literature file. Every test works in its own temporary folder.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <unistd.h>

#include <climits>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ParameterRegression.h"
#include "ParameterRegressionProbe.h"
#include "StatisticalPrimitives.h"
#include "TestSupport.h"
#include "io/SampleFileReader.h"

namespace {

// Runs a test inside a temporary folder holding "Data/MSP Data/Dis" and
// restores the working directory afterwards.
class DataFolder {
public:
    // Creates Data/MSP Data/Dis inside a fresh temporary folder and makes that folder the working
    // directory, because ParameterRegression looks for its data under "./Data/MSP Data", as the
    // setDisability test shows.
    DataFolder()
    {
        char buf[PATH_MAX];
        // A failed getcwd leaves saved_ empty, and the destructor then does not change back.
        if (getcwd(buf, sizeof buf)) saved_ = buf;
        root_ = dir_.path().toStdString();
        mkdir((root_ + "/Data").c_str(), 0755);
        mkdir((root_ + "/Data/MSP Data").c_str(), 0755);
        mkdir((root_ + "/Data/MSP Data/Dis").c_str(), 0755);
        if (chdir(root_.c_str()) != 0) ADD_FAILURE() << "cannot enter " << root_;
    }
    // The destructor body runs before dir_ is destroyed, so the working directory has left the
    // temporary folder before that folder is removed.
    ~DataFolder()
    {
        if (!saved_.empty() && chdir(saved_.c_str()) != 0) ADD_FAILURE() << "cannot return";
    }
    // Writes "<param>_msp.data", the measured-samples file.
    void samples(const std::string& param, const std::string& text)
    {
        testsupport::writeFile(root_ + "/Data/MSP Data/Dis/" + param + "_msp.data", text);
    }
    // Writes "<param>_literature.data", the INI-style literature file.
    void literature(const std::string& param, const std::string& text)
    {
        testsupport::writeFile(root_ + "/Data/MSP Data/Dis/" + param + "_literature.data", text);
    }

private:
    QTemporaryDir dir_;
    std::string root_;
    std::string saved_;
};

// Writes n values i*scale in std::to_string's six-decimal form, with a newline after every seventh
// value; e.g. sequence(3) is "0.000000 1.000000 2.000000 ".
std::string sequence(int n, double scale = 1.0)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += std::to_string(i * scale) + (i % 7 == 6 ? "\n" : " ");
    return s;
}

// Selects disability "Dis" and the named parameter, then returns loadData's result unchanged.
int load(ParameterRegression& r, const std::string& param)
{
    r.setDisability("Dis");
    PARAMETER_STATUS st;
    st.name = param;
    r.setParameter(st);
    return r.loadData();
}

}  // namespace

TEST(CoreData, SetDisabilityReportsAMissingFolderButKeepsIt)
{
    DataFolder f;
    ParameterRegression r;
    ParameterRegressionProbe p(r);
    EXPECT_EQ(r.setDisability("Dis"), 1);
    EXPECT_EQ(p.dataFolder(), "./Data/MSP Data/Dis");
    EXPECT_EQ(r.setDisability("Nope"), 0);
    EXPECT_EQ(p.dataFolder(), "./Data/MSP Data/Nope");
}

// One bin-count case: a sample count and the number of histogram bins expected for it.
struct BinCase {
    const char* name;
    int n;
    int bins;
};

class CoreDataBins : public ::testing::TestWithParam<BinCase> {};

// For every case the histogram has one point per bin, while the resampled curve has 500 points.
TEST_P(CoreDataBins, BinCountFollowsTheSampleCount)
{
    DataFolder f;
    f.samples("P", sequence(GetParam().n));
    ParameterRegression r;
    ParameterRegressionProbe p(r);
    ASSERT_EQ(load(r, "P"), 1);
    ASSERT_EQ(r.initializeData(), 1);
    EXPECT_EQ(p.binCount(), GetParam().bins);
    EXPECT_EQ(r.getSamplesPDF().size(), static_cast<size_t>(GetParam().bins));
    EXPECT_EQ(p.resampledPDF().size(), 500u);
    EXPECT_EQ(p.sampleCount(), GetParam().n);
}

// The cases are 149, 180, 500 and 2 samples; the lambda turns each case's name into the suffix of
// the test name.
INSTANTIATE_TEST_SUITE_P(Cases, CoreDataBins,
                         ::testing::Values(BinCase{"N149", 149, 15}, BinCase{"N180", 180, 18},
                                           BinCase{"N500", 500, 20}, BinCase{"N2", 2, 2}),
                         [](const ::testing::TestParamInfo<BinCase>& i) { return std::string(i.param.name); });

TEST(CoreData, EmptyBinsForceFewerBins)
{
    // 150 samples: 149 in [0, 1) and one at 10. With 15 bins (d = 10/14)
    // bins 2..13 are empty; the first count without an empty bin is 2.
    DataFolder f;
    // Values i/149 for i = 0..148 lie in [0, 1) and are printed with six decimals; the appended 10
    // stretches the range to [0, 10].
    f.samples("P", sequence(149, 1.0 / 149) + " 10");
    ParameterRegression r;
    ParameterRegressionProbe p(r);
    ASSERT_EQ(load(r, "P"), 1);
    ASSERT_EQ(r.initializeData(), 1);
    EXPECT_EQ(p.binCount(), 2);
    const PDF h = r.getSamplesPDF();
    ASSERT_EQ(h.size(), 2u);
    // Counts 149 and 1 over width 10: area 750.
    EXPECT_DOUBLE_EQ(h[0].y, 149.0 / 750);
    EXPECT_DOUBLE_EQ(h[1].y, 1.0 / 750);
    // The resampled curve starts at the first point and steps by 10/500.
    EXPECT_EQ(p.resampledPDF()[0].y, h[0].y);
    // Index 250 at a step of 10/500 = 0.02 lies at x = 250 * 0.02 = 5.0.
    EXPECT_DOUBLE_EQ(p.resampledPDF()[250].x, 5.0);
}

// Raw samples text and the values the loader must return for it.
struct ReadCase {
    const char* name;
    std::string text;
    std::vector<double> values;
};

class CoreDataRead : public ::testing::TestWithParam<ReadCase> {};

// mspAvailable is 1 exactly when at least one value was read.
TEST_P(CoreDataRead, Values)
{
    DataFolder f;
    f.samples("P", GetParam().text);
    ParameterRegression r;
    ParameterRegressionProbe p(r);
    // The return value of load is ignored because several cases load nothing.
    load(r, "P");
    EXPECT_EQ(p.samples(), GetParam().values);
    EXPECT_EQ(p.sampleCount(), static_cast<int>(GetParam().values.size()));
    EXPECT_EQ(p.mspAvailable(), GetParam().values.empty() ? 0 : 1);
}

// Each case follows stream extraction: a token with a numeric prefix yields that prefix and then
// stops the read, e.g. "1,5" gives 1 and "0x1p3" gives 0. "nan", "inf" and overflow stop without
// adding a value, while underflow yields 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoreDataRead,
    ::testing::Values(
        ReadCase{"ThirdTokenALetter", "1.5 2\tx 4 5", {1.5, 2}},
        ReadCase{"AnyWhitespace", "1\n\n2\t3   4\r\n5\r6", {1, 2, 3, 4, 5, 6}},
        ReadCase{"Empty", "", {}},
        ReadCase{"WhitespaceOnly", " \n\t ", {}},
        ReadCase{"NanStops", "1 nan 3", {1}},
        ReadCase{"InfStops", "1 inf 3", {1}},
        ReadCase{"OverflowStops", "1 1e999 3", {1}},
        ReadCase{"UnderflowIsZero", "1 1e-400", {1, 0}},
        ReadCase{"HexReadsZeroThenStops", "2 0x1p3 5", {2, 0}},
        ReadCase{"DecimalCommaStops", "2 1,5 7", {2, 1}},
        ReadCase{"SignsAndExponents", "+3 -2.5e1 .5 4.", {3, -25, 0.5, 4}},
        ReadCase{"NumberGluedToText", "1.5abc 2", {1.5}},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF" "1 2", {}},
        ReadCase{"NulByte", std::string("1 2\0 3", 6), {1, 2}},
        ReadCase{"Garbage", "\x01\xff\xfe garbage", {}}),
    [](const ::testing::TestParamInfo<ReadCase>& i) { return std::string(i.param.name); });

TEST(CoreData, SamplesReadWithDotsUnderACommaLocale)
{
    // The global locale set by testsupport::CommaLocale stays in effect for the whole test, yet
    // samples and literature values written with '.' must still be read.
    testsupport::CommaLocale comma;
    DataFolder f;
    f.samples("P", "1.5 2.25");
    f.literature("P", "[DATA]\nm=0.5\ns=1.25\n");
    ParameterRegression r;
    ParameterRegressionProbe p(r);
    load(r, "P");
    EXPECT_EQ(p.samples(), (std::vector<double>{1.5, 2.25}));
    // 0.5 and 1.25 are exact in single precision, so exact equality holds even though literature
    // values are float-rounded.
    EXPECT_EQ(p.literatureParameters().first, 0.5);
    EXPECT_EQ(p.literatureParameters().second, 1.25);
}

TEST(CoreData, HugeGarbageLineEndsQuickly)
{
    DataFolder f;
    // The values before the 20 MiB run of letters are kept, and load still reports success.
    f.samples("P", "3 4 " + std::string(20 * 1024 * 1024, 'z'));
    ParameterRegression r;
    ParameterRegressionProbe p(r);
    EXPECT_EQ(load(r, "P"), 1);
    EXPECT_EQ(p.samples(), (std::vector<double>{3, 4}));
}

TEST(CoreData, LiteratureFile)
{
    DataFolder f;
    f.samples("P", "1 2 3");
    f.literature("P", "[DATA]\ndistribution=Levy\nincreases=1\nm=0.1\ns=2.5\n");
    ParameterRegression r;
    ParameterRegressionProbe p(r);
    EXPECT_EQ(load(r, "P"), 1);
    EXPECT_EQ(p.literatureAvailable(), 1);
    EXPECT_EQ(p.literatureDistribution(), LEVY);
    EXPECT_EQ(p.literatureIncreases(), 1);
    EXPECT_EQ(p.literatureParameters().first, 0.10000000149011612);  // float-rounded
    EXPECT_EQ(p.literatureParameters().second, 2.5);
    // Only m and s come from the file; the third parameter stays 0.
    EXPECT_EQ(p.literatureParameters().third, 0.0);
}

struct LiteratureCase {
    const char* name;
    std::string text;
    DISTRIBUTION_TYPE distribution;
    int increases;
    double m;
    double s;
};

class CoreDataLiterature : public ::testing::TestWithParam<LiteratureCase> {};

TEST_P(CoreDataLiterature, Fields)
{
    DataFolder f;
    f.literature("P", GetParam().text);
    ParameterRegression r;
    ParameterRegressionProbe p(r);
    EXPECT_EQ(load(r, "P"), 1);  // the literature file alone is enough
    EXPECT_EQ(p.literatureAvailable(), 1);
    EXPECT_EQ(p.literatureDistribution(), GetParam().distribution);
    EXPECT_EQ(p.literatureIncreases(), GetParam().increases);
    // NaN never equals itself, so a NaN expectation is checked with isnan.
    if (std::isnan(GetParam().m)) EXPECT_TRUE(std::isnan(p.literatureParameters().first));
    else EXPECT_EQ(p.literatureParameters().first, GetParam().m);
    EXPECT_EQ(p.literatureParameters().second, GetParam().s);
    EXPECT_EQ(r.initializeData(), 0);  // no measured samples
}

const std::string k509 = std::string(506, '0');  // "0.5" + 506 zeros: 509 characters

// Missing or unrecognized fields fall back to UNDEFINED_DISTRIBUTION, 0 and 0. Section and key
// names match regardless of case, but the distribution text does not. A numeric prefix such as
// "2.5kg" is read, and 1e308, beyond the float range, comes back as HUGE_VAL.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoreDataLiterature,
    ::testing::Values(
        LiteratureCase{"MissingKeysGiveDefaults", "[DATA]\n", UNDEFINED_DISTRIBUTION, 0, 0, 0},
        LiteratureCase{"MissingSection", "m=3\ns=4\n", UNDEFINED_DISTRIBUTION, 0, 0, 0},
        LiteratureCase{"OtherSection", "[Other]\nm=3\n[DATA]\ns=4\n", UNDEFINED_DISTRIBUTION, 0, 0, 4},
        LiteratureCase{"CaseInsensitiveNames", "[data]\nDistribution=Gamma\nM=2\n", GAMMA, 0, 2, 0},
        LiteratureCase{"DistributionTextIsCaseSensitive", "[DATA]\ndistribution=gaussian\n",
                       UNDEFINED_DISTRIBUTION, 0, 0, 0},
        LiteratureCase{"IncreasesOnlyWhenOne", "[DATA]\nincreases=2\n", UNDEFINED_DISTRIBUTION, 0, 0, 0},
        LiteratureCase{"CrLfLines", "[DATA]\r\ndistribution=Uniform\r\nm=1.5\r\ns=4\r\n", UNIFORM, 0, 1.5, 4},
        LiteratureCase{"NumberPrefix", "[DATA]\nm=2.5kg\ns=abc\n", UNDEFINED_DISTRIBUTION, 0, 2.5, 0},
        LiteratureCase{"NegativeAndNaN", "[DATA]\nm=nan\ns=-5\n", UNDEFINED_DISTRIBUTION, 0, NAN, -5},
        LiteratureCase{"BeyondSinglePrecision", "[DATA]\nm=1e308\n", UNDEFINED_DISTRIBUTION, 0, HUGE_VAL, 0},
        LiteratureCase{"LongLine", "[DATA]\ndistribution=" + std::string(5000, 'G') + "\nm=7\n",
                       UNDEFINED_DISTRIBUTION, 0, 7, 0},
        // A value of exactly 510 characters (512 - 2) may have been cut: the
        // default is taken; one character less is read.
        LiteratureCase{"NumberOfBufferSizeMinusTwo", "[DATA]\nm=0.5" + k509 + "0\ns=0.5" + k509 + "\n",
                       UNDEFINED_DISTRIBUTION, 0, 0, 0.5}),
    [](const ::testing::TestParamInfo<LiteratureCase>& i) { return std::string(i.param.name); });

// With neither file present, loading returns 0 and sampleCount is 0, unlike the -1 that a reset
// leaves.
TEST(CoreData, NothingToLoad)
{
    DataFolder f;
    ParameterRegression r;
    ParameterRegressionProbe p(r);
    EXPECT_EQ(load(r, "Absent"), 0);
    EXPECT_EQ(p.mspAvailable(), 0);
    EXPECT_EQ(p.literatureAvailable(), 0);
    EXPECT_EQ(p.sampleCount(), 0);
}

// Loading a second, empty samples file clears the mspAvailable set by the first load.
TEST(CoreData, AnEmptyFileAfterAFullOneIsNotAvailable)
{
    DataFolder f;
    f.samples("Full", "1 2 3");
    f.samples("Empty", "");
    ParameterRegression r;
    ParameterRegressionProbe p(r);
    EXPECT_EQ(load(r, "Full"), 1);
    EXPECT_EQ(load(r, "Empty"), 0);
    EXPECT_EQ(p.mspAvailable(), 0);
}

// A later parameter without a literature file clears literatureAvailable but keeps the
// distribution and m read for A.
TEST(CoreData, MissingLiteratureKeepsEarlierValues)
{
    DataFolder f;
    f.samples("A", "1 2");
    f.literature("A", "[DATA]\ndistribution=Gaussian\nm=4\n");
    f.samples("B", "1 2");
    ParameterRegression r;
    ParameterRegressionProbe p(r);
    load(r, "A");
    load(r, "B");
    EXPECT_EQ(p.literatureAvailable(), 0);
    EXPECT_EQ(p.literatureDistribution(), GAUSSIAN);
    EXPECT_EQ(p.literatureParameters().first, 4.0);
}

// A single sample, or samples that are all equal, make initializeData return 0 and leave both
// curves empty.
TEST(CoreData, InitializeNeedsTwoDistinctSamples)
{
    DataFolder f;
    f.samples("One", "5");
    f.samples("Equal", "2 2 2 2 2 2");
    ParameterRegression r;
    ParameterRegressionProbe p(r);
    load(r, "One");
    EXPECT_EQ(r.initializeData(), 0);
    EXPECT_TRUE(r.getSamplesPDF().empty());
    load(r, "Equal");
    EXPECT_EQ(r.initializeData(), 0);
    EXPECT_TRUE(r.getSamplesPDF().empty());
    EXPECT_TRUE(p.resampledPDF().empty());
    // Every method then computes nothing.
    for (int type = 0; type <= 4; ++type) {
        // Regression types 0 to 4 each still report success from process but produce an empty PDF.
        r.setParameter(REGRESSION_TYPE, type);
        EXPECT_EQ(r.process(), 1);
        EXPECT_TRUE(r.getPDF().empty());
    }
}

TEST(CoreData, ResetRestoresTheConstructedState)
{
    DataFolder f;
    f.samples("P", sequence(40));
    f.literature("P", "[DATA]\ndistribution=Gaussian\nincreases=1\nm=3\ns=1\n");
    ParameterRegression r;
    ParameterRegressionProbe p(r);
    load(r, "P");
    r.initializeData();
    // All 11 regression parameters are set to 1 before the type and distribution are chosen, so
    // process runs on settings other than the defaults.
    for (int i = 0; i < 11; ++i) r.setParameter(static_cast<RegressionParameter>(i), 1);
    r.setParameter(REGRESSION_TYPE, 0);
    r.setParameter(PARAMETRIC_DISTRIBUTION, GAUSSIAN);
    r.process();
    const RegressionResult before = r.getRegressionDistribution();
    // resetData restores the settings checked below, including 500 bins and a sample count of -1.
    r.resetData();
    EXPECT_EQ(p.parameterName(), "");
    EXPECT_EQ(p.dataFolder(), "");
    EXPECT_TRUE(p.samples().empty());
    EXPECT_TRUE(r.getSamplesPDF().empty());
    EXPECT_TRUE(p.resampledPDF().empty());
    EXPECT_TRUE(r.getPDF().empty());
    EXPECT_EQ(p.binCount(), 500);
    EXPECT_EQ(p.sampleCount(), -1);
    EXPECT_EQ(p.mspAvailable(), 0);
    EXPECT_EQ(p.literatureAvailable(), 0);
    EXPECT_EQ(p.literatureDistribution(), UNDEFINED_DISTRIBUTION);
    EXPECT_EQ(p.literatureIncreases(), 0);
    EXPECT_EQ(p.literatureParameters().first, 0.0);
    EXPECT_EQ(p.regressionType(), 3);
    EXPECT_EQ(p.parametricDistribution(), 0);
    EXPECT_EQ(p.literatureDistributionSetting(), 0);
    EXPECT_EQ(p.nonParametricMethod(), 0);
    EXPECT_EQ(p.kernelType(), 5);
    EXPECT_EQ(p.polynomialDegree(), 8);
    EXPECT_EQ(p.bandwidthFactor(), 1.0);
    EXPECT_EQ(p.kmeansMethod(), 2);
    EXPECT_EQ(p.clusterCount(), 2);
    EXPECT_EQ(p.hybridSource(), 1);
    EXPECT_EQ(p.literatureWeight(), 1.0);
    // The result record and the fitted parameters survive a reset.
    EXPECT_EQ(r.getRegressionDistribution().parameters.first, before.parameters.first);
    EXPECT_EQ(p.fittedParameters().first, before.parameters.first);
}

TEST(CoreData, DemoDataLoads)
{
    // The shipped data set, read from the repository root.
    ParameterRegression r;
    // The data is found only when the test runs with the repository root as working directory;
    // otherwise the test is skipped.
    if (r.setDisability("Parkinson") == 0) GTEST_SKIP() << "no demo data";
    PARAMETER_STATUS st;
    st.name = "Cadence";
    r.setParameter(st);
    EXPECT_EQ(r.loadData(), 1);
    EXPECT_EQ(r.initializeData(), 1);
    r.setParameter(REGRESSION_TYPE, 0);
    EXPECT_EQ(r.process(), 1);
    // The fitted curve has 500 points, the same count as the resampled curve.
    EXPECT_EQ(r.getPDF().size(), 500u);
}

TEST(CoreData, ReaderAgreesWithStreamExtraction)
{
    // The reader is a hand-written scanner; standard stream extraction is
    // the reference it must match on any mix of number characters.
    const char alphabet[] = "0123456789+-.eE \n\t.5e1a";
    // The fixed seed makes the 3000 generated texts the same on every run; the unsigned multiply
    // wraps modulo 2^32.
    unsigned s = 99;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Text lengths cycle from 1 to 40 characters.
        const int len = 1 + round % 40;
        for (int i = 0; i < len; ++i) {
            s = s * 1103515245u + 12345u;
            // The bits from 16 upward choose a character; sizeof alphabet - 1 leaves out the
            // terminating NUL.
            text += alphabet[(s >> 16) % (sizeof alphabet - 1)];
        }
        std::vector<double> ours;
        statfit::readSampleText(text.data(), text.size(), ours);
        std::istringstream in(text);
        // The classic locale makes the reference use '.' as decimal point whatever the global
        // locale is.
        in.imbue(std::locale::classic());
        std::vector<double> ref;
        double v;
        while (in >> v) ref.push_back(v);
        // ASSERT stops at the first mismatch and prints the text that caused it.
        ASSERT_EQ(ours, ref) << "text: [" << text << "]";
    }
}

TEST(CoreData, ReaderKeepsTokensAcrossItsBlocks)
{
    // 300,000 values: several 1 MB blocks, tokens cut at block edges.
    std::string text;
    std::vector<double> expected;
    for (int i = 0; i < 300000; ++i) {
        // Every value like "123.25" is exact in binary, so the expected doubles compare equal
        // without a tolerance.
        text += std::to_string(i) + ".25 ";
        expected.push_back(i + 0.25);
    }
    DataFolder f;
    f.samples("Big", text);
    ParameterRegression r;
    ParameterRegressionProbe p(r);
    load(r, "Big");
    EXPECT_EQ(p.samples(), expected);
}
