#pragma once

// The measured-sample file: decimal numbers separated by any whitespace, read
// like formatted stream extraction of double (no header, no count). Reading
// ends at the end of the file or at the first token that is not a number;
// the rest of the file is ignored.
#include <cstddef>
#include <string>
#include <vector>

#include "statfit_global.h"

namespace statfit {

// Appends the values to `out`; false when the file cannot be opened.
STATFIT_EXPORT bool readSampleFile(const std::string& path, std::vector<double>& out);
// The same over text already in memory.
STATFIT_EXPORT void readSampleText(const char* data, size_t size, std::vector<double>& out);

}  // namespace statfit
