/*
 * Lists what the measured-data folder holds. Disability names are the subfolders of the root, and
 * parameter names are the measured-sample file names with their fixed suffix removed. Both lists
 * come back sorted the same way.
 */
#include "MspDataCatalog.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kMeasuredSuffix = QStringLiteral("_msp.data");

void sortCaseless(QStringList& list)
{
    // Caseless order first; names equal without case fall back to the case-sensitive compare, so
    // "ABC" comes before "abc" and the order never depends on the input order.
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

}  // namespace

MspDataCatalog::MspDataCatalog(const QString& root) : root_(root) {}

bool MspDataCatalog::exists() const { return QFileInfo(root_).isDir(); }

QStringList MspDataCatalog::disabilities() const
{
    // Every subfolder counts as a disability, whatever it contains.
    QStringList out = QDir(root_).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    sortCaseless(out);
    return out;
}

QStringList MspDataCatalog::parameters(const QString& disability) const
{
    QStringList out;
    // A name holding a path separator, ".." or "." would reach outside the root's own subfolders,
    // so it gives an empty list.
    if (disability.isEmpty() || disability.contains(QLatin1Char('/')) ||
        disability.contains(QLatin1Char('\\')) || disability == QLatin1String("..") ||
        disability == QLatin1String("."))
        return out;
    const QDir folder(QDir(root_).filePath(disability));
    if (!folder.exists()) return out;
    // The suffix match is case-sensitive: "x_MSP.data" is not a parameter.
    const QFileInfoList files = folder.entryInfoList(QStringList() << QStringLiteral("*") + kMeasuredSuffix,
                                                     QDir::Files | QDir::Readable | QDir::CaseSensitive);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        // A file named just "_msp.data" would give an empty parameter name, so it is skipped.
        if (name.size() <= kMeasuredSuffix.size()) continue;
        out << name.left(name.size() - kMeasuredSuffix.size());
    }
    out.removeDuplicates();
    sortCaseless(out);
    return out;
}
