#pragma once

// A dock of the main window whose View action follows it: closing the dock
// unchecks the action.
#include <QDockWidget>
#include <QAction>
#include <QPointer>

class QAction;

class ViewerDock : public QDockWidget {
    Q_OBJECT
public:
    ViewerDock(const QString& title, QWidget* parent = nullptr);

    void SetToggleAction(QAction* action) { m_toggleAction = action; }
    QAction* GetToggleAction() const { return m_toggleAction; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QPointer<QAction> m_toggleAction;
};
