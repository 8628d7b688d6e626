/*
 * Reads INI values either from a file, opened again on every call, or from text held in memory;
 * fromText chooses the second. String and number reads both go through profileString, which picks
 * the platform function for the source. getInt calls the platform integer functions directly.
 */
#include "CIniFile.h"

#include <cmath>
#include <utility>
#include <vector>

#include "NumberText.h"
#include "estimation/platform/PrivateProfile.h"

CIniFile CIniFile::fromText(std::string text)
{
    CIniFile ini;
    // This flag alone routes every read to the in-memory text; path_ stays empty.
    ini.fromMemory_ = true;
    ini.text_ = std::move(text);
    return ini;
}

unsigned long CIniFile::profileString(const std::string& section, const std::string& key, const char* def,
                                      char* buffer, unsigned long size) const
{
    if (fromMemory_)
        return platform::getPrivateProfileStringFromText(section.c_str(), key.c_str(), def, buffer, size, text_);
    return platform::getPrivateProfileString(section.c_str(), key.c_str(), def, buffer, size, path_);
}

std::string CIniFile::getString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const
{
    std::vector<char> buffer(kTextBufferSize, '\0');
    profileString(section, key, defaultValue.c_str(), buffer.data(), kTextBufferSize);
    // Forcing the last byte to zero keeps the string terminated even if the platform call fills
    // the whole buffer.
    buffer.back() = '\0';
    return std::string(buffer.data());
}

double CIniFile::getNumber(const std::string& section, const std::string& key,
                           double defaultValue) const
{
    // A default of 1.5 becomes "1.500000"; a missing key returns that text, which converts back to
    // 1.5.
    const std::string defaultText = numbertext::formatFixed(defaultValue, 6);
    std::vector<char> buffer(kNumberBufferSize, '\0');
    profileString(section, key, defaultText.c_str(), buffer.data(), kNumberBufferSize);
    buffer.back() = '\0';
    // Rounding to float makes "0.1" come back as 0.100000001490116, and "1e40" becomes infinity.
    const float value = static_cast<float>(numbertext::toDouble(buffer.data()));
    // The default goes through float as well, so both outcomes have the same precision.
    if (!std::isfinite(value)) return static_cast<double>(static_cast<float>(defaultValue));
    return static_cast<double>(value);
}

int CIniFile::getInt(const std::string& section, const std::string& key, int defaultValue) const
{
    if (fromMemory_) return platform::getPrivateProfileIntFromText(section.c_str(), key.c_str(), defaultValue, text_);
    return platform::getPrivateProfileInt(section.c_str(), key.c_str(), defaultValue, path_);
}
