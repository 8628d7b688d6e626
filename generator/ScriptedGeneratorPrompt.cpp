/*
 * Plays back queued answers and file names in place of dialogs, and logs every request in order so
 * a test can inspect it. Each method appends to the log before it answers. An empty queue gives
 * the fallback answer, or an empty path for a cancelled file dialog.
 */
#include "ScriptedGeneratorPrompt.h"

int ScriptedGeneratorPrompt::questionCount() const
{
    int n = 0;
    // Only question boxes count. Information, critical and file dialogs are left out.
    for (const Asked& a : asked_)
        if (a.kind == QLatin1String("question")) ++n;
    return n;
}

GeneratorPrompt::Answer ScriptedGeneratorPrompt::question(const QString& title, const QString& text,
                                                          Buttons buttons)
{
    asked_.push_back({QStringLiteral("question"), title, text, QString()});
    // The fallback is used only when the answer queue is empty, and queued answers are used up one
    // per question.
    Answer answer = fallback_;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    // A Yes/No box has no Cancel button; closing it counts as No.
    if (answer == Cancel && buttons != YesNoCancel) answer = No;
    return answer;
}

void ScriptedGeneratorPrompt::information(const QString& title, const QString& text)
{
    asked_.push_back({QStringLiteral("information"), title, text, QString()});
}

void ScriptedGeneratorPrompt::critical(const QString& title, const QString& text)
{
    asked_.push_back({QStringLiteral("critical"), title, text, QString()});
}

QString ScriptedGeneratorPrompt::openFileName(const QString& title, const QString& folder,
                                              const QString& filter)
{
    // File dialogs store the folder in the text field, and the filter in its own field.
    asked_.push_back({QStringLiteral("open"), title, folder, filter});
    if (openFiles_.empty()) return QString();
    const QString path = openFiles_.front();
    openFiles_.pop_front();
    return path;
}

QString ScriptedGeneratorPrompt::saveFileName(const QString& title, const QString& folder,
                                              const QString& filter)
{
    asked_.push_back({QStringLiteral("save"), title, folder, filter});
    if (saveFiles_.empty()) return QString();
    const QString path = saveFiles_.front();
    saveFiles_.pop_front();
    return path;
}
