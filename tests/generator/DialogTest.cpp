// The parameter dialog: the value list, selection, Lock and View Plot, the
// adjust slider's rebalancing, Toggle, Save, Cancel and the close question.
// Expected shares are worked out by hand from the rebalancing rule.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QTest>

#include <cmath>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_item.h>
#include <qwt_scale_div.h>
#include <qwt_scale_engine.h>

#include <QLabel>

#include "DialogTestSupport.h"

using dialogtest::DialogSetup;
using dialogtest::uniformValue;

namespace {

// The names are deliberately out of alphabetical order, so the tests can show that the list sorts
// its rows by name rather than keeping the order of the parameter file.
const std::vector<std::string> kThree = {"Gamma Torque", "Alpha Torque", "Beta Torque"};

// Builds n names of the form "Parameter A", "Parameter B" and so on, by adding i to the letter
// 'A'. For example, 11 gives "Parameter A" through "Parameter K", which is enough to cross the
// ten-plot warning.
std::vector<std::string> manyNames(int n)
{
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("Parameter " + std::string(1, char('A' + i)));
    return names;
}

// Returns the first curve on the plot whose title matches, or nullptr if none does. The
// static_cast is sound because itemList is filtered to items whose runtime type is Rtti_PlotCurve.
QwtPlotCurve* curveNamed(QwtPlot* plot, const QString& title)
{
    for (QwtPlotItem* item : plot->itemList(QwtPlotItem::Rtti_PlotCurve))
        if (item->title().text() == title) return static_cast<QwtPlotCurve*>(item);
    return nullptr;
}

}  // namespace

TEST(DialogList, MotorRowsSortedByNameWithThreeDecimals)
{
    DialogSetup s(kThree, 0.8);
    // A return of 1 from startDataProcessing is the success value; the later expectations depend
    // on the shares it computed.
    ASSERT_EQ(s.processed, 1);
    QStandardItemModel* m = s.model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Parameter Name");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Value");
    EXPECT_EQ(m->item(0, 0)->text(), "Alpha Torque");
    EXPECT_EQ(m->item(1, 0)->text(), "Beta Torque");
    EXPECT_EQ(m->item(2, 0)->text(), "Gamma Torque");
    // 0.8^(1/3) = 0.928318 each: 10 + 10 * 0.071682 - 0.02 = 10.697
    const double expected = uniformValue(std::cbrt(0.8));
    for (int row = 0; row < 3; ++row) {
        const QString text = m->item(row, 1)->text();
        // section('.', 1) keeps everything after the first dot. For example, "10.697" gives "697",
        // so a size of 3 checks the three-decimal format.
        EXPECT_EQ(text.section('.', 1).size(), 3) << text.toStdString();
        EXPECT_NEAR(text.toDouble(), expected, 0.002);
    }
}

TEST(DialogList, DisabledParametersAreNotListedAndTheListIsRebuilt)
{
    DialogSetup s(kThree, 0.8);
    // Beta is disabled directly in the parameter vector, so only setData decides whether it is
    // listed.
    s.parameters()[static_cast<size_t>(s.index("Beta Torque"))].enabled = false;
    s.gen.setData();
    // If setData appended instead of clearing, the second call would leave four rows rather than
    // two.
    s.gen.setData();  // twice: emptied first, not appended
    ASSERT_EQ(s.model()->rowCount(), 2);
    EXPECT_EQ(s.model()->item(0, 0)->text(), "Alpha Torque");
    EXPECT_EQ(s.model()->item(1, 0)->text(), "Gamma Torque");
}

