#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

#include <map>
#include <memory>
#include <string>

#include "VUMGeneratorEngine.h"
#include "usermodelkit_global.h"

class DataPlotter;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QStandardItem;
class QStandardItemModel;
class QTreeView;
class QwtPlot;
class QwtPlotCurve;
class WidgetGeneratorPrompt;

// The generator of one modality together with its parameter dialog. All
// computation lives in VUMGeneratorEngine; this class only builds the
// widgets, shows the generated values and plots, and turns the user's
// clicks into engine calls. The dialog's question boxes go through the
// engine's prompt (a WidgetGeneratorPrompt over this dialog unless another
// prompt is installed).
class USERMODELKIT_EXPORT VUMGenerator : public QDialog, public VUMGeneratorEngine {
    Q_OBJECT

public:
    explicit VUMGenerator(QWidget* parent = nullptr);
    ~VUMGenerator() override;

    // Stores the modality and sets the window title ("Motor VUM Generator",
    // "Vision VUM Generator", "Hearing VUM Generator"; unchanged otherwise).
    void setType(VUM_TYPE type) override;
    // Also deletes the plot window.
    void clearMemory() override;

    // Empties the value list and fills it with the enabled parameters (the
    // six bands for hearing), then sets it on the tree view.
    void setData();
    // Computes the diagnostics of the values shown (the interval column and
    // the marks of poorly fitting parameters), then refreshes the list.
    void showDiagnostics();

private slots:
    void toggleAll();
    void parameterSelected();
    void sliderMoved();
    void toggleViewParameter();
    void lockParameter();
    void manageButtonClick(QAbstractButton* button);

protected slots:
    void closeEvent(QCloseEvent* event) override;

private:
    // Escape asks the same question as the close button.
    void reject() override;
    // Closes the parameter plots, the audiogram and the plot window.
    void closePlotsAndWindow();

    void buildDialog();
    void updateGUIData();
    void plotParameter();
    void replot(int index);
    void closeAllPlots();
    void deleteHearingPlot();
    // After new values: every open plot shows the new curve and value, and
    // a plot of a parameter that lost its curve closes.
    void refreshOpenPlots();
    // Closes parameter i's open plot and counts it no longer viewed.
    void closeParameterPlot(int index);
    QList<QStandardItem*> rowFor(int index, const QString& valueText) const;

    // Dialog state.
    int selectedParameter;
    int viewedCount;
    int showAll;
    DataPlotter* plotter;
    QwtPlot* hearingPlot;
    QwtPlotCurve* hearingCurve;
    QwtPlotCurve* hearingNormalCurve;
    int hearingPlotShown;

    // Widgets (owned by the dialog through Qt's parent chain).
    QStandardItemModel* listModel;
    QTreeView* listView;
    QLabel* levelNote;
    QGroupBox* parametersGroup;
    QCheckBox* lockCheck;
    QCheckBox* viewPlotCheck;
    QGroupBox* adjustGroup;
    QLabel* adjustLabel;
    QSlider* adjustSlider;
    QPushButton* saveButton;
    QPushButton* toggleButton;
    QPushButton* cancelButton;
    QPushButton* diagnosticsButton = nullptr;
    // The last diagnostics by parameter name; an entry shows only while the
    // parameter still has the value it was computed for.
    std::map<std::string, ParameterReport> reports;
    QButtonGroup* buttonGroup;

    std::unique_ptr<WidgetGeneratorPrompt> widgetPrompt;
};
