/*
 * Puts the generator's questions, messages and file choices on screen with Qt's modal dialogs.
 * Each method opens a QMessageBox or QFileDialog over the stored parent window and hands back the
 * user's choice as a prompt Answer or a path.
 */
#include "WidgetGeneratorPrompt.h"

#include <QFileDialog>
#include <QMessageBox>

WidgetGeneratorPrompt::WidgetGeneratorPrompt(QWidget* parent) : parent_(parent) {}

GeneratorPrompt::Answer WidgetGeneratorPrompt::question(const QString& title, const QString& text,
                                                        Buttons buttons)
{
    QMessageBox::StandardButtons offered = QMessageBox::Yes | QMessageBox::No;
    // Yes and No are always offered, and Cancel only for YesNoCancel. On a Yes/No box every result
    // except Yes therefore falls through to No.
    if (buttons == YesNoCancel) offered |= QMessageBox::Cancel;
    // NoButton as the default button lets QMessageBox pick the default itself.
    const QMessageBox::StandardButton answer =
        QMessageBox::question(parent_, title, text, offered, QMessageBox::NoButton);
    if (answer == QMessageBox::Yes) return Yes;
    if (answer == QMessageBox::Cancel) return Cancel;
    // Escape on a Yes/No box closes it without an answer: treat it as No.
    return No;
}

void WidgetGeneratorPrompt::information(const QString& title, const QString& text)
{
    QMessageBox::information(parent_, title, text);
}

void WidgetGeneratorPrompt::critical(const QString& title, const QString& text)
{
    QMessageBox::critical(parent_, title, text, QMessageBox::Ok);
}

QString WidgetGeneratorPrompt::openFileName(const QString& title, const QString& folder,
                                            const QString& filter)
{
    // QFileDialog returns an empty string when the user cancels, and callers receive that
    // unchanged.
    return QFileDialog::getOpenFileName(parent_, title, folder, filter);
}

QString WidgetGeneratorPrompt::saveFileName(const QString& title, const QString& folder,
                                            const QString& filter)
{
    return QFileDialog::getSaveFileName(parent_, title, folder, filter);
}
