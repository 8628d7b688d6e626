#include "UserCapabilities.h"

#include "ScotomaField.h"
#include "SimMath.h"
#include "XmlTree.h"

#include <algorithm>
#include <cmath>

namespace {

// Numbers in the document: motor values use '.', vision values a decimal comma.
bool parseNumber(std::string text, double& out)
{
    std::replace(text.begin(), text.end(), ',', '.');
    return XmlTree::ToDouble(text, out);
}

bool isAngleUnit(const std::string& units)
{
    return units.find("rad") == std::string::npos || units.find("/") != std::string::npos;
}

}  // namespace

UserCapabilities::UserCapabilities() : SimKernelNode(eUserCapabilities, "UserModel") {}

void UserCapabilities::Clear()
{
    m_ranges.clear();
    m_values.clear();
    m_statureM = 0.0;
    m_massKg = 0.0;
    m_fileName.clear();
    m_documentSeed = 0;
}

void UserCapabilities::CopyFrom(const UserCapabilities& other)
{
    m_ranges = other.m_ranges;
    m_values = other.m_values;
    m_statureM = other.m_statureM;
    m_massKg = other.m_massKg;
    m_fileName = other.m_fileName;
    m_documentSeed = other.m_documentSeed;
    SetName(other.GetName());
}

bool UserCapabilities::LoadFromFile(const std::string& path)
{
    std::string data, error;
    if (!XmlTree::ReadFile(path, data, error)) {
        SimLogError("0120", error);
        return false;
    }
    if (!LoadFromString(data)) return false;
    m_fileName = path;
    const size_t slash = path.find_last_of("/\\");
    SetName(slash == std::string::npos ? path : path.substr(slash + 1));
    return true;
}

bool UserCapabilities::LoadFromString(const std::string& data)
{
    Clear();
    XmlTree tree;
    if (!tree.Parse(data)) {
        SimLogError("0121", "user model: " + tree.Error());
        return false;
    }
    const XmlTree::Element* root = tree.Root();
    if (root->name != "uiModel") {
        SimLogError("0122", "user model: root element is not \"uiModel\"");
        return false;
    }
    const XmlTree::Element* caps = root->child("capabilityModel");
    if (!caps) {
        SimLogError("0123", "user model: no \"capabilityModel\"");
        return false;
    }

    auto addRange = [&](const std::string& key, const XmlTree::Element* el) {
        double v = 0.0;
        if (!parseNumber(el->attr("maxValue"), v) || v < 0.0) return;   // unset (-1) or junk
        const std::string units = el->attr("measureUnits");
        if (!isAngleUnit(units)) v = SimMath::ToDeg(v);
        if (v > 360.0) {
            SimLogError("0124", "user model: range " + key + " out of bounds, ignored");
            return;
        }
        m_ranges[key] = v;
    };
    auto addValue = [&](const std::string& key, const std::string& text) {
        double v = 0.0;
        if (parseNumber(text, v) && v >= 0.0) m_values[key] = v;
    };
    auto isStrength = [](const std::string& n) {
        return n.find("Force") != std::string::npos || n.find("Torque") != std::string::npos;
    };

    if (const XmlTree::Element* anthro = caps->child("anthropometric")) {
        double v = 0.0;
        if (const XmlTree::Element* st = anthro->child("stature"))
            if (parseNumber(st->attr("value"), v) && v >= 50.0 && v <= 280.0) m_statureM = v / 100.0;
        if (const XmlTree::Element* w = anthro->child("weight"))
            if (parseNumber(w->attr("value"), v) && v >= 10.0 && v <= 400.0) m_massKg = v;
    }
    if (const XmlTree::Element* motor = caps->child("motor")) {
        for (const char* limb : {"upperLimb", "lowerLimb"}) {
            for (const XmlTree::Element* l : motor->childrenNamed(limb)) {
                const std::string side = l->attr("leftRight");
                if (side != "left" && side != "right") continue;
                for (const auto& group : l->children) {
                    if (group->children.empty()) {
                        addValue(side + "." + limb + "." + group->name, group->attr("maxValue"));
                        continue;
                    }
                    if (group->name == "hand" || group->name == "footToe") continue;
                    for (const auto& mv : group->children) {
                        const std::string key = side + "." + group->name + "." + mv->name;
                        if (isStrength(mv->name))
                            addValue(key, mv->attr("maxValue"));
                        else
                            addRange(key, mv.get());
                    }
                }
            }
        }
        for (const char* group : {"neck", "spinalColumn"})
            if (const XmlTree::Element* g = motor->child(group))
                for (const auto& mv : g->children) addRange(std::string("none.") + group + "." + mv->name, mv.get());
        if (const XmlTree::Element* gait = motor->child("gait"))
            for (const auto& g : gait->children)
                addValue("gait." + g->name, g->has("value") ? g->attr("value") : g->text);
    }
    if (const XmlTree::Element* vision = caps->child("vision")) readVision(vision);
    if (const XmlTree::Element* hearing = caps->child("hearing")) readHearing(hearing);
    m_documentSeed = ScotomaField::Fnv1a64(data);
    return true;
}

