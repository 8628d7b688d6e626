/*
 * Builds the statistics dialog. For each of the camera's gestures it adds a radio button with id i
 * to a button group and, at the same index i, a page to a stacked widget. That page is a deviation
 * plot of the motion manager's last tracker for that gesture name, or a centred label when there
 * is none. Clicking a button shows the page with its id, and the button named selected starts
 * checked.
 */
#include "VirtualGestureReportWindow.h"

#include "MotionManager.h"
#include "VirtualCamera.h"
#include "VirtualGesturePlotWidget.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

VirtualGestureReportWindow::VirtualGestureReportWindow(const GestureRecognition::VirtualCamera* camera,
                                                       const MotionManager* motion, const QString& selected,
                                                       QWidget* parent, const QString& folder)
    : QDialog(parent)
{
    setObjectName("VirtualGestureReportWindow");
    setWindowTitle(tr("Virtual Gesture Statistics"));
    QGroupBox* group = new QGroupBox(tr("Gesture"), this);
    QVBoxLayout* radios = new QVBoxLayout(group);
    m_buttons = new QButtonGroup(this);
    m_pages = new QStackedWidget(this);
    // A null camera gives no buttons and no pages; a null motion manager makes every page the
    // not-performed label.
    const int n = camera ? camera->GetNumGestures() : 0;
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromStdString(camera->GetGesture(i)->GetName());
        QRadioButton* button = new QRadioButton(name, group);
        radios->addWidget(button);
        m_buttons->addButton(button, i);
        const VirtualGestureTracker* tracker = motion ? motion->GetLastGestureTrackerByName(name.toStdString()) : nullptr;
        if (tracker) {
            // Exactly one page is added per pass, so page index and button id stay equal; the
            // idClicked to setCurrentIndex connection below relies on that.
            m_pages->addWidget(new VirtualGesturePlotWidget(*tracker, name, m_pages, folder));
        } else {
            QLabel* label = new QLabel(NotPerformedText(name), m_pages);
            label->setMinimumSize(500, 400);
            label->setAlignment(Qt::AlignCenter);
            m_pages->addWidget(label);
        }
        // When no name matches selected, no button is checked and the stack shows its first page.
        if (name == selected) {
            button->setChecked(true);
            m_pages->setCurrentIndex(i);
        }
    }
    radios->addStretch(1);
    connect(m_buttons, &QButtonGroup::idClicked, m_pages,
            &QStackedWidget::setCurrentIndex);
    QHBoxLayout* layout = new QHBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_pages, 1);
}

QString VirtualGestureReportWindow::NotPerformedText(const QString& gesture)
{
    return tr("Recording of gesture: \"") + gesture + tr("\" has not been performed yet.\n") +
           tr("Please perform the simulation of this gesture and retry.");
}

int VirtualGestureReportWindow::GetNumPages() const { return m_pages->count(); }
QAbstractButton* VirtualGestureReportWindow::GetButton(int i) const { return m_buttons->button(i); }
QWidget* VirtualGestureReportWindow::GetPage(int i) const { return m_pages->widget(i); }
int VirtualGestureReportWindow::GetCurrentPage() const { return m_pages->currentIndex(); }
