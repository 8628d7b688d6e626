#pragma once

#include <QByteArray>
#include <QString>

// Screening of untrusted XML before it reaches a parser.
//
// TinyXML parses (and deletes) element trees recursively, so a deeply nested
// file overflows the stack; it also checks every new attribute against all
// earlier ones of the element (as does Qt's stream reader), so an element
// with millions of attributes takes hours. Both are refused here, together
// with files far larger than any user model, before any parser sees them.
namespace xmlguard {

struct Limits {
    qint64 maxBytes = 16 * 1024 * 1024;
    int maxDepth = 256;
    int maxAttributesPerElement = 256;
};

// Reads a whole regular file into data. False (data empty) for an empty
// path, a missing or unreadable file, a directory or device, or a file
// larger than maxBytes.
bool readRegularFile(const QString& path, QByteArray& data, const Limits& limits = Limits());

// True when the text nests elements at most maxDepth deep and no start tag
// carries more than maxAttributesPerElement attributes. The scan is a
// conservative over-estimate: it follows tags, comments, CDATA sections,
// processing instructions and declarations the way a lenient parser would,
// and counts an unclosed element as still open.
bool withinLimits(const QByteArray& data, const Limits& limits = Limits());

}  // namespace xmlguard
