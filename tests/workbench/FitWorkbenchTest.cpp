// The workbench dialog on the demo data: controls, enable rules, the four
// error messages, one run per regression type with its plot, closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_item.h>
#include <qwt_plot_layout.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DiagnosticsPage.h"
#include "FitWorkbench.h"
#include "RecordingPrompt.h"
#include "WorkingFolder.h"

namespace {

// Independent figures of the demo files (counted and scanned with python3).
const int kStrokeVelocityCount = 150;
// Kept as text with five decimals because the Uniform test compares them with the end of the
// report, "A: …\nB: …".
const char* const kStrokeVelocityMin = "6.88880";
const char* const kStrokeVelocityMax = "232.58000";

// Only name and active are set; every other field keeps its default construction.
PARAMETER_STATUS status(const std::string& name)
{
    PARAMETER_STATUS s;
    s.name = name;
    s.active = true;
    return s;
}

// Builds one workbench dialog for a disability and parameter, with messages routed into prompt.
// The destructor body detaches the prompt first; then dialog, declared last, is destroyed before
// prompt, so the dialog never points at a destroyed prompt.
struct Workbench {
    Workbench(const std::string& disability, const std::string& parameter)
        : dialog(new FitWorkbench(status(parameter), disability))
    {
        // The tests read prompt's criticals and questions lists, and steer its answer.
        dialog->setPrompt(&prompt);
    }
    ~Workbench() { dialog->setPrompt(nullptr); }

