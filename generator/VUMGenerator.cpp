/*
 * Joins the engine to its parameter dialog. The constructor installs a widget prompt on the engine
 * before the widgets are built. Teardown closes every plot before the plot window itself is
 * deleted, because closing a plot goes through the window's removePlot. setType and clearMemory
 * call the engine first and then update the dialog.
 */
#include "VUMGenerator.h"

#include "DataPlotter.h"
#include "WidgetGeneratorPrompt.h"

VUMGenerator::VUMGenerator(QWidget* parent)
    : QDialog(parent),
      VUMGeneratorEngine(),
      selectedParameter(-1),
      viewedCount(0),
      showAll(0),
      plotter(nullptr),
      hearingPlot(nullptr),
      hearingCurve(nullptr),
      hearingNormalCurve(nullptr),
      hearingPlotShown(0),
      listModel(nullptr),
      listView(nullptr),
      parametersGroup(nullptr),
      lockCheck(nullptr),
      viewPlotCheck(nullptr),
      adjustGroup(nullptr),
      adjustLabel(nullptr),
      adjustSlider(nullptr),
      saveButton(nullptr),
      toggleButton(nullptr),
      cancelButton(nullptr),
      buttonGroup(nullptr),
      widgetPrompt(new WidgetGeneratorPrompt(this))
{
    // Installed before buildDialog, so every engine question from then on opens a box over this
    // dialog.
    setPrompt(widgetPrompt.get());
    buildDialog();
}

VUMGenerator::~VUMGenerator()
{
    // Plots are closed while the plotter still exists, so each one is taken out of its grid before
    // it is deleted.
    closeAllPlots();
    deleteHearingPlot();
    delete plotter;
    plotter = nullptr;
    // The engine's prompt may still point at ours; it dies with us.
    setPrompt(nullptr);
}

void VUMGenerator::setType(VUM_TYPE newType)
{
    // The engine stores the modality first. An unknown type keeps the previous title.
    VUMGeneratorEngine::setType(newType);
    switch (newType) {
    case VUM_MOTOR:
        setWindowTitle(tr("Motor VUM Generator"));
        break;
    case VUM_VISION:
        setWindowTitle(tr("Vision VUM Generator"));
        break;
    case VUM_HEARING:
        setWindowTitle(tr("Hearing VUM Generator"));
        break;
    default:
        break;
    }
}

void VUMGenerator::clearMemory()
{
    // Dialog plots and counters are dropped before the engine forgets its parameters, while the
    // plot pointers held in the records are still valid.
    closeAllPlots();
    deleteHearingPlot();
    delete plotter;
    plotter = nullptr;
    selectedParameter = -1;
    viewedCount = 0;
    VUMGeneratorEngine::clearMemory();
}
