#pragma once

// Every question box and file dialog of the viewer goes through this interface,
// so tests answer them and nothing blocks without a display.
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

class ViewerDialogs {
public:
    virtual ~ViewerDialogs() = default;
    // Empty string: cancelled (or not exactly one file chosen).
    virtual QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter) = 0;
    virtual QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter) = 0;
    // Several existing files; empty when cancelled. By default one file
    // through getOpenFileName.
    virtual QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                         const QString& filter)
    {
        const QString file = getOpenFileName(parent, caption, dir, filter);
        return file.isEmpty() ? QStringList() : QStringList{file};
    }
    virtual void warning(QWidget* parent, const QString& title, const QString& text) = 0;
    // A warning whose box can show more on request; by default the details
    // follow the text.
    virtual void warningWithDetails(QWidget* parent, const QString& title, const QString& text, const QString& details)
    {
        warning(parent, title, text + "\n\n" + details);
    }
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    // True for OK / Yes.
    virtual bool question(QWidget* parent, const QString& title, const QString& text) = 0;
    // A question whose buttons read OK and No; true for OK.
    virtual bool questionOkNo(QWidget* parent, const QString& title, const QString& text)
    {
        return question(parent, title, text);
    }
    // Runs a modal window (report, compensation dialog) to its end.
    virtual int exec(QDialog* dialog);
};

// The real boxes and dialogs.
class QtViewerDialogs : public ViewerDialogs {
public:
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                            const QString& filter) override;
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                            const QString& filter) override;
    QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) override;
    void warning(QWidget* parent, const QString& title, const QString& text) override;
    void warningWithDetails(QWidget* parent, const QString& title, const QString& text, const QString& details) override;
    void information(QWidget* parent, const QString& title, const QString& text) override;
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    bool questionOkNo(QWidget* parent, const QString& title, const QString& text) override;

    // The process-wide default instance.
    static ViewerDialogs* Default();
};
