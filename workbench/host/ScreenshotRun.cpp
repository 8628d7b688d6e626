/*
 * Drives an open workbench as a user would. It answers its prompts with Yes, picks the regression
 * type in the combo box named regressionType, clicks processButton and saves the widget and its
 * plot as images. The stack-local prompt is removed again before returning.
 */
#include "ScreenshotRun.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QDialog>
#include <QTimer>
#include <QPushButton>

#include <qwt_plot.h>

#include <cstdio>

#include "ConsolePrompt.h"
#include "FitWorkbench.h"

int ScreenshotRun::run(FitWorkbench& workbench, int regressionType, const std::string& prefix)
{
    ConsolePrompt prompt(true);
    workbench.setPrompt(&prompt);
    workbench.show();
    QApplication::processEvents();
    auto* type = workbench.findChild<QComboBox*>(QStringLiteral("regressionType"));
    auto* button = workbench.findChild<QPushButton*>(QStringLiteral("processButton"));
    if (!type || !button) return 1;
    // A negative type keeps the combo box's current selection.
    if (regressionType >= 0) type->setCurrentIndex(regressionType);
    const QString base = QString::fromLocal8Bit(prefix.c_str());
    // The progress of a long run, caught while it runs.
    QTimer::singleShot(300, &workbench, [&workbench, base]() {
        // Grabs the whole primary screen, not just the dialog, but only while a progress dialog is
        // visible.
        for (QDialog* progress : workbench.findChildren<QDialog*>(QStringLiteral("regressionProgress")))
            if (progress->isVisible() && QGuiApplication::primaryScreen())
                QGuiApplication::primaryScreen()->grabWindow(0).save(base + QStringLiteral("-progress.png"));
    });
    button->click();
    QApplication::processEvents();

    int status = 0;
    if (!workbench.grab().save(base + QStringLiteral("-dialog.png"))) status = 1;
    if (QwtPlot* plot = workbench.getPlot()) {
        QApplication::processEvents();
        if (!plot->grab().save(base + QStringLiteral("-plot.png"))) status = 1;
    }
    if (status) std::fprintf(stderr, "fitworkbench: cannot write the screenshots %s-*.png\n", prefix.c_str());
    workbench.setPrompt(nullptr);
    // Any error prompt raised during the run also makes the exit status 1, even when both images
    // were saved.
    return status != 0 || prompt.criticalCount() > 0 ? 1 : 0;
}