TEST(DialogList, HearingShowsTheSixBands)
{
    VUMGenerator gen;
    gen.setType(VUM_HEARING);
    EXPECT_EQ(gen.windowTitle(), "Hearing VUM Generator");
    // bandThreshold gives writable access to the six band thresholds, which are set here before
    // processing so the expected values are known.
    double* thresholds = VUMGeneratorEngineTestAccess::bandThreshold(gen);
    const double generic[6] = {10, 20, 30, 40, 50, 61};
    for (int k = 0; k < 6; ++k) thresholds[k] = generic[k];
    // At a share of 0.5, each listed value in this test is half its band threshold. For example,
    // 61 × 0.5 = 30.5 and 10 × 0.5 = 5.
    gen.setUserPercentage(0.5);
    ASSERT_EQ(gen.startDataProcessing(), 1);
    gen.setData();
    QStandardItemModel* m = qobject_cast<QStandardItemModel*>(gen.findChild<QTreeView*>()->model());
    ASSERT_EQ(m->rowCount(), 6);
    // Band labels are frequencies padded to four digits, in ascending order.
    const char* labels[6] = {"0250 Hz", "0500 Hz", "1000 Hz", "2000 Hz", "4000 Hz", "8000 Hz"};
    const char* values[6] = {"5.000", "10.000", "15.000", "20.000", "25.000", "30.500"};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(m->item(k, 0)->text(), labels[k]);
        EXPECT_EQ(m->item(k, 1)->text(), values[k]);
    }
}

TEST(DialogSelection, SetsBoxesSliderAndLabel)
{
    DialogSetup s(kThree, 0.8);
    // Marking Beta as locked before selecting it checks that selection copies the lock state into
    // the Lock box.
    s.parameters()[static_cast<size_t>(s.index("Beta Torque"))].locked = 1;
    ASSERT_TRUE(s.selectRow("Beta Torque"));
    EXPECT_TRUE(s.check("Lock")->isChecked());
    EXPECT_FALSE(s.check("View Plot")->isChecked());
    // The slider holds the selected share as a whole percentage, so the cube root 0.928 of 0.8
    // rounds to 93.
    EXPECT_EQ(s.slider()->value(), 93);  // 0.928 x 100
    EXPECT_TRUE(s.slider()->isEnabled());
    EXPECT_EQ(s.gen.findChild<QLabel*>()->text(), "Beta Torque:");
    // Selecting does not move anything.
    EXPECT_NEAR(s.info("Alpha Torque").percentile, std::cbrt(0.8), 1e-12);
}

TEST(DialogSelection, SliderStaysDisabledWithoutJointGeneration)
{
    // With a processing type of 0, the slider stays disabled and shows the whole user share, 0.8 ×
    // 100 = 80, not a per-parameter cube root.
    DialogSetup s(kThree, 0.8, 0);
    ASSERT_TRUE(s.selectRow("Alpha Torque"));
    EXPECT_FALSE(s.slider()->isEnabled());
    EXPECT_EQ(s.slider()->value(), 80);
}

TEST(DialogSelection, LockBoxLocksTheSelectedParameter)
{
    DialogSetup s(kThree, 0.8);
    // With no current row, toggling Lock must not change any parameter's locked flag.
    s.check("Lock")->setChecked(true);  // nothing selected yet: no effect
    for (const char* n : {"Alpha Torque", "Beta Torque", "Gamma Torque"}) EXPECT_EQ(s.info(n).locked, 0);
    s.check("Lock")->setChecked(false);
    ASSERT_TRUE(s.selectRow("Gamma Torque"));
    s.check("Lock")->setChecked(true);
    EXPECT_EQ(s.info("Gamma Torque").locked, 1);
    EXPECT_EQ(s.info("Alpha Torque").locked, 0);
    // Unchecking Lock on the same selected row clears the flag again.
    s.check("Lock")->setChecked(false);
    EXPECT_EQ(s.info("Gamma Torque").locked, 0);
}

