/*
 * Lists a folder tree in two steps. GetDirs collects the start folder and, on request, every
 * folder below it, depth first, with each folder after its subfolders and the root last. GetFiles
 * then iterates every collected folder with a name mask and appends one Entry per match in that
 * order. Both calls append to their lists, so repeated calls accumulate until ClearDirs or
 * ClearFiles.
 */
#include "CSADirRead.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// Deeper than any sensible repository; ends pathological trees quietly.
constexpr int kMaximumDepth = 64;

}  // namespace

bool CSADirRead::GetDirs(const QString& folder, bool recurse)
{
    root = folder;
    // size > 1 keeps a lone / as the root, and a path such as data// becomes data.
    while (root.size() > 1 && (root.endsWith(QLatin1Char('/')) || root.endsWith(QLatin1Char('\\'))))
        root.chop(1);
    if (root.isEmpty() || !QFileInfo(root).isDir()) return false;
    if (recurse) walk(root, 0);
    folders.push_back(root);
    return true;
}

void CSADirRead::walk(const QString& folder, int depth)
{
    // Branches deeper than the limit are dropped without a signal.
    if (depth >= kMaximumDepth) return;
    // A folder we cannot read simply ends this branch.
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
    while (it.hasNext()) {
        const QString sub = it.next();
        walk(sub, depth + 1);
        folders.push_back(sub);
    }
}

bool CSADirRead::GetFiles(const QString& mask, bool includeFiles, bool includeFolders)
{
    QDir::Filters filters = QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    if (includeFiles) filters |= QDir::Files;
    if (includeFolders) filters |= QDir::Dirs;
    // With neither files nor folders requested nothing is listed, and the call still succeeds.
    if (!includeFiles && !includeFolders) return true;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QStringList{mask}, filters);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            Entry e;
            e.path = folder + QLatin1Char('/') + info.fileName();
            e.isFolder = info.isDir();
            // Folder entries record size 0.
            e.size = info.isDir() ? 0 : info.size();
            e.time = info.lastModified().toSecsSinceEpoch();
            entries.push_back(e);
        }
    }
    return true;
}
