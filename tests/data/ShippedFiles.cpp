/*
 * Gives the tests strict readers for the repository's shipped files: INI-style configuration,
 * whitespace-separated number samples and XML documents, plus small path helpers. Each reader
 * returns a plain struct whose error string stays empty on success. Otherwise it holds the first
 * problem found, usually prefixed with the file name and line. Reading stops at that problem, so
 * the struct holds only what was read before it. Section and key lookups compare names
 * case-insensitively through lower, and readSamples checks each token with strictNumber.
 * profileString and streamExtractionCount report what the platform profile reader and stream
 * extraction see, so a test can put the lenient view beside the strict one.
 */
#include "ShippedFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/PrivateProfile.h"

namespace shipped {

namespace {

std::string lower(std::string s)
{
    // Casting to unsigned char first keeps std::tolower defined for bytes above 0x7F, which are
    // negative where plain char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool readAll(const std::string& path, std::string& out)
{
    // Binary mode keeps CR bytes as they are, so readIni sees them and can reject them.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool hasOuterBlank(const std::string& s)
{
    // An empty string counts as having no outer blank; only the first and last characters are
    // looked at.
    return !s.empty() && (std::isspace(static_cast<unsigned char>(s.front())) ||
                          std::isspace(static_cast<unsigned char>(s.back())));
}

std::string trimmed(const QString& s) { return s.trimmed().toStdString(); }

}  // namespace

// SUITE_SOURCE_DIR comes from the build; the relative part is appended after a '/' with no
// normalization, so "Data/x" becomes "<dir>/Data/x".
std::string repoPath(const std::string& relative) { return std::string(SUITE_SOURCE_DIR) + "/" + relative; }

bool fileExists(const std::string& path) { return QFileInfo(QString::fromStdString(path)).isFile(); }

bool folderExists(const std::string& path) { return QFileInfo(QString::fromStdString(path)).isDir(); }

std::vector<std::string> listFiles(const std::string& folder, bool recurse)
{
    std::vector<std::string> out;
    // Hidden files are included and folders are never listed as entries; with recurse the iterator
    // also descends into subfolders.
    QDirIterator it(QString::fromStdString(folder), QDir::Files | QDir::Hidden,
                    recurse ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) out.push_back(it.next().toStdString());
    // Sorting makes the order independent of the file system's listing order, so a caller that
    // takes the first match, such as genericModel in the tests, gets the same file on every run.
    std::sort(out.begin(), out.end());
    return out;
}

std::string fileName(const std::string& path)
{
    // Only '/' counts as a separator: "a/b.ini" gives "b.ini", a path without '/' comes back
    // whole, and one ending in '/' gives an empty name.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<double> strictNumber(const std::string& text)
{
    // from_chars also takes "inf", "nan" and hexadecimal digits after "0x"
    // is not accepted, but it does accept "infinity": screen the characters.
    if (text.empty()) return std::nullopt;
    // Only digits, '-', '.', 'e' and 'E' pass, so "inf", "nan", "0x10", "+1" and "1,5" are refused
    // before from_chars sees them.
    for (char c : text) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == 'e' || c == 'E'))
            return std::nullopt;
    }
    // A last character other than a digit or '.' is a dangling exponent or sign, e.g. "1e" or
    // "2-", and is refused; "5." is accepted.
    if (!std::isdigit(static_cast<unsigned char>(text.back())) && text.back() != '.') return std::nullopt;
    double v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    auto [ptr, ec] = std::from_chars(b, e, v, std::chars_format::general);
    // The whole text must be consumed, so "1-2" is refused because from_chars stops at the second
    // '-'; an out-of-range value such as "1e999" leaves ec set and is refused as well.
    if (ec != std::errc() || ptr != e || !std::isfinite(v)) return std::nullopt;
    return v;
}

const std::string* IniSection::find(const std::string& key) const
{
    // Both names are lowered on every comparison, so "Key" matches "KEY"; readIni refuses
    // duplicates, so at most one entry can match in a file it accepted.
    for (const auto& kv : keys)
        if (lower(kv.first) == lower(key)) return &kv.second;
    return nullptr;
}

const IniSection* IniFile::find(const std::string& section) const
{
    for (const auto& s : sections)
        if (lower(s.name) == lower(section)) return &s;
    return nullptr;
}

IniFile readIni(const std::string& path)
{
    IniFile ini;
    std::string text;
    if (!readAll(path, text)) {
        ini.error = "cannot read " + path;
        return ini;
    }
    // Only a UTF-8 byte order mark at the very start is checked; on a text shorter than three
    // bytes, compare just finds no match.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        ini.error = "byte order mark";
        return ini;
    }
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // getline splits on '\n' only, so a CRLF file leaves '\r' at the end of each line, and the
    // next check turns that into an error.
    while (std::getline(in, line)) {
        ++number;
        // Rebuilt for every line so each error names the file and the 1-based line, e.g.
        // "app.ini:7: ".
        const std::string where = fileName(path) + ":" + std::to_string(number) + ": ";
        if (line.find('\r') != std::string::npos || line.find('\0') != std::string::npos) {
            ini.error = where + "carriage return or NUL";
            return ini;
        }
        // Only a ';' in the first column starts a comment; an indented comment reaches the
        // key=value checks and fails there.
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // "[]" has size 2 and is refused, so every section name has at least one character;
            // text after the closing bracket fails too, because the line must end with ']'.
            if (line.back() != ']' || line.size() < 3) {
                ini.error = where + "bad section line";
                return ini;
            }
            IniSection s;
            s.name = line.substr(1, line.size() - 2);
            s.line = number;
            if (hasOuterBlank(s.name) || s.name.find_first_of("[]") != std::string::npos) {
                ini.error = where + "bad section name";
                return ini;
            }
            // IniFile::find ignores case, so "[Data]" after "[DATA]" counts as a duplicate.
            if (ini.find(s.name)) {
                ini.error = where + "duplicate section " + s.name;
                return ini;
            }
            ini.sections.push_back(s);
            continue;
        }
        // Only the first '=' splits the line, so "a=b=c" gives key "a" and value "b=c"; eq == 0
        // refuses an empty key, while an empty value such as "a=" is accepted.
        const auto eq = line.find('=');
        if (eq == std::string::npos || eq == 0) {
            ini.error = where + "not a key=value line";
            return ini;
        }
        if (ini.sections.empty()) {
            ini.error = where + "key before the first section";
            return ini;
        }
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        // For example "a = 1" fails, because its key ends in a blank and its value starts with
        // one.
        if (hasOuterBlank(key) || hasOuterBlank(value)) {
            ini.error = where + "blank around key or value";
            return ini;
        }
        // Only a value that both starts and ends with '"' is refused; a single quote character or
        // an inner quote stays part of the text.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            ini.error = where + "quoted value";
            return ini;
        }
        // Duplicate keys are looked for only within the current section, ignoring case.
        if (ini.sections.back().find(key)) {
            ini.error = where + "duplicate key " + key;
            return ini;
        }
        ini.sections.back().keys.emplace_back(key, value);
    }
    return ini;
}

