#include "ModalityXml.h"

#include <QFile>
#include <QFileInfo>

namespace ModalityXml {

namespace {
const qint64 kMaxBytes = 8 * 1024 * 1024;
const int kMaxDepth = 32;
}

bool ReadFile(const std::string& path, std::string& out)
{
    const QString p = QString::fromStdString(path);
    QFileInfo info(p);
    if (!info.isFile() || info.size() > kMaxBytes) return false;
    QFile f(p);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray b = f.read(kMaxBytes + 1);
    if (b.size() > kMaxBytes) return false;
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

bool Read(const std::string& data, const std::string& root,
          const std::function<bool(int, const std::string&, const Attributes&)>& onElement)
{
    if (data.empty() || data.size() > static_cast<size_t>(kMaxBytes) || data.find('\0') != std::string::npos) return false;
    QXmlStreamReader r(QByteArray::fromRawData(data.data(), static_cast<int>(data.size())));
    int depth = 0;
    bool sawRoot = false;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (t == QXmlStreamReader::DTD) return false;
        if (t == QXmlStreamReader::StartElement) {
            const std::string name = r.name().toString().toStdString();
            if (depth == 0) {
                if (sawRoot || name != root) return false;
                sawRoot = true;
            }
            if (++depth > kMaxDepth) return false;
            Attributes a;
            for (const QXmlStreamAttribute& x : r.attributes())
                a.emplace(x.qualifiedName().toString().toStdString(), x.value().toString().toStdString());
            if (!onElement(depth, name, a)) return false;
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return !r.hasError() && sawRoot;
}

}  // namespace ModalityXml
