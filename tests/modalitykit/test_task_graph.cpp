// Task graph layout worked out by hand, and the compensation dialog drawing
// what the colouring calls say (pixels read back from the widget).
#include "GuiModalityCompensationDialog.h"
#include "ModalityCompensation.h"
#include "ModalityCompensationWalk.h"
#include "ModalityWalkHost.h"
#include "TaskGraphLayout.h"
#include "TaskGraphView.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

typedef std::vector<std::pair<int, int>> Edges;

std::vector<int> layers(const TaskGraphLayout::Result& r)
{
    std::vector<int> out;
    for (const auto& b : r.boxes) out.push_back(b.layer);
    return out;
}

TEST(TaskGraphLayout, LayersAndLoopsByHand)
{
    const struct {
        const char* name;
        int n;
        Edges edges;
        std::vector<int> layers;
        std::vector<bool> loops;
    } cases[] = {
        // The demo model: the longest way to Wait_for_answer is by voice.
        {"demo", 7, {{0, 1}, {1, 2}, {2, 6}, {0, 3}, {3, 4}, {4, 5}, {5, 6}, {4, 3}}, {0, 1, 2, 1, 2, 3, 4},
         {false, false, false, false, false, false, false, true}},
        {"chain", 3, {{0, 1}, {1, 2}}, {0, 1, 2}, {false, false}},
        {"twoCycle", 2, {{0, 1}, {1, 0}}, {0, 1}, {false, true}},
        {"selfLoop", 2, {{0, 0}, {0, 1}}, {0, 1}, {true, false}},
        {"unreachable", 3, {{0, 1}, {2, 1}}, {0, 1, 0}, {false, false}},
        {"outOfRangeIgnored", 2, {{0, 1}, {0, 5}, {-1, 0}}, {0, 1}, {false}},
        {"noTransitions", 2, {}, {0, 0}, {}},
    };
    for (const auto& c : cases) {
        const TaskGraphLayout::Result r = TaskGraphLayout::Compute(c.n, c.edges);
        EXPECT_EQ(layers(r), c.layers) << c.name;
        std::vector<bool> loops;
        for (const auto& e : r.edges) loops.push_back(e.loop);
        EXPECT_EQ(loops, c.loops) << c.name;
    }
}

TEST(TaskGraphLayout, DemoGeometry)
{
    // Default boxes 190 x 52, gaps 36 / 44, margin 16: widest layer 2 boxes, 5 layers.
    const TaskGraphLayout::Result r = TaskGraphLayout::Compute(7, {{0, 1}, {1, 2}, {2, 6}, {0, 3}, {3, 4}, {4, 5}, {5, 6}, {4, 3}});
    EXPECT_DOUBLE_EQ(r.width, 2 * 16 + 2 * 190 + 36);     // 448
    EXPECT_DOUBLE_EQ(r.height, 2 * 16 + 5 * 52 + 4 * 44);  // 468
    EXPECT_EQ(r.numLayers, 5);
    const struct {
        int task;
        double x, y;
    } expected[] = {{0, 129, 16}, {1, 16, 112}, {3, 242, 112}, {2, 16, 208}, {4, 242, 208}, {5, 129, 304}, {6, 129, 400}};
    for (const auto& e : expected) {
        EXPECT_DOUBLE_EQ(r.boxes[e.task].x, e.x) << e.task;
        EXPECT_DOUBLE_EQ(r.boxes[e.task].y, e.y) << e.task;
    }
}

// Tasks follow their predecessors' order so arrows do not cross: 0->1, 0->2,
// 1->4, 2->3 puts 4 (under 1) left of 3 (under 2), against model order.
TEST(TaskGraphLayout, OrderFollowsPredecessors)
{
    const TaskGraphLayout::Result r = TaskGraphLayout::Compute(5, {{0, 1}, {0, 2}, {1, 4}, {2, 3}});
    EXPECT_LT(r.boxes[1].x, r.boxes[2].x);
    EXPECT_LT(r.boxes[4].x, r.boxes[3].x);
    EXPECT_EQ(r.boxes[4].column, 0);
    EXPECT_EQ(r.boxes[3].column, 1);
}

TEST(TaskGraphLayout, BoxesNeverOverlapAndFit)
{
    // A dense graph: every task leads to the three after it.
    Edges edges;
    const int n = 40;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < std::min(n, i + 4); ++j) edges.emplace_back(i, j);
    edges.emplace_back(n - 1, 0);
    for (const auto& r : {TaskGraphLayout::Compute(n, edges), TaskGraphLayout::Compute(n, {})}) {
        for (size_t a = 0; a < r.boxes.size(); ++a) {
            const auto& p = r.boxes[a];
            EXPECT_GE(p.x, 0.0);
            EXPECT_LE(p.x + p.w, r.width + 1e-9);
            EXPECT_LE(p.y + p.h, r.height + 1e-9);
            for (size_t b = a + 1; b < r.boxes.size(); ++b) {
                const auto& q = r.boxes[b];
                const bool apart = p.x + p.w <= q.x || q.x + q.w <= p.x || p.y + p.h <= q.y || q.y + q.h <= p.y;
                EXPECT_TRUE(apart) << a << " and " << b;
            }
        }
    }
    EXPECT_EQ(TaskGraphLayout::Compute(0, {}).numLayers, 0);
}

