#pragma once

// Small helpers shared by the test binaries.
#include <QTemporaryDir>

#include <clocale>
#include <fstream>
#include <string>

namespace testsupport {

inline void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Switches LC_NUMERIC to a decimal-comma locale for one scope, if the machine
// has one; returns false (and changes nothing) when none is installed.
class CommaLocale {
public:
    CommaLocale()
    {
        const char* old = std::setlocale(LC_NUMERIC, nullptr);
        saved_ = old ? old : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
            if (std::setlocale(LC_NUMERIC, name)) {
                active_ = true;
                break;
            }
        }
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    bool active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

}  // namespace testsupport
