// The plot window: three plots per row, the window sizes after adding and
// removing plots, clearing and the close question. Sizes follow the layout
// rules (w + 20 per column up to three columns, h + 20 per row, 350 per
// column and 260 per row after a removal, capped at the desktop height
// minus 100).
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>

#include <memory>
#include <vector>

#include "DataPlotter.h"
#include "ScriptedGeneratorPrompt.h"

namespace {

// The cap on the plot window's height: the primary screen's available height minus 100.
int maximumHeight()
{
    return QGuiApplication::primaryScreen()->availableGeometry().height() - 100;
}

// The test owns each plot widget through a unique_ptr; the plotter only lays them out, so the test
// decides when they are deleted.
struct Plots {
    DataPlotter plotter;
    std::vector<std::unique_ptr<QWidget>> widgets;

    // Defaults to a 320 x 240 plot. Returns the raw pointer so tests can look up its cell or
    // remove it.
    QWidget* add(int w = 320, int h = 240)
    {
        widgets.emplace_back(new QWidget());
        plotter.addPlot(widgets.back().get(), w, h);
        return widgets.back().get();
    }
    ~Plots()
    {
        // The owners delete their plots before the window goes.
        widgets.clear();
    }
    QGridLayout* grid() { return plotter.findChild<QGridLayout*>(); }
    // Returns the grid position as (column, row), or (-1, -1) once the widget is no longer in the
    // layout.
    QPoint cell(QWidget* w)
    {
        const int i = grid()->indexOf(w);
        if (i < 0) return QPoint(-1, -1);
        int row = 0, column = 0, rs = 0, cs = 0;
        grid()->getItemPosition(i, &row, &column, &rs, &cs);
        return QPoint(column, row);
    }
};

}  // namespace

struct AddCase {
    const char* name;
    int count;
    int width;
    int height;  // -1: the maximum height
};

class PlotterAdd : public ::testing::TestWithParam<AddCase> {};

TEST_P(PlotterAdd, WindowSize)
{
    const AddCase& c = GetParam();
    Plots p;
    for (int i = 0; i < c.count; ++i) p.add();
    EXPECT_TRUE(p.plotter.isVisible());
    EXPECT_EQ(p.plotter.plotCount(), c.count);
    EXPECT_EQ(p.plotter.width(), c.width);
    // The index of the last row: plot i sits in row i / 3, so seven plots end in row 2.
    const int row = (c.count - 1) / 3;
    // The expected height is the cap when row * 240 exceeds it, else 260 per row. Seven plots: 2 *
    // 240 = 480 stays under the cap, giving 3 * 260 = 780.
    const int expectedHeight = row * 240 > maximumHeight() ? maximumHeight() : (row + 1) * 260;
    EXPECT_EQ(p.plotter.height(), expectedHeight);
}

// The widths: one plot gives 320 + 20 = 340, two give 3 * 340 = 1020, and three or more give 3 *
// 350 = 1050.
INSTANTIATE_TEST_SUITE_P(Counts, PlotterAdd,
                         ::testing::Values(AddCase{"One", 1, 340, 260}, AddCase{"Two", 2, 1020, 260},
                                           AddCase{"Three", 3, 1050, 260}, AddCase{"Four", 4, 1050, 520},
                                           AddCase{"Seven", 7, 1050, 780}, AddCase{"Thirteen", 13, 1050, -1}),
                         [](const ::testing::TestParamInfo<AddCase>& i) { return i.param.name; });

// A 640 x 480 plot gives 660 x 500. The plot keeps exactly its requested size, which is also its
// maximum size.
TEST(Plotter, AudiogramSizedWindow)
{
    Plots p;
    QWidget* w = p.add(640, 480);
    EXPECT_EQ(p.plotter.width(), 660);
    EXPECT_EQ(p.plotter.height(), 500);
    EXPECT_EQ(w->size(), QSize(640, 480));
    EXPECT_EQ(w->maximumSize(), QSize(640, 480));
}