TEST(DialogSlider, ThreeUnlockedParametersAtNinetyFive)
{
    DialogSetup s(kThree, 0.8);
    ASSERT_TRUE(s.selectRow("Alpha Torque"));
    // Moving the slider fixes Alpha at 0.95 and shares the rest of the joint 0.8 between the two
    // unlocked others, so 0.95 × 0.917663² = 0.8.
    s.slider()->setValue(95);
    // (0.8 / 0.95)^(1/2) = 0.917663
    EXPECT_NEAR(s.info("Alpha Torque").percentile, 0.95, 1e-12);
    EXPECT_NEAR(s.info("Beta Torque").percentile, 0.917663, 1e-6);
    EXPECT_NEAR(s.info("Gamma Torque").percentile, 0.917663, 1e-6);
    EXPECT_NEAR(s.info("Alpha Torque").value, uniformValue(0.95), 0.002);
    EXPECT_NEAR(s.info("Beta Torque").value, uniformValue(0.917663), 0.002);
    EXPECT_EQ(s.slider()->value(), 95);
    // The list shows the new values and keeps the row selected.
    QStandardItemModel* m = s.model();
    // Row 1 is Beta, because the rows are sorted by name.
    EXPECT_NEAR(m->item(1, 1)->text().toDouble(), uniformValue(0.917663), 0.002);
    // Rebuilding the list must leave Alpha, row 0, as the current row; otherwise the next slider
    // move would act on nothing.
    EXPECT_EQ(s.view()->currentIndex().row(), 0);
    s.slider()->setValue(90);  // still acting on the same parameter
    EXPECT_NEAR(s.info("Alpha Torque").percentile, 0.90, 1e-12);
    // At 0.90, each other parameter gets sqrt(0.8 / 0.9) ≈ 0.9428.
    EXPECT_NEAR(s.info("Gamma Torque").percentile, std::sqrt(0.8 / 0.9), 1e-6);
}

TEST(DialogSlider, OtherOneLockedRaisesTheSelectedShare)
{
    DialogSetup s({"Alpha Torque", "Beta Torque"}, 0.8);
    // Beta is locked at 0.9, so the rebalancing cannot take from it and has to change Alpha
    // instead.
    s.parameters()[static_cast<size_t>(s.index("Beta Torque"))].percentile = 0.9;
    s.parameters()[static_cast<size_t>(s.index("Beta Torque"))].locked = 1;
    ASSERT_TRUE(s.selectRow("Alpha Torque"));
    s.slider()->setValue(50);
    // No unlocked other: the selected share rises by 0.01 until
    // 0.9 x share exceeds 0.8, i.e. to 0.89.
    EXPECT_NEAR(s.info("Alpha Torque").percentile, 0.89, 0.005);
    // The slider is moved back to the share that was actually reached, not the 50 that was
    // requested.
    EXPECT_EQ(s.slider()->value(), 89);
    EXPECT_NEAR(s.info("Beta Torque").percentile, 0.9, 1e-12);
}

TEST(DialogSlider, VisionIsNotRebalanced)
{
    enginetest::ScratchDirectory dir;
    // The vision dialog reads a parameter file with different keys from the motor file that
    // DialogSetup writes, so this test builds its dialog by hand.
    dir.writeParameters("Test", "[visualAcuity]\nd=Uniform\nm=0\ns=1\n[contrastSensitivity]\nd=Uniform\nm=0\ns=1\n");
    ScriptedGeneratorPrompt prompt;
    VUMGenerator gen;
    gen.setPrompt(&prompt);
    gen.setType(VUM_VISION);
    ASSERT_EQ(gen.setDisability("Test"), 1);
    gen.setParametersList(enginetest::statusList({"Visual Acuity", "Contrast Sensitivity"}));
    gen.setUserPercentage(0.8);
    ASSERT_EQ(gen.startDataProcessing(), 1);
    gen.setData();
    QTreeView* view = gen.findChild<QTreeView*>();
    view->setCurrentIndex(view->model()->index(0, 0));
    // The view's current index is set first because the slot reads the selection from it. The slot
    // is invoked by name, the same way DialogSetup::selectRow does it.
    QMetaObject::invokeMethod(&gen, "parameterSelected");
    gen.findChild<QSlider*>()->setValue(30);
    // Both vision parameters keep the whole user share of 0.8, and the slider move at 30 changes
    // neither of them.
    EXPECT_NEAR(gen.getParameterInfo("Visual Acuity").percentile, 0.8, 1e-12);
    EXPECT_NEAR(gen.getParameterInfo("Contrast Sensitivity").percentile, 0.8, 1e-12);
}

