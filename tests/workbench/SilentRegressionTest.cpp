// The unattended choice between the best distribution and the small-sample
// regression, through the dialog and through the engine call.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

#include <ostream>
#include <string>

#include "FitWorkbench.h"
#include "RecordingPrompt.h"
#include "SilentRegression.h"
#include "WorkingFolder.h"
#include "estimation/ParameterRegression.h"

namespace {

PARAMETER_STATUS status(const std::string& name)
{
    // Every status built here is active and carries only the parameter name.
    PARAMETER_STATUS s;
    s.name = name;
    s.active = true;
    return s;
}

// The settings of the controls, to see that a silent run leaves them alone.
QString controlState(const FitWorkbench& d)
{
    QString out;
    // Records object name, current index and enabled flag of every combo box and spin box, plus
    // all plain-text contents, as one comparable string.
    for (QComboBox* c : d.findChildren<QComboBox*>())
        out += QStringLiteral("%1=%2,%3;").arg(c->objectName()).arg(c->currentIndex()).arg(c->isEnabled());
    for (QSpinBox* s : d.findChildren<QSpinBox*>())
        out += QStringLiteral("%1=%2,%3;").arg(s->objectName()).arg(s->value()).arg(s->isEnabled());
    for (QPlainTextEdit* t : d.findChildren<QPlainTextEdit*>()) out += t->toPlainText();
    return out;
}

// "[name]\nt=Parametric\ni=<distribution>\t<count>\t<numbers>\n\n" or
// "[name]\nt=smallSample\ni=<Y name>\t<a>\t<b>\t<Q name>\t<a>\t<b>\t<w>\n\n".
// A mixture lists each component's index before its numbers.
const char* const kNumber = "-?(?:[0-9]+\\.[0-9]+|nan|-?inf)";
// Whole numbers are also allowed here, so a mixture's component indexes can appear among the
// values.
const char* const kNumberOrIndex = "-?(?:[0-9]+(?:\\.[0-9]+)?|nan|inf)";

bool wellFormed(const std::string& block, const std::string& name, int count, std::string* type)
{
    // Escaped so a name such as "Gait Cycle" is matched literally.
    const QString n = QRegularExpression::escape(QString::fromStdString(name));
    const QString names = QStringLiteral("(?:Gaussian|Levy|Gaussian Mixture|Exponential|Uniform|Gamma)");
    const QString num = QLatin1String(kNumber);
    // Requires the expected sample count and at least one value. Example:
    // "[Velocity]\nt=Parametric\ni=Gaussian\t36\t1.20\t0.30\n\n" matches when count is 36.
    const QRegularExpression parametric(QStringLiteral("^\\[%1\\]\\nt=Parametric\\ni=%2\\t%3\\t(?:%4\\t?)+\\n\\n$")
                                            .arg(n, names, QString::number(count), QLatin1String(kNumberOrIndex)));
    const QRegularExpression small(
        QStringLiteral("^\\[%1\\]\\nt=smallSample\\ni=%2\\t%3\\t%3\\t%2\\t%3\\t%3\\t%3\\n\\n$").arg(n, names, num));
    const QString text = QString::fromStdString(block);
    // The parametric form is tried first; *type is written only when a form matches.
    if (parametric.match(text).hasMatch()) {
        *type = "Parametric";
        return true;
    }
    if (small.match(text).hasMatch()) {
        *type = "smallSample";
        return true;
    }
    return false;
}

}  // namespace

TEST(SilentRegression, MissingDisabilityFolderGivesNullAndLeavesTheControlsAlone)
{
    RecordingPrompt prompt;
    FitWorkbench d(status("Velocity"), "Stroke");
    d.setPrompt(&prompt);
    // Moves the regression type off its default before the snapshot, so a silent run that reset it
    // would change the recorded state.
    d.findChild<QComboBox*>(QStringLiteral("regressionType"))->setCurrentIndex(1);
    const QString before = controlState(d);
    // A missing disability folder returns the string "null", raises no critical prompt and creates
    // no plot.
    EXPECT_EQ(d.processSilent("No Such Disability", "Velocity", "ignored"), "null");
    EXPECT_EQ(controlState(d), before);
    EXPECT_TRUE(prompt.criticals.isEmpty());
    EXPECT_EQ(d.getPlot(), nullptr);
    d.setPrompt(nullptr);
}

struct NullCase {
    const char* name;
    const char* disability;
    const char* parameter;
};

// Lets googletest print a case by its name instead of dumping its bytes.
inline void PrintTo(const NullCase& c, std::ostream* os) { *os << c.name; }

class SilentRegressionNull : public ::testing::TestWithParam<NullCase> {};

TEST_P(SilentRegressionNull, UnusableDataGivesNull)
{
    WorkingFolder folder;
    ASSERT_TRUE(folder.valid());
    folder.makeFolder("Empty");
    // Four unusable files: a single value, all-equal values, an empty file and a file starting
    // with text. Together with the missing and empty folders, each case must yield "null".
    folder.write("Tiny", "One_msp.data", "7.5\n");
    folder.write("Tiny", "Flat_msp.data", "2 2 2 2\n");
    folder.write("Tiny", "Empty_msp.data", "");
    folder.write("Tiny", "Text_msp.data", "abc 1 2 3\n");
    ParameterRegression regression;
    EXPECT_EQ(SilentRegression::choose(regression, GetParam().disability, GetParam().parameter), "null");
}