    template <class T>
    T* child(const char* name) const
    {
        // Looked up by object name. A missing widget is reported with its name, but null is still
        // returned, since ASSERT cannot be used in a function returning a value.
        T* w = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox* combo(const char* name) const { return child<QComboBox>(name); }
    // QComboBox signals only on a real change, so choosing the current index runs none of the
    // dialog's reactions.
    void selectType(int type) const { combo("regressionType")->setCurrentIndex(type); }
    void process() const { child<QPushButton>("processButton")->click(); }
    QString text() const { return child<QPlainTextEdit>("resultText")->toPlainText(); }

    RecordingPrompt prompt;
    std::unique_ptr<FitWorkbench> dialog;
};

QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// Only curve items, in the plot's item order; a null plot gives an empty list.
std::vector<QwtPlotCurve*> curves(QwtPlot* plot)
{
    std::vector<QwtPlotCurve*> out;
    if (!plot) return out;
    for (QwtPlotItem* item : plot->itemList(QwtPlotItem::Rtti_PlotCurve))
        out.push_back(static_cast<QwtPlotCurve*>(item));
    return out;
}

QStringList titles(QwtPlot* plot)
{
    QStringList out;
    for (QwtPlotCurve* c : curves(plot)) out << c->title().text();
    return out;
}

// The first curve with that title, or null when none matches.
QwtPlotCurve* curveNamed(QwtPlot* plot, const QString& title)
{
    for (QwtPlotCurve* c : curves(plot))
        if (c->title().text() == title) return c;
    return nullptr;
}

}  // namespace

TEST(FitWorkbenchWindow, BuildsTheControlsWithTheirItemsRangesAndStartValues)
{
    Workbench w("Stroke", "Velocity");
    FitWorkbench& d = *w.dialog;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Regression Processor"));
    // A non-empty size list means the window icon was actually loaded.
    EXPECT_FALSE(d.windowIcon().availableSizes().isEmpty());  // the icon file was read
    EXPECT_EQ(d.getPlot(), nullptr);

    EXPECT_EQ(items(w.combo("regressionType")),
              QStringList({"Parametric", "Non-Parametric", "Small Sample", "Hybrid", "Compare All"}));
    // The dialog opens on Hybrid, index 3, so its enable rules apply before any choice.
    EXPECT_EQ(w.combo("regressionType")->currentIndex(), 3);
    EXPECT_EQ(w.combo("regressionType")->currentText(), QStringLiteral("Hybrid"));
    EXPECT_EQ(items(w.combo("mspDistribution")),
              QStringList({"Gaussian", "Levy", "Gaussian Mixture", "Exponential", "Uniform", "Gamma"}));
    EXPECT_EQ(w.combo("mspDistribution")->currentIndex(), 0);
    EXPECT_EQ(items(w.combo("nonParametricType")), QStringList({"Kernel", "Polynomial"}));
    EXPECT_EQ(w.combo("nonParametricType")->currentIndex(), 0);
    EXPECT_EQ(items(w.combo("kernelType")),
              QStringList({"Uniform", "Triangular", "Epanechnikov", "Quadric", "Triweight", "Gaussian",
                           "Cosine"}));
    EXPECT_EQ(w.combo("kernelType")->currentText(), QStringLiteral("Gaussian"));
    EXPECT_EQ(items(w.combo("kmeansMethod")),
              QStringList({"Repeated Loyds", "Swap Heuristic", "EZ-Hybrid Heuristic", "Hybrid Heuristic"}));
    EXPECT_EQ(w.combo("kmeansMethod")->currentIndex(), 0);

    QSpinBox* degree = w.child<QSpinBox>("polynomialDegree");
    EXPECT_EQ(degree->minimum(), 1);
    EXPECT_EQ(degree->maximum(), 25);
    EXPECT_EQ(degree->value(), 8);
    QDoubleSpinBox* bandwidth = w.child<QDoubleSpinBox>("bandwidth");
    EXPECT_DOUBLE_EQ(bandwidth->minimum(), 0.01);
    EXPECT_DOUBLE_EQ(bandwidth->maximum(), 5.0);
    EXPECT_DOUBLE_EQ(bandwidth->singleStep(), 0.01);
    EXPECT_DOUBLE_EQ(bandwidth->value(), 1.1);
    QSpinBox* clusters = w.child<QSpinBox>("clusterCount");
    EXPECT_EQ(clusters->minimum(), 1);
    EXPECT_EQ(clusters->maximum(), 25);
    EXPECT_EQ(clusters->value(), 2);

    QPlainTextEdit* text = w.child<QPlainTextEdit>("resultText");
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_GE(text->minimumHeight(), 250);
    EXPECT_GE(text->minimumWidth(), 280);

    // Every label sits in the parameter group; the button and text beside it.
    QStringList labels;
    // Labels are gathered from the whole dialog, so this checks their texts, not which group holds
    // them.
    for (QLabel* l : d.findChildren<QLabel*>()) labels << l->text();
    for (const char* expected :
         {"Regression Type:", "MSP Data distribution:", "Non-Parametric Regression Type:", "Kernel Type:",
          "Polynomial Degree:", "Bandwidth:", "K-Means Method:", "N-Clusters:"})
        EXPECT_TRUE(labels.contains(QLatin1String(expected))) << expected;
    QStringList groups;
    for (QGroupBox* g : d.findChildren<QGroupBox*>()) groups << g->title();
    EXPECT_TRUE(groups.contains(QStringLiteral("Parameters:")));
    EXPECT_TRUE(groups.contains(QStringLiteral("Result:")));
    EXPECT_EQ(w.child<QPushButton>("processButton")->text(), QStringLiteral("Process!"));
}

struct EnableCase {
    const char* name;
    int type;
    // Expected enabled state of the MSP distribution and non-parametric type combos.
    bool distribution;   // MSP distribution, non-parametric type
    bool nonParametric;  // kernel, degree, bandwidth
    bool clustering;     // k-means method, cluster count
};

// Lets gtest print the case name instead of raw bytes in failure messages.
inline void PrintTo(const EnableCase& c, std::ostream* os) { *os << c.name; }

class FitWorkbenchEnable : public ::testing::TestWithParam<EnableCase> {};

TEST_P(FitWorkbenchEnable, EnablesTheControlsOfTheChosenMethod)
{
    const EnableCase& c = GetParam();
    Workbench w("Stroke", "Velocity");
    // Start from another type so that the change is seen.
    w.selectType(c.type == 4 ? 2 : 4);
    w.selectType(c.type);
    EXPECT_EQ(w.combo("mspDistribution")->isEnabled(), c.distribution);
    EXPECT_EQ(w.combo("nonParametricType")->isEnabled(), c.distribution);
    EXPECT_EQ(w.combo("kernelType")->isEnabled(), c.nonParametric);
    EXPECT_EQ(w.child<QSpinBox>("polynomialDegree")->isEnabled(), c.nonParametric);
    EXPECT_EQ(w.child<QDoubleSpinBox>("bandwidth")->isEnabled(), c.nonParametric);
    EXPECT_EQ(w.combo("kmeansMethod")->isEnabled(), c.clustering);
    EXPECT_EQ(w.child<QSpinBox>("clusterCount")->isEnabled(), c.clustering);
}

// Small Sample disables all seven controls; Compare All enables all of them.
INSTANTIATE_TEST_SUITE_P(EveryType, FitWorkbenchEnable,
                         ::testing::Values(EnableCase{"Parametric", 0, true, false, true},
                                           EnableCase{"NonParametric", 1, false, true, true},
                                           EnableCase{"SmallSample", 2, false, false, false},
                                           EnableCase{"Hybrid", 3, true, false, true},
                                           EnableCase{"CompareAll", 4, true, true, true}),
                         [](const ::testing::TestParamInfo<EnableCase>& i) { return i.param.name; });

TEST(FitWorkbenchWindow, StartsWithTheEnableStatesOfTheHybridSelection)
{
    Workbench w("Stroke", "Velocity");
    EXPECT_TRUE(w.combo("mspDistribution")->isEnabled());
    EXPECT_FALSE(w.combo("kernelType")->isEnabled());
    EXPECT_TRUE(w.combo("kmeansMethod")->isEnabled());
}

TEST(FitWorkbenchWindow, HybridChoiceLeavesTheDistributionAlone)
{
    // The hybrid state never leaves 1, with or without a literature file.
    for (const char* parameter : {"Velocity", "Cadence"}) {
        Workbench w("Stroke", parameter);
        // Uniform (index 4) is chosen, then both handlers run directly; the selection must come
        // back unchanged for either parameter.
        w.combo("mspDistribution")->setCurrentIndex(4);
        w.dialog->hybridRegressionTypeChanged();
        w.dialog->weightValue();
        EXPECT_EQ(w.combo("mspDistribution")->currentIndex(), 4) << parameter;
    }
}

// ---- the four messages of a run

struct ErrorCase {
    const char* name;
    const char* disability;
    const char* parameter;
    const char* message;
};

inline void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class FitWorkbenchErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FitWorkbenchErrors, ReportsTheFailureAndMakesNoPlot)
{
    const ErrorCase& c = GetParam();
    WorkingFolder folder;
    ASSERT_TRUE(folder.valid());
    // One empty disability folder and one holding four broken sample sets, for the import failures
    // below.
    folder.makeFolder("Empty");
    folder.write("Tiny", "One_msp.data", "5\n");
    folder.write("Tiny", "Flat_msp.data", "3 3 3 3 3 3\n");
    // The explicit length of 16 keeps every byte of the literal, the leading control bytes
    // included.
    folder.write("Tiny", "Garbage_msp.data", std::string("\x01\xff garbage 1 2 3", 16));
    folder.write("Tiny", "OnlyLiterature_literature.data", "[DATA]\ndistribution=Gaussian\nm=1\ns=2\n");

    for (int type = 0; type <= 4; ++type) {
        // A new workbench for each type, so criticals starts empty and the single-message check
        // holds for all five types.
        Workbench w(c.disability, c.parameter);
        w.selectType(type);
        w.process();
        ASSERT_EQ(w.prompt.criticals.size(), 1) << type;
        // The prompt joins title and text with " / ", so every failure arrives with the title
        // "Error".
        EXPECT_EQ(w.prompt.criticals.front(), QStringLiteral("Error / ") + QLatin1String(c.message)) << type;
        EXPECT_EQ(w.dialog->getPlot(), nullptr);
        EXPECT_TRUE(w.text().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Data, FitWorkbenchErrors,
    ::testing::Values(ErrorCase{"NoDisabilityFolder", "Cataract", "Velocity", "Error setting data"},
                      ErrorCase{"NoFiles", "Empty", "Velocity", "Error importing data!"},
                      ErrorCase{"OneSample", "Tiny", "One", "Error importing data!"},
                      ErrorCase{"AllSamplesEqual", "Tiny", "Flat", "Error importing data!"},
                      ErrorCase{"GarbageFile", "Tiny", "Garbage", "Error importing data!"},
                      ErrorCase{"LiteratureOnly", "Tiny", "OnlyLiterature", "Error importing data!"}),
    [](const ::testing::TestParamInfo<ErrorCase>& i) { return i.param.name; });

// An existing folder without the parameter's files ends in the same import error as the Tiny
// cases.
TEST(FitWorkbenchErrorsDemo, ParameterWithoutFilesInTheDemoData)
{
    Workbench w("Stroke", "No Such Parameter");
    w.process();
    ASSERT_EQ(w.prompt.criticals.size(), 1);
    EXPECT_EQ(w.prompt.criticals.front(), QStringLiteral("Error / Error importing data!"));
    EXPECT_EQ(w.dialog->getPlot(), nullptr);
}

// ---- one run per type on the demo data

struct ExpectedCurve {
    const char* title;
    int width;
    Qt::GlobalColor colour;
    // True when the curve is drawn as vertical sticks, as the histograms are; false for lines.
    bool sticks;
    bool antialiased;
};

struct RunCase {
    const char* name;
    int type;
    const char* parameter;
    const char* heading;  // the result text starts with it
    std::vector<ExpectedCurve> curves;
    // The run uses a copy holding only the parameter's _msp.data, in a folder named "Samples
    // Only".
    bool withoutLiterature = false;  // run on a copy of the samples alone
    // SmallSample overrides this with Parkinson.
    const char* disability = "Stroke";
};

inline void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class FitWorkbenchRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(FitWorkbenchRun, FillsTheTextAndPlotsTheMethodsCurvesInOrder)
{
    const RunCase& c = GetParam();
    std::unique_ptr<WorkingFolder> folder;
    std::string disability = c.disability;
    if (c.withoutLiterature) {
        folder.reset(new WorkingFolder);
        // Only the samples file is copied, so this disability has no literature data.
        ASSERT_TRUE(folder->copyDemo("Stroke", std::string(c.parameter) + "_msp.data", "Samples Only"));
        disability = "Samples Only";
    }
    Workbench w(disability, c.parameter);
    w.selectType(c.type);
    w.process();
    EXPECT_TRUE(w.prompt.criticals.isEmpty()) << w.prompt.criticals.join(QStringLiteral("; ")).toStdString();
    const QString text = w.text();
    EXPECT_TRUE(text.startsWith(QLatin1String(c.heading))) << text.left(120).toStdString();

    QwtPlot* plot = w.dialog->getPlot();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->windowTitle(), QStringLiteral("Fit Plot (PDF)"));
    if (!c.withoutLiterature) {
        EXPECT_FALSE(plot->windowIcon().availableSizes().isEmpty());
    }
    EXPECT_EQ(plot->pos(), QPoint(0, 0));
    EXPECT_EQ(plot->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("probability"));
    EXPECT_EQ(plot->axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Parameter Value"));
    EXPECT_EQ(plot->size(), QSize(640, 480));
    EXPECT_EQ(plot->canvasBackground().color(), QColor(Qt::white));
    EXPECT_TRUE(plot->isVisible());
    EXPECT_TRUE(plot->isWindow());
    ASSERT_NE(qobject_cast<QwtLegend*>(plot->legend()), nullptr);
    EXPECT_EQ(plot->plotLayout()->legendPosition(), QwtPlot::BottomLegend);

    QStringList expected;
    for (const ExpectedCurve& s : c.curves) expected << QLatin1String(s.title);
    // The titles must match exactly and in order; the style loop below depends on this to pair
    // drawn[i] with c.curves[i].
    ASSERT_EQ(titles(plot), expected);
    const std::vector<QwtPlotCurve*> drawn = curves(plot);
    for (size_t i = 0; i < drawn.size(); ++i) {
        const ExpectedCurve& s = c.curves[i];
        SCOPED_TRACE(s.title);
        EXPECT_EQ(drawn[i]->pen().width(), s.width);
        EXPECT_EQ(drawn[i]->pen().color(), QColor(s.colour));
        EXPECT_EQ(drawn[i]->pen().style(), Qt::SolidLine);
        EXPECT_EQ(drawn[i]->style(), s.sticks ? QwtPlotCurve::Sticks : QwtPlotCurve::Lines);
        EXPECT_EQ(drawn[i]->testRenderHint(QwtPlotItem::RenderAntialiased), s.antialiased);
    }
    // Every density the library builds has 500 points; the samples form the
    // histogram (at most 20 bins).
    QwtPlotCurve* fit = curveNamed(plot, QStringLiteral("Fit"));
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->dataSize(), 500u);
    // Takes the first curve when its title ends in "Samples", as "Samples" in Parametric or "MSP
    // Samples" in SmallSample. Otherwise it searches for "MSP Samples"; in the Hybrid cases the
    // first curve is "MSP Fit".
    QwtPlotCurve* samples = curves(plot)[0]->title().text().endsWith(QLatin1String("Samples"))
                                ? curves(plot)[0]
                                : curveNamed(plot, QStringLiteral("MSP Samples"));
    ASSERT_NE(samples, nullptr);
    EXPECT_GE(samples->dataSize(), 2u);
    // A histogram of 2 to 20 bars.
    EXPECT_LE(samples->dataSize(), 20u);
}

INSTANTIATE_TEST_SUITE_P(
    DemoData, FitWorkbenchRun,
    ::testing::Values(
        RunCase{"Parametric", 0, "Velocity", "Regression Parametric\n\nGaussian\n\nNumber of MSP Samples:\t150\n\n",
                {{"Samples", 2, Qt::blue, true, false}, {"Fit", 5, Qt::red, false, false}}},
        RunCase{"NonParametric", 1, "Velocity", "Regression Non-Parametric\n\nNumber of MSP Samples:\t150\n\n",
                {{"Samples", 2, Qt::blue, true, true}, {"Fit", 5, Qt::red, false, true}}},
        RunCase{"SmallSample", 2, "Velocity", "Regression Hybrid:\n\n Regression Result:\n",
                {{"MSP Samples", 2, Qt::green, true, false},
                 {"MSP Fit", 2, Qt::darkGray, false, false},
                 {"Literature", 2, Qt::cyan, false, false},
                 {"Fit", 5, Qt::red, false, false},
                 {"Augmented Samples", 2, Qt::blue, true, false}},
                false,
                "Parkinson"},
        RunCase{"HybridWithLiterature", 3, "Velocity", "Regression Hybrid\n\nRegression Result:\nDistribution:\tGaussian\n",
                {{"MSP Fit", 2, Qt::magenta, false, false},
                 {"Literature", 2, Qt::cyan, false, false},
                 {"Augmented Samples", 5, Qt::blue, true, false},
                 {"MSP Samples", 2, Qt::green, true, false},
                 {"Fit", 2, Qt::red, false, false}}},
        RunCase{"HybridWithoutLiterature", 3, "Velocity", "Regression Hybrid\n\nRegression Result:\nDistribution:\tGaussian\n",
                {{"MSP Fit", 2, Qt::magenta, false, false},
                 {"Augmented Samples", 5, Qt::blue, true, false},
                 {"MSP Samples", 2, Qt::green, true, false},
                 {"Fit", 2, Qt::red, false, false}},
                true}),
    [](const ::testing::TestParamInfo<RunCase>& i) { return i.param.name; });

// Without selectType, the starting Hybrid choice is what runs.
TEST(FitWorkbenchRuns, ProcessRightAfterConstructionRunsTheHybridRegression)
{
    Workbench w("Stroke", "Velocity");
    w.process();
    EXPECT_TRUE(w.prompt.criticals.isEmpty());
    EXPECT_TRUE(w.text().startsWith(QLatin1String("Regression Hybrid\n\n")));
    EXPECT_NE(w.dialog->getPlot(), nullptr);
}

TEST(FitWorkbenchRuns, HybridReportWithoutLiteratureHasNoLiteratureBlock)
{
    WorkingFolder folder;
    ASSERT_TRUE(folder.copyDemo("Stroke", "Velocity_msp.data", "Samples Only"));
    Workbench w("Samples Only", "Velocity");
    w.process();
    EXPECT_FALSE(w.text().contains(QLatin1String("Literature info")));
    EXPECT_EQ(curveNamed(w.dialog->getPlot(), QStringLiteral("Literature")), nullptr);
}

TEST(FitWorkbenchRuns, CompareAllShowsTheTextWithoutAPlot)
{
    // Fewer samples: the comparison runs every method.
    Workbench w("Parkinson", "Velocity");
    w.selectType(4);
    w.process();
    EXPECT_TRUE(w.prompt.criticals.isEmpty());
    EXPECT_EQ(w.dialog->getPlot(), nullptr);
    const QString text = w.text();
    EXPECT_TRUE(text.startsWith(QLatin1String("\n\nParametric:\n"))) << text.left(60).toStdString();
    // The six distributions in type order, whichever is best.
    int last = -1;
    // Each distribution must appear after the previous one. A missing name gives -1, which fails
    // against the starting last of -1.
    for (const char* name : {"Gaussian\t", "Levy\t", "Gaussian Mixture\t", "Exponential\t", "Uniform\t", "Gamma\t"}) {
        const int at = text.indexOf(QStringLiteral("Distribution: ") + QLatin1String(name));
        EXPECT_GT(at, last) << name;
        last = at;
    }
    for (const char* part : {"Non-Parametric:\n", "Kernel:\t", "Polynomial:\t", "Hybrid\n", "Small Sample:\t"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part;
}

TEST(FitWorkbenchRuns, TheChosenDistributionReachesTheRegression)
{
    // Uniform bounds are the smallest and largest sample.
    Workbench w("Stroke", "Velocity");
    w.selectType(0);
    // Index 4 is Uniform, whose reported bounds A and B must equal the sample minimum and maximum.
    w.combo("mspDistribution")->setCurrentIndex(4);
    w.process();
    const QString text = w.text();
    EXPECT_TRUE(text.startsWith(QLatin1String("Regression Parametric\n\nUniform\n\n"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("A: %1\nB: %2").arg(QLatin1String(kStrokeVelocityMin),
                                                                  QLatin1String(kStrokeVelocityMax))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Number of MSP Samples:\t%1\n").arg(kStrokeVelocityCount)));
}

TEST(FitWorkbenchRuns, ANewRunReplacesThePlotWindow)
{
    Workbench w("Stroke", "Velocity");
    w.selectType(0);
    w.process();
    ASSERT_NE(w.dialog->getPlot(), nullptr);
    w.selectType(1);
    w.process();
    int plots = 0;
    // Only one QwtPlot remains a top-level window after the second run; the surviving plot is the
    // antialiased non-parametric one.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QwtPlot*>(top)) ++plots;
    EXPECT_EQ(plots, 1);
    EXPECT_TRUE(curves(w.dialog->getPlot())[0]->testRenderHint(QwtPlotItem::RenderAntialiased));
}

TEST(FitWorkbenchRuns, ACompareAllRunKeepsTheLastPlot)
{
    Workbench w("Parkinson", "Velocity");
    w.selectType(0);
    w.process();
    QwtPlot* before = w.dialog->getPlot();
    ASSERT_NE(before, nullptr);
    w.selectType(4);
    // Compare All draws no plot, yet getPlot still returns the Parametric run's window.
    w.process();
    EXPECT_EQ(w.dialog->getPlot(), before);
}

TEST(FitWorkbenchRuns, NoPlottedPointIsUndefinedForAnyDistribution)
{
    // Degenerate fits (an empty cluster, a density left of its location)
    // give undefined ordinates; the plot leaves them out and keeps finite
    // axis bounds.
    Workbench w("Stroke", "Velocity");
    w.selectType(0);
    // One dialog for all six distributions; each run replaces the previous plot before it is
    // checked.
    for (int distribution = 0; distribution < 6; ++distribution) {
        SCOPED_TRACE(distribution);
        w.combo("mspDistribution")->setCurrentIndex(distribution);
        w.process();
        QwtPlot* plot = w.dialog->getPlot();
        ASSERT_NE(plot, nullptr);
        for (QwtPlotCurve* c : curves(plot)) {
            for (size_t i = 0; i < c->dataSize(); ++i) {
                // ASSERT ends the test at the first undefined point instead of reporting every
                // one.
                ASSERT_TRUE(std::isfinite(c->sample(i).x()) && std::isfinite(c->sample(i).y()));
            }
        }
        const QwtInterval y = plot->axisInterval(QwtPlot::yLeft);
        EXPECT_TRUE(std::isfinite(y.minValue()) && std::isfinite(y.maxValue()));
    }
}

// ---- closing

TEST(FitWorkbenchClose, AsksFirstAndKeepsEverythingOnNo)
{
    Workbench w("Stroke", "Velocity");
    w.dialog->show();
    w.selectType(0);
    w.process();
    ASSERT_NE(w.dialog->getPlot(), nullptr);
    w.prompt.answer = false;
    w.dialog->close();
    // Closing with a plot open asks exactly this once. No keeps both the dialog and its plot.
    ASSERT_EQ(w.prompt.questions, QStringList({"Exit? / Exit program?"}));
    EXPECT_TRUE(w.dialog->isVisible());
    EXPECT_NE(w.dialog->getPlot(), nullptr);
}

TEST(FitWorkbenchClose, YesReleasesThePlotAndCloses)
{
    Workbench w("Stroke", "Velocity");
    w.dialog->show();
    w.selectType(0);
    w.process();
    w.prompt.answer = true;
    w.dialog->close();
    EXPECT_EQ(w.prompt.questions.size(), 1);
    EXPECT_FALSE(w.dialog->isVisible());
    // After yes the dialog is hidden and getPlot returns null.
    EXPECT_EQ(w.dialog->getPlot(), nullptr);
}

TEST(FitWorkbenchClose, EscapeAsksTheSameQuestion)
{
    Workbench w("Stroke", "Velocity");
    w.dialog->show();
    w.prompt.answer = false;
    // Escape goes through the same question: the first press with no keeps the dialog, and the
    // second with yes closes it.
    QTest::keyClick(w.dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(w.prompt.questions.size(), 1);
    EXPECT_TRUE(w.dialog->isVisible());
    w.prompt.answer = true;
    QTest::keyClick(w.dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(w.prompt.questions.size(), 2);
    EXPECT_FALSE(w.dialog->isVisible());
}

TEST(FitWorkbenchClose, ALongRunIgnoresClosingAndASecondProcess)
{
    // Fewer samples: the comparison runs every method.
    Workbench w("Parkinson", "Velocity");
    w.dialog->show();
    w.prompt.answer = true;
    w.selectType(4);
    bool sawBusy = false;
    bool sawProgress = false;
    // Fires 50 ms into the Compare All run, which must process events meanwhile. The callback
    // records the busy flag and a visible progress dialog, then tries to close and to process
    // again.
    QTimer::singleShot(50, w.dialog.get(), [&]() {
        sawBusy = w.dialog->isBusy();
        for (QDialog* p : w.dialog->findChildren<QDialog*>(QStringLiteral("regressionProgress")))
            if (p->isVisible()) sawProgress = true;
        w.dialog->close();
        w.dialog->manageButtonClick(w.child<QPushButton>("processButton"));
    });
    // Returns only after the run; the timer callback runs inside this call.
    w.process();
    EXPECT_TRUE(sawBusy);
    EXPECT_TRUE(sawProgress);
    EXPECT_FALSE(w.dialog->isBusy());
    // The close attempt during the run neither asked a question nor hid the dialog, and the second
    // process click raised no error.
    EXPECT_TRUE(w.prompt.questions.isEmpty());
    EXPECT_TRUE(w.dialog->isVisible());
    EXPECT_TRUE(w.prompt.criticals.isEmpty());
    EXPECT_TRUE(w.text().startsWith(QLatin1String("\n\nParametric:\n")));
}

// The "Diagnostics" page beside the report: a row per family with the best
// one marked, a Q-Q plot of the samples and the distribution functions.
TEST(FitWorkbenchDiagnostics, ShowsTheTableAndPlotsForTheDemoSamples)
{
    Workbench w("Stroke", "Velocity");
    w.dialog->showDiagnostics();
    DiagnosticsPage* page = w.dialog->diagnosticsPage();
    ASSERT_NE(page, nullptr);
    QTableWidget* table = page->table();
    ASSERT_EQ(table->rowCount(), 6);
    int marked = 0;
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0)->text().startsWith(QChar(0x2605))) ++marked;
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(page->qqPlot()->itemList(QwtPlotItem::Rtti_PlotCurve).size(), 2);
    // Samples plus one curve per fitted family.
    EXPECT_GE(page->cdfPlot()->itemList(QwtPlotItem::Rtti_PlotCurve).size(), 5);
    const auto* qq = static_cast<const QwtPlotCurve*>(page->qqPlot()->itemList(QwtPlotItem::Rtti_PlotCurve).front());
    // The first Q-Q curve holds one point per sample, 150 for the demo file.
    EXPECT_EQ(qq->dataSize(), static_cast<size_t>(kStrokeVelocityCount));
}

TEST(FitWorkbenchDiagnostics, MissingSamplesSayWhichFile)
{
    Workbench w("Stroke", "No Such Parameter");
    w.dialog->showDiagnostics();
    // With no samples the table stays empty, and the note names the missing file.
    EXPECT_EQ(w.dialog->diagnosticsPage()->table()->rowCount(), 0);
    EXPECT_TRUE(w.dialog->diagnosticsPage()->note()->text().contains(QLatin1String("No Such Parameter_msp.data")));
}
