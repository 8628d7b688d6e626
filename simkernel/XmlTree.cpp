#include "XmlTree.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QXmlStreamReader>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

bool XmlTree::Element::has(const std::string& key) const
{
    for (const auto& a : attributes)
        if (a.first == key) return true;
    return false;
}

// Returns the first attribute with this key. An attribute that is present but empty yields an
// empty string, not def.
std::string XmlTree::Element::attr(const std::string& key, const std::string& def) const
{
    for (const auto& a : attributes)
        if (a.first == key) return a.second;
    return def;
}

bool XmlTree::Element::number(const std::string& key, double& value) const
{
    if (!has(key)) return false;
    double v = 0.0;
    if (!ToDouble(attr(key), v)) return false;
    value = v;
    return true;
}

// Expects exactly three numbers, separated by runs of spaces, tabs or commas. "1, 2 3" gives
// {1,2,3}. "1 2" fails at the third token because end == pos. 'out' is written only after all
// three tokens parse.
bool XmlTree::Element::vec3(const std::string& key, double out[3]) const
{
    if (!has(key)) return false;
    const std::string s = attr(key);
    double v[3];
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == ',')) ++pos;
        size_t end = pos;
        while (end < s.size() && s[end] != ' ' && s[end] != '\t' && s[end] != ',') ++end;
        if (end == pos || !ToDouble(s.substr(pos, end - pos), v[i])) return false;
        pos = end;
    }
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
    if (pos != s.size()) return false;
    for (int i = 0; i < 3; ++i) out[i] = v[i];
    return true;
}

// The returned pointer is owned by this element's tree. It dangles once the XmlTree parses again,
// because Parse resets m_root.
const XmlTree::Element* XmlTree::Element::child(const std::string& childName) const
{
    for (const auto& c : children)
        if (c->name == childName) return c.get();
    return nullptr;
}

// Matches come back in document order.
std::vector<const XmlTree::Element*> XmlTree::Element::childrenNamed(const std::string& childName) const
{
    std::vector<const Element*> out;
    for (const auto& c : children)
        if (c->name == childName) out.push_back(c.get());
    return out;
}

