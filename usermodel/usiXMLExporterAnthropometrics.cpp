#include "usiXMLExporter.h"

#include <QFile>
#include <QXmlStreamReader>

#include <cmath>

#include "NumberText.h"
#include "XmlInputGuard.h"

// ---------------------------------------------------------------------------
// Anthropometric models (QXmlStreamReader)
// ---------------------------------------------------------------------------

namespace {

// measureUnits and value of one measurement element, each only if present.
// Unparsable or non-finite values give 0.
void readMeasurement(const QXmlStreamReader& xml, MODEL_PARAMETER& entry)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    if (attributes.hasAttribute(QLatin1String("measureUnits")))
        entry.measureUnits = attributes.value(QLatin1String("measureUnits")).toString().toStdString();
    if (attributes.hasAttribute(QLatin1String("value"))) {
        bool ok = false;
        const float v = attributes.value(QLatin1String("value")).toFloat(&ok);
        entry.maxValue = ok && std::isfinite(v) ? static_cast<double>(v) : 0.0;
    }
}

MODEL_PARAMETER* bodyEntry(AnthropometricModel& a, const QStringRef& name)
{
    if (name == QLatin1String("weight")) return &a.weight;
    if (name == QLatin1String("stature")) return &a.stature;
    if (name == QLatin1String("headLength")) return &a.headLength;
    if (name == QLatin1String("headBreadth")) return &a.headBreadth;
    if (name == QLatin1String("sittingHeight")) return &a.sittingHeight;
    if (name == QLatin1String("bideltoidBreadth")) return &a.bideltoidBreadth;
    if (name == QLatin1String("waistCircumference")) return &a.waistCircumference;
    return nullptr;
}

MODEL_PARAMETER* upperEntry(UpperLimbAnthropometry& u, const QStringRef& name)
{
    if (name == QLatin1String("shoulderElbowLength")) return &u.shoulderElbowLength;
    if (name == QLatin1String("forearmHandLength")) return &u.forearmHandLength;
    if (name == QLatin1String("bicepsCircumferenceRelaxed")) return &u.bicepsCircumferenceRelaxed;
    if (name == QLatin1String("forearmCircumferenceFlexed")) return &u.forearmCircumferenceFlexed;
    return nullptr;
}

MODEL_PARAMETER* lowerEntry(LowerLimbAnthropometry& l, const QStringRef& name)
{
    if (name == QLatin1String("ankleHeight")) return &l.ankleHeight;
    if (name == QLatin1String("hipBreadth")) return &l.hipBreadth;
    if (name == QLatin1String("kneeHeightSitting")) return &l.kneeHeightSitting;
    if (name == QLatin1String("buttockKneeLength")) return &l.buttockKneeLength;
    if (name == QLatin1String("footLength")) return &l.footLength;
    if (name == QLatin1String("footBreadth")) return &l.footBreadth;
    if (name == QLatin1String("thighCircumference")) return &l.thighCircumference;
    if (name == QLatin1String("calfCircumference")) return &l.calfCircumference;
    return nullptr;
}

// Reads tokens up to the end tag of the element just entered; calls visit
// for every start element inside it (at any depth) with the reader on it.
template <typename Visit>
void readInside(QXmlStreamReader& xml, Visit visit)
{
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // visit may consume the element whole (returns true), else it is
            // entered and its children are visited in turn.
            if (!visit()) ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
}

void readLimb(QXmlStreamReader& xml, AnthropometricModel& a, bool upper)
{
    const bool left =
        xml.attributes().value(QLatin1String("leftRight")).contains(QLatin1String("left"));
    UpperLimbAnthropometry& u = left ? a.leftUpperLimb : a.rightUpperLimb;
    LowerLimbAnthropometry& l = left ? a.leftLowerLimb : a.rightLowerLimb;
    readInside(xml, [&]() {
        MODEL_PARAMETER* entry = upper ? upperEntry(u, xml.name()) : lowerEntry(l, xml.name());
        if (entry) readMeasurement(xml, *entry);
        return false;
    });
}

}  // namespace

int usiXMLExporter::loadAnthropometricsModel(QString path)
{
    QByteArray data;
    if (!xmlguard::readRegularFile(path, data)) return 0;
    return loadAnthropometricsModelData(data);
}

int usiXMLExporter::loadAnthropometricsModelData(QByteArray data)
{
    // Bytes from memory past the size a file may have are refused as such a
    // file is: unread, nothing changes.
    if (data.size() > xmlguard::Limits().maxBytes) return 0;
    // The file is read through our own screen first: the stream reader
    // compares every attribute with all earlier ones of its element, which
    // a file of millions of attributes turns into hours.
    AnthropometricModel& a = anthropometricModel;
    QXmlStreamReader xml;
    const bool acceptable = xmlguard::withinLimits(data);
    if (acceptable) {
        data.replace("\r\n", "\n");  // text mode
        xml.addData(data);
        if (xml.readNextStartElement()) {
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("capabililtyModel")) {
                    xml.skipCurrentElement();
                    continue;
                }
                readInside(xml, [&]() {
                    if (xml.name() == QLatin1String("general")) {
                        readInside(xml, [&]() {
                            if (xml.name() == QLatin1String("gender")) {
                                a.gender = xml.readElementText(QXmlStreamReader::SkipChildElements)
                                               .toStdString();
                                return true;
                            }
                            if (xml.name() == QLatin1String("ageGroup")) {
                                a.ageGroup =
                                    xml.readElementText(QXmlStreamReader::SkipChildElements)
                                        .toStdString();
                                return true;
                            }
                            return false;
                        });
                        return true;
                    }
                    if (xml.name() == QLatin1String("anthropometric")) {
                        readInside(xml, [&]() {
                            if (xml.name() == QLatin1String("upperLimbAnthropometric")) {
                                readLimb(xml, a, true);
                                return true;
                            }
                            if (xml.name() == QLatin1String("lowerLimbAnthropometric")) {
                                readLimb(xml, a, false);
                                return true;
                            }
                            if (MODEL_PARAMETER* entry = bodyEntry(a, xml.name()))
                                readMeasurement(xml, *entry);
                            return false;
                        });
                        return true;
                    }
                    return false;
                });
            }
        }
        // Read on to the end so that trailing garbage or a second root is
        // reported like any other XML error.
        while (!xml.atEnd()) xml.readNext();
    }
    a.loaded = 1;
    return acceptable && !xml.hasError() ? 1 : 0;
}

int usiXMLExporter::isAnthropometricModelLoaded() { return anthropometricModel.loaded; }
