#include "DesignReporterWindow.h"

#include <QLabel>
#include <QVBoxLayout>

DesignReporterWindow::DesignReporterWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("OrvSim-3D: Design Reporter"));
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Load report file(s) first!"), this));
    resize(700, 500);
}
