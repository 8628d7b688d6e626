/*
 * Writes every prompt to standard error and gives each question the fixed answer passed at
 * construction.
 */
#include "ConsolePrompt.h"

#include <cstdio>

void ConsolePrompt::critical(QWidget*, const QString& title, const QString& text)
{
    // Counted so a caller, as ScreenshotRun does, can turn any reported error into a failing exit
    // status.
    ++criticalCount_;
    std::fprintf(stderr, "fitworkbench: %s: %s\n", title.toLocal8Bit().constData(),
                 text.toLocal8Bit().constData());
}

bool ConsolePrompt::question(QWidget*, const QString& title, const QString& text)
{
    std::fprintf(stderr, "fitworkbench: %s %s %s\n", title.toLocal8Bit().constData(),
                 text.toLocal8Bit().constData(), answer_ ? "yes" : "no");
    return answer_;
}