TEST(DialogPlots, ViewPlotOpensAndClosesOnePlot)
{
    DialogSetup s(kThree, 0.8);
    ASSERT_TRUE(s.selectRow("Beta Torque"));
    // Checking View Plot for the selected row creates that parameter's plot and shows it in the
    // single plotter window.
    s.check("View Plot")->setChecked(true);
    PARAMETER_INFO beta = s.info("Beta Torque");
    ASSERT_NE(beta.plot, nullptr);
    EXPECT_EQ(beta.viewed, 1);
    EXPECT_EQ(beta.plot->title().text(), "Beta Torque");
    EXPECT_EQ(beta.plot->axisTitle(QwtPlot::yLeft).text(), "probability");
    EXPECT_EQ(beta.plot->axisTitle(QwtPlot::xBottom).text(), "Parameter Value");
    QwtPlotCurve* pdf = curveNamed(beta.plot, "PDF");
    QwtPlotCurve* stick = curveNamed(beta.plot, "Calculated Value");
    ASSERT_NE(pdf, nullptr);
    ASSERT_NE(stick, nullptr);
    // The PDF is drawn as a red curve of 500 samples. The calculated value is a single stick at
    // the parameter's value, with the PDF's height at that point.
    EXPECT_EQ(pdf->dataSize(), 500u);
    EXPECT_EQ(pdf->pen().color(), QColor(Qt::red));
    EXPECT_EQ(stick->style(), QwtPlotCurve::Sticks);
    ASSERT_EQ(stick->dataSize(), 1u);
    EXPECT_NEAR(stick->sample(0).x(), uniformValue(std::cbrt(0.8)), 0.002);
    EXPECT_NEAR(stick->sample(0).y(), 0.1, 0.001);  // uniform on a width of 10: density 0.1
    ASSERT_NE(s.plotter(), nullptr);
    EXPECT_TRUE(s.plotter()->isVisible());
    EXPECT_EQ(s.plotter()->plotCount(), 1);

    // Unchecking the box deletes the plot, clears the parameter's pointer and viewed flag, and
    // removes the plot from the plotter.
    s.check("View Plot")->setChecked(false);
    EXPECT_EQ(s.info("Beta Torque").plot, nullptr);
    EXPECT_EQ(s.info("Beta Torque").viewed, 0);
    EXPECT_EQ(s.plotter()->plotCount(), 0);
}

TEST(DialogPlots, SliderMovesTheStickOfOpenPlots)
{
    DialogSetup s(kThree, 0.8);
    ASSERT_TRUE(s.selectRow("Gamma Torque"));
    // Gamma's plot is opened before the selection moves to Alpha, so the slider changes Gamma only
    // through rebalancing.
    s.check("View Plot")->setChecked(true);
    ASSERT_TRUE(s.selectRow("Alpha Torque"));
    s.slider()->setValue(95);
    QwtPlotCurve* stick = curveNamed(s.info("Gamma Torque").plot, "Calculated Value");
    ASSERT_NE(stick, nullptr);
    // The stick follows Gamma's rebalanced value, which is the same 0.917663 share as in the
    // three-parameter slider test.
    EXPECT_NEAR(stick->sample(0).x(), uniformValue(0.917663), 0.002);
    EXPECT_NEAR(stick->sample(0).y(), 0.1, 0.001);  // the stick keeps its height
}

TEST(DialogPlots, ToggleOpensAllThenClosesAll)
{
    DialogSetup s(kThree, 0.8);
    // Toggle alternates between opening a plot for every listed parameter and closing all of them.
    s.button("Toggle")->click();
    EXPECT_EQ(s.viewedPlots(), 3);
    EXPECT_EQ(s.plotter()->plotCount(), 3);
    EXPECT_TRUE(s.plotter()->isVisible());
    // No question is counted for three plots; the warning only appears above ten, as the next
    // tests show.
    EXPECT_EQ(s.prompt.questionCount(), 0);  // three plots: no warning
    s.button("Toggle")->click();
    EXPECT_EQ(s.viewedPlots(), 0);
    for (const char* n : {"Alpha Torque", "Beta Torque", "Gamma Torque"}) EXPECT_EQ(s.info(n).viewed, 0);
    EXPECT_FALSE(s.plotter()->isVisible());
    s.button("Toggle")->click();  // and open again
    EXPECT_EQ(s.viewedPlots(), 3);
}

// One scripted answer to the many-plots warning. The name becomes the suffix of the test name, and
// expectedPlots is the number of plots open afterwards.
struct ManyPlotsCase {
    const char* name;
    GeneratorPrompt::Answer answer;
    int expectedPlots;
};

class DialogManyPlots : public ::testing::TestWithParam<ManyPlotsCase> {};

