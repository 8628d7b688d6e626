#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// A small recursive directory lister. GetDirs collects a folder and every
// folder below it, depth first, each folder after the folders below it and
// the root last; GetFiles then lists the entries of every collected folder
// that match a wildcard mask, folder by folder in that order. Within one
// folder the order is the file system's (not sorted). Symbolic links to
// folders are not followed, so a link cycle cannot make the walk endless.
class CSADirRead {
public:
    struct Entry {
        QString path;  // folder + separator + entry name
        bool isFolder = false;
        std::int64_t size = 0;
        std::int64_t time = 0;  // last modification, seconds since the epoch
    };

    CSADirRead() = default;

    // Collects folder (a trailing separator removed) and, when recurse is
    // set, all folders below it. False when the folder does not exist.
    bool GetDirs(const QString& folder, bool recurse);
    // Appends the entries of every collected folder that match mask
    // (wildcards * and ?, case-insensitive as on the original platform).
    bool GetFiles(const QString& mask, bool includeFiles, bool includeFolders);

    void ClearDirs() { folders.clear(); }
    void ClearFiles() { entries.clear(); }

    const std::vector<QString>& Dirs() const { return folders; }
    const std::vector<Entry>& Files() const { return entries; }

private:
    void walk(const QString& folder, int depth);

    QString root;
    std::vector<QString> folders;
    std::vector<Entry> entries;
};
