#include "NumberText.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace numbertext {
namespace {

locale_t cLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

}  // namespace

double toDouble(const char* text)
{
    if (!text) return 0.0;
    return strtod_l(text, nullptr, cLocale());
}

std::string formatFixed(double value, int decimals)
{
    char buffer[512];
    const locale_t previous = uselocale(cLocale());
    const int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    uselocale(previous);
    if (n < 0) return std::string();
    if (static_cast<std::size_t>(n) >= sizeof buffer) {
        std::string big(static_cast<std::size_t>(n) + 1, '\0');
        const locale_t prev2 = uselocale(cLocale());
        std::snprintf(&big[0], big.size(), "%.*f", decimals, value);
        uselocale(prev2);
        big.resize(static_cast<std::size_t>(n));
        return big;
    }
    return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace numbertext
