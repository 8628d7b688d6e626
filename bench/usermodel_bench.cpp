// Reading a complete generic model and writing a complete user model.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "ParameterInfo.h"
#include "usiXMLExporter.h"

namespace {

// Every element gets units "degrees", minimum 0, spread 5, and v as both maximum and mean;
// std::to_string writes six decimals, so value("A", 0.1) gives maxValue="0.100000".
std::string value(const char* name, double v)
{
    return std::string("<") + name + " measureUnits=\"degrees\" minValue=\"0\" maxValue=\"" +
           std::to_string(v) + "\" meanValue=\"" + std::to_string(v) +
           "\" standardDeviation=\"5\"/>";
}

// A generic model with every group the reader knows, both sides.
std::string completeGenericModel()
{
    // The whole document is built in memory as one string, written to disk once by the fixture.
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<uiModel><disabilityModel>";
    // Three disabilities, D0 to D2, each with the same two affected tasks.
    for (int d = 0; d < 3; ++d)
        s += "<disability name=\"D" + std::to_string(d) +
             "\" ageRelated=\"true\" typesICF=\"b710\"><disabilityDetails>details</disabilityDetails>"
             "<affectedTasks><affectedTask idTask=\"T1\" name=\"Walk\"/><affectedTask idTask=\"T2\" "
             "name=\"Reach\"/></affectedTasks></disability>";
    s += "</disabilityModel><capabilityModel><motor>";
    // Upper and lower limb are written once for each side.
    for (const char* side : {"left", "right"}) {
        s += std::string("<upperLimb leftRight=\"") + side + "\"><hand>";
        // Five fingers with three joints each and two values per joint: 30 elements per hand.
        for (const char* finger : {"thumb", "index", "middle", "ring", "baby"}) {
            s += std::string("<finger fingerID=\"") + finger + "\">";
            for (const char* joint : {"MCP", "PIP", "DIP"})
                s += std::string("<phalangeJoint phalangeID=\"") + joint + "\">" +
                     value("flexion", 80) + value("extension", 10) + "</phalangeJoint>";
            s += "</finger>";
        }
        s += value("supination", 80) + value("pronation", 80) + "</hand><wrist>" +
             value("flexion", 50) + value("extension", 45) + "</wrist><elbow>" +
             value("extension", 5) + value("flexion", 140) + "</elbow><shoulder>";
        // The six shoulder movements all use 60.
        for (const char* m : {"flexion", "extension", "abduction", "adduction", "internalRotation",
                              "externalRotation"})
            s += value(m, 60);
        s += "</shoulder></upperLimb>";
        s += std::string("<lowerLimb leftRight=\"") + side + "\"><hip>";
        // The hip movement names are written exactly as listed here, each with 30.
        for (const char* m : {"flexion", "extension", "internalRotation", "externalRotation",
                              "abduciotn", "adduction"})
            s += value(m, 30);
        s += "</hip><knee>" + value("flexion", 130) + value("extension", 5) + "</knee><ankle>" +
             value("dorsiFlexion", 20) + value("plantarFlexion", 40) + "</ankle></lowerLimb>";
    }
    // Neck, gait and dexterity appear once, outside the side loop.
    s += "<neck>";
    for (const char* m : {"flexion", "extension", "leftLateralFlexion", "rightLateralFlexion",
                          "leftLateralRotation", "rightLateralRotation"})
        s += value(m, 40);
    s += "</neck><gait>";
    for (const char* m : {"stepLength", "stepWidth", "strideLength", "gaitCycle", "cadence",
                          "velocity", "weightShift", "footContact", "doubleSupport", "asymmetry"})
        s += value(m, 1);
    s += "</gait><dexterityControl><humanTransferFunction>";
    for (const char* m : {"tau", "wZ", "wP", "csi", "wN", "rms"}) s += value(m, 0.5);
    s += "</humanTransferFunction><fittsLaw>" + value("A", 0.1) + value("B", 0.2) +
         "</fittsLaw></dexterityControl>";
    // Strength comes in its own element per side, with six values each.
    for (const char* side : {"left", "right"}) {
        s += std::string("<strength leftRight=\"") + side + "\">";
        for (const char* m : {"pushForce", "pullForce", "inForce", "outForce", "elbowJointTorque",
                              "shoulderJointTorque"})
            s += value(m, 200);
        s += "</strength>";
    }
    s += "</motor><vision>";
    // Each eye has seven values plus one spectral sensitivity element with three fixed attributes.
    for (const char* side : {"left", "right"}) {
        s += std::string("<eye leftRight=\"") + side + "\">";
        for (const char* m : {"visualAcuity", "contrastSensitivity", "glareSensitivity",
                              "blindSpotArea", "blindSpotSize", "blindSpotCount", "blindSpotOpacity"})
            s += value(m, 0.5);
        s += "<spectralSensitivity longValue=\"0.9\" middleValue=\"0.8\" shortValue=\"0.7\"/></eye>";
    }
    s += "</vision><hearing>";
    for (const char* side : {"left", "right"}) {
        s += std::string("<ear leftRight=\"") + side + "\"><frequencies>";
        // Six frequencies per ear, each with only a mean hearing level.
        for (int hz : {250, 500, 1000, 2000, 4000, 8000})
            s += "<frequency hertz=\"" + std::to_string(hz) + "\"><dBHL meanValue=\"30\"/></frequency>";
        s += "</frequencies></ear>";
    }
    s += "</hearing></capabilityModel><ACT-RModel>";
    // Twenty parameters, :p0 to :p19, each with a default and an overlay value.
    for (int i = 0; i < 20; ++i)
        s += "<ACT-RParameter module=\"declarative\" name=\":p" + std::to_string(i) +
             "\" relatedICF=\"b144\"><default measureUnits=\"s\" value=\"1.0\"/>"
             "<overlay measureUnits=\"s\" value=\"0.5\"/></ACT-RParameter>";
    return s + "</ACT-RModel></uiModel>\n";
}

// The temporary folder holds the model file and the export output. If the file cannot be opened,
// model still names a path but the file is not written.
struct Fixture {
    QTemporaryDir dir;
    QString model;
    Fixture()
    {
        model = dir.path() + "/GVUM_Complete.usi";
        QFile f(model);
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray::fromStdString(completeGenericModel()));
    }
};