bool XmlTree::ToDouble(const std::string& text, double& out)
{
    // Trim, then accept only [+-]digits[.digits][(e|E)[+-]digits]: no hex, no
    // inf/nan, no locale-dependent separators.
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    // After trimming, empty text or text longer than 64 characters is rejected before any
    // scanning.
    if (b == e || e - b > 64) return false;
    const std::string s = text.substr(b, e - b);
    size_t i = 0;
    // s is non-empty here, so reading s[0] is in range.
    if (s[i] == '+' || s[i] == '-') ++i;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { ++i; ++digits; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { ++i; ++digits; }
    }
    // Digits before and after the point are counted together. ".5" and "5." pass, while "+" and
    // "." alone fail.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t ed = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { ++i; ++ed; }
        // An exponent marker needs at least one digit, so "1e" and "1e+" fail.
        if (ed == 0) return false;
    }
    // Any leftover character fails the whole text: "1.5x" stops at 'x', and "0x1A" stops at 'x'
    // after the 0.
    if (i != s.size()) return false;
    // QString::toDouble is locale independent (always '.').
    bool ok = false;
    const double v = QString::fromStdString(s).toDouble(&ok);
    // Text that passes the grammar can still overflow, such as "1e999". That case is refused here
    // by either check.
    if (!ok || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// 'out' is cleared first, so it is empty on every failure. 'error' is written only on failure.
bool XmlTree::ReadFile(const std::string& path, std::string& out, std::string& error, size_t maxBytes)
{
    out.clear();
    const QString qpath = QString::fromStdString(path);
    QFileInfo info(qpath);
    if (path.empty() || !info.exists()) { error = "file not found: " + path; return false; }
    if (!info.isFile()) { error = "not a file: " + path; return false; }
    if (static_cast<unsigned long long>(info.size()) > maxBytes) { error = "file too large: " + path; return false; }
    QFile f(qpath);
    if (!f.open(QIODevice::ReadOnly)) { error = "cannot read: " + path; return false; }
    // Reads one byte past the limit so that a file that grew after the size check is still caught.
    const QByteArray bytes = f.read(static_cast<qint64>(maxBytes) + 1);
    if (static_cast<size_t>(bytes.size()) > maxBytes) { error = "file too large: " + path; return false; }
    out.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

// QSaveFile writes to a temporary file and replaces 'path' only on commit. A short write cancels,
// so the old file stays as it was.
bool XmlTree::WriteFileAtomically(const std::string& path, const std::string& data)
{
    QSaveFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(data.data(), static_cast<qint64>(data.size())) != static_cast<qint64>(data.size())) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

// m_root is reset before reading, so a missing or oversized file leaves Root() null. ReadFile puts
// its message straight into m_error.
bool XmlTree::ParseFile(const std::string& path)
{
    std::string data;
    m_root.reset();
    if (!ReadFile(path, data, m_error)) return false;
    return Parse(data);
}

bool XmlTree::Parse(const std::string& data)
{
    m_root.reset();
    m_error.clear();
    // The size limit is checked here too, for data that did not come through ReadFile.
    if (data.size() > kMaxBytes) { m_error = "document too large"; return false; }
    if (data.empty()) { m_error = "empty document"; return false; }
    if (std::memchr(data.data(), '\0', data.size())) { m_error = "NUL byte in document"; return false; }

    // fromRawData does not copy, so 'data' must outlive the reader, which it does within this
    // call. The int cast cannot overflow under the 64 MiB limit.
    QXmlStreamReader reader(QByteArray::fromRawData(data.data(), static_cast<int>(data.size())));
    // The raw pointers stay valid while ownership moves into root or a parent's children vector,
    // because moving a unique_ptr does not move the Element.
    std::vector<Element*> stack;
    std::unique_ptr<Element> root;
    size_t count = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType tok = reader.readNext();
        if (tok == QXmlStreamReader::DTD) {
            // Entity declarations are a needless risk in these files.
            m_error = "document type declarations are not accepted";
            return false;
        }
        if (tok == QXmlStreamReader::StartElement) {
            // The count is checked before the element is built. With kMaxElements at 200000, the
            // 200001st start tag fails.
            if (++count > kMaxElements) { m_error = "too many elements"; return false; }
            // The stack size is the number of open ancestors. The element opened when 64 are
            // already open fails.
            if (static_cast<int>(stack.size()) >= kMaxDepth) { m_error = "elements nested too deeply"; return false; }
            std::unique_ptr<Element> el(new Element);
            el->name = reader.name().toString().toStdString();
            for (const QXmlStreamAttribute& a : reader.attributes()) {
                // The qualified name keeps any prefix, such as "xml:lang".
                const std::string key = a.qualifiedName().toString().toStdString();
                bool dup = false;
                for (const auto& existing : el->attributes) dup = dup || existing.first == key;
                // For a repeated key the first value is kept and later ones are dropped.
                if (!dup) el->attributes.emplace_back(key, a.value().toString().toStdString());
            }
            Element* raw = el.get();
            if (stack.empty()) {
                // A second top-level element ends the parse, because the stack empties only when
                // the first root closes.
                if (root) { m_error = "more than one root element"; return false; }
                root = std::move(el);
            } else {
                stack.back()->children.push_back(std::move(el));
            }
            stack.push_back(raw);
        } else if (tok == QXmlStreamReader::EndElement) {
            // The pop is guarded, so an unmatched end tag cannot pop an empty stack.
            if (!stack.empty()) stack.pop_back();
        } else if (tok == QXmlStreamReader::Characters) {
            // Whitespace-only runs are skipped. Each other run is trimmed and appended with no
            // separator, so in "<a>x <b/> y</a>" the element a gets the text "xy".
            if (!stack.empty() && !reader.isWhitespace()) {
                stack.back()->text += reader.text().toString().trimmed().toStdString();
            }
        }
    }
    // Reader errors, including a document that ends early, are reported with the reader's line
    // number.
    if (reader.hasError()) {
        m_error = "line " + std::to_string(reader.lineNumber()) + ": " + reader.errorString().toStdString();
        return false;
    }
    if (!root) { m_error = "no root element"; return false; }
    // The tree becomes visible only here, after every check has passed.
    m_root = std::move(root);
    return true;
}
