#pragma once

// Answers the workbench's prompts on standard error, for unattended runs:
// errors are printed, questions are answered with a fixed choice.
#include "WorkbenchPrompt.h"

class ConsolePrompt : public WorkbenchPrompt {
public:
    explicit ConsolePrompt(bool answer) : answer_(answer) {}
    void critical(QWidget* parent, const QString& title, const QString& text) override;
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    int criticalCount() const { return criticalCount_; }

private:
    bool answer_;
    int criticalCount_ = 0;
};
