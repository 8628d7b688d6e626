#pragma once

// "--batch cascade": one scenario in one scene for several virtual user
// models in turn, through the same core cascade the window drives; prints a
// line per user as it ends and writes the design report and, on request, a
// CSV with one row per user.
#include <QString>
#include <QStringList>

#include <string>

class SimulationCascade;

extern const char* const kBatchCascadeUsage;

struct BatchCascadeOptions {
    QString scene, scenario;
    QStringList users;    // --users, in the order given
    QString usersDir;     // --users-dir: every *.usi in it, by name
    int level = 1;
    bool collisionAvoidance = false;
    QString designReport; // empty: the cascade's default path
    QString csv;
    QString summary;      // --summary: the exclusion summary as JSON
    int shard = 1, shards = 1; // --shard K/N: the K-th of N slices of the sorted users

    // "K/N" with 1 <= K <= N; false with a message otherwise.
    static bool ParseShard(const QString& text, int& k, int& n, std::string& error);
    // The K-th (1-based) of N slices of the users sorted by path: entries
    // floor((K-1)M/N) up to floor(KM/N) of the M sorted paths, so the slices
    // differ by at most one user and together hold each user once.
    static QStringList Shard(QStringList users, int k, int n);

    // False with a message for arguments that cannot be run.
    bool Parse(const QStringList& args, std::string& error);
    // The user model files to run: the --users files, or the folder's *.usi
    // files sorted by name. False with a message naming a file or folder that
    // cannot be read (or a folder without user models).
    bool ResolveUsers(QStringList& out, std::string& error) const;
};

// The line printed when a user ends, e.g. "NormalUser: Succeeded in 3.35 s"
// or "LimitedShoulderUser: Failed after 11.5 s at task 'ReachTopShelf' - why".
std::string BatchCascadeUserLine(const SimulationCascade& cascade, size_t user);
// The CSV: a header, then one row per user (file, outcome, duration, failing
// task, feedback), fields quoted where needed.
std::string BatchCascadeCsv(const SimulationCascade& cascade);
// One CSV field: as it is, or quoted (quotes doubled) when it holds a comma,
// a quote or a line end.
std::string BatchCascadeCsvField(const std::string& text);

// Writes 'text' to 'path' atomically; false when it cannot.
bool BatchWriteTextFile(const QString& path, const std::string& text);

// The row's entry point: exit 0 when the cascade ran (whatever the users'
// outcomes), 2 for bad arguments or files, 1 when a report could not be written.
int BatchCascadeCommand(const QStringList& args);
