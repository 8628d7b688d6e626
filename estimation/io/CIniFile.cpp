/*
 * Reads keys of section "DATA" from a file path or from text held in memory. Every string read
 * goes through `profileString`, which picks the in-memory or path variant of the platform profile
 * call. `readNumber` reads text through `readString` and parses it with `parseNumberPrefix`.
 */
#include "CIniFile.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <utility>
#include <vector>

#include "platform/PrivateProfile.h"

namespace statfit {
namespace {
const char* const kSection = "DATA";
const char kMarker = '\x01';
}  // namespace

// The minimum of 2 keeps the indices bufferSize_ - 2 and bufferSize_ - 1 used by readString inside
// the buffer.
CIniFile::CIniFile(const std::string& path, unsigned long bufferSize)
    : path_(path), bufferSize_(bufferSize < 2 ? 2 : bufferSize)
{
}

CIniFile CIniFile::fromText(std::string text, unsigned long bufferSize)
{
    CIniFile reader(std::string(), bufferSize);
    reader.fromMemory_ = true;
    reader.text_ = std::move(text);
    return reader;
}

unsigned long CIniFile::profileString(const char* key, const char* def, char* buf, unsigned long size) const
{
    if (fromMemory_) return platform::getPrivateProfileStringFromText(kSection, key, def, buf, size, text_);
    return platform::getPrivateProfileString(kSection, key, def, buf, size, path_);
}

std::string CIniFile::readString(const std::string& key, const std::string& defaultValue,
                                 bool* ok) const
{
    std::vector<char> buf(bufferSize_, '\0');
    // The platform call writes its terminator onto this marker only when the copied text is
    // exactly bufferSize_ - 2 characters long. Shorter text leaves the marker in place, and longer
    // text overwrites it with a character, so `ok` is false only in that one case.
    buf[bufferSize_ - 2] = kMarker;
    profileString(key.c_str(), defaultValue.c_str(), buf.data(), bufferSize_);
    buf[bufferSize_ - 1] = '\0';
    if (ok) *ok = buf[bufferSize_ - 2] != '\0';
    return std::string(buf.data());
}

double CIniFile::readNumber(const std::string& key, double defaultValue) const
{
    char def[512];
    std::snprintf(def, sizeof def, "%f", defaultValue);
    // Works on a copy so that the 512-character buffer does not change this reader's own size.
    CIniFile reader = *this;
    reader.bufferSize_ = 512;
    bool ok = true;
    const std::string text = reader.readString(key, def, &ok);
    if (!ok) return defaultValue;
    return parseNumberPrefix(text.c_str());
}

int CIniFile::readInt(const std::string& key, int defaultValue) const
{
    if (fromMemory_) return platform::getPrivateProfileIntFromText(kSection, key.c_str(), defaultValue, text_);
    return platform::getPrivateProfileInt(kSection, key.c_str(), defaultValue, path_);
}

double parseNumberPrefix(const char* text)
{
    // The C locale is created once per process. If creation fails, strtod falls back to the
    // current locale's decimal point.
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    if (!cLocale) return std::strtod(text, nullptr);
    return strtod_l(text, nullptr, cLocale);
}

}  // namespace statfit
