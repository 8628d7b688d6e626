#pragma once

#include <string>

#include "../statfit_global.h"

// Reading of Windows-style INI files with the lookup, default and buffer
// rules of the Windows profile functions (GetPrivateProfileString/Int):
// - section and key names match without regard to case; the first matching
//   section is the only one searched, and the first matching key wins;
// - leading and trailing blanks around names and values are dropped, one
//   pair of matching quotes around a value is removed;
// - lines starting with ';' are comments; nothing after a value is treated
//   as a comment ("a ; b" is the value);
// - a missing file, section or key gives the default (trailing blanks of the
//   default removed); the text is cut to fit the buffer (size - 1 characters
//   plus the terminator) and the number of characters copied is returned.
// The file is read on every call, as the platform does, so a changed file is
// seen at once. Files are untrusted: any bytes are accepted.
namespace platform {

STATFIT_EXPORT unsigned long getPrivateProfileString(const char* section, const char* key,
                                                     const char* defaultValue, char* buffer,
                                                     unsigned long bufferSize,
                                                     const std::string& fileName);

// Integer read: the text (at most 29 characters) is converted like
// RtlUnicodeStringToInteger with base 0 (blanks, sign, "0x"/"0o"/"0b"
// prefixes, stop at the first other character); an absent or empty value
// gives the default.
STATFIT_EXPORT int getPrivateProfileInt(const char* section, const char* key, int defaultValue,
                                        const std::string& fileName);

// The same over the text of a file already in memory (the path versions read
// the file and call these; a missing file reads as an empty text).
STATFIT_EXPORT unsigned long getPrivateProfileStringFromText(const char* section, const char* key,
                                                             const char* defaultValue, char* buffer,
                                                             unsigned long bufferSize,
                                                             const std::string& text);
STATFIT_EXPORT int getPrivateProfileIntFromText(const char* section, const char* key, int defaultValue,
                                                const std::string& text);

}  // namespace platform
