// The value list says what a number means (its unit and its place in the
// disability group), and open plots follow new values instead of showing
// the old ones.
#include <gtest/gtest.h>

#include <QLabel>

#include <cmath>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>

#include "DialogTestSupport.h"

using dialogtest::DialogSetup;
using dialogtest::uniformValue;

namespace {

QwtPlotCurve* curveNamed(QwtPlot* plot, const QString& title)
{
    for (QwtPlotItem* item : plot->itemList(QwtPlotItem::Rtti_PlotCurve))
        if (item->title().text() == title) return static_cast<QwtPlotCurve*>(item);
    return nullptr;
}

int rowOf(QStandardItemModel* m, const QString& name)
{
    for (int row = 0; row < m->rowCount(); ++row)
        if (m->item(row, 0)->text() == name) return row;
    return -1;
}

}  // namespace

TEST(DialogTruth, UnitsAndShareBelowColumns)
{
    // Uniform on [10, 20], running-sum cumulative curve (i + 1) / 500 at
    // x = 10 + 0.02 i: the value at share p lies at level 1 - p, so the
    // share of the group below it is 1 - p.
    DialogSetup s({"Shoulder Flexion", "Knee Flexion Left", "Mystery Torque"}, 0.8);
    ASSERT_EQ(s.processed, 1);
    QStandardItemModel* m = s.model();
    ASSERT_EQ(m->columnCount(), 5);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Parameter Name");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Value");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Units");
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "Group below");
    EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), "95 % interval");

    const double p = std::cbrt(0.8);  // 0.928318
    const QString below = QString::number(100.0 * (1.0 - p), 'f', 1) + " %";  // "7.2 %"
    const int shoulder = rowOf(m, "Shoulder Flexion");
    ASSERT_GE(shoulder, 0);
    // No generic model loaded: the default values' unit.
    EXPECT_EQ(m->item(shoulder, 2)->text(), "degrees");
    EXPECT_EQ(m->item(shoulder, 3)->text(), below);
    EXPECT_EQ(m->item(rowOf(m, "Knee Flexion Left"), 2)->text(), "degrees");
    // A name the document does not know has no unit, but still a share.
    const int mystery = rowOf(m, "Mystery Torque");
    EXPECT_EQ(m->item(mystery, 2)->text(), "");
    EXPECT_EQ(m->item(mystery, 3)->text(), below);
    EXPECT_NEAR(s.gen.shareBelow(s.index("Mystery Torque")), 1.0 - p, 1e-9);
}

TEST(DialogTruth, LevelNoteGivesThePerParameterLevel)
{
    DialogSetup s({"Alpha Torque", "Beta Torque", "Gamma Torque"}, 0.8);
    QString note;
    for (QLabel* l : s.gen.findChildren<QLabel*>())
        if (l->text().contains("user:")) note = l->text();
    // 0.8^(1/3) = 0.9283
    EXPECT_TRUE(note.contains("92.8 %")) << note.toStdString();
    EXPECT_TRUE(note.contains("3 parameters")) << note.toStdString();
    EXPECT_NEAR(s.gen.perParameterLevel(), 0.928318, 1e-6);
}

TEST(DialogTruth, ShareBelowWithoutACurveOrValue)
{
    DialogSetup s({"Alpha Torque"}, 0.5, 0);
    EXPECT_EQ(s.gen.shareBelow(-1), -1.0);
    EXPECT_EQ(s.gen.shareBelow(5), -1.0);
    // Processing type 0: every parameter at p itself.
    EXPECT_NEAR(s.gen.shareBelow(0), 0.5, 1e-9);
    s.parameters()[0].value = -1.0;  // "not set"
    EXPECT_EQ(s.gen.shareBelow(0), -1.0);
    s.parameters()[0].value = 5.0;  // below the curve
    EXPECT_EQ(s.gen.shareBelow(0), 0.0);
    s.parameters()[0].value = 25.0;  // above it
    EXPECT_EQ(s.gen.shareBelow(0), 1.0);
}

TEST(DialogTruth, OpenPlotFollowsANewProcessingRun)
{
    DialogSetup s({"Alpha Torque", "Beta Torque"}, 0.8);
    ASSERT_TRUE(s.selectRow("Alpha Torque"));
    s.check("View Plot")->setChecked(true);
    const PARAMETER_INFO opened = s.info("Alpha Torque");
    ASSERT_NE(opened.plot, nullptr);
    QwtPlotCurve* marker = curveNamed(opened.plot, "Calculated Value");
    ASSERT_NE(marker, nullptr);
    EXPECT_NEAR(marker->sample(0).x(), uniformValue(std::sqrt(0.8)), 0.021);

    // Processed again for another share, as the main window does: the plot
    // still open must show the new value, not the old one.
    s.gen.setUserPercentage(0.3);
    ASSERT_EQ(s.gen.startDataProcessing(), 1);
    s.gen.setData();
    const PARAMETER_INFO now = s.info("Alpha Torque");
    ASSERT_EQ(now.plot, opened.plot);
    EXPECT_NEAR(now.value, uniformValue(std::sqrt(0.3)), 0.021);
    EXPECT_DOUBLE_EQ(marker->sample(0).x(), now.value);
    QwtPlotCurve* pdf = curveNamed(now.plot, "PDF");
    ASSERT_NE(pdf, nullptr);
    ASSERT_EQ(static_cast<int>(pdf->dataSize()), now.pdf.size());
}

TEST(DialogTruth, PlotOfAParameterThatLostItsCurveCloses)
{
    DialogSetup s({"Alpha Torque", "Beta Torque"}, 0.8);
    ASSERT_TRUE(s.selectRow("Beta Torque"));
    s.check("View Plot")->setChecked(true);
    ASSERT_EQ(s.viewedPlots(), 1);
    s.parameters()[static_cast<size_t>(s.index("Beta Torque"))].pdf.clear();
    s.gen.setData();
    EXPECT_EQ(s.viewedPlots(), 0);
    EXPECT_EQ(s.info("Beta Torque").viewed, 0);
}

// Diagnostics: samples far from the parameter's uniform distribution on
// [10, 20] mark it as a poor fit; a parameter without samples stays unmarked.
// Values from distribution information have no interval.
TEST(DialogTruth, DiagnosticsMarkPoorFits)
{
    DialogSetup s({"Shoulder Flexion", "Knee Flexion Left"}, 0.5, 0);
    std::string samples;
    for (int i = 0; i < 40; ++i) samples += std::to_string(10.5 + 0.01 * i) + "\n";
    s.dir.writeSamples("Test", "Shoulder Flexion", samples);
    s.gen.showDiagnostics();
    QStandardItemModel* m = s.model();
    const int poor = rowOf(m, "Shoulder Flexion");
    const int fine = rowOf(m, "Knee Flexion Left");
    ASSERT_GE(poor, 0);
    ASSERT_GE(fine, 0);
    EXPECT_EQ(m->item(poor, 4)->text(), "(poor fit)");
    EXPECT_EQ(m->item(poor, 0)->foreground().color(), QColor(190, 0, 0));
    EXPECT_NE(m->item(poor, 4)->toolTip().indexOf("rejected"), -1) << m->item(poor, 4)->toolTip().toStdString();
    EXPECT_EQ(m->item(fine, 4)->text(), "");
    EXPECT_NE(m->item(fine, 0)->foreground().color(), QColor(190, 0, 0));
}