std::string profileString(const std::string& path, const std::string& section, const std::string& key,
                          const std::string& fallback)
{
    // The result is read up to the first NUL in this zero-filled 1024-character buffer, so how
    // long values come back depends on what the platform reader writes at that limit.
    std::vector<char> buf(1024, '\0');
    platform::getPrivateProfileString(section.c_str(), key.c_str(), fallback.c_str(), buf.data(),
                                      static_cast<unsigned long>(buf.size()), path);
    return std::string(buf.data());
}

Samples readSamples(const std::string& path)
{
    Samples s;
    std::string text;
    if (!readAll(path, text)) {
        s.error = "cannot read " + path;
        return s;
    }
    // Lines are counted by '\n' only, and the count starts at 1 for the first line.
    int line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        // Only space, tab and '\n' are skipped between tokens. Other whitespace, such as '\r',
        // starts a token that the scan below ends at once, and the empty token fails strictNumber,
        // so CRLF files are refused.
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        // A token runs up to the next whitespace byte of any kind.
        std::size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        const std::string token = text.substr(i, j - i);
        const auto v = strictNumber(token);
        // The first bad token ends the read; values read before it stay in s.values beside the
        // error.
        if (!v) {
            s.error = fileName(path) + ":" + std::to_string(line) + ": bad token '" + token + "'";
            return s;
        }
        s.values.push_back(*v);
        i = j;
    }
    return s;
}

