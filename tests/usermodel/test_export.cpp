// Writing of UsiXML user-model documents: number formats, the fixed tree,
// truthful results and the schema of every written document.
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QRegularExpression>

#include "ParameterInfo.h"
#include "UsermodelTestSupport.h"

using namespace umtest;

namespace {

// Parses with namespace processing on (the second setContent argument), so localName and
// namespaceURI are filled. A failure is reported with the path, but an empty document is still
// returned, so later checks fail instead of crashing.
QDomDocument parse(const QString& path)
{
    QDomDocument doc;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_TRUE(doc.setContent(&f, true)) << path.toStdString();
    return doc;
}

// The n-th (0-based) descendant element of that name.
QDomElement nth(const QDomNode& from, const QString& name, int n = 0)
{
    // Searches the whole subtree in document order, in the UsiXML namespace only. An index past
    // the end yields a null node whose element is null, so attribute reads on it give "".
    const QDomNodeList list = from.toElement().elementsByTagNameNS(usiXMLExporter::kUsiXmlNamespace, name);
    return list.item(n).toElement();
}

// Unlike nth, looks only at direct children and matches the local name whatever the namespace;
// gives a null element when none matches.
QDomElement firstChild(const QDomElement& e, const QString& name)
{
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (c.localName() == name) return c;
    return QDomElement();
}

std::string attr(const QDomElement& e, const char* name)
{
    return e.attribute(name).toStdString();
}

}  // namespace

TEST(ExportDocument, DefaultsWithoutAnthropometryValidateAndReadUndefined)
{
    Sandbox box;
    usiXMLExporter e;
    ASSERT_EQ(e.initializeExtractor(), 1);
    e.prepareDataForExport({});
    const QString out = box.path("default.usi");
    ASSERT_TRUE(exportValid(e, out));

    const QDomDocument doc = parse(out);
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.localName().toStdString(), "uiModel");
    EXPECT_EQ(root.namespaceURI().toStdString(), usiXMLExporter::kUsiXmlNamespace);
    EXPECT_EQ(attr(root, "id"), "User_Model");
    EXPECT_EQ(attr(root, "schemaVersion"), "1.8.0");
    // The same timestamp serves both dates.
    EXPECT_EQ(root.attribute("creationDate"), nth(root, "version").attribute("modifDate"));
    // The stamp has the form year/month/day hours:minutes:seconds, with slashes and a single
    // space.
    EXPECT_TRUE(QRegularExpression("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}$")
                    .match(root.attribute("creationDate"))
                    .hasMatch());

    const QDomElement general = nth(root, "general");
    EXPECT_EQ(firstChild(general, "gender").text().toStdString(), "Undefined");
    EXPECT_EQ(firstChild(general, "ageGroup").text().toStdString(), "Undefined");
    const QDomElement anthropometric = nth(root, "anthropometric");
    // Without a loaded model the weight carries the units "kgr"; the loaded case in the next test
    // writes the model's own units.
    EXPECT_EQ(attr(firstChild(anthropometric, "weight"), "measureUnits"), "kgr");
    int measurements = 0;
    for (const char* name : {"stature", "headLength", "shoulderElbowLength", "calfCircumference"}) {
        const QDomNodeList list = anthropometric.elementsByTagNameNS(usiXMLExporter::kUsiXmlNamespace, name);
        for (int i = 0; i < list.size(); ++i, ++measurements) {
            EXPECT_EQ(attr(list.item(i).toElement(), "measureUnits"), "cm") << name;
            EXPECT_EQ(attr(list.item(i).toElement(), "value"), "-1.0") << name;
        }
    }
    // stature and headLength occur once each, shoulderElbowLength and calfCircumference twice
    // each. The total catches an element dropped or duplicated.
    EXPECT_EQ(measurements, 1 + 1 + 2 + 2);
    // Empty lists still give their elements.
    EXPECT_TRUE(nth(root, "disabilityModel").firstChildElement().isNull());
    EXPECT_TRUE(nth(root, "ACT-RModel").firstChildElement().isNull());
}

