#pragma once

// Flat reading of the modality files: each start element with its attributes,
// in document order, with the nesting depth. Bounded in size and depth; no
// document type declarations.
#include <QXmlStreamReader>

#include <functional>
#include <map>
#include <string>

namespace ModalityXml {

typedef std::map<std::string, std::string> Attributes;

// Calls 'onElement' (depth, name, attributes) for every start element; false
// for unreadable, oversized or malformed input or a root other than 'root'.
bool Read(const std::string& data, const std::string& root,
          const std::function<bool(int, const std::string&, const Attributes&)>& onElement);
bool ReadFile(const std::string& path, std::string& out);
bool ToInt(const std::string& s, int& out);

}  // namespace ModalityXml
