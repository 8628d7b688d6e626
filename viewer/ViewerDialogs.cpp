/*
 * Implements the dialog interface with real Qt windows. File choices run a modal QFileDialog,
 * warnings and questions go through QMessageBox, and one static instance serves as the default for
 * the whole process. The base class's exec runs any dialog it is given to its end.
 */
#include "ViewerDialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

QStringList QtViewerDialogs::getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                              const QString& filter)
{
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A rejected or closed dialog gives an empty list, which the interface treats as cancelled.
    if (dialog.exec() != QDialog::Accepted) return QStringList();
    return dialog.selectedFiles();
}

QString QtViewerDialogs::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                         const QString& filter)
{
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted) return QString();
    const QStringList files = dialog.selectedFiles();
    // Any count other than exactly one selected file is treated as cancelled, so callers only need
    // to test for an empty string.
    return files.size() == 1 ? files.front() : QString();
}

QString QtViewerDialogs::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                         const QString& filter)
{
    // Qt's static helper returns an empty string when the user cancels.
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

void QtViewerDialogs::warning(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

void QtViewerDialogs::warningWithDetails(QWidget* parent, const QString& title, const QString& text,
                                         const QString& details)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    // The details go into the box's expandable section instead of being appended to the text, as
    // the base class's default does.
    box.setDetailedText(details);
    box.exec();
}

void QtViewerDialogs::information(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

bool QtViewerDialogs::question(QWidget* parent, const QString& title, const QString& text)
{
    // Only the OK button counts as yes. Cancel, closing the box or Escape all give false.
    return QMessageBox::question(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool QtViewerDialogs::questionOkNo(QWidget* parent, const QString& title, const QString& text)
{
    // Same rule with a No button: any answer other than OK gives false.
    return QMessageBox::question(parent, title, text, QMessageBox::Ok | QMessageBox::No) == QMessageBox::Ok;
}

// A null dialog is not run and gives 0, the value of QDialog::Rejected, so callers see it as
// cancelled.
int ViewerDialogs::exec(QDialog* dialog) { return dialog ? dialog->exec() : 0; }

ViewerDialogs* QtViewerDialogs::Default()
{
    // Created on the first call, kept until the program exits, and shared by every caller.
    static QtViewerDialogs dialogs;
    return &dialogs;
}