std::size_t streamExtractionCount(const std::string& path)
{
    // Uses the stream's default locale and stops at the first failed extraction, so "1 2 x 3"
    // counts 2; a file that cannot be opened counts 0.
    std::ifstream in(path);
    std::size_t n = 0;
    double v;
    while (in >> v) ++n;
    return n;
}

std::vector<const XmlNode*> XmlNode::all(const std::string& childName) const
{
    std::vector<const XmlNode*> out;
    // The returned pointers point into children and stay valid only while that vector is not
    // changed.
    for (const auto& c : children)
        if (c.name == childName) out.push_back(&c);
    return out;
}

const XmlNode* XmlNode::first(const std::string& childName) const
{
    for (const auto& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

const std::string* XmlNode::attribute(const std::string& key) const
{
    // Keys are matched exactly, including any namespace prefix, because readXml stores attributes
    // under their qualified names.
    auto it = attributes.find(key);
    return it == attributes.end() ? nullptr : &it->second;
}

XmlDocument readXml(const std::string& path)
{
    XmlDocument doc;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        doc.error = "cannot open " + path;
        return doc;
    }
    QXmlStreamReader xml(&file);
    // stack holds the open elements from the root down; texts holds one text buffer per open
    // element, pushed and popped in step with stack.
    std::vector<XmlNode*> stack;
    std::vector<QString> texts;
    bool haveRoot = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        // Any DOCTYPE ends the read with an error.
        case QXmlStreamReader::DTD:
            doc.error = "document type declaration";
            return doc;
        case QXmlStreamReader::StartElement: {
            XmlNode node;
            node.name = xml.name().toString().toStdString();
            node.line = static_cast<int>(xml.lineNumber());
            for (const auto& a : xml.attributes())
                node.attributes[a.qualifiedName().toString().toStdString()] = a.value().toString().toStdString();
            if (stack.empty()) {
                if (haveRoot) {
                    doc.error = "second root element";
                    return doc;
                }
                haveRoot = true;
                // The root is copied into doc.root and the stack points at that copy, so later
                // children are added to the tree that is returned.
                doc.root = node;
                stack.push_back(&doc.root);
            } else {
                // Pushing into the parent's children may reallocate that vector and move earlier
                // siblings. This does no harm here, because those siblings are already closed and
                // off the stack, and the ancestors on the stack live in vectors that are not
                // changed while they are open.
                stack.back()->children.push_back(node);
                stack.push_back(&stack.back()->children.back());
            }
            texts.emplace_back();
            break;
        }
        case QXmlStreamReader::Characters:
            // Character data outside any element, when texts is empty, is dropped; text split by
            // child elements is joined, so "<a>x<b/>y</a>" gives a the text "xy".
            if (!texts.empty()) texts.back() += xml.text().toString();
            break;
        case QXmlStreamReader::EndElement:
            // The trim runs once per element, on the joined text, so inner blanks are kept.
            stack.back()->text = trimmed(texts.back());
            texts.pop_back();
            stack.pop_back();
            break;
        default:
            break;
        }
    }
    // After a parse error the reader reports atEnd, which ends the loop; the partial tree stays in
    // doc.root beside the error.
    if (xml.hasError()) {
        doc.error = fileName(path) + ":" + std::to_string(xml.lineNumber()) + ": " + xml.errorString().toStdString();
    } else if (!haveRoot) {
        doc.error = "no root element";
    }
    return doc;
}

std::vector<std::string> splitTabs(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        // Each tab ends one token, so "a\t\tb" gives {"a", "", "b"}, a trailing tab adds an empty
        // last token, and an empty text gives one empty token.
        const auto tab = text.find('\t', start);
        out.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return out;
}

}  // namespace shipped
