/*
 * Unchecks the dock's View action when the dock closes; if the action has been deleted, the
 * QPointer is null and nothing is touched.
 */
#include "ViewerDock.h"

#include <QAction>
#include <QCloseEvent>

ViewerDock::ViewerDock(const QString& title, QWidget* parent) : QDockWidget(title, parent) {}

void ViewerDock::closeEvent(QCloseEvent* e)
{
    if (m_toggleAction) m_toggleAction->setChecked(false);
    QDockWidget::closeEvent(e);
}
