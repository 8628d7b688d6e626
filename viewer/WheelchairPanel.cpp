#include "WheelchairPanel.h"

#include <QLabel>

WheelchairPanel::WheelchairPanel(QWidget* parent) : ViewerDock(tr("Wheelchair"), parent)
{
    setObjectName("WheelchairPanel");
    QLabel* placeholder = new QLabel(tr("No wheelchair loaded."), this);
    placeholder->setAlignment(Qt::AlignCenter);
    setWidget(placeholder);
    widget()->setEnabled(false);
}

void WheelchairPanel::Attach(WheelchairModel* wheelchair)
{
    m_wheelchair = wheelchair;
    widget()->setEnabled(wheelchair != nullptr);
}