// Each group has its own number format. Vision uses two decimals with a comma, hearing values one
// decimal with a dot, motor and gait two decimals with a dot, and anthropometric values six
// decimals.
TEST(ExportDocument, NumberFormatsOfEveryGroup)
{
    Sandbox box;
    usiXMLExporter e;
    UserModel& m = Access::exportModel(e);  // a fresh model: every entry unset
    // 0.856 is written "0,86": rounded to two places with a decimal comma.
    m.leftEye.visualAcuity.maxValue = 0.856;
    // Blind-spot opacity is stored as one value but written as a range: 0.9 gives 0,68 to 1,00 and
    // 0.4 gives 0,30 to 0,50.
    m.leftEye.blindSpotOpacity.maxValue = 0.9;
    m.rightEye.blindSpotOpacity.maxValue = 0.4;
    m.leftEye.blindSpotArea.maxValue = 5;
    m.leftEye.blindSpotArea.minValue = 2;
    // 0.125 is expected as "0,13", so the half is rounded upward here; the unset middle value
    // shows as -1,00.
    m.rightEye.spectralLong.maxValue = 0.125;
    // Index 2 of the thresholds is written as hearingThreshold3 with frequency 1000, because
    // element names count from 1.
    m.hearing.rightThresholds[2] = 35;
    m.leftUpperLimb.pullForce.measureUnits = "N";
    m.leftUpperLimb.pullForce.maxValue = 123.456;
    m.gait.footContact.maxValue = 0.333;
    m.gait.asymmetry.maxValue = 1.005;
    AnthropometricModel& a = Access::anthropometric(e);
    // Setting loaded makes the writer take gender, weight and the other measurements from this
    // model instead of the "Undefined" and "kgr" defaults.
    a.loaded = 1;
    a.gender = "Female";
    a.weight.measureUnits = "kg";
    a.weight.maxValue = 72.5;

    const QString out = box.path("formats.usi");
    ASSERT_TRUE(exportValid(e, out));
    const QDomDocument doc = parse(out);
    const QDomElement root = doc.documentElement();

    const QDomElement leftEye = nth(root, "eye", 0), rightEye = nth(root, "eye", 1);
    EXPECT_EQ(attr(leftEye, "leftRight"), "left");
    EXPECT_EQ(firstChild(leftEye, "visualAcuity").text().toStdString(), "0,86");
    EXPECT_EQ(attr(firstChild(leftEye, "blindSpotOpacity"), "minValue"), "0,68");
    EXPECT_EQ(attr(firstChild(leftEye, "blindSpotOpacity"), "maxValue"), "1,00");
    EXPECT_EQ(attr(firstChild(rightEye, "blindSpotOpacity"), "minValue"), "0,30");
    EXPECT_EQ(attr(firstChild(rightEye, "blindSpotOpacity"), "maxValue"), "0,50");
    EXPECT_EQ(attr(firstChild(leftEye, "blindSpotArea"), "maxValue"), "5,00");
    EXPECT_EQ(attr(firstChild(leftEye, "blindSpotArea"), "minValue"), "2,00");
    EXPECT_EQ(attr(firstChild(rightEye, "spectralSensitivity"), "longValue"), "0,13");
    EXPECT_EQ(attr(firstChild(rightEye, "spectralSensitivity"), "middleValue"), "-1,00");
    EXPECT_EQ(firstChild(rightEye, "visualAcuity").text().toStdString(), "-1,00");

    const QDomElement rightEar = nth(root, "ear", 1);
    EXPECT_EQ(attr(rightEar, "leftRight"), "right");
    const QDomElement t3 = firstChild(rightEar, "hearingThreshold3");
    EXPECT_EQ(attr(t3, "frequency"), "1000");
    EXPECT_EQ(attr(t3, "value"), "35.0");
    EXPECT_EQ(attr(firstChild(nth(root, "ear", 0), "hearingThreshold3"), "value"), "0.0");
    EXPECT_EQ(attr(firstChild(rightEar, "hearingThreshold6"), "frequency"), "8000");
    // The test never sets a resonance frequency, yet 10.00 is written.
    EXPECT_EQ(firstChild(rightEar, "resonanceFrequency").text().toStdString(), "10.00");

    const QDomElement leftArm = nth(root, "upperLimb", 0);
    EXPECT_EQ(attr(firstChild(leftArm, "pullForce"), "maxValue"), "123.46");
    EXPECT_EQ(attr(firstChild(leftArm, "pullForce"), "measureUnits"), "N");
    // Unset motor values: -1.00 with units "null".
    const QDomElement pushRight = firstChild(nth(root, "upperLimb", 1), "pushForce");
    EXPECT_EQ(attr(pushRight, "maxValue"), "-1.00");
    EXPECT_EQ(attr(pushRight, "measureUnits"), "null");
    const QDomElement hipFlexion = firstChild(nth(root, "hip", 0), "flexion");
    // On an unset joint the minimum reads "0.0" and the maximum "-1.00": the two attributes use
    // different formats.
    EXPECT_EQ(attr(hipFlexion, "minValue"), "0.0");
    EXPECT_EQ(attr(hipFlexion, "maxValue"), "-1.00");

    const QDomElement gait = nth(root, "gait");
    EXPECT_EQ(firstChild(gait, "footContact").text().toStdString(), "0.33");
    // These units are not in the model; the writer supplies them per element.
    EXPECT_EQ(attr(firstChild(gait, "stepAsymmetry"), "measureUnits"), "absolute");
    EXPECT_EQ(attr(firstChild(gait, "cadence"), "measureUnits"), "steps/minute");

    EXPECT_EQ(firstChild(nth(root, "general"), "gender").text().toStdString(), "Female");
    // 72.5 is written with six decimals as "72.500000".
    EXPECT_EQ(attr(nth(root, "weight"), "value"), "72.500000");
    EXPECT_EQ(attr(nth(root, "weight"), "measureUnits"), "kg");
    // Loaded: the other measurements are written from the (unset) entries.
    EXPECT_EQ(attr(nth(root, "stature"), "value"), "-1.000000");
}

