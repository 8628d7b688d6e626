#pragma once

#include <QMap>
#include <QString>

#include <memory>

#include "GeneratorPrompt.h"

// Passes every box and file dialog on to another prompt, but starts each
// file dialog in the folder last used by a dialog that would have started
// in the same folder, for as long as the program runs. Prompts made with
// the same memory share it.
class RememberingPrompt : public GeneratorPrompt {
public:
    typedef QMap<QString, QString> FolderMemory;  // starting folder -> last folder used

    RememberingPrompt(GeneratorPrompt* inner, std::shared_ptr<FolderMemory> memory);

    Answer question(const QString& title, const QString& text, Buttons buttons) override;
    void information(const QString& title, const QString& text) override;
    void critical(const QString& title, const QString& text) override;
    QString openFileName(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& folder, const QString& filter) override;

private:
    QString startFolder(const QString& folder) const;
    void remember(const QString& folder, const QString& chosen);

    GeneratorPrompt* inner_;
    std::shared_ptr<FolderMemory> memory_;
};
