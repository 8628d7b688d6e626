#include "CorrelationFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

std::string trimmed(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::vector<std::string> split(const std::string& s, char separator)
{
    std::vector<std::string> parts;
    size_t pos = 0;
    for (;;) {
        const size_t end = s.find(separator, pos);
        parts.push_back(trimmed(s.substr(pos, end == std::string::npos ? std::string::npos : end - pos)));
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return parts;
}

// The whole text must be one finite number, written with a decimal point
// whatever the locale (no hexadecimal, no "nan" or "inf").
bool parseNumber(const std::string& text, double& value)
{
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
    bool ok = false;
    value = QByteArray::fromStdString(text).toDouble(&ok);
    return ok && std::isfinite(value);
}

}  // namespace

double CorrelationFile::spearmanToNormal(double rho)
{
    return 2.0 * std::sin(M_PI * rho / 6.0);
}

bool CorrelationFile::readFile(const QString& path, const std::vector<std::string>& known)
{
    entries_.clear();
    const std::string name = path.toLocal8Bit().toStdString();
    const QFileInfo info(path);
    if (!info.isFile()) {
        error_ = "cannot read the correlation file \"" + name + "\": no such file";
        return false;
    }
    if (info.size() > kMaxBytes) {
        error_ = "the correlation file \"" + name + "\" is larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = "cannot read the correlation file \"" + name + "\"";
        return false;
    }
    const QByteArray bytes = file.read(kMaxBytes + 1);
    if (!read(bytes, known)) {
        error_ = "correlation file \"" + name + "\": " + error_;
        return false;
    }
    return true;
}

bool CorrelationFile::read(const QByteArray& bytes, const std::vector<std::string>& known)
{
    entries_.clear();
    error_.clear();
    std::vector<Entry> found;
    auto fail = [&](int line, const std::string& what) {
        error_ = (line > 0 ? "line " + std::to_string(line) + ": " : std::string()) + what;
        return false;
    };
    if (bytes.size() > kMaxBytes) return fail(0, "more than " + std::to_string(kMaxBytes) + " bytes");
    if (bytes.contains('\0')) return fail(0, "not a text file (it holds NUL bytes)");

    // A UTF-8 byte order mark is skipped; CRLF and a bare CR end a line too.
    std::string text(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    std::string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            lines += text[i];
        }
    }
    text.swap(lines);
    size_t pos = 0;
    int line = 0;
    while (pos <= text.size()) {
        const size_t end = text.find('\n', pos);
        const std::string raw = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() + 1 : end + 1;
        ++line;
        const std::string s = trimmed(raw);
        if (s.empty() || s[0] == '#') continue;

        const size_t space = s.find_first_of(" \t");
        const std::string kind = s.substr(0, space);
        Entry e;
        e.line = line;
        if (kind == "spearman")
            e.spearman = true;
        else if (kind != "pearson")
            return fail(line, "expected \"spearman\" or \"pearson\" first, not \"" + kind.substr(0, 40) + "\"");
        const std::vector<std::string> fields =
            split(space == std::string::npos ? std::string() : s.substr(space + 1), ';');
        if (fields.size() != 3)
            return fail(line, "expected \"NAME ; NAME ; COEFFICIENT\" after \"" + kind + "\"");
        e.first = fields[0];
        e.second = fields[1];
        for (const std::string* n : {&e.first, &e.second})
            if (std::find(known.begin(), known.end(), *n) == known.end())
                return fail(line, "unknown parameter \"" + n->substr(0, 80) + "\"");
        if (e.first == e.second) return fail(line, "a parameter paired with itself (\"" + e.first + "\")");
        if (!parseNumber(fields[2], e.given))
            return fail(line, "the coefficient \"" + fields[2].substr(0, 40) + "\" is not a number");
        if (std::fabs(e.given) > 1.0)
            return fail(line, "the coefficient " + fields[2] + " lies outside -1..1");
        for (const Entry& other : found)
            if ((other.first == e.first && other.second == e.second) ||
                (other.first == e.second && other.second == e.first))
                return fail(line, "the pair \"" + e.first + "\" / \"" + e.second + "\" is already given on line " +
                                      std::to_string(other.line));
        e.normal = e.spearman ? spearmanToNormal(e.given) : e.given;
        found.push_back(e);
    }
    entries_.swap(found);
    return true;
}
