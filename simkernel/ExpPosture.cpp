#include "ExpPosture.h"

#include "SimMath.h"
#include "XmlTree.h"

#include <cmath>
#include <sstream>

namespace {
const size_t kMaxPostureBytes = 1024u * 1024u;
const size_t kMaxEntries = 1000;
}

ExpPosture::ExpPosture(const std::string& path) : SimKernelNode(eExpPosture, "Posture")
{
    if (!path.empty()) Load(path);
}

bool ExpPosture::Load(const std::string& path)
{
    std::string data, error;
    if (!XmlTree::ReadFile(path, data, error, kMaxPostureBytes)) {
        m_valid = false;
        m_entries.clear();
        m_error = error;
        SimLogError("0170", error);
        return false;
    }
    const size_t slash = path.find_last_of("/\\");
    SetName(slash == std::string::npos ? path : path.substr(slash + 1));
    return LoadFromString(data);
}

bool ExpPosture::LoadFromString(const std::string& data)
{
    m_valid = false;
    m_entries.clear();
    m_error.clear();
    auto fail = [this](int line, const std::string& why) {
        m_error = "line " + std::to_string(line) + ": " + why;
        m_entries.clear();
        SimLogError("0171", "posture: " + m_error);
        return false;
    };
    if (data.size() > kMaxPostureBytes) return fail(0, "file too large");
    size_t pos = 0;
    if (data.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
    int lineNo = 0;
    while (pos <= data.size()) {
        size_t end = data.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = data.size();
        std::string line = data.substr(pos, end - pos);
        ++lineNo;
        pos = end + 1;
        if (end < data.size() && data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n') ++pos;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        if (line.find('\0') != std::string::npos) return fail(lineNo, "NUL byte");
        std::istringstream in(line);
        std::string name, tok;
        if (!(in >> name)) {
            if (end >= data.size()) break;
            continue;
        }
        std::vector<double> angles;
        while (in >> tok) {
            double v = 0.0;
            if (!XmlTree::ToDouble(tok, v) || std::fabs(v) > 360.0)
                return fail(lineNo, "\"" + tok + "\" is not an angle in degrees");
            angles.push_back(v);
        }
        if (angles.empty() || angles.size() > 3) return fail(lineNo, "joint \"" + name + "\" needs 1 to 3 angles");
        if (m_entries.size() >= kMaxEntries) return fail(lineNo, "too many joints");
        m_entries.emplace_back(name, angles);
        if (end >= data.size()) break;
    }
    if (m_entries.empty()) return fail(lineNo, "no joint angles in the file");
    m_valid = true;
    return true;
}

int ExpPosture::SetAnglesToDataConfiguration(DataConfiguration& config) const
{
    if (!m_valid) return 0;
    int set = 0;
    for (const auto& e : m_entries) {
        std::vector<double> rad;
        for (double d : e.second) rad.push_back(SimMath::ToRad(d));
        if (config.SetJointAngles(e.first, rad)) ++set;
    }
    return set;
}
