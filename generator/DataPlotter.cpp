/*
 * Lays out plot widgets it does not own in a three-column grid inside a scroll area, and sizes its
 * window to the grid. addPlot appends a plot to a guarded list and places it in the next free
 * cell. removePlot empties the layout, forgets the plot and adds the rest back in list order, so
 * no gaps are left. Plots are parented to the grid widget while shown and unparented when removed
 * or when the plotter is destroyed, so their owners still delete them. Closing the window asks
 * through the prompt, and closes without asking when there is no prompt.
 */
#include "DataPlotter.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QLayoutItem>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "GeneratorPrompt.h"

namespace {

// Plots are placed row by row: plot n (from 1) goes to row (n-1)/3, column (n-1)%3.
constexpr int kPlotsPerRow = 3;
constexpr int kMinimumColumnWidth = 320;
constexpr int kMinimumRowHeight = 240;

}  // namespace

DataPlotter::DataPlotter(QWidget* parent, GeneratorPrompt* prompt)
    : QDialog(parent), scrollArea(nullptr), gridWidget(nullptr), grid(nullptr), maximumHeight(0),
      prompt_(prompt)
{
    setWindowTitle(tr("User Model Plotter"));
    setWindowIcon(QIcon(QStringLiteral("./images/orvane-logo.ico")));

    scrollArea = new QScrollArea(this);
    scrollArea->setWidgetResizable(true);
    gridWidget = new QWidget(scrollArea);
    grid = new QGridLayout(gridWidget);
    scrollArea->setWidget(gridWidget);

    QVBoxLayout* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrollArea);

    // The window never grows beyond the desktop; taller grids scroll.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 768-pixel desktop is assumed; the 100 pixels taken off leave
    // room for the window frame and the taskbar.
    const int desktopHeight = screen ? screen->availableGeometry().height() : 768;
    maximumHeight = desktopHeight - 100;
}

DataPlotter::~DataPlotter()
{
    // The plots belong to their parameters: any still alive is handed back
    // unparented rather than deleted under its owner.
    takeAllItems();
    // The grid widget would delete its direct children when it is destroyed; unparenting them
    // first leaves each plot alive for its owner.
    for (QWidget* child : gridWidget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->setParent(nullptr);
    }
}

void DataPlotter::dropDeletedPlots()
{
    // A QPointer turns null when its widget is deleted, so this drops every entry whose plot was
    // deleted behind the plotter's back.
    plots.removeAll(QPointer<QWidget>());
}

void DataPlotter::addPlot(QWidget* plot, int width, int height)
{
    if (!plot) return;
    // Dead entries go first so that they do not count towards the new plot's cell.
    dropDeletedPlots();
    plots.append(plot);
    const int n = plots.size();
    const int row = (n - 1) / kPlotsPerRow;
    const int column = (n - 1) % kPlotsPerRow;
    grid->addWidget(plot, row, column);
    plot->resize(width, height);
    plot->setMaximumSize(width, height);
    // Every column and row gets a fixed minimum and no stretch, so the plots keep their own size
    // instead of spreading out.
    for (int c = 0; c < grid->columnCount(); ++c) {
        grid->setColumnMinimumWidth(c, kMinimumColumnWidth);
        grid->setColumnStretch(c, 0);
    }
    for (int r = 0; r < grid->rowCount(); ++r) {
        grid->setRowMinimumHeight(r, kMinimumRowHeight);
        grid->setRowStretch(r, 0);
    }

    // Worked example: the fourth plot is at row 1. With a 240-pixel plot, 240 is not above a
    // 980-pixel maximum, so the window is 1050 wide and 2 * 260 = 520 high.
    int windowWidth = 1050;
    if (n == 1)
        windowWidth = width + 20;
    else if (n == 2)
        windowWidth = 3 * (width + 20);
    const int windowHeight = row * height > maximumHeight ? maximumHeight : (row + 1) * (height + 20);
    resize(windowWidth, windowHeight);
    plot->show();
    // The first plot added opens the window; later plots only grow it.
    if (isHidden()) show();
}

void DataPlotter::removePlot(QWidget* plot)
{
    // Taking every item out of the layout keeps the widgets alive, and lets the survivors be
    // re-added from cell (0, 0).
    takeAllItems();
    dropDeletedPlots();
    if (plot) plots.removeAll(QPointer<QWidget>(plot));
    if (plot && plot->parent() == gridWidget) {
        plot->hide();
        plot->setParent(nullptr);
    }
    const int count = plots.size();
    for (int i = 0; i < count; ++i) grid->addWidget(plots[i], i / kPlotsPerRow, i % kPlotsPerRow);

    if (count == 0) {
        // Nothing left to show: an empty window of height 0 helps nobody.
        hide();
        return;
    }
    // For example, one plot left gives 700 pixels and two give 1050. Four plots need 2 rows, so
    // the height is 520, unless 480 is above the maximum height.
    const int windowWidth = count >= kPlotsPerRow ? 1050 : (count + 1) * 350;
    const int rows = (count + kPlotsPerRow - 1) / kPlotsPerRow;
    const int windowHeight = rows * 240 > maximumHeight ? maximumHeight : rows * 260;
    resize(windowWidth, windowHeight);
}

void DataPlotter::clearPlots()
{
    // The layout items are only taken out while the window is visible; either way the guarded list
    // no longer counts any plot.
    plots.clear();
    if (isVisible()) {
        hide();
        takeAllItems();
    }
}

void DataPlotter::takeAllItems()
{
    if (!grid) return;
    while (QLayoutItem* item = grid->takeAt(0)) delete item;  // the widgets stay alive
}

void DataPlotter::closeEvent(QCloseEvent* event)
{
    const GeneratorPrompt::Answer answer =
        prompt_ ? prompt_->question(tr("Exit?"), tr("Exit Plotter?"), GeneratorPrompt::YesNo)
                : GeneratorPrompt::Yes;
    // reject() closes the dialog with a rejected result; a No answer keeps the window open.
    if (answer == GeneratorPrompt::Yes) {
        event->accept();
        reject();
    } else {
        event->ignore();
    }
}
