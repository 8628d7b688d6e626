/*
 * Declares the window-backed GeneratorPrompt. Every override opens a modal dialog over parent_, so
 * the window it names must outlive any call.
 */
#pragma once

#include "GeneratorPrompt.h"
#include "usermodelkit_global.h"

class QWidget;

// The interactive prompt: QMessageBox and QFileDialog over a parent window
// (which may be null).
class USERMODELKIT_EXPORT WidgetGeneratorPrompt : public GeneratorPrompt {
public:
    explicit WidgetGeneratorPrompt(QWidget* parent = nullptr);

    // Lets the owner attach the window after construction. Dialogs opened afterwards use the new
    // parent.
    void setParent(QWidget* parent) { parent_ = parent; }

    Answer question(const QString& title, const QString& text, Buttons buttons) override;
    void information(const QString& title, const QString& text) override;
    void critical(const QString& title, const QString& text) override;
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(const QString& title, const QString& folder,
                         const QString& filter) override;

private:
    QWidget* parent_;
};
