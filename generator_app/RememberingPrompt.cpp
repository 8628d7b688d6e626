#include "RememberingPrompt.h"

#include <QFileInfo>

RememberingPrompt::RememberingPrompt(GeneratorPrompt* inner, std::shared_ptr<FolderMemory> memory)
    : inner_(inner), memory_(memory ? std::move(memory) : std::make_shared<FolderMemory>())
{
}

GeneratorPrompt::Answer RememberingPrompt::question(const QString& title, const QString& text,
                                                    Buttons buttons)
{
    return inner_ ? inner_->question(title, text, buttons) : No;
}

void RememberingPrompt::information(const QString& title, const QString& text)
{
    if (inner_) inner_->information(title, text);
}

void RememberingPrompt::critical(const QString& title, const QString& text)
{
    if (inner_) inner_->critical(title, text);
}

QString RememberingPrompt::startFolder(const QString& folder) const
{
    const auto it = memory_->constFind(folder);
    return it != memory_->constEnd() && QFileInfo(*it).isDir() ? *it : folder;
}

void RememberingPrompt::remember(const QString& folder, const QString& chosen)
{
    if (!chosen.isEmpty()) memory_->insert(folder, QFileInfo(chosen).absolutePath());
}

QString RememberingPrompt::openFileName(const QString& title, const QString& folder,
                                        const QString& filter)
{
    if (!inner_) return QString();
    const QString chosen = inner_->openFileName(title, startFolder(folder), filter);
    remember(folder, chosen);
    return chosen;
}

QString RememberingPrompt::saveFileName(const QString& title, const QString& folder,
                                        const QString& filter)
{
    if (!inner_) return QString();
    const QString chosen = inner_->saveFileName(title, startFolder(folder), filter);
    remember(folder, chosen);
    return chosen;
}
