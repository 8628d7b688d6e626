/*
 * Writes exportModel and anthropometricModel to disk as a uiModel XML document. exportData opens a
 * QSaveFile, builds a timestamp and hands a QXmlStreamWriter to a temporary DocumentWriter.
 * DocumentWriter holds references to the writer and to both models. Its write method emits the
 * header, head, disabilityModel, the capabilityModel sections and ACT-RModel in a fixed order.
 * Each section helper balances its own start and end calls. Anthropometric values are real only
 * once that model is marked loaded, and many other fields are fixed placeholders such as
 * "Undefined" or "-1.0". The file replaces its target only if the writer reports no error and the
 * commit succeeds.
 */
#include "usiXMLExporter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cmath>

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

namespace {

// Fixed-point text with a set number of decimals, whatever the value's size: f6(172.5) is
// "172.500000", f2(10) is "10.00", f1(0) is "0.0". v2 below turns f2(0.8) into "0,80".
QString f6(double v) { return QString::number(v, 'f', 6); }
QString f2(double v) { return QString::number(v, 'f', 2); }
QString f1(double v) { return QString::number(v, 'f', 1); }
// Vision values are written with a decimal comma.
QString v2(double v) { return f2(v).replace(QLatin1Char('.'), QLatin1Char(',')); }
// fromStdString treats the bytes as UTF-8.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// Emits the whole document from one UserModel and one AnthropometricModel. It only reads them,
// through references that must outlive the write call.
class DocumentWriter {
public:
    DocumentWriter(QXmlStreamWriter& xml, const UserModel& m, const AnthropometricModel& a)
        : xml_(xml), m_(m), a_(a)
    {
    }

    // The single timestamp is used for both creationDate and the head's modifDate, so the two
    // always match.
    void write(const QString& timestamp, const QString& provenance)
    {
        xml_.writeStartDocument(QStringLiteral("1.0"));
        if (!provenance.isEmpty()) {
            // XML comments may not contain "--". Replacing repeats until none is left: "---" first
            // becomes "- --", which still holds a pair, and then "- - -".
            QString safe = provenance;
            while (safe.contains(QLatin1String("--"))) safe.replace(QLatin1String("--"), QLatin1String("- -"));
            if (safe.endsWith(QLatin1Char('-'))) safe += QLatin1Char(' ');
            xml_.writeComment(QLatin1Char('\n') + safe + QLatin1Char('\n'));
        }
        xml_.writeStartElement(QStringLiteral("uiModel"));
        // The namespaces are written as ordinary attributes. The writer itself declares no
        // prefixes, so the xsi prefix at 547 depends on this attribute.
        xml_.writeAttribute(QStringLiteral("xmlns"), QLatin1String(usiXMLExporter::kUsiXmlNamespace));
        xml_.writeAttribute(QStringLiteral("xmlns:xsi"),
                            QLatin1String(usiXMLExporter::kXmlSchemaInstanceNamespace));
        xml_.writeAttribute(QStringLiteral("xsi:schemaLocation"),
                            QLatin1String(usiXMLExporter::kUiModelSchemaLocation));
        xml_.writeAttribute(QStringLiteral("id"), QStringLiteral("User_Model"));
        xml_.writeAttribute(QStringLiteral("name"), QStringLiteral("Exported Virtual User Model"));
        xml_.writeAttribute(QStringLiteral("creationDate"), timestamp);
        xml_.writeAttribute(QStringLiteral("schemaVersion"), QStringLiteral("1.8.0"));

        xml_.writeStartElement(QStringLiteral("head"));
        xml_.writeStartElement(QStringLiteral("version"));
        xml_.writeAttribute(QStringLiteral("modifDate"), timestamp);
        xml_.writeCharacters(QStringLiteral("1.0"));
        xml_.writeEndElement();
        text("authorName", QStringLiteral("ORVANE"));
        text("comment", QStringLiteral("This model has been generated using the ORVANE User "
                                       "Model Generator (OrvGen)"));
        xml_.writeEndElement();

        // The call order sets the element order. disabilityModel, capabilityModel and ACT-RModel
        // come out as direct children of uiModel, the same places loadGVUMData looks for them.
        writeDisabilities();
        xml_.writeStartElement(QStringLiteral("capabilityModel"));
        writeGeneral();
        writePreferences();
        writeAnthropometry();
        writeMotor();
        writeDexterity();
        writeVision();
        writeHearing();
        writeSpeechCognitionBehaviour();
        xml_.writeEndElement();
        writeActr();

        xml_.writeEndElement();
        xml_.writeEndDocument();
    }

private:
    // Writes a complete element whose text the writer escapes. No end() call is needed for it.
    void text(const char* name, const QString& value)
    {
        xml_.writeTextElement(QLatin1String(name), value);
    }

