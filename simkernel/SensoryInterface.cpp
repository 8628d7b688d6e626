#include "SensoryInterface.h"

#include "ColorDifference.h"
#include "XmlTree.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

std::string num(double v) { return QString::number(v, 'g', 10).toStdString(); }

const std::string* find(const std::vector<std::pair<std::string, std::string>>& a, const char* key)
{
    for (const auto& p : a)
        if (p.first == key) return &p.second;
    return nullptr;
}

bool parseColor(const std::string& text, double out[3])
{
    std::istringstream in(text);
    std::string tok;
    int n = 0;
    double v[3];
    while (in >> tok) {
        if (n == 3 || !XmlTree::ToDouble(tok, v[n]) || v[n] < 0.0 || v[n] > 1.0) return false;
        ++n;
    }
    if (n != 3) return false;
    for (int i = 0; i < 3; ++i) out[i] = v[i];
    return true;
}

bool parseVec(const std::string& text, SimMath::Vec3& out)
{
    std::istringstream in(text);
    std::string tok;
    double v[3];
    int n = 0;
    while (in >> tok) {
        if (n == 3 || !XmlTree::ToDouble(tok, v[n]) || std::fabs(v[n]) > 1e5) return false;
        ++n;
    }
    if (n != 3) return false;
    out = SimMath::Vec3(v[0], v[1], v[2]);
    return true;
}

std::string colorText(const double c[3]) { return num(c[0]) + " " + num(c[1]) + " " + num(c[2]); }

}  // namespace

const char* SensoryInterface::KindToStr(Kind k)
{
    switch (k) {
    case eLabel: return "label";
    case eIndicator: return "indicator";
    case eSound: return "sound";
    default: return "";
    }
}

bool SensoryInterface::StrToKind(const std::string& s, Kind& out)
{
    for (Kind k : {eLabel, eIndicator, eSound})
        if (s == KindToStr(k)) { out = k; return true; }
    return false;
}

bool SensoryInterface::Parse(const std::vector<std::pair<std::string, std::string>>& a, std::string& why)
{
    *this = SensoryInterface();
    const std::string* kindText = find(a, "kind");
    if (!kindText) return true;   // a plain interface
    if (!StrToKind(*kindText, kind)) {
        why = "unknown interface kind \"" + *kindText + "\" (label, indicator or sound)";
        return false;
    }
    // number(key, lo, hi, required): the value into 'out'.
    auto number = [&](const char* key, double lo, double hi, bool required, double& out) {
        const std::string* t = find(a, key);
        if (!t) {
            if (required) why = std::string("a ") + KindToStr(kind) + " needs \"" + key + "\"";
            return !required;
        }
        double v = 0.0;
        if (!XmlTree::ToDouble(*t, v) || v < lo || v > hi) {
            why = std::string("\"") + key + "\" must be a number from " + num(lo) + " to " + num(hi);
            return false;
        }
        out = v;
        return true;
    };
    auto readColor = [&](const char* key, bool required, double out[3]) {
        const std::string* t = find(a, key);
        if (!t) {
            if (required) why = std::string("a ") + KindToStr(kind) + " needs \"" + key + "\"";
            return !required;
        }
        if (!parseColor(*t, out)) {
            why = std::string("\"") + key + "\" must be three numbers 0..1 \"r g b\"";
            return false;
        }
        return true;
    };
    if (const std::string* p = find(a, "position")) {
        if (!parseVec(*p, position)) {
            why = "\"position\" must be three numbers \"x y z\"";
            return false;
        }
        hasPosition = true;
    }
    switch (kind) {
    case eLabel:
        if (const std::string* t = find(a, "text")) text = *t;
        return number("letterHeight", 0.1, 2000.0, true, letterHeightMm) && number("contrast", 0.0, 1.0, false, contrast) &&
               readColor("color", true, color) && readColor("background", true, background);
    case eIndicator:
        return readColor("color", true, color) && number("size", 0.1, 2000.0, true, sizeMm);
    case eSound:
        return number("frequency", 20.0, 20000.0, true, frequencyHz) && number("level", -20.0, 160.0, true, levelDb) &&
               number("duration", 0.0, 3600.0, false, durationS);
    default: return true;
    }
}

std::vector<std::pair<std::string, std::string>> SensoryInterface::ToAttributes() const
{
    std::vector<std::pair<std::string, std::string>> a;
    if (kind == eNone) return a;
    a.emplace_back("kind", KindToStr(kind));
    if (hasPosition) a.emplace_back("position", num(position.x) + " " + num(position.y) + " " + num(position.z));
    switch (kind) {
    case eLabel:
        if (!text.empty()) a.emplace_back("text", text);
        a.emplace_back("letterHeight", num(letterHeightMm));
        if (contrast >= 0.0) a.emplace_back("contrast", num(contrast));
        a.emplace_back("color", colorText(color));
        a.emplace_back("background", colorText(background));
        break;
    case eIndicator:
        a.emplace_back("color", colorText(color));
        a.emplace_back("size", num(sizeMm));
        break;
    case eSound:
        a.emplace_back("frequency", num(frequencyHz));
        a.emplace_back("level", num(levelDb));
        if (durationS > 0.0) a.emplace_back("duration", num(durationS));
        break;
    default: break;
    }
    return a;
}

double SensoryInterface::EffectiveContrast() const
{
    if (contrast >= 0.0) return contrast;
    const double y1 = ColorDifference::RelativeLuminance(color), y2 = ColorDifference::RelativeLuminance(background);
    const double hi = std::max(y1, y2), lo = std::min(y1, y2);
    return hi > 0.0 ? (hi - lo) / hi : 0.0;
}
