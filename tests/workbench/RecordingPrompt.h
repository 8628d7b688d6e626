#pragma once

// Answers the workbench's prompts in tests and records what was asked.
#include <QString>
#include <QStringList>

#include "WorkbenchPrompt.h"

class RecordingPrompt : public WorkbenchPrompt {
public:
    void critical(QWidget*, const QString& title, const QString& text) override
    {
        criticals << title + QStringLiteral(" / ") + text;
    }
    bool question(QWidget*, const QString& title, const QString& text) override
    {
        questions << title + QStringLiteral(" / ") + text;
        return answer;
    }

    bool answer = false;
    QStringList criticals;
    QStringList questions;
};