// Disability and ACT-R lists are written entry by entry. Names and details holding '<', '&' and
// '"' must parse back to the same text.
TEST(ExportDocument, DisabilitiesActrAndEscaping)
{
    Sandbox box;
    usiXMLExporter e;
    UserModel& m = Access::exportModel(e);
    for (int age : {0, 1, 2}) {
        DisabilityInfo d;
        d.name = "D" + std::to_string(age) + " <&\"";
        // Only ageRelated 1 writes "true"; 0 and 2 both write "false".
        d.ageRelated = age;
        d.details = "x & y";
        d.affectedTasks.push_back({"T1", "Reach"});
        d.affectedTasks.push_back({"T2", "Grasp"});
        m.disabilities.push_back(d);
    }
    // The parameter's texts are copied verbatim, so "0.2e1" is not turned into a number.
    ACT_R_Model a{"declarative", "rt", "b117", "-1.5", "s", "0.2e1", "sec"};
    m.actrModel.push_back(a);

    const QString out = box.path("lists.usi");
    ASSERT_TRUE(exportValid(e, out));
    const QDomDocument doc = parse(out);
    const QDomElement root = doc.documentElement();
    const char* expectedAge[] = {"false", "true", "false"};
    for (int i = 0; i < 3; ++i) {
        const QDomElement d = nth(root, "disability", i);
        EXPECT_EQ(attr(d, "ageRelated"), expectedAge[i]) << i;
        EXPECT_EQ(attr(d, "name"), "D" + std::to_string(i) + " <&\"");
        // typesICF was never set, so the writer emits "null".
        EXPECT_EQ(attr(d, "typesICF"), "null");
        EXPECT_EQ(firstChild(d, "disabilityDetails").text().toStdString(), "x & y");
        // nth starts at this disability, so index 1 is its own second task, not the document's
        // second task.
        EXPECT_EQ(attr(nth(d, "affectedTask", 1), "name"), "Grasp");
    }
    const QDomElement p = nth(root, "ACT-RParameter");
    EXPECT_EQ(attr(p, "module"), "declarative");
    EXPECT_EQ(attr(p, "relatedICF"), "b117");
    EXPECT_EQ(attr(firstChild(p, "default"), "value"), "-1.5");
    EXPECT_EQ(attr(firstChild(p, "overlay"), "value"), "0.2e1");  // texts as stored
    EXPECT_EQ(attr(firstChild(p, "overlay"), "measureUnits"), "sec");
}