INSTANTIATE_TEST_SUITE_P(Data, SilentRegressionNull,
                         ::testing::Values(NullCase{"NoFolder", "Missing", "X"},
                                           NullCase{"NoFile", "Empty", "X"},
                                           NullCase{"OneSample", "Tiny", "One"},
                                           NullCase{"AllEqual", "Tiny", "Flat"},
                                           NullCase{"EmptyFile", "Tiny", "Empty"},
                                           NullCase{"LeadingText", "Tiny", "Text"}),
                         [](const ::testing::TestParamInfo<NullCase>& i) { return i.param.name; });

struct BlockCase {
    const char* name;
    const char* disability;
    const char* parameter;
    int count;  // measured values in the demo file
};

inline void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class SilentRegressionBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(SilentRegressionBlock, ReturnsTheBetterMethodsBlock)
{
    const BlockCase& c = GetParam();
    RecordingPrompt prompt;
    FitWorkbench d(status(c.parameter), c.disability);
    d.setPrompt(&prompt);
    const std::string block = d.processSilent(c.disability, c.parameter, "");
    std::string type;
    // The block's shape is checked first; the exact text is compared below against what the
    // library produces itself.
    ASSERT_TRUE(wellFormed(block, c.parameter, c.count, &type)) << block;

    // The two errors the choice rests on, from the library itself.
    ParameterRegression first;
    first.setDisability(c.disability);
    first.setParameter(status(c.parameter));
    ASSERT_TRUE(first.loadData() && first.initializeData());
    // The two parameter sets differ only in their first value, 1 here and 2 for the small-sample
    // pass.
    const double distributionPass[] = {1, 0, 0, 0, 5, 8, 1.1, 0, 2, 2, 0.5};
    for (int i = 0; i < REGRESSION_PARAMETER_COUNT; ++i)
        first.setParameter(static_cast<RegressionParameter>(i), distributionPass[i]);
    // The distribution pass computes theoretical PDFs and reads the parametric error, while the
    // second pass runs process() and reads the small-sample error.
    first.calculateTheoreticalPDFs();
    const std::string distributionBlock = first.getSampleErrorWithDistributions();
    const double parametricError = first.getParametricError();

    ParameterRegression second;
    second.setDisability(c.disability);
    second.setParameter(status(c.parameter));
    ASSERT_TRUE(second.loadData() && second.initializeData());
    const double smallSamplePass[] = {2, 0, 0, 0, 5, 8, 1.1, 0, 2, 2, 0.5};
    for (int i = 0; i < REGRESSION_PARAMETER_COUNT; ++i)
        second.setParameter(static_cast<RegressionParameter>(i), smallSamplePass[i]);
    second.process();
    const double smallSampleError = second.getSmallSampleError();

    // The small-sample block wins only when its error is strictly lower. For example, 0.4 against
    // 0.3 picks smallSample, and a tie keeps the parametric block.
    if (parametricError > smallSampleError) {
        EXPECT_EQ(type, "smallSample");
        EXPECT_EQ(block, "[" + std::string(c.parameter) + "]\nt=smallSample\ni=" +
                             second.getSmallSampleStringResult() + "\n\n");
    } else {
        EXPECT_EQ(type, "Parametric");
        EXPECT_EQ(block, distributionBlock);
    }
    EXPECT_TRUE(prompt.criticals.isEmpty());
    EXPECT_EQ(d.getPlot(), nullptr);
    d.setPrompt(nullptr);
}

INSTANTIATE_TEST_SUITE_P(DemoData, SilentRegressionBlock,
                         ::testing::Values(BlockCase{"ParkinsonVelocity", "Parkinson", "Velocity", 36},
                                           BlockCase{"StrokeGaitCycle", "Stroke", "Gait Cycle", 150},
                                           BlockCase{"NormalGaitCycle", "Normal", "Gait Cycle", 240}),
                         [](const ::testing::TestParamInfo<BlockCase>& i) { return i.param.name; });

TEST(SilentRegression, ASecondSilentRunAfterAWindowRunGivesTheSameBlock)
{
    // The dialog reuses its regression object; stale state must not leak in.
    RecordingPrompt prompt;
    FitWorkbench d(status("Velocity"), "Parkinson");
    d.setPrompt(&prompt);
    const std::string fresh = d.processSilent("Parkinson", "Velocity", "");
    // Runs a window-driven regression between the two silent runs, so any state it leaves in the
    // shared regression object would show as a different second block.
    d.findChild<QComboBox*>(QStringLiteral("regressionType"))->setCurrentIndex(0);
    d.findChild<QPushButton*>(QStringLiteral("processButton"))->click();
    EXPECT_EQ(d.processSilent("Parkinson", "Velocity", ""), fresh);
    d.setPrompt(nullptr);
}
