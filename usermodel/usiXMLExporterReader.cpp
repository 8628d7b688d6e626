/*
 * Reads a generic user model document, from a file or from memory, into a fresh UserModel and
 * stores it as either the imported persona or the imported GVUM. loadGVUM only fetches the bytes.
 * loadGVUMData checks their size and limits, normalises line ends, parses them with TinyXML and
 * walks the uiModel root in a fixed order: disabilityModel, then motor, vision and hearing under
 * capabilityModel, then ACT-RModel. Value elements go through parseParameter and then
 * toModelParameter. Any element or attribute that is absent leaves the default from UserModel().
 * The getters at the end return copies of the stored models.
 */
#include "usiXMLExporter.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "NumberText.h"
#include "XmlInputGuard.h"

// ---------------------------------------------------------------------------
// Generic models and personas (TinyXML)
// ---------------------------------------------------------------------------

namespace {

// Numbers of the generic format: the C library conversion (leading number,
// rest ignored, no number gives 0) with the '.' decimal point whatever the
// locale. Not-a-number and infinities count as absent: they would otherwise
// be carried into exported documents as "nan" or "inf".
bool readNumberAttribute(const TiXmlElement* e, const char* name, double& out)
{
    // TinyXML gives a null pointer for an absent attribute. The function then returns false
    // without touching out, so the caller's preset default stays in place.
    const char* text = e->Attribute(name);
    if (!text) return false;
    const double v = numbertext::toDouble(text);
    // A rejected value also leaves out unchanged, exactly as an absent attribute does.
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

// An absent attribute gives an empty string. A caller assigning the result therefore overwrites
// any earlier text with "" rather than keeping it.
std::string textAttribute(const TiXmlElement* e, const char* name)
{
    const char* text = e->Attribute(name);
    return text ? std::string(text) : std::string();
}

// "leftRight" equal to "left" selects the left member. A missing attribute
// yields -1 and the element is skipped.
int sideOf(const TiXmlElement* e)
{
    const char* side = e->Attribute("leftRight");
    if (!side) return -1;
    // The comparison is exact and case-sensitive, so "Left", "LEFT", "right" or "" all give 0 and
    // select the right-hand member.
    return std::strcmp(side, "left") == 0 ? 1 : 0;
}

}  // namespace

// Builds one XML_PARAMETER from the four numeric attributes and measureUnits of a value element.
// Numbers that are absent or not finite keep XML_PARAMETER's own defaults. measureUnits becomes ""
// when absent. A null element returns a default-constructed parameter.
XML_PARAMETER usiXMLExporter::parseParameter(TiXmlElement* element)
{
    XML_PARAMETER p;
    if (!element) return p;
    readNumberAttribute(element, "maxValue", p.maxValue);
    readNumberAttribute(element, "minValue", p.minValue);
    readNumberAttribute(element, "meanValue", p.meanValue);
    readNumberAttribute(element, "standardDeviation", p.standardDeviation);
    p.measureUnits = textAttribute(element, "measureUnits");
    return p;
}

// File entry point. A file refused by readRegularFile returns 0 before any model is touched.
int usiXMLExporter::loadGVUM(QString path, int target)
{
    QByteArray data;
    if (!xmlguard::readRegularFile(path, data)) return 0;
    return loadGVUMData(data, target);
}

int usiXMLExporter::loadGVUMData(QByteArray data, int target)
{
    // Bytes from memory get the same size bound a file read has.
    if (data.size() > xmlguard::Limits().maxBytes || !xmlguard::withinLimits(data)) return 0;
    // TinyXML's own file loader turns CR LF and lone CR into LF; do the same
    // since the text is handed over from memory.
    data.replace("\r\n", "\n");
    // Lone CRs are converted only after CR LF pairs are. In the other order "\r\n" would become
    // two line feeds.
    data.replace('\r', '\n');

    TiXmlDocument doc;
    // constData() of a QByteArray is nul-terminated, which this overload of Parse relies on. The
    // default encoding lets TinyXML pick the encoding from the document.
    doc.Parse(data.constData(), nullptr, TIXML_DEFAULT_ENCODING);
    // A parse failure returns 0 before workingModel is reset, so the working model and both
    // imported models keep their earlier contents.
    if (doc.Error()) return 0;

    // Every import starts from a fresh model: nothing of an earlier file
    // leaks into this one.
    workingModel = UserModel();
    UserModel& m = workingModel;

    // The value element named child of parent, converted into entry.
    auto value = [this](TiXmlElement* parent, const char* child, MODEL_PARAMETER& entry) {
        // Only the first child with that name is read. The whole entry is replaced, so its units
        // and all four numbers come from this one element. Numbers absent there take
        // XML_PARAMETER's defaults, not the entry's earlier values.
        if (TiXmlElement* e = parent->FirstChildElement(child))
            entry = parseParameter(e).toModelParameter();
    };

    // Without a uiModel root nothing below is read. The empty fresh model is still stored and 1 is
    // returned.
    TiXmlElement* root = doc.FirstChildElement("uiModel");
    if (root) {
        if (TiXmlElement* dm = root->FirstChildElement("disabilityModel")) {
            // Disabilities are appended in document order. Repeated names are kept as separate
            // entries.
            for (TiXmlElement* d = dm->FirstChildElement("disability"); d;
                 d = d->NextSiblingElement("disability")) {
                DisabilityInfo info;
                if (const char* a = d->Attribute("name")) info.name = a;
                if (const char* a = d->Attribute("typesICF")) info.typesICF = a;
                const char* age = d->Attribute("ageRelated");
                // Only the exact text "true" gives 1. "True", "1" or an absent attribute give 0.
                info.ageRelated = age && std::strcmp(age, "true") == 0 ? 1 : 0;
                if (TiXmlElement* det = d->FirstChildElement("disabilityDetails")) {
                    const char* text = det->GetText();
                    // Empty or absent text leaves details at its default.
                    if (text && *text) info.details = text;
                }
                if (TiXmlElement* tasks = d->FirstChildElement("affectedTasks")) {
                    for (TiXmlElement* t = tasks->FirstChildElement("affectedTask"); t;
                         t = t->NextSiblingElement("affectedTask")) {
                        const char* id = t->Attribute("idTask");
                        const char* name = t->Attribute("name");
                        // A task missing either idTask or name is dropped, not stored half-filled.
                        if (!id || !name) continue;
                        info.affectedTasks.push_back(AffectedTask{id, name});
                    }
                }
                m.disabilities.push_back(info);
            }
        }

        // Without capabilityModel, motor, vision and hearing all come out null and their sections
        // are skipped.
        TiXmlElement* capability = root->FirstChildElement("capabilityModel");
        TiXmlElement* motor = capability ? capability->FirstChildElement("motor") : nullptr;
        if (motor) {
            // Several upperLimb elements with the same side are all read in order. A later one
            // overwrites only the values it itself contains.
            for (TiXmlElement* ul = motor->FirstChildElement("upperLimb"); ul;
                 ul = ul->NextSiblingElement("upperLimb")) {
                const int side = sideOf(ul);
                if (side < 0) continue;
                UpperLimbModel& limb = side == 1 ? m.leftUpperLimb : m.rightUpperLimb;
                if (TiXmlElement* hand = ul->FirstChildElement("hand")) {
                    for (TiXmlElement* f = hand->FirstChildElement("finger"); f;
                         f = f->NextSiblingElement("finger")) {
                        const char* fid = f->Attribute("fingerID");
                        if (!fid) continue;
                        // getFingerID turns the fingerID text into an index. A negative result
                        // means the text is not recognised, and the whole finger is skipped.
                        const int finger = getFingerID(fid);
                        if (finger < 0) continue;
                        for (TiXmlElement* j = f->FirstChildElement("phalangeJoint"); j;
                             j = j->NextSiblingElement("phalangeJoint")) {
                            const char* pid = j->Attribute("phalangeID");
                            if (!pid) continue;
                            // The joint text maps to an index: MCP to 0, PIP to 1, DIP to 2. Any
                            // other text skips the joint.
                            int joint = -1;
                            if (std::strcmp(pid, "MCP") == 0) joint = 0;
                            else if (std::strcmp(pid, "PIP") == 0) joint = 1;
                            else if (std::strcmp(pid, "DIP") == 0) joint = 2;
                            if (joint < 0) continue;
                            // The first argument of setFingerValue tells the two kinds apart: 0
                            // for flexion, 1 for extension.
                            if (TiXmlElement* e = j->FirstChildElement("flexion"))
                                setFingerValue(0, side, finger, joint, parseParameter(e));
                            if (TiXmlElement* e = j->FirstChildElement("extension"))
                                setFingerValue(1, side, finger, joint, parseParameter(e));
                        }
                    }
                    value(hand, "supination", limb.handSupination);
                    value(hand, "pronation", limb.handPronation);
                }
                if (TiXmlElement* w = ul->FirstChildElement("wrist")) {
                    value(w, "flexion", limb.wrist.flexion);
                    value(w, "extension", limb.wrist.extension);
                }
                if (TiXmlElement* el = ul->FirstChildElement("elbow")) {
                    // The generic format's extension element of the elbow is stored as
                    // hyperExtension. The knee at 358 does the same.
                    value(el, "extension", limb.elbow.hyperExtension);
                    value(el, "flexion", limb.elbow.flexion);
                }
                if (TiXmlElement* s = ul->FirstChildElement("shoulder")) {
                    value(s, "flexion", limb.shoulder.flexion);
                    value(s, "extension", limb.shoulder.extension);
                    value(s, "abduction", limb.shoulder.abduction);
                    value(s, "adduction", limb.shoulder.adduction);
                    value(s, "internalRotation", limb.shoulder.internalRotation);
                    value(s, "externalRotation", limb.shoulder.externalRotation);
                }
            }
            for (TiXmlElement* ll = motor->FirstChildElement("lowerLimb"); ll;
                 ll = ll->NextSiblingElement("lowerLimb")) {
                const int side = sideOf(ll);
                if (side < 0) continue;
                LowerLimbModel& limb = side == 1 ? m.leftLowerLimb : m.rightLowerLimb;
                if (TiXmlElement* h = ll->FirstChildElement("hip")) {
                    value(h, "flexion", limb.hip.flexion);
                    value(h, "extension", limb.hip.extension);
                    value(h, "internalRotation", limb.hip.internalRotation);
                    value(h, "externalRotation", limb.hip.externalRotation);
                    // The generic format spells the abduction element so.
                    value(h, "abduciotn", limb.hip.abduction);
                    value(h, "adduction", limb.hip.adduction);
                }
                if (TiXmlElement* k = ll->FirstChildElement("knee")) {
                    value(k, "flexion", limb.knee.flexion);
                    value(k, "extension", limb.knee.hyperExtension);
                }
                if (TiXmlElement* a = ll->FirstChildElement("ankle")) {
                    value(a, "dorsiFlexion", limb.ankle.dorsiFlexion);
                    value(a, "plantarFlexion", limb.ankle.plantarFlexion);
                }
            }
            if (TiXmlElement* n = motor->FirstChildElement("neck")) {
                value(n, "flexion", m.neck.flexion);
                value(n, "extension", m.neck.extension);
                value(n, "leftLateralFlexion", m.neck.leftLateralFlexion);
                value(n, "rightLateralFlexion", m.neck.rightLateralFlexion);
                value(n, "leftLateralRotation", m.neck.leftLateralRotation);
                value(n, "rightLateralRotation", m.neck.rightLateralRotation);
            }
            if (TiXmlElement* g = motor->FirstChildElement("gait")) {
                value(g, "stepLength", m.gait.stepLength);
                value(g, "stepWidth", m.gait.stepWidth);
                value(g, "strideLength", m.gait.strideLength);
                value(g, "gaitCycle", m.gait.gaitCycle);
                value(g, "cadence", m.gait.cadence);
                value(g, "velocity", m.gait.velocity);
                value(g, "weightShift", m.gait.weightShift);
                value(g, "footContact", m.gait.footContact);
                value(g, "doubleSupport", m.gait.doubleSupport);
                value(g, "asymmetry", m.gait.asymmetry);
            }
            if (TiXmlElement* dc = motor->FirstChildElement("dexterityControl")) {
                if (TiXmlElement* htf = dc->FirstChildElement("humanTransferFunction")) {
                    HumanTransferFunctionModel& h = m.humanTransferFunction;
                    value(htf, "tau", h.tau);
                    value(htf, "wZ", h.wZ);
                    value(htf, "wP", h.wP);
                    value(htf, "csi", h.csi);
                    value(htf, "wN", h.wN);
                    value(htf, "rms", h.rms);
                }
                if (TiXmlElement* fl = dc->FirstChildElement("fittsLaw")) {
                    value(fl, "A", m.fittsLaw.A);
                    value(fl, "B", m.fittsLaw.B);
                }
            }
            // Strength elements carry a side, but each one sets both limbs.
            for (TiXmlElement* s = motor->FirstChildElement("strength"); s;
                 s = s->NextSiblingElement("strength")) {
                // With several strength elements, the last one that contains a given child sets
                // that value on both limbs.
                for (UpperLimbModel* limb : {&m.leftUpperLimb, &m.rightUpperLimb}) {
                    value(s, "pushForce", limb->pushForce);
                    value(s, "pullForce", limb->pullForce);
                    value(s, "inForce", limb->inForce);
                    value(s, "outForce", limb->outForce);
                    value(s, "elbowJointTorque", limb->elbowTorque);
                    value(s, "shoulderJointTorque", limb->shoulderTorque);
                }
            }
        }

        TiXmlElement* vision = capability ? capability->FirstChildElement("vision") : nullptr;
        if (vision) {
            for (TiXmlElement* eye = vision->FirstChildElement("eye"); eye;
                 eye = eye->NextSiblingElement("eye")) {
                const int side = sideOf(eye);
                if (side < 0) continue;
                EyeModel& e = side == 1 ? m.leftEye : m.rightEye;
                value(eye, "visualAcuity", e.visualAcuity);
                value(eye, "contrastSensitivity", e.contrastSensitivity);
                value(eye, "glareSensitivity", e.glareSensitivity);
                value(eye, "blindSpotArea", e.blindSpotArea);
                value(eye, "blindSpotSize", e.blindSpotSize);
                value(eye, "blindSpotCount", e.blindSpotCount);
                value(eye, "blindSpotOpacity", e.blindSpotOpacity);
                if (TiXmlElement* ss = eye->FirstChildElement("spectralSensitivity")) {
                    // Each row holds a reference into the chosen eye, so the loop below writes
                    // straight into e.spectralLong, e.spectralMiddle and e.spectralShort.
                    const struct {
                        const char* attribute;
                        MODEL_PARAMETER& entry;
                    } bands[] = {{"longValue", e.spectralLong},
                                 {"middleValue", e.spectralMiddle},
                                 {"shortValue", e.spectralShort}};
                    for (const auto& band : bands) {
                        double v = -1.0;
                        // -1.0 serves both as the preset and as a value that is skipped. An absent
                        // attribute and an explicit -1 therefore both leave the band untouched.
                        if (!readNumberAttribute(ss, band.attribute, v) || v == -1.0) continue;
                        // Only maxValue carries the read number. For example, longValue="0.8"
                        // gives spectralLong a maxValue of 0.8 and 10.0 for minValue, meanValue
                        // and standardDeviation.
                        band.entry.minValue = 10.0;
                        band.entry.meanValue = 10.0;
                        band.entry.standardDeviation = 10.0;
                        band.entry.maxValue = v;
                    }
                }
            }
        }

        TiXmlElement* hearing = capability ? capability->FirstChildElement("hearing") : nullptr;
        if (hearing) {
            for (TiXmlElement* ear = hearing->FirstChildElement("ear"); ear;
                 ear = ear->NextSiblingElement("ear")) {
                const int side = sideOf(ear);
                if (side < 0) continue;
                // Points at the left or right threshold array of m.hearing, indexed by band.
                double* thresholds =
                    side == 1 ? m.hearing.leftThresholds : m.hearing.rightThresholds;
                TiXmlElement* freqs = ear->FirstChildElement("frequencies");
                if (!freqs) continue;
                for (TiXmlElement* f = freqs->FirstChildElement("frequency"); f;
                     f = f->NextSiblingElement("frequency")) {
                    const char* hertz = f->Attribute("hertz");
                    if (!hertz) continue;
                    // atoi reads the leading digits: "1000Hz" gives 1000 and "abc" gives 0.
                    // bandIndex maps the frequency to a slot, and a negative result skips the
                    // frequency.
                    const int band = HearingModel::bandIndex(std::atoi(hertz));
                    if (band < 0) continue;
                    TiXmlElement* db = f->FirstChildElement("dBHL");
                    double v = 0.0;
                    // Only the meanValue of the dBHL child is used. A missing dBHL element or
                    // attribute leaves the threshold as it was.
                    if (!db || !readNumberAttribute(db, "meanValue", v)) continue;
                    thresholds[band] = v;
                }
            }
        }

        if (TiXmlElement* actr = root->FirstChildElement("ACT-RModel")) {
            for (TiXmlElement* p = actr->FirstChildElement("ACT-RParameter"); p;
                 p = p->NextSiblingElement("ACT-RParameter")) {
                TiXmlElement* def = p->FirstChildElement("default");
                TiXmlElement* ov = p->FirstChildElement("overlay");
                const char* required[] = {p->Attribute("module"), p->Attribute("name"),
                                          p->Attribute("relatedICF")};
                // A parameter is stored only when module, name, relatedICF, default and overlay
                // are all present. Otherwise it is skipped whole.
                if (!required[0] || !required[1] || !required[2] || !def || !ov) continue;
                const char* values[] = {def->Attribute("measureUnits"), def->Attribute("value"),
                                        ov->Attribute("measureUnits"), ov->Attribute("value")};
                // The four values stay text; nothing here converts or checks them as numbers.
                if (!values[0] || !values[1] || !values[2] || !values[3]) continue;
                ACT_R_Model a;
                a.module = required[0];
                a.name = required[1];
                a.relatedICF = required[2];
                a.defaultValueUnits = values[0];
                a.defaultValue = values[1];
                a.overlayValueUnits = values[2];
                a.overlayValue = values[3];
                m.actrModel.push_back(a);
            }
        }
    }

    // Target 1 stores the persona. Any other value stores the GVUM. workingModel keeps its copy
    // either way.
    if (target == 1) importedPersona = workingModel;
    else importedGVUM = workingModel;
    // Success means only that the text parsed. A document whose expected elements are missing
    // still returns 1.
    return 1;
}

// Each getter returns a copy, so changes made by the caller never reach the stored models.
UserModel usiXMLExporter::getImportedGVUM() { return importedGVUM; }
UserModel usiXMLExporter::getImportedPersona() { return importedPersona; }
UserModel usiXMLExporter::getDefaultModel() { return defaultModel; }
UserModel usiXMLExporter::getExportModel() { return exportModel; }