    // Each start must be matched by one end within the same helper. Otherwise every later element
    // lands at the wrong depth.
    void start(const char* name) { xml_.writeStartElement(QLatin1String(name)); }
    void end() { xml_.writeEndElement(); }
    void attr(const char* name, const QString& value)
    {
        xml_.writeAttribute(QLatin1String(name), value);
    }

    void writeDisabilities()
    {
        start("disabilityModel");
        for (const DisabilityInfo& d : m_.disabilities) {
            start("disability");
            attr("name", qs(d.name));
            // Only 1 writes "true". The reader turns only "true" back into 1, so the flag survives
            // a round trip.
            attr("ageRelated", d.ageRelated == 1 ? QStringLiteral("true") : QStringLiteral("false"));
            attr("typesICF", qs(d.typesICF));
            // disabilityDetails and affectedTasks are always written, even when empty.
            text("disabilityDetails", qs(d.details));
            start("affectedTasks");
            for (const AffectedTask& t : d.affectedTasks) {
                start("affectedTask");
                attr("idTask", qs(t.idTask));
                attr("name", qs(t.name));
                end();
            }
            end();
            end();
        }
        end();
    }

    void writeGeneral()
    {
        start("general");
        const bool loaded = a_.loaded != 0;
        // Until the anthropometric loader has set loaded, gender and ageGroup are written as
        // "Undefined" instead of the model's strings.
        text("gender", loaded ? qs(a_.gender) : QStringLiteral("Undefined"));
        text("ageGroup", loaded ? qs(a_.ageGroup) : QStringLiteral("Undefined"));
        end();
    }

    // Every preference is a fixed placeholder; nothing here comes from the model.
    void writePreferences()
    {
        start("generalPreferences");
        const QString undefined = QStringLiteral("Undefined");
        text("preferredInputModality", undefined);
        text("unsuitableInputModality", undefined);
        text("preferredOutputModality", undefined);
        text("unsuitableOutputModality", undefined);
        text("microphoneVolume", QStringLiteral("-1.0"));
        text("outputVolume", QStringLiteral("-1.0"));
        text("brightness", QStringLiteral("-1.0"));
        text("backgroundColour", undefined);
        text("contentContrast", undefined);
        text("fontSize", QStringLiteral("-1"));
        text("fontColour", undefined);
        text("pointerSize", QStringLiteral("-1.0"));
        text("pointerColour", undefined);
        end();
    }

    // Loaded: the model's units and maxValue with six decimals. Not loaded: the given placeholder
    // units with "-1.0". For example, weight unloaded comes out as measureUnits="kgr"
    // value="-1.0". The anthropometric reader puts value back into maxValue.
    void measurement(const char* name, const MODEL_PARAMETER& p, const char* unloadedUnits = "cm")
    {
        start(name);
        if (a_.loaded) {
            attr("measureUnits", qs(p.measureUnits));
            attr("value", f6(p.maxValue));
        } else {
            attr("measureUnits", QLatin1String(unloadedUnits));
            attr("value", QStringLiteral("-1.0"));
        }
        end();
    }

    void upperAnthropometry(const char* side, const UpperLimbAnthropometry& u)
    {
        start("upperLimbAnthropometric");
        attr("leftRight", QLatin1String(side));
        measurement("shoulderElbowLength", u.shoulderElbowLength);
        measurement("forearmHandLength", u.forearmHandLength);
        measurement("bicepsCircumferenceRelaxed", u.bicepsCircumferenceRelaxed);
        measurement("forearmCircumferenceFlexed", u.forearmCircumferenceFlexed);
        end();
    }

    void lowerAnthropometry(const char* side, const LowerLimbAnthropometry& l)
    {
        start("lowerLimbAnthropometric");
        attr("leftRight", QLatin1String(side));
        measurement("ankleHeight", l.ankleHeight);
        measurement("hipBreadth", l.hipBreadth);
        measurement("kneeHeightSitting", l.kneeHeightSitting);
        measurement("buttockKneeLength", l.buttockKneeLength);
        measurement("footLength", l.footLength);
        measurement("footBreadth", l.footBreadth);
        measurement("thighCircumference", l.thighCircumference);
        measurement("calfCircumference", l.calfCircumference);
        end();
    }

