// Every generic model, persona and anthropometric model that ships under
// ./Data loads, and a user model built from each exports a valid document.
#include <QDirIterator>
#include <QFileInfo>

#include <cmath>

#include "UsermodelTestSupport.h"

using namespace umtest;

namespace {

// Loads every model shipped under Data in the source tree, found recursively, and checks that each
// one exports a valid document. Each generic model is loaded in mode 0, checked against the
// disability named in its file name, prepared and exported. Every anthropometric model is paired
// with every persona and exported through prepareToExportPersona. A further test checks that the
// shipped default values are finite and that the right limbs equal the left. A test skips when no
// matching files exist, and the paths are sorted so runs visit the files in the same order.
QStringList shippedFiles(const QString& folder, const QString& pattern)
{
    QStringList files;
    QDirIterator it(QStringLiteral(SUITE_SOURCE_DIR "/") + folder, {pattern}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    // QDirIterator gives no fixed order, so the paths are sorted to keep failure traces
    // repeatable.
    files.sort();
    return files;
}

}  // namespace

TEST(ShippedData, EveryGenericModelLoadsAndExportsValid)
{
    const QStringList models = shippedFiles("Data/Generic VUM Repository", "GVUM_*.usi");
    if (models.isEmpty()) GTEST_SKIP() << "no generic models shipped yet";
    // The directory and everything written to it are removed when this object goes out of scope.
    QTemporaryDir out;
    for (const QString& path : models) {
        SCOPED_TRACE(path.toStdString());
        usiXMLExporter e;
        ASSERT_EQ(e.initializeExtractor(), 1);  // the shipped ./Config/default_Values.ini
        ASSERT_EQ(e.loadGVUM(path, 0), 1);
        const UserModel m = e.getImportedGVUM();
        // The file name names the disability it describes ("Normal" models
        // describe none).
        const QString disability = QFileInfo(path).completeBaseName().mid(5);
        if (disability != "Normal") {
            ASSERT_FALSE(m.disabilities.empty());
            EXPECT_EQ(m.disabilities[0].name, disability.toStdString());
        }
        e.setDisability(disability.toStdString());
        e.prepareDataForExport({});
        // The current disability set just above is never added to the export, so the counts must
        // match.
        EXPECT_EQ(e.getExportModel().disabilities.size(), m.disabilities.size());
        ASSERT_TRUE(exportValid(e, out.path() + "/" + QFileInfo(path).fileName()));
    }
}

TEST(ShippedData, PersonasAndAnthropometricModelsLoad)
{
    const QStringList personas = shippedFiles("Data/Anthropometric Models", "Persona_*.usi");
    const QStringList bodies = shippedFiles("Data/Anthropometric Models", "Anthropometric_*.usi");
    // The test skips only when both lists are empty. If just one is empty, the nested loops run
    // zero times.
    if (personas.isEmpty() && bodies.isEmpty()) GTEST_SKIP() << "no models shipped yet";
    QTemporaryDir out;
    // Every body is paired with every persona, so N bodies and M personas give N×M exports into
    // the same file, which each run overwrites.
    for (const QString& body : bodies) {
        for (const QString& persona : personas) {
            SCOPED_TRACE((body + " + " + persona).toStdString());
            usiXMLExporter e;
            e.initializeExtractor();
            ASSERT_EQ(e.loadAnthropometricsModel(body), 1);
            EXPECT_GT(Access::anthropometric(e).stature.maxValue, 0.0);
            EXPECT_FALSE(Access::anthropometric(e).gender.empty());
            ASSERT_EQ(e.loadGVUM(persona, 1), 1);
            EXPECT_FALSE(e.getImportedPersona().disabilities.empty());
            e.prepareToExportPersona();
            ASSERT_TRUE(exportValid(e, out.path() + "/persona.usi"));
        }
    }
}

TEST(ShippedData, DefaultValuesAreFiniteAndRightLimbsMirrorLeft)
{
    if (!QFileInfo::exists(usiXMLExporter::kDefaultValuesPath)) GTEST_SKIP() << "not shipped yet";
    usiXMLExporter e;
    e.initializeExtractor();
    const UserModel m = e.getDefaultModel();
    EXPECT_EQ(m.rightUpperLimb.shoulder.flexion.maxValue, m.leftUpperLimb.shoulder.flexion.maxValue);
    EXPECT_EQ(m.rightLowerLimb.knee.flexion.maxValue, m.leftLowerLimb.knee.flexion.maxValue);
    for (double v : {m.leftUpperLimb.pullForce.maxValue, m.leftLowerLimb.hip.flexion.maxValue,
                     m.gait.cadence.maxValue, m.humanTransferFunction.tau.maxValue})
        EXPECT_TRUE(std::isfinite(v));
    // A loaded default replaces the "null" units of a new model, so "null" here means the entry
    // was not read.
    EXPECT_NE(m.leftUpperLimb.pullForce.measureUnits, "null");
}
