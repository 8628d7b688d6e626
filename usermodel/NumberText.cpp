#include "NumberText.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace numbertext {
namespace {

locale_t cLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Formats in the "C" locale for this thread only, leaving the process
// locale alone.
class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

}  // namespace

double toDouble(const char* text)
{
    if (!text) return 0.0;
    return strtod_l(text, nullptr, cLocale());
}

std::string formatFixed(double value, int decimals)
{
    const CLocaleScope scope;
    std::vector<char> buffer(64);
    int n = std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    if (n < 0) return std::string();
    if (static_cast<std::size_t>(n) >= buffer.size()) {
        // Huge magnitudes (up to 309 integer digits): one more pass.
        buffer.resize(static_cast<std::size_t>(n) + 1);
        n = std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
        if (n < 0) return std::string();
    }
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace numbertext