struct Dialog {
    ModalityCompensation data;
    std::unique_ptr<GuiModalityCompensationDialog> dialog;
    Dialog()
    {
        ModalityWalkSettings s;
        s.logFile.clear();
        if (!data.Load(s)) return;
        dialog.reset(new GuiModalityCompensationDialog(data.GetModels(), data.GetInterfaces()));
        ModalityCompensation::PrepareDialog(*dialog);
        dialog->show();
    }
    QImage grab() const { return dialog->GetGraphView()->grab().toImage(); }
    // A point inside task i's box clear of its text.
    QPoint inBox(int i) const
    {
        const QRectF r = dialog->GetGraphView()->TaskRect(i);
        return QPoint(static_cast<int>(r.left() + 5), static_cast<int>(r.bottom() - 5));
    }
    QPoint inSwatch(const std::string& name)
    {
        const auto& list = data.GetInterfaces()->GetInterfaces();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].name == name) return dialog->GetGraphView()->InterfaceSwatchRect(static_cast<int>(i)).center().toPoint();
        return QPoint(-1, -1);
    }
};

TEST(CompensationDialog, DrawsColoursLive)
{
    Dialog d;
    ASSERT_TRUE(d.dialog) << d.data.GetLastError();
    const MInteractionModel* m = d.dialog->GetCurrentModel();
    ASSERT_NE(m, nullptr);
    QImage img = d.grab();
    EXPECT_EQ(img.pixelColor(d.inBox(0)), QColor(255, 255, 255));
    EXPECT_EQ(img.pixelColor(d.inSwatch("speech recognition")), QColor(0, 150, 0));
    EXPECT_EQ(img.pixelColor(d.inSwatch("keypad")), QColor(255, 255, 255));

    int changes = 0;
    QObject::connect(d.dialog.get(), &GuiModalityCompensationDialog::colorsChanged, [&changes]() { ++changes; });
    d.dialog->SetColorToTask(m->GetTask(0), 255, 127, 0);
    d.dialog->SetColorToTask(m->GetTask(1), 200, 0, 0);
    d.dialog->SetColorToInterface("speech recognition", 0, 255, 0);
    EXPECT_EQ(changes, 3);
    img = d.grab();
    EXPECT_EQ(img.pixelColor(d.inBox(0)), QColor(255, 127, 0));
    EXPECT_EQ(img.pixelColor(d.inBox(1)), QColor(200, 0, 0));
    EXPECT_EQ(img.pixelColor(d.inBox(2)), QColor(255, 255, 255));
    EXPECT_EQ(img.pixelColor(d.inSwatch("speech recognition")), QColor(0, 255, 0));

    // A task of another model is not this dialog's to colour.
    MTask stranger("Pick_up_phone", 1);
    d.dialog->SetColorToTask(&stranger, 0, 0, 0);
    EXPECT_EQ(changes, 3);
    d.dialog->ClearTaskColors();
    EXPECT_EQ(d.grab().pixelColor(d.inBox(0)), QColor(255, 255, 255));
}

TEST(CompensationDialog, WalkLeavesTheGraphColoured)
{
    Dialog d;
    ASSERT_TRUE(d.dialog);
    struct Silent : ModalityWalkHost {
        void Wait(int) override {}
        void Warning(const std::string&, const std::string&) override {}
        void Information(const std::string&, const std::string&) override {}
    } host;
    ModalityCompensationWalk walk(d.dialog->GetCurrentModel());
    walk.RunToEnd(d.dialog.get(), nullptr, &host);
    const QImage img = d.grab();
    const QColor green(0, 220, 0), red(200, 0, 0), white(255, 255, 255);
    const QColor expected[] = {green, red, white, green, green, green, green};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(img.pixelColor(d.inBox(i)), expected[i]) << i;
}

// At the default size every task box is drawn whole, at (nearly) full size,
// left of the legend and clear of every other box.
TEST(CompensationDialog, ReadableAtDefaultSize)
{
    Dialog d;
    ASSERT_TRUE(d.dialog);
    const TaskGraphView* v = d.dialog->GetGraphView();
    const double legendLeft = v->InterfaceSwatchRect(0).left() - 12;
    for (int i = 0; i < 7; ++i) {
        const QRectF r = v->TaskRect(i);
        EXPECT_GE(r.width(), 190 * 0.9) << i;
        EXPECT_GE(r.left(), 0) << i;
        EXPECT_GE(r.top(), 0) << i;
        EXPECT_LE(r.right(), legendLeft) << i;
        EXPECT_LE(r.bottom(), v->height()) << i;
    }
    EXPECT_LE(v->InterfaceSwatchRect(5).bottom(), v->height());
}

}  // namespace
