#include "CIniFile.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

#include "platform/PrivateProfile.h"

namespace statfit {
namespace {
const char* const kSection = "DATA";
const char kMarker = '\x01';
}  // namespace

CIniFile::CIniFile(const std::string& path, unsigned long bufferSize)
    : path_(path), bufferSize_(bufferSize < 2 ? 2 : bufferSize)
{
}

std::string CIniFile::readString(const std::string& key, const std::string& defaultValue,
                                 bool* ok) const
{
    std::vector<char> buf(bufferSize_, '\0');
    buf[bufferSize_ - 2] = kMarker;
    platform::getPrivateProfileString(kSection, key.c_str(), defaultValue.c_str(), buf.data(),
                                      bufferSize_, path_);
    buf[bufferSize_ - 1] = '\0';
    if (ok) *ok = buf[bufferSize_ - 2] != '\0';
    return std::string(buf.data());
}

double CIniFile::readNumber(const std::string& key, double defaultValue) const
{
    char def[512];
    std::snprintf(def, sizeof def, "%f", defaultValue);
    CIniFile reader(path_, 512);
    bool ok = true;
    const std::string text = reader.readString(key, def, &ok);
    if (!ok) return defaultValue;
    return parseNumberPrefix(text.c_str());
}

int CIniFile::readInt(const std::string& key, int defaultValue) const
{
    return platform::getPrivateProfileInt(kSection, key.c_str(), defaultValue, path_);
}

double parseNumberPrefix(const char* text)
{
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    if (!cLocale) return std::strtod(text, nullptr);
    return strtod_l(text, nullptr, cLocale);
}

}  // namespace statfit
