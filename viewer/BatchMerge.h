#pragma once

// "--batch merge": adds up the exclusion summaries of the shards of one
// population cascade into the summary of the whole population (the counts
// add; the interval is recomputed from them), prints it and writes it.
#include <QStringList>

#include <string>

class ExclusionSummary;

extern const char* const kBatchMergeUsage;

// Reads and merges the summary files in order. False with a message naming
// the first file that cannot be read or does not belong with the others.
bool BatchMergeSummaries(const QStringList& files, ExclusionSummary& merged, std::string& error);

// Exit 0 when merged and written, 2 for bad arguments or unreadable or
// mismatched summaries, 1 when the output cannot be written.
int BatchMergeCommand(const QStringList& args);
