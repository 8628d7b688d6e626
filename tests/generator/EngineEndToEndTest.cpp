// One virtual user from the demo data, without any window: motor, vision,
// hearing and cognitive generators, the hand-over to the motor generator,
// export, schema validation and the generated values in the document.
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>

#include "ScriptedGeneratorPrompt.h"
#include "VUMGeneratorEngine.h"

namespace {

// The generic models are read from this folder relative to the working directory, so initialise
// opens, for example, "./Data/Generic VUM Repository/Motor/GVUM_Stroke.usi" for the Stroke motor
// engine.
const QString kRepository = QStringLiteral("./Data/Generic VUM Repository/");

// The configured parameter names, every one inactive until a generic
// model enables it.
std::vector<PARAMETER_STATUS> configuredParameters()
{
    // If the configuration file cannot be opened, the list comes back empty, and the size
    // assertion at the start of the test then fails instead of the engines running with no
    // parameters.
    std::vector<PARAMETER_STATUS> list;
    QFile f(QStringLiteral("./Config/Orvane_Parameters.xml"));
    if (!f.open(QIODevice::ReadOnly)) return list;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        // Only start elements named Parameter count, wherever they sit in the file, and
        // readElementText consumes the element up to its end tag, so each name is read once.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Parameter")) {
            PARAMETER_STATUS s;
            s.name = xml.readElementText().trimmed().toStdString();
            s.active = false;
            list.push_back(s);
        }
    }
    return list;
}

// Initialize as the main window does it.
bool initialise(VUMGeneratorEngine& g, VUM_TYPE type, const std::string& disability, const QString& folder,
                const std::vector<PARAMETER_STATUS>& configured)
{
    // A zero from setDisability, or anything other than 1 from loadGenericVUM, makes the helper
    // return false, and the caller's ASSERT_TRUE stops the test at the modality that failed.
    g.setType(type);
    if (g.setDisability(disability) == 0) return false;
    if (g.loadGenericVUM(kRepository + folder + "/GVUM_" + QString::fromStdString(disability) + ".usi") != 1)
        return false;
    // The configured list is installed only after the generic model has loaded, and
    // setEnabledParameters comes last, in the same order as the main window.
    g.setParametersList(configured);
    g.setEnabledParameters();
    return true;
}

// Returns the first child element with the given tag, restricted to those whose leftRight
// attribute equals side when side is not empty, or a null element when none matches.
QDomElement child(const QDomElement& parent, const QString& name, const QString& side = QString())
{
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
        if (side.isEmpty() || e.attribute(QStringLiteral("leftRight")) == side) return e;
    return QDomElement();
}

// Only the four tags named below are filtered by side; every other step takes the first child of
// that name. For {"motor", "upperLimb", "shoulder", "flexion"} with "left", only the upperLimb
// step looks at leftRight. A missing step returns a null element, so callers need only one isNull
// check.
QDomElement path(const QDomElement& root, const QStringList& names, const QString& side = QString())
{
    QDomElement e = root;
    for (const QString& n : names) {
        const bool sided = n == QLatin1String("upperLimb") || n == QLatin1String("lowerLimb") ||
                           n == QLatin1String("eye") || n == QLatin1String("ear");
        e = child(e, n, sided ? side : QString());
        if (e.isNull()) break;
    }
    return e;
}

// The exported attributes are compared as strings, so the expected text must be rounded the same
// way, for example 98.238 gives "98.24".
QString f2(double v)
{
    return QString::number(v, 'f', 2);
}

}  // namespace

