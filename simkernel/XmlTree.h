#pragma once

// A small in-memory XML tree for the core's files, read with Qt's stream
// reader (no recursion, no external entities) and bounded in size and depth so
// that hostile files cannot exhaust the stack or memory.
#include <map>
#include <memory>
#include <string>
#include <vector>

class XmlTree {
public:
    struct Element {
        std::string name;
        std::vector<std::pair<std::string, std::string>> attributes;
        std::string text;
        std::vector<std::unique_ptr<Element>> children;

        bool has(const std::string& key) const;
        std::string attr(const std::string& key, const std::string& def = std::string()) const;
        // Finite number; false when missing or not a number (the value stays).
        bool number(const std::string& key, double& value) const;
        bool vec3(const std::string& key, double out[3]) const;
        const Element* child(const std::string& childName) const;
        std::vector<const Element*> childrenNamed(const std::string& childName) const;
    };

    static const size_t kMaxBytes = 64u * 1024u * 1024u;
    static const int kMaxDepth = 64;
    static const size_t kMaxElements = 200000;

    // Parses a document; false with a message on any error.
    bool Parse(const std::string& data);
    // Reads a file (at most kMaxBytes) and parses it.
    bool ParseFile(const std::string& path);
    const Element* Root() const { return m_root.get(); }
    const std::string& Error() const { return m_error; }

    // Reads a whole file into 'out'; false when missing, a folder, unreadable or too big.
    static bool ReadFile(const std::string& path, std::string& out, std::string& error, size_t maxBytes = kMaxBytes);
    // Parses a finite double the way the files write it ('.' decimal point,
    // optional exponent); the whole text must be the number.
    static bool ToDouble(const std::string& text, double& out);
    // Writes 'data' to 'path' through a temporary file beside it.
    static bool WriteFileAtomically(const std::string& path, const std::string& data);

private:
    std::unique_ptr<Element> m_root;
    std::string m_error;
};