    void writeAnthropometry()
    {
        start("anthropometric");
        measurement("weight", a_.weight, "kgr");
        measurement("stature", a_.stature);
        measurement("headLength", a_.headLength);
        measurement("headBreadth", a_.headBreadth);
        measurement("sittingHeight", a_.sittingHeight);
        measurement("bideltoidBreadth", a_.bideltoidBreadth);
        measurement("waistCircumference", a_.waistCircumference);
        // The left member is written before the right for both limb kinds.
        upperAnthropometry("left", a_.leftUpperLimb);
        upperAnthropometry("right", a_.rightUpperLimb);
        lowerAnthropometry("left", a_.leftLowerLimb);
        lowerAnthropometry("right", a_.rightLowerLimb);
        end();
    }

    // Only units and maxValue are written, the latter with two decimals.
    void strength(const char* name, const MODEL_PARAMETER& p)
    {
        start(name);
        attr("measureUnits", qs(p.measureUnits));
        attr("maxValue", f2(p.maxValue));
        end();
    }

    // minValue is always "0.0", whatever minValue the model holds. Only maxValue comes from the
    // parameter.
    void joint(const char* name, const MODEL_PARAMETER& p)
    {
        start(name);
        attr("measureUnits", qs(p.measureUnits));
        attr("minValue", QStringLiteral("0.0"));
        attr("maxValue", f2(p.maxValue));
        end();
    }

    // Each non-thumb finger gets three positions, A to C, each with a flexion and a hyperExtension
    // element.
    void finger(const char* id, const FingerModel& f)
    {
        start("finger");
        attr("fingerID", QLatin1String(id));
        joint("flexionA", f.flexionA);
        joint("hyperExtensionA", f.hyperExtensionA);
        joint("flexionB", f.flexionB);
        joint("hyperExtensionB", f.hyperExtensionB);
        joint("flexionC", f.flexionC);
        joint("hyperExtensionC", f.hyperExtensionC);
        end();
    }

    void upperLimb(const char* side, const UpperLimbModel& u)
    {
        start("upperLimb");
        attr("leftRight", QLatin1String(side));
        strength("pullForce", u.pullForce);
        strength("pushForce", u.pushForce);
        strength("inForce", u.inForce);
        strength("outForce", u.outForce);
        strength("shoulderTorque", u.shoulderTorque);
        strength("elbowTorque", u.elbowTorque);
        start("hand");
        // The thumb is written inline with its own ten joint elements, including abduction and
        // adduction, unlike the other fingers.
        start("finger");
        attr("fingerID", QStringLiteral("thumb"));
        const ThumbModel& t = u.thumb;
        joint("flexionA", t.flexionA);
        joint("extensionA", t.extensionA);
        joint("abductionA", t.abductionA);
        joint("adductionA", t.adductionA);
        joint("flexionB", t.flexionB);
        joint("extensionB", t.extensionB);
        joint("abductionB", t.abductionB);
        joint("adductionB", t.adductionB);
        joint("flexionC", t.flexionC);
        joint("hyperExtensionC", t.hyperExtensionC);
        end();
        // The finger ids are written with their spaces as they stand.
        finger("index finger", u.indexFinger);
        finger("middle finger", u.middleFinger);
        finger("ring finger", u.ringFinger);
        finger("baby finger", u.babyFinger);
        end();
        start("wrist");
        joint("flexion", u.wrist.flexion);
        joint("extension", u.wrist.extension);
        joint("radialDeviation", u.wrist.radialDeviation);
        joint("ulnarDeviation", u.wrist.ulnarDeviation);
        end();
        start("forearm");
        joint("pronation", u.forearm.pronation);
        joint("supination", u.forearm.supination);
        end();
        start("elbow");
        joint("flexion", u.elbow.flexion);
        joint("hyperExtension", u.elbow.hyperExtension);
        end();
        start("shoulder");
        joint("flexion", u.shoulder.flexion);
        joint("extension", u.shoulder.extension);
        joint("abduction", u.shoulder.abduction);
        joint("adduction", u.shoulder.adduction);
        joint("internalRotation", u.shoulder.internalRotation);
        joint("externalRotation", u.shoulder.externalRotation);
        end();
        end();
    }