// exportData returns 0 whenever the target cannot be written and leaves whatever was there
// untouched. A write over an existing file replaces it whole.
TEST(ExportDocument, ResultTellsTheTruthAndNeverLeavesHalfFiles)
{
    Sandbox box;
    usiXMLExporter e;
    // Not writable: an empty path, a folder as the target, a folder below a
    // regular file.
    EXPECT_EQ(e.exportData(QString()), 0);
    QDir(box.path("")).mkpath("folder");
    EXPECT_EQ(e.exportData(box.path("folder")), 0);
    EXPECT_TRUE(QFileInfo(box.path("folder")).isDir());
    box.file("plain", "x");
    // The parent path is a regular file, so the directory cannot exist; the file keeps its text
    // "x".
    EXPECT_EQ(e.exportData(box.path("plain/model.usi")), 0);
    EXPECT_EQ(readText(box.path("plain")), "x");

    // Replacing an existing model: the whole new document, no temporary
    // file left beside it.
    QDir(box.path("")).mkpath("out");
    box.file("out/model.usi", "old content");
    // The exporter was never initialized, yet it writes a complete document over the old content.
    ASSERT_EQ(e.exportData(box.path("out/model.usi")), 1);
    EXPECT_TRUE(readText(box.path("out/model.usi")).contains("</uiModel>"));
    EXPECT_EQ(QDir(box.path("out")).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"model.usi"});
}

// Two exports from the same exporter give the same text apart from timestamps, so writing modifies
// nothing the next write reads.
TEST(ExportDocument, WritingChangesNoState)
{
    Sandbox box;
    usiXMLExporter e;
    e.initializeExtractor();
    e.prepareDataForExport({});
    const QString a = box.path("a.usi"), b = box.path("b.usi");
    ASSERT_EQ(e.exportData(a), 1);
    ASSERT_EQ(e.exportData(b), 1);
    const QRegularExpression stamp("\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}");
    // The stamps are replaced because the clock may tick between the two writes.
    EXPECT_EQ(readText(a).replace(stamp, "T"), readText(b).replace(stamp, "T"));
}

// Numbers in the document keep '.' as the decimal mark while the process locale uses a comma.
// 101.25 is exact in binary, so only the separator could differ.
TEST(ExportDocument, CommaLocaleDoesNotChangeNumbers)
{
    Sandbox box;
    usiXMLExporter e;
    testsupport::CommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale installed";
    Access::exportModel(e).gait.cadence.maxValue = 101.25;
    const QString out = box.path("comma.usi");
    ASSERT_TRUE(exportValid(e, out));
    EXPECT_EQ(attr(nth(parse(out).documentElement(), "cadence"), "value"), "101.25");
}

// A full disk: the write fails, the result says so, and the model that was
// there before is left whole. Needs a small, nearly full folder, named by
// SUITE_FULL_DISK_DIR (for example a 64 KB tmpfs); skipped otherwise.
TEST(ExportDocument, FullDiskKeepsTheOldModel)
{
    const QString dir = qEnvironmentVariable("SUITE_FULL_DISK_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "SUITE_FULL_DISK_DIR not set";
    const QString target = dir + "/model.usi";
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old model");
    }
    // Fill what is left of the folder.
    {
        QFile filler(dir + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // Writes 4 KB blocks until a write comes up short or a flush fails, meaning the folder's
        // space is used up.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    usiXMLExporter e;
    // The export cannot fit, so it must report 0 and leave the previous model text as it was.
    EXPECT_EQ(e.exportData(target), 0);
    EXPECT_EQ(readText(target), "old model");
    // With the filler gone, the listing may hold only model.usi, so the failed export left no
    // other file, hidden or not.
    QFile::remove(dir + "/filler");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"model.usi"});
    // The folder lies outside the sandbox, so the test removes its own file.
    QFile::remove(target);
}

TEST(ExportDocument, ProvenanceIsACommentBeforeTheRoot)
{
    Sandbox box;
    usiXMLExporter e;
    e.initializeExtractor();
    e.prepareDataForExport({});
    // "--" may not stand in a comment, nor may the text end in "-".
    e.setProvenance("seed: 7\nnote: a -- b --- c -");
    const QString out = box.path("provenance.usi");
    ASSERT_TRUE(exportValid(e, out));
    const QString text = readText(out);
    // Each "--" is split into "- -" and the trailing '-' gets a space, so "a -- b --- c -" becomes
    // "a - - b - - - c - ". The text sits between "<!--" plus a newline and a newline plus "-->".
    EXPECT_TRUE(text.contains("<!--\nseed: 7\nnote: a - - b - - - c - \n-->")) << text.toStdString();
    EXPECT_LT(text.indexOf("<!--"), text.indexOf("<uiModel"));
    const QDomDocument doc = parse(out);
    EXPECT_EQ(doc.documentElement().localName().toStdString(), "uiModel");
    // Cleared: the next document has no comment.
    e.setProvenance(QString());
    ASSERT_EQ(e.exportData(out), 1);
    EXPECT_FALSE(readText(out).contains("<!--"));
}
