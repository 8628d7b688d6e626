#include "CIniFile.h"

#include <cmath>
#include <vector>

#include "NumberText.h"
#include "estimation/platform/PrivateProfile.h"

std::string CIniFile::getString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const
{
    std::vector<char> buffer(kTextBufferSize, '\0');
    platform::getPrivateProfileString(section.c_str(), key.c_str(), defaultValue.c_str(),
                                      buffer.data(), kTextBufferSize, path_);
    buffer.back() = '\0';
    return std::string(buffer.data());
}

double CIniFile::getNumber(const std::string& section, const std::string& key,
                           double defaultValue) const
{
    const std::string defaultText = numbertext::formatFixed(defaultValue, 6);
    std::vector<char> buffer(kNumberBufferSize, '\0');
    platform::getPrivateProfileString(section.c_str(), key.c_str(), defaultText.c_str(),
                                      buffer.data(), kNumberBufferSize, path_);
    buffer.back() = '\0';
    const float value = static_cast<float>(numbertext::toDouble(buffer.data()));
    if (!std::isfinite(value)) return static_cast<double>(static_cast<float>(defaultValue));
    return static_cast<double>(value);
}

int CIniFile::getInt(const std::string& section, const std::string& key, int defaultValue) const
{
    return platform::getPrivateProfileInt(section.c_str(), key.c_str(), defaultValue, path_);
}
