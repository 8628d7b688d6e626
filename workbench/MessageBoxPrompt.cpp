/*
 * Shows the workbench's prompts as modal Qt message boxes over the given parent.
 */
#include "MessageBoxPrompt.h"

#include <QMessageBox>

void MessageBoxPrompt::critical(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::critical(parent, title, text, QMessageBox::Ok);
}

bool MessageBoxPrompt::question(QWidget* parent, const QString& title, const QString& text)
{
    // Only an explicit Yes gives true; No, Escape or closing the box all count as no.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}
