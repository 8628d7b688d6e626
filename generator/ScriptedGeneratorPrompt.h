#pragma once

#include <QString>
#include <QStringList>

#include <deque>

#include "GeneratorPrompt.h"
#include "usermodelkit_global.h"

// A prompt that answers from a script, for tests and headless batch runs.
// Answers and file names are consumed in order; when a queue is empty the
// fallback is used (No for questions, unless Cancel or Yes is set as the
// fallback; an empty file name, i.e. a cancelled file dialog). Everything
// asked is recorded so a test can check what the user would have seen.
class USERMODELKIT_EXPORT ScriptedGeneratorPrompt : public GeneratorPrompt {
public:
    struct Asked {
        QString kind;  // "question", "information", "critical", "open", "save"
        QString title;
        QString text;  // question text, or the folder of a file dialog
        QString filter;
    };

    ScriptedGeneratorPrompt() = default;

    void addAnswer(Answer answer) { answers_.push_back(answer); }
    void addOpenFile(const QString& path) { openFiles_.push_back(path); }
    void addSaveFile(const QString& path) { saveFiles_.push_back(path); }
    void setFallbackAnswer(Answer answer) { fallback_ = answer; }

    const std::deque<Asked>& asked() const { return asked_; }
    int questionCount() const;
    void clearLog() { asked_.clear(); }

    Answer question(const QString& title, const QString& text, Buttons buttons) override;
    void information(const QString& title, const QString& text) override;
    void critical(const QString& title, const QString& text) override;
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(const QString& title, const QString& folder,
                         const QString& filter) override;

private:
    std::deque<Answer> answers_;
    std::deque<QString> openFiles_;
    std::deque<QString> saveFiles_;
    std::deque<Asked> asked_;
    Answer fallback_ = No;
};