TEST_P(DialogManyPlots, MoreThanTenAsksFirst)
{
    // Eleven enabled parameters are one more than the limit, so the first Toggle click must ask
    // before opening anything.
    DialogSetup s(manyNames(11), 0.8);
    ASSERT_EQ(s.gen.getEnabledCount(), 11);
    s.prompt.addAnswer(GetParam().answer);
    s.button("Toggle")->click();
    ASSERT_EQ(s.prompt.questionCount(), 1);
    EXPECT_EQ(s.prompt.asked().front().title, "Warning!");
    EXPECT_EQ(s.prompt.asked().front().text, "You are about to open more than 10 plots!\nProceed?");
    // Answering No opens none of the eleven plots, and Yes opens all eleven.
    EXPECT_EQ(s.viewedPlots(), GetParam().expectedPlots);
}

INSTANTIATE_TEST_SUITE_P(Answers, DialogManyPlots,
                         ::testing::Values(ManyPlotsCase{"No", GeneratorPrompt::No, 0},
                                           ManyPlotsCase{"Yes", GeneratorPrompt::Yes, 11}),
                         [](const ::testing::TestParamInfo<ManyPlotsCase>& i) { return i.param.name; });

TEST(DialogPlots, TenPlotsNeedNoQuestion)
{
    // Exactly ten plots is the boundary case, and it opens without a question.
    DialogSetup s(manyNames(10), 0.8);
    s.button("Toggle")->click();
    EXPECT_EQ(s.prompt.questionCount(), 0);
    EXPECT_EQ(s.viewedPlots(), 10);
}

TEST(DialogPlots, HearingAudiogram)
{
    ScriptedGeneratorPrompt prompt;
    VUMGenerator gen;
    gen.setPrompt(&prompt);
    gen.setType(VUM_HEARING);
    double* thresholds = VUMGeneratorEngineTestAccess::bandThreshold(gen);
    // With a share of 0.5 these thresholds become 10, 15, 20, 30, 40 and 50 dB on the affected
    // curve.
    const double generic[6] = {20, 30, 40, 60, 80, 100};
    for (int k = 0; k < 6; ++k) thresholds[k] = generic[k];
    gen.setUserPercentage(0.5);
    ASSERT_EQ(gen.startDataProcessing(), 1);
    gen.setData();
    // This dialog is built without DialogSetup, so the Toggle button is found here by its text.
    QPushButton* toggle = nullptr;
    for (QPushButton* b : gen.findChildren<QPushButton*>())
        if (b->text() == "Toggle") toggle = b;
    ASSERT_NE(toggle, nullptr);
    // For hearing, Toggle opens a single audiogram instead of one plot for each band.
    toggle->click();

    DataPlotter* plotter = gen.findChild<DataPlotter*>();
    ASSERT_NE(plotter, nullptr);
    EXPECT_TRUE(plotter->isVisible());
    QwtPlot* plot = plotter->findChild<QwtPlot*>();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->title().text(), "Aquograph");
    EXPECT_EQ(plot->axisTitle(QwtPlot::xBottom).text(), "Frequency (Hz)");
    EXPECT_EQ(plot->axisTitle(QwtPlot::yLeft).text(), "Hearing Threshold (dB)");
    EXPECT_NE(dynamic_cast<QwtLogScaleEngine*>(plot->axisScaleEngine(QwtPlot::xBottom)), nullptr);
    // An inverted left axis puts larger losses lower on the plot, as an audiogram is read.
    EXPECT_TRUE(plot->axisScaleEngine(QwtPlot::yLeft)->testAttribute(QwtScaleEngine::Inverted));
    // 110 dB at the bottom of the axis, 0 dB at the top.
    const QwtScaleDiv y = plot->axisScaleDiv(QwtPlot::yLeft);
    EXPECT_DOUBLE_EQ(y.lowerBound(), 110.0);
    EXPECT_DOUBLE_EQ(y.upperBound(), 0.0);
    EXPECT_EQ(plot->size(), QSize(640, 480));

    QwtPlotCurve* affected = curveNamed(plot, "Affected User");
    QwtPlotCurve* normal = curveNamed(plot, "Normal User");
    ASSERT_NE(affected, nullptr);
    ASSERT_NE(normal, nullptr);
    // The six bands are framed by points at 100 Hz and 10000 Hz, both at 0 dB, which makes eight
    // samples.
    const double x[8] = {100, 250, 500, 1000, 2000, 4000, 8000, 10000};
    const double yAffected[8] = {0, 10, 15, 20, 30, 40, 50, 0};
    ASSERT_EQ(affected->dataSize(), 8u);
    ASSERT_EQ(normal->dataSize(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(affected->sample(i).x(), x[i]);
        EXPECT_DOUBLE_EQ(affected->sample(i).y(), yAffected[i]);
        // The normal-user curve lies flat at 0 dB across every frequency.
        EXPECT_DOUBLE_EQ(normal->sample(i).y(), 0.0);
    }

    // The second click hides the plotter and also removes the audiogram from its children.
    toggle->click();
    EXPECT_FALSE(plotter->isVisible());
    EXPECT_EQ(plotter->findChild<QwtPlot*>(), nullptr);
}

