#include "VirtualGesturePanel.h"

#include <QLabel>

VirtualGesturePanel::VirtualGesturePanel(QWidget* parent) : ViewerDock(tr("Gestures"), parent)
{
    setObjectName("VirtualGesturePanel");
    QLabel* placeholder = new QLabel(tr("The scene has no gesture camera."), this);
    placeholder->setAlignment(Qt::AlignCenter);
    setWidget(placeholder);
}

void VirtualGesturePanel::SetContentsEnabled(bool on)
{
    if (widget()) widget()->setEnabled(on);
}
