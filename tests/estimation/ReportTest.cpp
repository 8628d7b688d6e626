// Result texts to the character and the comparison of all methods.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "MethodsProbe.h"
#include "StatisticalPrimitives.h"

using methodstest::gaussianLiterature;
using methodstest::gaussianSamples;
using methodstest::loadFrom;

namespace {

// Formats up to two doubles with a printf-style format into a 256-byte buffer. A format with one
// conversion ignores b, and longer output is cut to 255 characters.
std::string fmt(const char* f, double a, double b = 0.0)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

// Checks the size first, so s.size() - tail.size() cannot wrap below zero when tail is longer than
// s.
bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TEST(Report, ParametricGaussianReport)
{
    QTemporaryDir dir;
    ParameterRegression r;
    std::vector<double> v;
    // The samples are 1 to 120 in order, so the mean is exactly 60.5.
    for (int i = 1; i <= 120; ++i) v.push_back(i);
    ASSERT_EQ(loadFrom(r, dir, v), 1);
    r.setParameter(REGRESSION_TYPE, 0);
    r.process();
    const std::string text = r.getRegressionResult();
    const std::string head = "Regression Parametric\n\nGaussian\n\nNumber of MSP Samples:\t120\n\nFit Error:\t";
    // rfind with start position 0 can only match at index 0, so this is a prefix check. The fit
    // error that follows the head is not pinned to a value here.
    EXPECT_EQ(text.rfind(head, 0), 0u) << text;
    // Mean 60.5 and population deviation sqrt(14399/12), no final break.
    EXPECT_TRUE(endsWith(text, "\n\nDistribution Parameters:\nMean: 60.50000\nStd: 34.63981")) << text;
}

TEST(Report, NonParametricReport)
{
    QTemporaryDir dir;
    ParameterRegression r;
    ASSERT_EQ(loadFrom(r, dir, gaussianSamples(80, 10.0, 2.0)), 1);
    r.setParameter(REGRESSION_TYPE, 1);
    r.process();
    const std::string text = r.getRegressionResult();
    // The whole text is compared. The only computed part is the fit error, printed with %3.5f, and
    // the report ends with two line breaks.
    EXPECT_EQ(text, "Regression Non-Parametric\n\nNumber of MSP Samples:\t80\n\nFit Error:\t" +
                        fmt("%3.5f", MethodsProbe(r).fitError()) + "\n\n");
}

TEST(Report, HybridReportWithAndWithoutLiterature)
{
    for (bool literature : {false, true}) {
        // The trace labels any failure with the branch it came from, because both runs share one
        // body.
        SCOPED_TRACE(literature ? "literature" : "no literature");
        QTemporaryDir dir;
        ParameterRegression r;
        // With no literature, an empty string is passed as the literature text.
        ASSERT_EQ(loadFrom(r, dir, gaussianSamples(50, 40.0, 4.0),
                           literature ? gaussianLiterature(42.0, 5.0) : std::string()),
                  1);
        r.setParameter(REGRESSION_TYPE, 3);
        // The hybrid source follows the branch: 2 when literature is loaded, 1 when it is not.
        r.setParameter(HYBRID_SOURCE, literature ? 2 : 1);
        r.process();
        MethodsProbe p(r);
        const std::string text = r.getRegressionResult();
        // The expected MSP data line is recomputed from the probe's samples, using the mean and
        // the population deviation (divided by 50, not 49).
        double mean = 0.0;
        for (double s : p.samples()) mean += s;
        mean /= 50.0;
        double sq = 0.0;
        for (double s : p.samples()) sq += (s - mean) * (s - mean);
        std::string expected = "Regression Hybrid\n\n";
        // The best-fit parameters are printed with two decimals here. The MSP data line below uses
        // five.
        expected += fmt("Regression Result:\nDistribution:\tGaussian\nParameters:\t%3.2f,%3.2f\n\n", p.best()[0],
                        p.best()[1]);
        expected += fmt("Fit Error:\t%3.5f\n\n", p.finalHybridError());
        expected += "\n\nMSP Data info:\n";
        expected += fmt("Distribution: Gaussian\nParameters: %3.5f, %3.5f\n\n", mean, std::sqrt(sq / 50.0));
        // The literature block appears only when a literature file was given, with the values
        // passed to gaussianLiterature.
        if (literature) expected += "\n\nLiterature info:\nDistribution: Gaussian\nParameters: 42.00000, 5.00000\n\n";
        expected += "\n\nSamples:\n";
        expected += literature ? "MSP Samples:\t50\nGenerated Samples:\t100\n" : "MSP Samples:\t50\nGenerated Samples:\t100\n";
        EXPECT_EQ(text, expected);
    }
}

TEST(Report, StrippedAndFullParameterStrings)
{
    QTemporaryDir dir;
    ParameterRegression r;
    // These samples have a mean of 16 / 8 = 2, a minimum of 1 and a maximum of 3.
    ASSERT_EQ(loadFrom(r, dir, {1.0, 3.0, 1.0, 3.0, 2.0, 2.0, 1.5, 2.5}), 1);
    MethodsProbe p(r);
    r.setParameter(REGRESSION_TYPE, 0);
    r.setParameter(PARAMETRIC_DISTRIBUTION, 3);
    r.process();
    // Lamda 0.50000 is 1 / 2, the reciprocal of the sample mean.
    EXPECT_EQ(p.parametersStringStripped(), "0.50000");
    EXPECT_EQ(p.parametersString(), "Distribution Parameters:\nLamda: 0.50000");
    r.setParameter(PARAMETRIC_DISTRIBUTION, 4);
    r.process();
    // A and B are the sample minimum 1 and maximum 3. The stripped form separates them with a tab.
    EXPECT_EQ(p.parametersStringStripped(), "1.00000\t3.00000");
    EXPECT_EQ(p.parametersString(), "Distribution Parameters:\nA: 1.00000\nB: 3.00000");
    r.setParameter(PARAMETRIC_DISTRIBUTION, 5);
    r.process();
    // For distribution 5 only the header line is produced, with no parameter lines.
    EXPECT_EQ(p.parametersString(), "Distribution Parameters:\n");
    // The mixture components are set directly rather than fitted, so the expected strings do not
    // depend on a fit.
    p.parametricDistribution() = 2;
    p.mixtureComponents() = {{1.5, 0.25, 0.5}, {2.5, 0.5, 0.5}};
    // In the stripped mixture form the cluster index is printed as an integer, and each value is
    // followed by a tab, including the last.
    EXPECT_EQ(p.parametersStringStripped(), "0\t1.50000\t0.25000\t0.50000\t1\t2.50000\t0.50000\t0.50000\t");
    EXPECT_EQ(p.parametersString(),
              "Distribution Parameters:\nCluster: 0, Mean 1.50000, Std: 0.25000, w: 0.50000\n"
              "Cluster: 1, Mean 2.50000, Std: 0.50000, w: 0.50000\n");
    p.parametricDistribution() = 9;
    // An unrecognised distribution number gives an empty stripped string.
    EXPECT_EQ(p.parametersStringStripped(), "");
}

TEST(Report, DistancesToTheTheoreticalCurvesAreListedNearestFirst)
{
    QTemporaryDir dir;
    ParameterRegression r;
    ASSERT_EQ(loadFrom(r, dir, gaussianSamples(150, 40.0, 4.0)), 1);
    r.setParameter(REGRESSION_TYPE, 1);
    r.process();
    const std::string text = MethodsProbe(r).errorWithParametric();
    std::vector<double> d;
    size_t pos = 0;
    int lines = 0;
    while ((pos = text.find("\tDistance: ", pos)) != std::string::npos) {
        // 11 is the length of "\tDistance: ", so pos now points at the number, and strtod reads it
        // from there.
        pos += 11;
        d.push_back(std::strtod(text.c_str() + pos, nullptr));
        ++lines;
    }
    // Six distance lines are expected, one for each theoretical distribution named in the
    // comparison test below.
    EXPECT_EQ(lines, 6);
    for (size_t i = 1; i < d.size(); ++i)
        if (!std::isnan(d[i]) && !std::isnan(d[i - 1])) {
            EXPECT_LE(d[i - 1], d[i]);
        }
    EXPECT_EQ(text.rfind("Distribution: ", 0), 0u);
    EXPECT_TRUE(endsWith(text, "\n\n"));
}

TEST(Report, CompareAllListsEveryMethodAndDoesNotGrow)
{
    QTemporaryDir dir;
    ParameterRegression r;
    ASSERT_EQ(loadFrom(r, dir, gaussianSamples(60, 1.1, 0.08), gaussianLiterature(1.08, 0.09)), 1);
    r.setParameter(REGRESSION_TYPE, 4);
    ASSERT_EQ(r.process(), 1);
    const std::string text = r.getRegressionResult();
    // The comparison report must begin with the parametric block, and its first entry is the
    // Gaussian.
    EXPECT_EQ(text.rfind("\n\nParametric:\nDistribution: Gaussian\tError: ", 0), 0u) << text;
    size_t pos = 0;
    for (const char* name : {"Gaussian", "Levy", "Gaussian Mixture", "Exponential", "Uniform", "Gamma"}) {
        // The tab after the name keeps "Gaussian" from matching "Gaussian Mixture". Searching from
        // just past the previous match forces the names to appear in this order.
        const size_t at = text.find(std::string("Distribution: ") + name + "\tError: ", pos);
        ASSERT_NE(at, std::string::npos) << name;
        pos = at + 1;
    }
    // The section markers must follow the distribution list, in this order.
    for (const char* part : {"\n\n\n\n\nNon-Parametric:\nKernel:\t", "Comparison with Theoretical PDFs:\n",
                             "Polynomial:\t", "\n\n\nHybrid\nUsing MSP & Literature:\t", "\n\n\n\nSmall Sample:\t",
                             "Regression Hybrid:\n\n Regression Result:\n"}) {
        const size_t at = text.find(part, pos);
        ASSERT_NE(at, std::string::npos) << part;
        pos = at + 1;
    }
    // The settings the run changed stay changed.
    MethodsProbe p(r);
    EXPECT_EQ(p.nonParametricMethod(), 1);
    EXPECT_EQ(p.parametricDistribution(), 0);
    EXPECT_EQ(p.hybridSource(), 2);
    // A second comparison writes the same report, not twice as much.
    r.process();
    const std::string again = r.getRegressionResult();
    // Equal sizes show that a second process() rebuilds the report instead of appending to the
    // first one.
    EXPECT_EQ(again.size(), text.size());
}

TEST(Report, UnknownTypeGivesAnEmptyText)
{
    QTemporaryDir dir;
    ParameterRegression r;
    ASSERT_EQ(loadFrom(r, dir, gaussianSamples(30, 5.0, 1.0)), 1);
    r.setParameter(REGRESSION_TYPE, 7);
    // Type 7 is not a known regression type: process() returns 0 and leaves the result text empty.
    EXPECT_EQ(r.process(), 0);
    EXPECT_EQ(r.getRegressionResult(), "");
}
