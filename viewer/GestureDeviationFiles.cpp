/*
 * Turns a gesture tracker's deviation curves into tab-separated text files. WriteAll derives the
 * user and gesture names and asks the tracker for each kind's samples. FileName names each file,
 * and Write renders the samples with Text and writes them.
 */
#include "GestureDeviationFiles.h"

#include "SimTimePath.h"
#include "VirtualGestureTracker.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>

QString GestureDeviationFiles::UserName(const std::string& fileName)
{
    QString name = QString::fromStdString(fileName);
    // lastIndexOf gives -1 when neither separator occurs, so mid(0) keeps the whole name;
    // "rec/u1.v2.xml" becomes "u1.v2.xml" and then "u1".
    const int slash = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
    name = name.mid(slash + 1);
    const int dot = name.indexOf('.');
    return dot >= 0 ? name.left(dot) : name;
}

QString GestureDeviationFiles::FileName(const QString& user, const QString& gesture, int kind)
{
    // Any kind other than eNearest, out-of-range values included, is named like eSameTime, so only
    // those two entries of the name table are ever read.
    const int k = kind == SimTimePath::eNearest ? SimTimePath::eNearest : SimTimePath::eSameTime;
    return user + "_" + gesture + "_" + QString::fromLatin1(SimTimePath::s_vRecDistTypeToStr[k]) + ".csv";
}

QString GestureDeviationFiles::Text(const std::vector<double>& times, const std::vector<double>& deviations)
{
    QString text;
    // Lines stop at the shorter list: three times with two deviations give two lines. Each number
    // keeps 10 significant digits.
    const size_t n = std::min(times.size(), deviations.size());
    for (size_t i = 0; i < n; ++i) text += QString::number(times[i], 'g', 10) + "\t" + QString::number(deviations[i], 'g', 10) + "\n";
    return text;
}

bool GestureDeviationFiles::Write(const QString& path, const std::vector<double>& times, const std::vector<double>& deviations)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::printf("CANNOT WRITE FILE! (%s)\n", path.toLocal8Bit().constData());
        std::fflush(stdout);
        return false;
    }
    const QByteArray bytes = Text(times, deviations).toUtf8();
    // A short write also returns false, but prints nothing.
    return file.write(bytes) == bytes.size();
}

int GestureDeviationFiles::WriteAll(const VirtualGestureTracker& tracker, const QString& folder, std::vector<QString>* written)
{
    const QString user = UserName(tracker.GetFileName());
    const QString gesture = QString::fromStdString(tracker.GetGestureName());
    int count = 0;
    for (int kind = 0; kind < SimTimePath::eRecDistTypeCount; ++kind) {
        std::vector<double> times;
        const std::vector<double> dev = tracker.GetPathDeviation(kind, true, times);
        const QString name = FileName(user, gesture, kind);
        const QString path = folder.isEmpty() ? name : QDir(folder).filePath(name);
        // A file that fails is neither counted nor added to 'written', and the loop goes on with
        // the next kind.
        if (!Write(path, times, dev)) continue;
        ++count;
        if (written) written->push_back(path);
    }
    return count;
}
