#pragma once

// Dock "Wheelchair": motion planning for a loaded wheelchair.
#include "ViewerDock.h"

class WheelchairModel;

class WheelchairPanel : public ViewerDock {
    Q_OBJECT
public:
    explicit WheelchairPanel(QWidget* parent = nullptr);

    // The loaded wheelchair or null; the panel is usable only with one.
    void Attach(WheelchairModel* wheelchair);
    WheelchairModel* GetWheelchair() const { return m_wheelchair; }

private:
    WheelchairModel* m_wheelchair = nullptr;
};
