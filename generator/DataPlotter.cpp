// Placeholder definitions so the library links; the plot window is built on
// top of these declarations.
#include "DataPlotter.h"

#include <QCloseEvent>

DataPlotter::DataPlotter(QWidget* parent, GeneratorPrompt* prompt)
    : QDialog(parent), scrollArea(nullptr), gridWidget(nullptr), grid(nullptr), maximumHeight(0),
      prompt_(prompt)
{
}

DataPlotter::~DataPlotter() = default;

void DataPlotter::addPlot(QWidget* plot, int, int)
{
    plots.append(plot);
}

void DataPlotter::removePlot(QWidget* plot)
{
    plots.removeAll(plot);
}

void DataPlotter::clearPlots()
{
    plots.clear();
}

void DataPlotter::takeAllItems() {}

void DataPlotter::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
}
