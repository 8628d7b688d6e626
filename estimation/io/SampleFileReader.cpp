#include "SampleFileReader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

// A number is taken the way std::istream >> double takes it in the classic
// locale (libstdc++): blanks skipped, then an optional sign, digits with at
// most one '.', and an exponent only after mantissa digits; the collected
// text must convert completely, an overflow fails, an underflow is kept.
// The first failure ends the reading. Written out by hand because the
// stream is four times slower on large files.
namespace statfit {
namespace {

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// End of the number text starting at `i` (not beyond `len`).
size_t scanNumber(const char* b, size_t i, size_t len)
{
    if (i < len && (b[i] == '+' || b[i] == '-')) ++i;
    bool mantissa = false;
    while (i < len && isDigit(b[i])) {
        ++i;
        mantissa = true;
    }
    if (i < len && b[i] == '.') {
        ++i;
        while (i < len && isDigit(b[i])) {
            ++i;
            mantissa = true;
        }
    }
    if (mantissa && i < len && (b[i] == 'e' || b[i] == 'E')) {
        ++i;
        if (i < len && (b[i] == '+' || b[i] == '-')) ++i;
        while (i < len && isDigit(b[i])) ++i;
    }
    return i;
}

// Converts the whole text [s, e); false when the stream would fail.
bool convert(const char* s, const char* e, double& v)
{
    if (s < e && *s == '+') ++s;
    if (s == e) return false;
    const std::from_chars_result r = std::from_chars(s, e, v, std::chars_format::general);
    if (r.ec == std::errc() && r.ptr == e) return true;
    if (r.ec != std::errc::result_out_of_range) return false;
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string text(s, e);
    const double x = cLocale ? strtod_l(text.c_str(), nullptr, cLocale) : std::strtod(text.c_str(), nullptr);
    if (std::isinf(x)) return false;  // overflow
    v = x;                            // underflow: the rounded value
    return true;
}

// The unread part of the input in one growing buffer.
class Source {
public:
    explicit Source(std::FILE* f) : f_(f), buf_(static_cast<size_t>(1) << 20, '\0') {}
    Source(const char* data, size_t size) : mem_(data), len_(size), eof_(true) {}

    const char* data() const { return mem_ ? mem_ : buf_.data(); }
    size_t len() const { return len_; }
    bool eof() const { return eof_; }
    size_t pos = 0;

    // Reads more; keeps the unread text from `pos` on (moved to the front).
    bool more()
    {
        if (eof_ || mem_) return false;
        if (pos > 0) {
            std::memmove(&buf_[0], &buf_[pos], len_ - pos);
            len_ -= pos;
            pos = 0;
        }
        if (len_ == buf_.size()) buf_.resize(buf_.size() * 2);
        const size_t got = std::fread(&buf_[len_], 1, buf_.size() - len_, f_);
        len_ += got;
        if (got == 0) eof_ = true;
        return got > 0;
    }

private:
    std::FILE* f_ = nullptr;
    std::string buf_;
    const char* mem_ = nullptr;
    size_t len_ = 0;
    bool eof_ = false;
};

void readAll(Source& src, std::vector<double>& out)
{
    for (;;) {
        for (;;) {
            while (src.pos < src.len() && isBlank(src.data()[src.pos])) ++src.pos;
            if (src.pos < src.len()) break;
            if (!src.more()) return;
        }
        size_t end;
        for (;;) {
            end = scanNumber(src.data(), src.pos, src.len());
            if (end < src.len() || src.eof()) break;
            if (!src.more()) {
                end = scanNumber(src.data(), src.pos, src.len());
                break;
            }
        }
        double v = 0.0;
        if (!convert(src.data() + src.pos, src.data() + end, v)) return;
        out.push_back(v);
        src.pos = end;
    }
}

}  // namespace

bool readSampleFile(const std::string& path, std::vector<double>& out)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    Source src(f);
    readAll(src, out);
    std::fclose(f);
    return true;
}

void readSampleText(const char* data, size_t size, std::vector<double>& out)
{
    Source src(data, size);
    readAll(src, out);
}

}  // namespace statfit
