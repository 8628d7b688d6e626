/*
 * Writes each log line to standard error with its level name, and keeps the last source and
 * message for LastLogMessage.
 */
#include "dtlite/Log.h"

#include <cstdio>

namespace dtlite {

static std::string& lastLine()
{
    static std::string line;
    return line;
}

void LogMessage(int level, const std::string& source, const std::string& message)
{
    static const char* const names[] = {"DEBUG", "INFO", "WARNING", "ERROR", "ALWAYS"};
    // Levels outside 0 to 4 print as LOG.
    const char* name = level >= 0 && level <= 4 ? names[level] : "LOG";
    lastLine() = source + ": " + message;
    std::fprintf(stderr, "%s %s: %s\n", name, source.c_str(), message.c_str());
}

const std::string& LastLogMessage() { return lastLine(); }

}  // namespace dtlite
