/*
 * Looks up section/key values in INI text. `readFile` loads a whole file, capped at kMaxIniBytes.
 * `findValue` scans the text line by line for the first matching section and key, and `copyOut`
 * writes the result into the caller's buffer. The path functions delegate to the text functions,
 * so file and memory readers follow the same rules.
 */
#include "PrivateProfile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform {
namespace {

// Larger files are not INI files anybody wrote by hand; refusing them keeps
// a hostile path (a device, a huge log) from eating memory.
constexpr std::size_t kMaxIniBytes = 64u * 1024u * 1024u;

// Newline and carriage return are left out because lines are already split on them before
// trimming.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool equalsNoCase(const std::string& a, const char* b)
{
    const std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool readFile(const std::string& fileName, std::string& out)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed tellg (negative size) or an oversized file is reported as unreadable, and callers
    // then read it as empty text.
    if (size < 0 || static_cast<unsigned long long>(size) > kMaxIniBytes) return false;
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(&out[0], size)) return false;
    return true;
}

// Finds the raw value of section/key; false when absent (a line without '='
// names no key).
bool findValue(const std::string& text, const char* section, const char* key, std::string& value)
{
    std::size_t pos = 0;
    // Skips a UTF-8 byte order mark so that a first line such as "[DATA]" still starts with '['.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        pos = 3;
    bool inSection = false;
    bool sectionSeen = false;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        const std::string line = trim(text.substr(pos, end - pos));
        pos = end;
        while (pos < text.size() && (text[pos] == '\n' || text[pos] == '\r')) ++pos;
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // Any header that follows the matching section ends the search. `sectionSeen` keeps
            // later sections of the same name from being searched again.
            if (inSection) return false;  // only the first matching section counts
            std::size_t close = line.find(']');
            // "[DATA]" has ']' at 5, so substr(1, 4) gives "DATA". A header with no ']' takes the
            // rest of the line as its name.
            std::string name = trim(line.substr(1, close == std::string::npos ? std::string::npos
                                                                              : close - 1));
            inSection = !sectionSeen && equalsNoCase(name, section);
            if (inSection) sectionSeen = true;
            continue;
        }
        if (!inSection) continue;
        const std::size_t eq = line.find('=');
        // Lines without '=' inside the section are skipped, not treated as errors.
        if (eq == std::string::npos) continue;
        if (equalsNoCase(trim(line.substr(0, eq)), key)) {
            value = trim(line.substr(eq + 1));
            return true;
        }
    }
    return false;
}

unsigned long copyOut(const std::string& s, char* buffer, unsigned long bufferSize)
{
    if (!buffer || bufferSize == 0) return 0;
    // At most bufferSize - 1 characters are copied. With size 4, "hello" becomes "hel" and 3 is
    // returned.
    const unsigned long n = std::min<unsigned long>(s.size(), bufferSize - 1);
    std::memcpy(buffer, s.data(), n);
    buffer[n] = '\0';
    return n;
}

}  // namespace

unsigned long getPrivateProfileString(const char* section, const char* key,
                                      const char* defaultValue, char* buffer,
                                      unsigned long bufferSize, const std::string& fileName)
{
    std::string text;
    // A missing or unreadable file reads like an empty one: the default.
    if (!readFile(fileName, text)) text.clear();
    return getPrivateProfileStringFromText(section, key, defaultValue, buffer, bufferSize, text);
}

unsigned long getPrivateProfileStringFromText(const char* section, const char* key,
                                              const char* defaultValue, char* buffer,
                                              unsigned long bufferSize, const std::string& text)
{
    std::string def = defaultValue ? defaultValue : "";
    while (!def.empty() && def.back() == ' ') def.pop_back();
    if (!section || !key) return copyOut(def, buffer, bufferSize);

    // Text past the size a file may have reads like a file too large to read.
    std::string value;
    if (text.size() > kMaxIniBytes || !findValue(text, section, key, value))
        return copyOut(def, buffer, bufferSize);
    // Removes quotes only when both ends hold the same quote character: "'a'" becomes a, while
    // "'a\"" and a lone quote stay as they are.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return copyOut(value, buffer, bufferSize);
}

int getPrivateProfileInt(const char* section, const char* key, int defaultValue,
                         const std::string& fileName)
{
    std::string text;
    if (!readFile(fileName, text)) text.clear();
    return getPrivateProfileIntFromText(section, key, defaultValue, text);
}

int getPrivateProfileIntFromText(const char* section, const char* key, int defaultValue,
                                 const std::string& text)
{
    char buf[30];
    // A zero count covers both an absent key and an empty value, so both give the default.
    if (getPrivateProfileStringFromText(section, key, "", buf, sizeof buf, text) == 0)
        return defaultValue;
    const char* p = buf;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = (*p == '-');
        ++p;
    }
    unsigned base = 10;
    // "0x1F" gives 31. "0b102" reads "10" and stops at the digit 2 because it is not below the
    // base, giving 2.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) { base = 16; p += 2; }
    else if (p[0] == '0' && (p[1] == 'o' || p[1] == 'O')) { base = 8; p += 2; }
    else if (p[0] == '0' && (p[1] == 'b' || p[1] == 'B')) { base = 2; p += 2; }
    unsigned long result = 0;
    for (; *p; ++p) {
        unsigned d;
        if (*p >= '0' && *p <= '9') d = static_cast<unsigned>(*p - '0');
        else if (*p >= 'a' && *p <= 'f') d = static_cast<unsigned>(*p - 'a' + 10);
        else if (*p >= 'A' && *p <= 'F') d = static_cast<unsigned>(*p - 'A' + 10);
        else break;
        if (d >= base) break;
        // Masking on every step keeps the accumulated value within 32 bits, however long the digit
        // run.
        result = (result * base + d) & 0xFFFFFFFFul;  // 32-bit wrap like the platform
    }
    // Two's-complement negation in 32 bits: "-5" gives 0xFFFFFFFB, which the final cast turns into
    // -5.
    if (negative) result = (0x100000000ul - result) & 0xFFFFFFFFul;
    // Values above INT_MAX wrap: "4294967295" becomes 0xFFFFFFFF and returns -1.
    return static_cast<int>(static_cast<unsigned int>(result));
}

}  // namespace platform