bool UserCapabilities::GetRange(const std::string& key, double& degrees) const
{
    auto it = m_ranges.find(key);
    if (it == m_ranges.end()) return false;
    degrees = it->second;
    return true;
}

void UserCapabilities::SetRange(const std::string& key, double degrees)
{
    if (std::isfinite(degrees) && degrees >= 0.0 && degrees <= 360.0) m_ranges[key] = degrees;
}

bool UserCapabilities::GetValue(const std::string& key, double& value) const
{
    auto it = m_values.find(key);
    if (it == m_values.end()) return false;
    value = it->second;
    return true;
}

void UserCapabilities::readVision(const XmlTree::Element* vision)
{
    // The exporter writes single values as element text and ranges as
    // attributes, with a decimal comma; the generic models carry "maxValue"
    // attributes. The maximum is the working value.
    auto put = [this](const std::string& key, const std::string& text) {
        double v = 0.0;
        if (parseNumber(text, v) && v >= 0.0) m_values[key] = v;
    };
    for (const XmlTree::Element* eye : vision->childrenNamed("eye")) {
        const std::string side = eye->attr("leftRight");
        if (side != "left" && side != "right") continue;
        const std::string prefix = side + ".eye.";
        for (const char* v : {"visualAcuity", "contrastSensitivity", "glareSensitivity", "blindSpotCount",
                              "blindSpotArea", "blindSpotSize"})
            if (const XmlTree::Element* e = eye->child(v)) put(prefix + v, e->has("maxValue") ? e->attr("maxValue") : e->text);
        if (const XmlTree::Element* o = eye->child("blindSpotOpacity")) {
            put(prefix + "blindSpotOpacityMin", o->attr("minValue"));
            put(prefix + "blindSpotOpacityMax", o->attr("maxValue"));
        }
        if (const XmlTree::Element* ss = eye->child("spectralSensitivity")) {
            put(prefix + "spectralLong", ss->attr("longValue"));
            put(prefix + "spectralMiddle", ss->attr("middleValue"));
            put(prefix + "spectralShort", ss->attr("shortValue"));
        }
    }
}

void UserCapabilities::readHearing(const XmlTree::Element* hearing)
{
    // Audiogram values in dB HL may be negative; -1 is "not set" as everywhere
    // in the document, and values outside -20..130 dB HL are not audiometry.
    auto put = [this](const std::string& side, const std::string& hertz, const std::string& text) {
        double hz = 0.0, v = 0.0;
        if (!parseNumber(hertz, hz) || !parseNumber(text, v)) return;
        const int band = static_cast<int>(std::lround(hz));
        if (band != 250 && band != 500 && band != 1000 && band != 2000 && band != 4000 && band != 8000) return;
        if (v == -1.0 || v < -20.0 || v > 130.0) return;
        m_values[side + ".ear." + std::to_string(band)] = v;
    };
    for (const XmlTree::Element* ear : hearing->childrenNamed("ear")) {
        const std::string side = ear->attr("leftRight");
        if (side != "left" && side != "right") continue;
        // Exported documents: <hearingThreshold1 frequency="250" value="10.0"/> ...
        for (const auto& c : ear->children)
            if (c->name.compare(0, 16, "hearingThreshold") == 0) put(side, c->attr("frequency"), c->attr("value"));
        // Generic models: <frequencies><frequency hertz="250"><dBHL meanValue="8"/>...
        if (const XmlTree::Element* freqs = ear->child("frequencies"))
            for (const XmlTree::Element* f : freqs->childrenNamed("frequency"))
                if (const XmlTree::Element* db = f->child("dBHL")) put(side, f->attr("hertz"), db->attr("meanValue"));
    }
}
