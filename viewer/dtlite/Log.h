#pragma once

// Levelled log lines on standard error: 0 debug, 1 info, 2 warning, 3 error, 4 always.
#include <string>

namespace dtlite {

enum LogLevel { LOG_DEBUG = 0, LOG_INFO = 1, LOG_WARNING = 2, LOG_ERROR = 3, LOG_ALWAYS = 4 };

void LogMessage(int level, const std::string& source, const std::string& message);
// The last line written (tests).
const std::string& LastLogMessage();

}  // namespace dtlite
