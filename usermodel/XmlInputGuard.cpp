#include "XmlInputGuard.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace xmlguard {

bool readRegularFile(const QString& path, QByteArray& data, const Limits& limits)
{
    data.clear();
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || !info.isReadable()) return false;
    if (info.size() > limits.maxBytes) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Read at most one byte beyond the limit, so a file that grows (or a
    // special file that claims a small size) cannot make us read forever.
    data = file.read(limits.maxBytes + 1);
    if (data.size() > limits.maxBytes || file.error() != QFileDevice::NoError) {
        data.clear();
        return false;
    }
    return true;
}

namespace {

// Position just after the first occurrence of the terminator at or after
// pos, or the end of the data.
int skipPast(const char* s, int n, int pos, const char* terminator)
{
    const int t = static_cast<int>(std::strlen(terminator));
    for (int i = pos; i + t <= n; ++i)
        if (std::memcmp(s + i, terminator, static_cast<std::size_t>(t)) == 0) return i + t;
    return n;
}

bool startsWith(const char* s, int n, int pos, const char* prefix)
{
    const int t = static_cast<int>(std::strlen(prefix));
    return pos + t <= n && std::memcmp(s + pos, prefix, static_cast<std::size_t>(t)) == 0;
}

}  // namespace

bool withinLimits(const QByteArray& data, const Limits& limits)
{
    const char* s = data.constData();
    const int n = data.size();
    int depth = 0;
    int i = 0;
    while (i < n) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        if (startsWith(s, n, i, "<!--")) {
            i = skipPast(s, n, i + 4, "-->");
        } else if (startsWith(s, n, i, "<![CDATA[")) {
            i = skipPast(s, n, i + 9, "]]>");
        } else if (startsWith(s, n, i, "<?") || startsWith(s, n, i, "<!")) {
            // Declarations, processing instructions and DOCTYPE: TinyXML
            // ends them at the first '>', the shortest reading, so nothing
            // it parses as an element is ever skipped here.
            i = skipPast(s, n, i + 2, ">");
        } else if (startsWith(s, n, i, "</")) {
            if (depth > 0) --depth;
            i = skipPast(s, n, i + 2, ">");
        } else {
            // Start tag: attributes are counted by their '='. A quote opens
            // a value only right after '=' (blanks allowed), as in TinyXML,
            // whose unquoted values end at a blank, '/' or '>'.
            int attributes = 0;
            char quote = 0;
            bool afterEquals = false;
            bool selfClosing = false;
            ++i;
            while (i < n) {
                const char c = s[i++];
                if (quote) {
                    if (c == quote) quote = 0;
                    continue;
                }
                if (afterEquals && (c == '"' || c == '\'')) {
                    quote = c;
                    afterEquals = false;
                } else if (c == '=') {
                    if (++attributes > limits.maxAttributesPerElement) return false;
                    afterEquals = true;
                } else if (c == '>') {
                    selfClosing = i >= 2 && s[i - 2] == '/';
                    break;
                } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                    afterEquals = false;
                }
            }
            if (!selfClosing && ++depth > limits.maxDepth) return false;
        }
    }
    return true;
}

}  // namespace xmlguard
