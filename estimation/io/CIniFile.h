#pragma once

// The literature-file reader: a path and a buffer size over the platform's
// profile functions, section "DATA". Used inside the library (the user
// model generator has its own reader with other section rules); exported
// for the tests and fuzz targets.
#include <string>

#include "../statfit_global.h"

namespace statfit {

class STATFIT_EXPORT CIniFile {
public:
    explicit CIniFile(const std::string& path, unsigned long bufferSize = 1024);
    // A reader over the text of a file already in memory, with the same
    // rules (a path reader reads its file again on every call).
    static CIniFile fromText(std::string text, unsigned long bufferSize = 1024);

    // Text of `key`, cut to the buffer. `ok` is false when the text filled
    // the buffer exactly up to its second-to-last position (the platform's
    // way of saying it may have been cut).
    std::string readString(const std::string& key, const std::string& defaultValue,
                           bool* ok = nullptr) const;
    // The number read through a 512-character text; the default when the
    // key is missing, the text is not a number prefix (0 then, like atof),
    // or the read reports a possible cut.
    double readNumber(const std::string& key, double defaultValue) const;
    int readInt(const std::string& key, int defaultValue) const;

private:
    unsigned long profileString(const char* key, const char* def, char* buf, unsigned long size) const;

    std::string path_;
    unsigned long bufferSize_;
    bool fromMemory_ = false;
    std::string text_;
};

// atof over the C numeric locale: the longest number prefix after leading
// blanks (decimal, hexadecimal, inf, nan), 0 when there is none.
STATFIT_EXPORT double parseNumberPrefix(const char* text);

}  // namespace statfit
