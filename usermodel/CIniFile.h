#pragma once

#include <string>

#include "usermodelkit_global.h"

// Small reader of Windows-style INI files over the platform's profile
// functions (first matching section and key win, names without regard to
// case, a missing file or key gives the default). The section is named on
// every call, so one reader serves files with one section per parameter.
class USERMODELKIT_EXPORT CIniFile {
public:
    static constexpr unsigned long kTextBufferSize = 1024;
    static constexpr unsigned long kNumberBufferSize = 512;

    CIniFile() = default;
    explicit CIniFile(const std::string& path) : path_(path) {}
    // A reader over the text of a file already in memory, with the same
    // rules (a path reader reads its file again on every call).
    static CIniFile fromText(std::string text);

    void setPath(const std::string& path) { path_ = path; }
    const std::string& path() const { return path_; }

    // Text read with a 1024-character buffer: a longer value arrives cut to
    // 1023 characters.
    std::string getString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const;

    // Number read: the default is formatted with six decimals and handed to
    // the text read (512-character buffer), the text is converted like atof
    // (leading number, rest ignored; no number gives 0) and rounded to single
    // precision. Conversion and formatting always use the '.' decimal point,
    // whatever the process locale. A value that is not finite (nan, inf, or
    // beyond the float range) gives the default instead: such a number would
    // otherwise travel into generated and exported user models.
    double getNumber(const std::string& section, const std::string& key,
                     double defaultValue) const;

    // Integer read through the platform's integer profile function.
    int getInt(const std::string& section, const std::string& key, int defaultValue) const;

private:
    unsigned long profileString(const std::string& section, const std::string& key, const char* def,
                                char* buffer, unsigned long size) const;

    std::string path_;
    bool fromMemory_ = false;
    std::string text_;
};
