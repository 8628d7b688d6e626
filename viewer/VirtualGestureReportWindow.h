#pragma once

// "Virtual Gesture Statistics": one radio button and one page per gesture of
// the camera; a page plots the gesture's last recording, or says it has not
// been performed yet.
#include <QDialog>
#include <QString>

#include <vector>

class MotionManager;
class QAbstractButton;
class QButtonGroup;
class QStackedWidget;
namespace GestureRecognition { class VirtualCamera; }

class VirtualGestureReportWindow : public QDialog {
    Q_OBJECT
public:
    // selected: the gesture whose button starts checked. folder: where the
    // plots write their ".csv" files (empty: the working folder).
    VirtualGestureReportWindow(const GestureRecognition::VirtualCamera* camera, const MotionManager* motion,
                               const QString& selected, QWidget* parent = nullptr, const QString& folder = QString());

    int GetNumPages() const;
    QAbstractButton* GetButton(int i) const;
    QWidget* GetPage(int i) const;
    int GetCurrentPage() const;
    static QString NotPerformedText(const QString& gesture);

private:
    QButtonGroup* m_buttons = nullptr;
    QStackedWidget* m_pages = nullptr;
};