    void lowerLimb(const char* side, const LowerLimbModel& l)
    {
        start("lowerLimb");
        attr("leftRight", QLatin1String(side));
        start("hip");
        joint("abduction", l.hip.abduction);
        joint("adduction", l.hip.adduction);
        joint("flexion", l.hip.flexion);
        joint("extension", l.hip.extension);
        joint("internalRotation", l.hip.internalRotation);
        joint("externalRotation", l.hip.externalRotation);
        joint("flexionTorque", l.hip.flexionTorque);
        joint("extensionTorque", l.hip.extensionTorque);
        end();
        start("knee");
        joint("flexion", l.knee.flexion);
        joint("hyperExtension", l.knee.hyperExtension);
        joint("flexionForce", l.knee.flexionForce);
        joint("extensionForce", l.knee.extensionForce);
        end();
        start("ankle");
        joint("dorsiFlexion", l.ankle.dorsiFlexion);
        joint("plantarFlexion", l.ankle.plantarFlexion);
        joint("eversion", l.ankle.eversion);
        joint("inversion", l.ankle.inversion);
        end();
        // One footToe element per index with 1-based ids: toe 0 is written as footToeID="1".
        for (int toe = 0; toe < LowerLimbModel::kToeCount; ++toe) {
            start("footToe");
            attr("footToeID", QString::number(toe + 1));
            joint("flexion", l.footToe[toe].flexion);
            joint("extension", l.footToe[toe].extension);
            end();
        }
        end();
    }

    // Shared by the neck and the spinal column; only the element name differs.
    void spine(const char* name, const SpineModel& s)
    {
        start(name);
        joint("flexion", s.flexion);
        joint("extension", s.extension);
        joint("leftLateralFlexion", s.leftLateralFlexion);
        joint("rightLateralFlexion", s.rightLateralFlexion);
        joint("leftLateralRotation", s.leftLateralRotation);
        joint("rightLateralRotation", s.rightLateralRotation);
        end();
    }

    // The units are passed in rather than taken from the parameter, so gait values always carry
    // the fixed units given by their callers.
    void unitValue(const char* name, const QString& units, const MODEL_PARAMETER& p)
    {
        start(name);
        attr("measureUnits", units);
        attr("value", f2(p.maxValue));
        end();
    }

    void writeMotor()
    {
        start("motor");
        upperLimb("left", m_.leftUpperLimb);
        upperLimb("right", m_.rightUpperLimb);
        lowerLimb("left", m_.leftLowerLimb);
        lowerLimb("right", m_.rightLowerLimb);
        spine("neck", m_.neck);
        spine("spinalColumn", m_.spinalColumn);
        start("gait");
        const GaitModel& g = m_.gait;
        unitValue("stepLength", QStringLiteral("m"), g.stepLength);
        unitValue("stepWidth", QStringLiteral("m"), g.stepWidth);
        unitValue("strideLength", QStringLiteral("m"), g.strideLength);
        // footContact is bare text without units, unlike its siblings.
        text("footContact", f2(g.footContact.maxValue));
        unitValue("gaitCycle", QStringLiteral("s"), g.gaitCycle);
        unitValue("cadence", QStringLiteral("steps/minute"), g.cadence);
        unitValue("velocity", QStringLiteral("cm/sec"), g.velocity);
        unitValue("doubleSupport", QStringLiteral("% gait cycle"), g.doubleSupport);
        unitValue("stepAsymmetry", QStringLiteral("absolute"), g.asymmetry);
        unitValue("weightShift", QStringLiteral("degrees"), g.weightShift);
        end();
        end();
    }

    void writeDexterity()
    {
        start("dexterity");
        start("humanTransferFunction");
        const HumanTransferFunctionModel& h = m_.humanTransferFunction;
        // Here each value carries the units stored in its own parameter.
        unitValue("tau", qs(h.tau.measureUnits), h.tau);
        unitValue("wN", qs(h.wN.measureUnits), h.wN);
        unitValue("wZ", qs(h.wZ.measureUnits), h.wZ);
        unitValue("wP", qs(h.wP.measureUnits), h.wP);
        unitValue("csi", qs(h.csi.measureUnits), h.csi);
        unitValue("rms", qs(h.rms.measureUnits), h.rms);
        end();
        start("fittslaw");
        unitValue("A", qs(m_.fittsLaw.A.measureUnits), m_.fittsLaw.A);
        unitValue("B", qs(m_.fittsLaw.B.measureUnits), m_.fittsLaw.B);
        end();
        end();
    }

    // maxValue is written before minValue, both with a decimal comma.
    void range(const char* name, const MODEL_PARAMETER& p)
    {
        start(name);
        attr("maxValue", v2(p.maxValue));
        attr("minValue", v2(p.minValue));
        end();
    }

