#pragma once

#include <string>

// Number <-> text conversions of the document readers, independent of the
// process locale (the C library's atof and printf follow LC_NUMERIC, which
// a Qt application on Unix takes from the user's environment).
namespace numbertext {

// Like atof in the "C" locale: leading blanks, the longest number prefix
// (decimal, hexadecimal, "inf", "nan"), the rest ignored; no number gives 0.
double toDouble(const char* text);

// Like printf("%.*f") in the "C" locale.
std::string formatFixed(double value, int decimals);

}  // namespace numbertext
