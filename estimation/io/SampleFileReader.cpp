#include "SampleFileReader.h"

#include <fstream>
#include <istream>
#include <locale>
#include <streambuf>

namespace statfit {
namespace {

// A read-only stream buffer over memory.
class MemoryBuffer : public std::streambuf {
public:
    MemoryBuffer(const char* data, size_t size)
    {
        char* p = const_cast<char*>(data);
        setg(p, p, p + size);
    }
};

void readStream(std::istream& in, std::vector<double>& out)
{
    // Numbers use '.' whatever the user's locale.
    in.imbue(std::locale::classic());
    double v = 0.0;
    while (in >> v) out.push_back(v);
}

}  // namespace

bool readSampleFile(const std::string& path, std::vector<double>& out)
{
    std::ifstream in;
    std::vector<char> buffer(1 << 16);
    in.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    in.open(path, std::ios::binary);
    if (!in) return false;
    readStream(in, out);
    return true;
}

void readSampleText(const char* data, size_t size, std::vector<double>& out)
{
    MemoryBuffer buf(data, size);
    std::istream in(&buf);
    readStream(in, out);
}

}  // namespace statfit
