#include "ModalityXml.h"

#include "MTask.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace ModalityXml {

namespace {
const int kMaxDepth = 32;

std::string where(const QXmlStreamReader& r)
{
    return "line " + std::to_string(r.lineNumber()) + ", column " + std::to_string(r.columnNumber()) + ": ";
}
}  // namespace

bool ReadFile(const std::string& path, std::string& out, std::string& error)
{
    out.clear();
    const QString p = QString::fromStdString(path);
    QFileInfo info(p);
    if (!info.exists()) {
        error = "\"" + path + "\" does not exist";
        return false;
    }
    if (!info.isFile()) {
        error = "\"" + path + "\" is not a regular file";
        return false;
    }
    if (info.size() > kMaxBytes) {
        error = "\"" + path + "\" is larger than 8 MB";
        return false;
    }
    QFile f(p);
    if (!f.open(QIODevice::ReadOnly)) {
        error = "\"" + path + "\" cannot be read: " + f.errorString().toStdString();
        return false;
    }
    const QByteArray b = f.read(kMaxBytes + 1);
    if (b.size() > kMaxBytes) {
        error = "\"" + path + "\" is larger than 8 MB";
        return false;
    }
    out.assign(b.constData(), static_cast<size_t>(b.size()));
    return true;
}

bool ToInt(const std::string& s, int& out)
{
    bool ok = false;
    const int v = QString::fromStdString(s).trimmed().toInt(&ok);
    if (!ok) return false;
    out = v;
    return true;
}

bool ToModality(const std::string& s, int& out)
{
    int v = 0;
    if (ToInt(s, v)) {
        if (!MTask::IsValidModality(v)) return false;
        out = v;
        return true;
    }
    for (int m = 0; m < MTask::kNumModalities; ++m) {
        if (s == MTask::ConvertModalityToStr(m)) {
            out = m;
            return true;
        }
    }
    return false;
}

std::string Get(const Attributes& a, const char* key)
{
    auto it = a.find(key);
    return it == a.end() ? std::string() : it->second;
}

bool Read(const char* data, size_t size, const std::string& root, const Handler& onElement, std::string& error)
{
    error.clear();
    if (!data || size == 0) {
        error = "the document is empty";
        return false;
    }
    if (size > static_cast<size_t>(kMaxBytes)) {
        error = "the document is larger than 8 MB";
        return false;
    }
    // Qt's reader would stop quietly at a NUL; say so instead.
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            error = "the document contains a NUL byte at offset " + std::to_string(i);
            return false;
        }
    }
    QXmlStreamReader r(QByteArray::fromRawData(data, static_cast<int>(size)));
    int depth = 0;
    bool sawRoot = false;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (t == QXmlStreamReader::DTD) {
            error = where(r) + "document type declarations are not accepted";
            return false;
        }
        if (t == QXmlStreamReader::StartElement) {
            const std::string name = r.name().toString().toStdString();
            if (depth == 0) {
                if (sawRoot) {
                    error = where(r) + "a second root element <" + name + ">";
                    return false;
                }
                if (name != root) {
                    error = where(r) + "the root element is <" + name + ">, expected <" + root + ">";
                    return false;
                }
                sawRoot = true;
            }
            if (++depth > kMaxDepth) {
                error = where(r) + "elements nested deeper than " + std::to_string(kMaxDepth);
                return false;
            }
            Attributes a;
            for (const QXmlStreamAttribute& x : r.attributes())
                a.emplace(x.qualifiedName().toString().toStdString(), x.value().toString().toStdString());
            const std::string refusal = onElement(depth, name, a);
            if (!refusal.empty()) {
                error = where(r) + refusal;
                return false;
            }
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    if (r.hasError()) {
        error = where(r) + r.errorString().toStdString();
        return false;
    }
    if (!sawRoot) {
        error = "no <" + root + "> element";
        return false;
    }
    return true;
}

}  // namespace ModalityXml
