#pragma once

// The interactive answer to the workbench's prompts: Qt message boxes.
#include "WorkbenchPrompt.h"

class FITWORKBENCH_EXPORT MessageBoxPrompt : public WorkbenchPrompt {
public:
    void critical(QWidget* parent, const QString& title, const QString& text) override;
    bool question(QWidget* parent, const QString& title, const QString& text) override;
};
