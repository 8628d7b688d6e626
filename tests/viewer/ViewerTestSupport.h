/*
 * Records every dialog and eye-window call a viewer makes, so tests can check what would have been
 * shown without opening any window. RecordingDialogs appends one "kind|…" line to log per call and
 * returns preset answers. RecordingEyeDisplay counts the images shown to each eye and keeps the
 * newest one. resetCore empties the simulation core between tests.
 */
#pragma once

// Stand-ins for the boxes, file dialogs and eye windows of the viewer.
#include "EyeVisionDisplay.h"
#include "ViewerDialogs.h"

#include "CSimKernelLibrary.h"
#include "VisionImage.h"

#include <QDialog>
#include <QMap>
#include <QStringList>

#include <string>
#include <vector>

struct RecordingDialogs : ViewerDialogs {
    QString nextFile;
    bool answer = true;
    // Answers by title for the boxes named here, else 'answer'.
    QMap<QString, bool> answers;
    QStringList log;   // "kind|title|text" or "open|caption|dir|filter"

    QString getOpenFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter) override
    {
        log << "open|" + caption + "|" + dir + "|" + filter;
        return nextFile;
    }
    QString getSaveFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter) override
    {
        log << "save|" + caption + "|" + dir + "|" + filter;
        return nextFile;
    }
    void warning(QWidget*, const QString& title, const QString& text) override { log << "warning|" + title + "|" + text; }
    void information(QWidget*, const QString& title, const QString& text) override
    {
        log << "information|" + title + "|" + text;
    }
    bool question(QWidget*, const QString& title, const QString& text) override
    {
        log << "question|" + title + "|" + text;
        // A title listed in answers wins even when it maps to false; for example, answers["Exit"]
        // = false with answer = true makes the "Exit" box return false. Any other title gets
        // answer.
        return answers.value(title, answer);
    }
    bool questionOkNo(QWidget*, const QString& title, const QString& text) override
    {
        log << "questionOkNo|" + title + "|" + text;
        return answers.value(title, answer);
    }
    int exec(QDialog* dialog) override
    {
        // A null dialog logs "exec|" with an empty class name. Returning 0 is QDialog::Rejected,
        // so every executed dialog counts as cancelled.
        log << "exec|" + (dialog ? QString(dialog->metaObject()->className()) : QString());
        return 0;
    }
};

struct RecordingEyeDisplay : EyeVisionDisplay {
    std::vector<std::string> opened;
    int shows[2] = {0, 0};
    VisionImage last[2];
    void Open(int eye, const std::string& title) override { opened.push_back(std::to_string(eye) + ":" + title); }
    void Show(int eye, const VisionImage& image) override
    {
        // Any nonzero eye, negative ones included, goes to slot 1, so the index always stays
        // inside the two-element arrays.
        ++shows[eye ? 1 : 0];
        last[eye ? 1 : 0] = image;
    }
};

// Every test starts from an empty simulation of its own.
inline void resetCore()
{
    // The render fixture calls this in both SetUp and TearDown, so a configuration loaded by one
    // test never reaches the next.
    CSimKernelLibrary::Instance()->Shutdown();
}
