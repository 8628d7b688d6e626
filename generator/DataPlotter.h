#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

#include "usermodelkit_global.h"

class QCloseEvent;
class QGridLayout;
class QScrollArea;
class GeneratorPrompt;

// The generator's plot window: a scrolling grid of plots, three per row.
// The plots belong to their parameter records; the plotter only lays them
// out. Its close question goes through the prompt it is given.
class USERMODELKIT_EXPORT DataPlotter : public QDialog {
    Q_OBJECT

public:
    explicit DataPlotter(QWidget* parent = nullptr, GeneratorPrompt* prompt = nullptr);
    ~DataPlotter() override;

    void setPrompt(GeneratorPrompt* prompt) { prompt_ = prompt; }

    void addPlot(QWidget* plot, int width, int height);
    void removePlot(QWidget* plot);
    void clearPlots();
    int plotCount() const { return plots.size(); }

protected slots:
    void closeEvent(QCloseEvent* event) override;

private:
    void takeAllItems();
    void dropDeletedPlots();

    // Guarded: a plot deleted by its owner without removePlot drops out.
    QList<QPointer<QWidget>> plots;
    QScrollArea* scrollArea;
    QWidget* gridWidget;
    QGridLayout* grid;
    int maximumHeight;
    GeneratorPrompt* prompt_;
};