// Plot i goes to column i % 3 of row i / 3, in the order the plots were added.
TEST(Plotter, ThreePerRowInInsertionOrder)
{
    Plots p;
    std::vector<QWidget*> w;
    for (int i = 0; i < 5; ++i) w.push_back(p.add());
    EXPECT_EQ(p.cell(w[0]), QPoint(0, 0));
    EXPECT_EQ(p.cell(w[2]), QPoint(2, 0));
    EXPECT_EQ(p.cell(w[3]), QPoint(0, 1));
    EXPECT_EQ(p.cell(w[4]), QPoint(1, 1));
    // Removing the second closes the gap, row by row.
    p.plotter.removePlot(w[1]);
    EXPECT_EQ(p.plotter.plotCount(), 4);
    EXPECT_EQ(p.cell(w[1]), QPoint(-1, -1));
    EXPECT_EQ(p.cell(w[2]), QPoint(1, 0));
    EXPECT_EQ(p.cell(w[3]), QPoint(2, 0));
    EXPECT_EQ(p.cell(w[4]), QPoint(0, 1));
    // After a removal the sizes follow the per-column and per-row rule: three columns give 3 *
    // 350, two rows give 2 * 260.
    EXPECT_EQ(p.plotter.width(), 1050);
    EXPECT_EQ(p.plotter.height(), 520);
}

TEST(Plotter, RemovingOneOfTwoLeavesOneRow)
{
    Plots p;
    QWidget* a = p.add();
    p.add();
    p.plotter.removePlot(a);
    EXPECT_EQ(p.plotter.plotCount(), 1);
    EXPECT_EQ(p.plotter.height(), 260);
    // One plot left after a removal still gets 2 * 350 = 700 in width, one row of 260 in height.
    EXPECT_EQ(p.plotter.width(), 700);
    EXPECT_TRUE(p.plotter.isVisible());
}

TEST(Plotter, RemovingTheLastPlotHidesTheWindow)
{
    Plots p;
    QWidget* a = p.add();
    p.plotter.removePlot(a);
    EXPECT_EQ(p.plotter.plotCount(), 0);
    EXPECT_FALSE(p.plotter.isVisible());
    p.plotter.removePlot(a);  // again, and an unknown plot: harmless
    p.plotter.removePlot(nullptr);
    EXPECT_EQ(p.plotter.plotCount(), 0);
}

TEST(Plotter, ClearHidesAndEmpties)
{
    Plots p;
    p.add();
    p.add();
    p.plotter.clearPlots();
    EXPECT_EQ(p.plotter.plotCount(), 0);
    EXPECT_FALSE(p.plotter.isVisible());
    EXPECT_EQ(p.grid()->count(), 0);
    p.add();  // starts over at the first cell and shows the window again
    EXPECT_TRUE(p.plotter.isVisible());
    // After a clear the size is computed as for a first plot again: 340.
    EXPECT_EQ(p.plotter.width(), 340);
}

struct CloseCase {
    const char* name;
    GeneratorPrompt::Answer answer;
    bool visibleAfter;
};

class PlotterClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(PlotterClose, AsksBeforeHiding)
{
    // Declared before the plots so that it is destroyed after the plotter that points to it.
    ScriptedGeneratorPrompt prompt;
    Plots p;
    p.plotter.setPrompt(&prompt);
    p.add();
    // The answer is queued before close() so the scripted prompt has one ready when the plotter
    // asks.
    prompt.addAnswer(GetParam().answer);
    p.plotter.close();
    EXPECT_EQ(p.plotter.isVisible(), GetParam().visibleAfter);
    ASSERT_EQ(prompt.questionCount(), 1);
    EXPECT_EQ(prompt.asked().front().title, "Exit?");
    EXPECT_EQ(prompt.asked().front().text, "Exit Plotter?");
    EXPECT_EQ(p.plotter.plotCount(), 1);  // the plots stay with their owners
}

INSTANTIATE_TEST_SUITE_P(Answers, PlotterClose,
                         ::testing::Values(CloseCase{"Yes", GeneratorPrompt::Yes, false},
                                           CloseCase{"No", GeneratorPrompt::No, true}),
                         [](const ::testing::TestParamInfo<CloseCase>& i) { return i.param.name; });

TEST(Plotter, WindowTitle)
{
    DataPlotter plotter;
    EXPECT_EQ(plotter.windowTitle(), "User Model Plotter");
}
