#pragma once

// Runs a modality compensation walk inside the viewer: its boxes go through
// the viewer's dialogs (scripted in tests) and its pauses keep the window
// painting; pauses can be switched off for tests and batch runs.
#include "ModalityWalkHost.h"

class QWidget;
class ViewerDialogs;

class QtModalityWalkHost : public ModalityWalkHost {
public:
    QtModalityWalkHost(ViewerDialogs* dialogs, QWidget* parent, bool pauses = true);
    void Wait(int milliseconds) override;
    void Warning(const std::string& title, const std::string& text) override;
    void Information(const std::string& title, const std::string& text) override;

private:
    ViewerDialogs* m_dialogs;
    QWidget* m_parent;
    bool m_pauses;
};