    void eye(const char* side, const EyeModel& e)
    {
        start("eye");
        attr("leftRight", QLatin1String(side));
        text("visualAcuity", v2(e.visualAcuity.maxValue));
        text("contrastSensitivity", v2(e.contrastSensitivity.maxValue));
        text("glareSensitivity", v2(e.glareSensitivity.maxValue));
        start("spectralSensitivity");
        attr("longValue", v2(e.spectralLong.maxValue));
        attr("middleValue", v2(e.spectralMiddle.maxValue));
        attr("shortValue", v2(e.spectralShort.maxValue));
        end();
        range("blindSpotArea", e.blindSpotArea);
        range("blindSpotSize", e.blindSpotSize);
        start("blindSpotOpacity");
        // The opacity range is derived from one number: min is 0.75 times it and max is 1.25 times
        // it, capped at 1. For example, 0.6 gives "0,45" and "0,75", while 0.9 gives a max of
        // min(1.125, 1.0), written "1,00".
        const double opacity = e.blindSpotOpacity.maxValue;
        attr("minValue", v2(0.75 * opacity));
        attr("maxValue", v2(std::min(1.25 * opacity, 1.0)));
        end();
        text("blindSpotCount", v2(e.blindSpotCount.maxValue));
        end();
    }

    void writeVision()
    {
        start("vision");
        eye("left", m_.leftEye);
        eye("right", m_.rightEye);
        end();
    }

    void ear(const char* side, const double* thresholds)
    {
        start("ear");
        attr("leftRight", QLatin1String(side));
        // The resonance frequency is always "10.00"; the model does not hold one.
        text("resonanceFrequency", f2(10));
        // One element per band named by its 1-based index: band 0 becomes hearingThreshold1, with
        // its frequency from bandFrequency and the threshold with one decimal, for example 25
        // written as "25.0".
        for (int band = 0; band < HearingModel::kBandCount; ++band) {
            // start takes a const char*, so the name is built as bytes and kept alive in name for
            // the duration of the call.
            const QByteArray name = "hearingThreshold" + QByteArray::number(band + 1);
            start(name.constData());
            attr("frequency", QString::number(HearingModel::bandFrequency(band)));
            attr("frequencyMeasureUnits", QStringLiteral("Hz"));
            attr("measureUnits", QStringLiteral("dB"));
            attr("value", f1(thresholds[band]));
            end();
        }
        end();
    }

    void writeHearing()
    {
        start("hearing");
        ear("left", m_.hearing.leftThresholds);
        ear("right", m_.hearing.rightThresholds);
        end();
    }

    // Speech, cognition and behaviour are written entirely from fixed values; the model is not
    // consulted.
    void writeSpeechCognitionBehaviour()
    {
        start("speech");
        start("phonation");
        text("voicePitch", f2(120));
        text("fundamentalFrequency", f2(135));
        text("syllableDuration", f2(-1));
        end();
        start("prosody");
        start("vocalStress");
        // These two are written self-closed inside vocalStress.
        xml_.writeEmptyElement(QStringLiteral("lipMovementCoordination"));
        xml_.writeEmptyElement(QStringLiteral("jawMovement"));
        end();
        end();
        end();

        start("cognition");
        text("memory", f1(0));
        text("perceptualAbilities", f1(0));
        text("visuospatialAbilities", QStringLiteral("Undefined"));
        end();

        start("behaviour");
        start("physiologicalArousal");
        text("informationProcessing", QStringLiteral("Undefined"));
        end();
        text("valence", QStringLiteral("Undefined"));
        text("emotionalIntelligence", QStringLiteral("Undefined"));
        end();
    }

    void writeActr()
    {
        start("ACT-RModel");
        // ACT-R parameters are written in stored order, and their values are the text kept from
        // import.
        for (const ACT_R_Model& a : m_.actrModel) {
            start("ACT-RParameter");
            attr("module", qs(a.module));
            attr("name", qs(a.name));
            attr("relatedICF", qs(a.relatedICF));
            start("default");
            attr("measureUnits", qs(a.defaultValueUnits));
            attr("value", qs(a.defaultValue));
            end();
            start("overlay");
            attr("measureUnits", qs(a.overlayValueUnits));
            attr("value", qs(a.overlayValue));
            end();
            end();
        }
        end();
    }

    // References only: the writer and both models belong to the caller and must stay alive while
    // write runs.
    QXmlStreamWriter& xml_;
    const UserModel& m_;
    const AnthropometricModel& a_;
};

}  // namespace

int usiXMLExporter::exportData(QString path)
{
    // An empty path returns 0 without creating anything.
    if (path.isEmpty()) return 0;
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed export
    // therefore leaves any existing file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return 0;
    const QString timestamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    // setCodec is the Qt 5 call for the output encoding. writeStartDocument then declares UTF-8.
    xml.setCodec("UTF-8");
    DocumentWriter(xml, exportModel, anthropometricModel).write(timestamp, provenance);
    // A writer error discards the temporary file, and the target stays as it was.
    if (xml.hasError()) {
        file.cancelWriting();
        return 0;
    }
    // The commit can still fail, for example when the rename fails; that also returns 0.
    return file.commit() ? 1 : 0;
}