Fixture& fixture()
{
    // A function-local static: the model is written once, on first use, shared by all three
    // benchmarks, and its folder is removed when the program exits.
    static Fixture f;
    return f;
}

void BM_LoadGVUM(benchmark::State& state)
{
    usiXMLExporter e;
    for (auto _ : state) benchmark::DoNotOptimize(e.loadGVUM(fixture().model, 0));
}
BENCHMARK(BM_LoadGVUM)->Unit(benchmark::kMicrosecond);

void BM_ExportCompleteModel(benchmark::State& state)
{
    usiXMLExporter e;
    // Extractor setup, model load and persona preparation all happen before the loop, so only
    // exportData is timed.
    e.initializeExtractor();
    e.loadGVUM(fixture().model, 1);
    e.prepareToExportPersona();
    // Every iteration writes to the same path, replacing the previous file.
    const QString out = fixture().dir.path() + "/exported.usi";
    for (auto _ : state) benchmark::DoNotOptimize(e.exportData(out));
}
BENCHMARK(BM_ExportCompleteModel)->Unit(benchmark::kMicrosecond);

void BM_PrepareDataForExport(benchmark::State& state)
{
    usiXMLExporter e;
    e.initializeExtractor();
    e.loadGVUM(fixture().model, 0);
    // Forty entries cycle through the eight names by i % 8, so each name appears five times: "Step
    // Length" gets values 0, 8, 16, 24 and 32.
    std::vector<PARAMETER_INFO> params(40);
    const char* names[] = {"Step Length", "Cadence", "Velocity", "Hip Flexion Left",
                           "Fingers Extension", "Visual Acuity", "1000Hz", "Push Force"};
    for (size_t i = 0; i < params.size(); ++i) {
        params[i].name = names[i % 8];
        params[i].enabled = true;
        params[i].value = static_cast<double>(i);
    }
    for (auto _ : state) benchmark::DoNotOptimize(e.prepareDataForExport(params));
}
BENCHMARK(BM_PrepareDataForExport)->Unit(benchmark::kMicrosecond);

}  // namespace
