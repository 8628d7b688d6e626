#pragma once

// Strict readers for the shipped configuration and data files. They are
// stricter than the programs' own readers on purpose: a file that passes here
// reads the same way under every lenient reader of the suite.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shipped {

// Absolute path of a file below the repository root.
std::string repoPath(const std::string& relative);

bool fileExists(const std::string& path);
bool folderExists(const std::string& path);

// Files below a folder (recursively when asked), as absolute paths, sorted.
std::vector<std::string> listFiles(const std::string& folder, bool recurse);

std::string fileName(const std::string& path);

// A number written the plain decimal way: optional '-', digits, optional
// fraction, optional exponent; nothing before or after, finite.
std::optional<double> strictNumber(const std::string& text);

struct IniSection {
    std::string name;
    int line = 0;
    std::vector<std::pair<std::string, std::string>> keys;  // in file order

    const std::string* find(const std::string& key) const;
};

struct IniFile {
    std::vector<IniSection> sections;
    std::string error;  // empty when the file is well formed

    const IniSection* find(const std::string& section) const;
};

// Every line is empty, a ';' comment, "[name]" or "key=value". No BOM, no CR,
// no key before the first section, no duplicate section or key (compared
// without regard to case, as the platform reader does), no blanks around
// names and values (so the platform trimming changes nothing).
IniFile readIni(const std::string& path);

// The platform profile reader's view of one key (1024-character buffer).
std::string profileString(const std::string& path, const std::string& section, const std::string& key,
                          const std::string& fallback = "\x01missing");

struct Samples {
    std::vector<double> values;
    std::string error;  // first token that is not a strict finite number, with its line
};

// Whitespace-separated numbers, one strict number per token.
Samples readSamples(const std::string& path);

// The count that a reader extracting doubles from a stream would get.
std::size_t streamExtractionCount(const std::string& path);

struct XmlNode {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;  // concatenated character data, trimmed
    std::vector<XmlNode> children;
    int line = 0;

    std::vector<const XmlNode*> all(const std::string& childName) const;
    const XmlNode* first(const std::string& childName) const;
    const std::string* attribute(const std::string& key) const;
};

struct XmlDocument {
    XmlNode root;
    std::string error;  // empty when well formed: one root, no DTD
};

XmlDocument readXml(const std::string& path);

// Tab-separated tokens exactly as written (empty tokens kept).
std::vector<std::string> splitTabs(const std::string& text);

}  // namespace shipped
