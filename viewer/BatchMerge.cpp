/*
 * Merges the JSON exclusion summaries of several files into one ExclusionSummary, prints its text
 * and writes it as JSON. BatchMergeCommand collects the input files and the output path, and
 * BatchMergeSummaries reads each file and adds it to a running total.
 */
#include "BatchMerge.h"

#include "BatchCascade.h"
#include "ExclusionSummary.h"

#include <cstdio>

const char* const kBatchMergeUsage = "--batch merge SUMMARY.json... --summary OUT.json";

namespace {

std::string toStd(const QString& s) { return s.toLocal8Bit().toStdString(); }

}  // namespace

bool BatchMergeSummaries(const QStringList& files, ExclusionSummary& merged, std::string& error)
{
    // The merge goes into a local total, and merged is assigned only at the end, so the caller's
    // summary is untouched when any file fails.
    ExclusionSummary total;
    for (const QString& f : files) {
        ExclusionSummary one;
        std::string why;
        // The same why holds either the read error or the merge error, so the message names both
        // the file and the reason.
        if (!one.FromJsonFile(toStd(f), why) || !total.Merge(one, why)) {
            error = "The summary \"" + toStd(f) + "\" cannot be merged: " + why + ".";
            return false;
        }
    }
    merged = total;
    return true;
}

int BatchMergeCommand(const QStringList& args)
{
    QStringList inputs;
    QString out;
    // Any argument not starting with "--" is an input; a repeated --summary keeps the last path.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--summary") {
            if (i + 1 >= args.size() || args[i + 1].startsWith("--")) {
                std::fprintf(stderr, "Option --summary needs a value.\n");
                return 2;
            }
            out = args[++i];
        } else if (args[i].startsWith("--")) {
            std::fprintf(stderr, "Unknown option \"%s\".\n", toStd(args[i]).c_str());
            return 2;
        } else {
            inputs << args[i];
        }
    }
    if (inputs.isEmpty() || out.isEmpty()) {
        std::fprintf(stderr, "Give one or more summary files and --summary OUT.json.\n");
        return 2;
    }
    ExclusionSummary merged;
    std::string error;
    if (!BatchMergeSummaries(inputs, merged, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::printf("%s", merged.ToText().c_str());
    if (!BatchWriteTextFile(out, merged.ToJson())) {
        std::fprintf(stderr, "Cannot write the summary file \"%s\".\n", toStd(out).c_str());
        return 1;
    }
    std::printf("Summary: %s\n", toStd(out).c_str());
    std::fflush(stdout);
    return 0;
}