TEST(EngineEndToEndTest, GeneratesAndExportsACompleteUserModel)
{
    const std::vector<PARAMETER_STATUS> configured = configuredParameters();
    // More than 40 names is only possible if the configuration file was found and parsed.
    ASSERT_GT(configured.size(), 40u);

    VUMGeneratorEngine motor, vision, hearing, cognitive;
    ASSERT_TRUE(initialise(motor, VUM_MOTOR, "Stroke", QStringLiteral("Motor"), configured));
    ASSERT_TRUE(initialise(vision, VUM_VISION, "Cataract", QStringLiteral("Vision"), configured));
    ASSERT_TRUE(initialise(hearing, VUM_HEARING, "Presbycusis 70", QStringLiteral("Hearing"), configured));
    ASSERT_TRUE(initialise(cognitive, VUM_COGNITIVE, "Mild Cognitive Impairment", QStringLiteral("Cognitive"),
                           configured));

    const double f = 0.75;
    // The cognitive engine is left out of this loop, and both of its steps return 0 below: it
    // neither processes data nor loads a persona from an empty name.
    for (VUMGeneratorEngine* g : {&motor, &vision, &hearing}) {
        g->setUserPercentage(f);
        g->setProcessingType(1);
    }
    ASSERT_EQ(motor.startDataProcessing(), 1);
    ASSERT_EQ(vision.startDataProcessing(), 1);
    ASSERT_EQ(hearing.startDataProcessing(), 1);
    EXPECT_EQ(cognitive.startDataProcessing(), 0);
    EXPECT_EQ(cognitive.loadCognitivePersona(QString()), 0);

    // Information-path parameters of the Stroke file are always generated.
    const PARAMETER_INFO shoulder = motor.getParameterInfo("Shoulder Flexion");
    ASSERT_TRUE(shoulder.enabled);
    const int n = motor.getEnabledCount();
    ASSERT_GE(n, 7);
    // With processing type 1, each enabled parameter gets the per-parameter share f^(1/n). For
    // example, n = 8 gives 0.75^(1/8) ≈ 0.9647.
    EXPECT_DOUBLE_EQ(shoulder.percentile, std::pow(f, 1.0 / n));
    for (const PARAMETER_INFO& p : motor.getProcessedParameters()) {
        if (!p.enabled) continue;
        EXPECT_TRUE(std::isfinite(p.value)) << p.name;
        EXPECT_EQ(p.cdf.size(), p.pdf.size()) << p.name;
    }

    const PARAMETER_INFO acuity = vision.getParameterInfo("Visual Acuity");
    ASSERT_TRUE(acuity.enabled);
    EXPECT_GT(acuity.value, 0.0);
    EXPECT_LT(acuity.value, 1.0);

    // Hand-over to the motor generator, then export.
    motor.setVisionParameters(vision.getProcessedParameters(), vision.getDisabilities());
    motor.setHearingParameters(hearing.getProcessedModel(), hearing.getDisabilities());
    motor.setCognitiveParameters(cognitive.getCognitiveModel(), cognitive.getDisabilities());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.path() + "/Stroke Cataract.usi";
    // The queued Yes and file name answer the export's questions; the anthropometric file given
    // here is what the later "<gender>Male</gender>" check looks for.
    ScriptedGeneratorPrompt prompt;
    prompt.addAnswer(GeneratorPrompt::Yes);
    prompt.addOpenFile(QStringLiteral("./Data/Anthropometric Models/Anthropometric_Adult_Man.usi"));
    motor.setPrompt(&prompt);
    ASSERT_EQ(motor.saveParameters(out), 1);

    // The schema of the documents.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    const QString schema = QStringLiteral("./usermodel/schema/ui_model.xsd");
    // When the validator or the schema cannot be found, validation is skipped but recorded as a
    // failure, so the test cannot pass unvalidated; the content checks below still run.
    if (!xmllint.isEmpty() && QFile::exists(schema)) {
        QProcess lint;
        lint.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, out});
        ASSERT_TRUE(lint.waitForFinished(60000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    } else {
        ADD_FAILURE() << "xmllint or the schema is missing";
    }

    // The file is still open from the DOM parse, so the raw text checks below must rewind before
    // reading it again.
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(&file));
    const QDomElement root = doc.documentElement();
    const QDomElement capability = child(root, QStringLiteral("capabilityModel"));

    // Motor: the generated shoulder flexion in both arms.
    for (const QString& side : {QStringLiteral("left"), QStringLiteral("right")}) {
        const QDomElement e =
            path(capability, {"motor", "upperLimb", "shoulder", "flexion"}, side);
        ASSERT_FALSE(e.isNull()) << side.toStdString();
        // Both arms must carry the single generated shoulder flexion, written with two decimals.
        EXPECT_EQ(e.attribute(QStringLiteral("maxValue")), f2(shoulder.value));
    }
    // A regression-path parameter, when its regression succeeded.
    const PARAMETER_INFO cadence = motor.getParameterInfo("Cadence");
    // A value of -1.0 marks a parameter without a value, so cadence is only checked when its
    // regression produced one.
    if (cadence.enabled && cadence.value != -1.0) {
        const QDomElement e = path(capability, {"motor", "gait", "cadence"});
        EXPECT_EQ(e.attribute(QStringLiteral("value")), f2(cadence.value));
    }
    // Vision, with a decimal comma.
    const QDomElement va = path(capability, {"vision", "eye", "visualAcuity"}, QStringLiteral("left"));
    // Vision values are written with a decimal comma, so 0.37 is expected as "0,37".
    EXPECT_EQ(va.text(), f2(acuity.value).replace('.', ','));
    const PARAMETER_INFO count = vision.getParameterInfo("Blind Spot Count");
    if (count.enabled) {
        EXPECT_EQ(path(capability, {"vision", "eye", "blindSpotCount"}, QStringLiteral("right")).text(),
                  f2(count.value).replace('.', ','));
    }
    // Hearing: the generated band values in both ears.
    const std::vector<double> bands = hearing.getBandValues();
    // Index 5 is the sixth band, which each ear must hold exactly once as hearingThreshold6,
    // written with one decimal.
    EXPECT_GT(bands[5], 0.0);
    for (const QString& side : {QStringLiteral("left"), QStringLiteral("right")}) {
        const QDomElement ear = path(capability, {"hearing", "ear"}, side);
        ASSERT_FALSE(ear.isNull());
        const QDomNodeList thresholds = ear.elementsByTagName(QStringLiteral("hearingThreshold6"));
        ASSERT_EQ(thresholds.size(), 1);
        EXPECT_EQ(thresholds.at(0).toElement().attribute(QStringLiteral("value")),
                  QString::number(bands[5], 'f', 1));
    }
    // The four disabilities and the cognitive model.
    file.seek(0);
    const QString text = QString::fromUtf8(file.readAll());
    for (const char* d : {"Stroke", "Cataract", "Presbycusis 70", "Mild Cognitive Impairment"})
        EXPECT_TRUE(text.contains(QStringLiteral("<disability name=\"%1\"").arg(QLatin1String(d)))) << d;
    EXPECT_TRUE(text.contains(QStringLiteral("ACT-RParameter")));
    // Anthropometrics from the chosen file.
    EXPECT_TRUE(text.contains(QStringLiteral("<gender>Male</gender>")));
    // Never a number that is not one.
    const QRegularExpression notANumber(QStringLiteral("[\">]-?(nan|inf)[\"<]"),
                                        QRegularExpression::CaseInsensitiveOption);
    // The pattern matches nan or inf, optionally negative, directly between quotes or between tag
    // brackets, as in value="nan" or >-inf<.
    EXPECT_FALSE(text.contains(notANumber));
}