TEST(DialogButtons, SaveAnsweredNoStaysYesClosesEverything)
{
    DialogSetup s(kThree, 0.8);
    // The dialog is shown first so that isVisible can show whether Save closed it.
    s.gen.show();
    s.button("Toggle")->click();
    // Answering No to the exit question leaves the dialog, its results and all three plots
    // untouched.
    s.prompt.addAnswer(GeneratorPrompt::No);
    s.button("Save")->click();
    EXPECT_TRUE(s.gen.isVisible());
    EXPECT_EQ(s.gen.areParametersCalculated(), 1);
    EXPECT_EQ(s.viewedPlots(), 3);
    s.prompt.addAnswer(GeneratorPrompt::Yes);
    // Answering Yes accepts the dialog, keeps the computed parameters, closes every plot and hides
    // the plotter.
    s.button("Save")->click();
    EXPECT_FALSE(s.gen.isVisible());
    EXPECT_EQ(s.gen.result(), QDialog::Accepted);
    EXPECT_EQ(s.gen.areParametersCalculated(), 1);
    EXPECT_EQ(s.viewedPlots(), 0);
    EXPECT_FALSE(s.plotter()->isVisible());
    ASSERT_GE(s.prompt.asked().size(), 1u);
    EXPECT_EQ(s.prompt.asked().back().title, "Exit?");
    EXPECT_EQ(s.prompt.asked().back().text, "Save Parameters and exit?");
}

TEST(DialogButtons, CancelRestoresTheJointShares)
{
    DialogSetup s(kThree, 0.8);
    s.gen.show();
    ASSERT_TRUE(s.selectRow("Alpha Torque"));
    // Alpha's share is raised to 0.95 and saved, so the later Cancel must undo a change that was
    // already saved.
    s.slider()->setValue(95);
    s.prompt.addAnswer(GeneratorPrompt::Yes);
    s.button("Save")->click();
    ASSERT_EQ(s.gen.areParametersCalculated(), 1);
    // Save hid the dialog, so it is shown again before Cancel is tested.
    s.gen.show();
    s.prompt.addAnswer(GeneratorPrompt::No);
    s.button("Cancel")->click();
    EXPECT_TRUE(s.gen.isVisible());
    EXPECT_NEAR(s.info("Alpha Torque").percentile, 0.95, 1e-12);
    s.prompt.addAnswer(GeneratorPrompt::Yes);
    s.button("Cancel")->click();
    EXPECT_FALSE(s.gen.isVisible());
    EXPECT_EQ(s.gen.result(), QDialog::Rejected);
    // A confirmed Cancel clears the calculated flag and puts every share back to the even split of
    // 0.8, not to the saved 0.95.
    EXPECT_EQ(s.gen.areParametersCalculated(), 0);
    for (const char* n : {"Alpha Torque", "Beta Torque", "Gamma Torque"}) {
        EXPECT_NEAR(s.info(n).percentile, std::cbrt(0.8), 1e-9) << n;
        EXPECT_NEAR(s.info(n).value, uniformValue(std::cbrt(0.8)), 0.002) << n;
    }
    EXPECT_EQ(s.prompt.asked().back().text, "Exit VUM Generator?\nChanges will be lost!");
}

