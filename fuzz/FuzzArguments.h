#pragma once

// Command-line fuzz inputs: one argument per line ('\n' ends an argument, a
// last line without one counts too), so seeds are plain text files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzargs {

inline std::vector<std::string> split(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> out;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            out.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

}  // namespace fuzzargs
