#pragma once

// The text files of a gesture recording's deviation curves: one per kind of
// deviation, named <user>_<gesture>_<kind name>.csv, one line per sample
// holding the time, a tab and the deviation in metres. Shared by the gesture
// report and the headless run.
#include <QString>

#include <string>
#include <vector>

class VirtualGestureTracker;

class GestureDeviationFiles {
public:
    // The user's name from the recording's file: without its folder and
    // without everything from its first ".".
    static QString UserName(const std::string& fileName);
    static QString FileName(const QString& user, const QString& gesture, int kind);
    // The lines of one file; empty lists give an empty text.
    static QString Text(const std::vector<double>& times, const std::vector<double>& deviations);
    // Writes one file; false (after printing "CANNOT WRITE FILE!") when it cannot be opened.
    static bool Write(const QString& path, const std::vector<double>& times, const std::vector<double>& deviations);
    // Both kinds over normalised time into 'folder' (empty: the working
    // folder); the paths written are appended to 'written'. Returns how many.
    static int WriteAll(const VirtualGestureTracker& tracker, const QString& folder, std::vector<QString>* written = nullptr);
};
