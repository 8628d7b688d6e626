// The parameter dialog's widgets and slots. Placeholder definitions so the
// library links; the dialog itself is built on top of these declarations.
#include "VUMGenerator.h"

#include <QCloseEvent>

#include "DataPlotter.h"

void VUMGenerator::buildDialog()
{
    setWindowTitle(tr("VUM Generator"));
}

void VUMGenerator::setData() {}
void VUMGenerator::updateGUIData() {}
void VUMGenerator::plotParameter() {}
void VUMGenerator::replot(int) {}
void VUMGenerator::closeAllPlots() {}
void VUMGenerator::deleteHearingPlot() {}
void VUMGenerator::toggleAll() {}
void VUMGenerator::parameterSelected() {}
void VUMGenerator::sliderMoved() {}
void VUMGenerator::toggleViewParameter() {}
void VUMGenerator::lockParameter() {}
void VUMGenerator::manageButtonClick(QAbstractButton*) {}
void VUMGenerator::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
}