TEST(DialogButtons, CloseButtonAsksFirst)
{
    DialogSetup s(kThree, 0.8);
    s.gen.show();
    s.button("Toggle")->click();
    s.prompt.addAnswer(GeneratorPrompt::No);
    // close returns false here because a No answer makes the dialog refuse the close event.
    EXPECT_FALSE(s.gen.close());
    EXPECT_TRUE(s.gen.isVisible());
    EXPECT_EQ(s.viewedPlots(), 3);
    s.prompt.addAnswer(GeneratorPrompt::Yes);
    // A Yes answer lets the close go through and closes the open plots with the dialog.
    EXPECT_TRUE(s.gen.close());
    EXPECT_FALSE(s.gen.isVisible());
    EXPECT_EQ(s.viewedPlots(), 0);
    EXPECT_EQ(s.prompt.asked().back().title, "Exit?");
    EXPECT_EQ(s.prompt.asked().back().text, "Exit VUM Generator?\nChanges will be lost!");
}

TEST(DialogLifetime, ClearMemoryAndDestructionWithOpenPlots)
{
    // The setup is created on the heap so it can be deleted partway through the test, with plots
    // open.
    auto* s = new DialogSetup(kThree, 0.8);
    s->button("Toggle")->click();
    ASSERT_EQ(s->viewedPlots(), 3);
    // clearMemory empties the parameter list and removes the plotter child together with its
    // plots.
    s->gen.clearMemory();
    EXPECT_EQ(s->gen.parameterCount(), 0);
    EXPECT_EQ(s->plotter(), nullptr);
    delete s;  // and with plots open (under the sanitizers: no use after free)
    DialogSetup t(kThree, 0.8);
    // The second setup is destroyed at the end of scope with all three plots still open.
    t.button("Toggle")->click();
}

TEST(DialogButtons, EscapeAsksLikeTheCloseButton)
{
    DialogSetup s(kThree, 0.8);
    s.gen.show();
    s.button("Toggle")->click();
    s.prompt.addAnswer(GeneratorPrompt::No);
    // Escape goes through the same exit question as the close button.
    QTest::keyClick(&s.gen, Qt::Key_Escape);
    EXPECT_TRUE(s.gen.isVisible());
    ASSERT_EQ(s.prompt.questionCount(), 1);
    EXPECT_EQ(s.prompt.asked().back().text, "Exit VUM Generator?\nChanges will be lost!");
    s.prompt.addAnswer(GeneratorPrompt::Yes);
    QTest::keyClick(&s.gen, Qt::Key_Escape);
    EXPECT_FALSE(s.gen.isVisible());
    EXPECT_EQ(s.viewedPlots(), 0);
    EXPECT_FALSE(s.plotter()->isVisible());
}

TEST(DialogButtons, SaveTakesTheAudiogramAlong)
{
    ScriptedGeneratorPrompt prompt;
    VUMGenerator gen;
    gen.setPrompt(&prompt);
    gen.setType(VUM_HEARING);
    // This test uses the default band thresholds; only the visibility of the audiogram is checked.
    gen.setUserPercentage(0.5);
    ASSERT_EQ(gen.startDataProcessing(), 1);
    gen.setData();
    gen.show();
    QPushButton* toggle = nullptr;
    QPushButton* save = nullptr;
    for (QPushButton* b : gen.findChildren<QPushButton*>()) {
        if (b->text() == "Toggle") toggle = b;
        if (b->text() == "Save") save = b;
    }
    toggle->click();
    DataPlotter* plotter = gen.findChild<DataPlotter*>();
    ASSERT_TRUE(plotter && plotter->isVisible());
    prompt.addAnswer(GeneratorPrompt::Yes);
    // A confirmed Save hides the plotter and removes the audiogram from its children.
    save->click();
    EXPECT_FALSE(plotter->isVisible());
    EXPECT_EQ(plotter->findChild<QwtPlot*>(), nullptr);
    // Shown again later, the first Toggle opens the audiogram again.
    gen.show();
    // Save also reset the toggle state, so this click opens the audiogram instead of trying to
    // close it.
    toggle->click();
    EXPECT_TRUE(plotter->isVisible());
    EXPECT_NE(plotter->findChild<QwtPlot*>(), nullptr);
}
