#pragma once

// Flat reading of the modality files: each start element with its attributes,
// in document order, with the nesting depth. Bounded in size and depth; no
// document type declarations (they are how entity bombs and external entities
// get in). Internal to the library.
#include <functional>
#include <map>
#include <string>

namespace ModalityXml {

typedef std::map<std::string, std::string> Attributes;

// Largest modality file read (the demo files are a few kilobytes).
const long long kMaxBytes = 8 * 1024 * 1024;

// What a handler answers for one element: an empty text accepts it, any other
// text refuses the document with that reason.
typedef std::function<std::string(int depth, const std::string& name, const Attributes& attributes)> Handler;

// Calls 'onElement' for every start element. False for empty, oversized or
// malformed input or a root other than 'root'; 'error' then says why and
// where ("line 3, column 7: ...").
bool Read(const char* data, size_t size, const std::string& root, const Handler& onElement, std::string& error);

// Whole file into 'out'; false with a reason naming the path when it is
// missing, not a regular file, unreadable or larger than kMaxBytes.
bool ReadFile(const std::string& path, std::string& out, std::string& error);

// Whole decimal integer (surrounding blanks allowed); false for "", "1.5",
// "1x", out-of-range values.
bool ToInt(const std::string& s, int& out);

// A modality as a number 0..5 or its name ("vision"); false for anything else.
bool ToModality(const std::string& s, int& out);

// Value of attribute 'key', empty when absent.
std::string Get(const Attributes& a, const char* key);

}  // namespace ModalityXml
