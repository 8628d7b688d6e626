#pragma once

#include <QPointF>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ACT_R_Model.h"
#include "DisabilityInfo.h"
#include "ParameterInfo.h"
#include "ParameterReport.h"
#include "StatisticalTypes.h"
#include "UserModel.h"
#include "usermodelkit_global.h"

class GeneratorPrompt;
class ParameterRegression;
class usiXMLExporter;

// The window-free part of a virtual user model generator for one modality
// and one disability: the parameter catalogue (which parameters exist, which
// ones the disability affects and how each is distributed), the generation
// of every parameter's value for a share of the population, and the
// assembly of the four modalities into one exported model. VUMGenerator
// adds the parameter dialog on top; batch runs and tests use this class
// directly.
//
// Densities come from the distribution information of the disability's
// parameter file, or, for motor parameters without it, from statfit's
// ParameterRegression (hybrid regression of measured samples and literature
// figures by default). Every density is a 500-point curve of trapezoid area
// 1; the value of a parameter is read from its cumulative curve at the level
// that the user share selects.
//
// Every question box and file dialog goes through the installed
// GeneratorPrompt; without one, questions are answered No and file dialogs
// are cancelled.
class USERMODELKIT_EXPORT VUMGeneratorEngine {
public:
    static constexpr int kBandCount = 6;

    // Progress of a processing run: called before each parameter with the
    // number of parameters done, the total and the next parameter's name,
    // and once more at the end (done == total, empty name). Returning false
    // cancels the run; a cancelled run leaves every parameter as it was.
    typedef std::function<bool(int done, int total, const std::string& parameter)> ProgressCallback;

    // What the last processing run did.
    struct ProcessingSummary {
        int processed = 0;                  // parameters that received a curve
        int cancelled = 0;                  // 1: the run was cancelled, nothing changed
        std::vector<std::string> disabled;  // parameters disabled because no curve could be made
    };

    VUMGeneratorEngine();
    virtual ~VUMGeneratorEngine();
    VUMGeneratorEngine(const VUMGeneratorEngine&) = delete;
    VUMGeneratorEngine& operator=(const VUMGeneratorEngine&) = delete;

    // --- Catalogue -------------------------------------------------------

    // Stores the modality. VUMGenerator also sets its window title.
    virtual void setType(VUM_TYPE type);
    // Motor and vision: 1 when "./Data/MSP Data\<name>_parameters.ini"
    // exists (the path is kept for loading). Hearing, cognitive: 1.
    int setDisability(std::string name);
    // Appends one record per element (name, enabled = active) and reads the
    // distribution information of the whole list.
    void setParametersList(std::vector<PARAMETER_STATUS> list);
    // 1 when the loaded generic model holds a value for the parameter.
    int isParameterEnabled(std::string name);
    // After a successful generic-model load: enabled = isParameterEnabled.
    void setEnabledParameters();
    // A copy of the first parameter of that name, or a default record.
    PARAMETER_INFO getParameterInfo(std::string name);

    // --- Value generation ------------------------------------------------

    void setUserPercentage(double p);
    double settedUserPercentage();
    // 1: joint generation, every one of the N enabled parameters gets
    // p^(1/N); any other value: every parameter gets p.
    void setProcessingType(int type);
    // Builds pdf, cdf, percentile and value of every enabled parameter.
    // 1 on success; 0 for the cognitive type, when no parameter is left
    // enabled, or when the run was cancelled through the callback.
    int startDataProcessing();
    int startDataProcessing(const ProgressCallback& progress);
    int areParametersCalculated();
    // After startDataProcessing: for every enabled parameter with a value,
    // the method used, the value and its bootstrap percentile interval
    // (re-running the method on resampled measured samples; `slowResamples`
    // resamples for the regression methods, the settings' count for a
    // parametric fit), the families fitted to the samples and the tests of
    // the method's curve against them.
    std::vector<ParameterReport> diagnoseParameters(const statfit::FitDiagnosticsSettings& settings,
                                                    int slowResamples = 99);
    // Exports the generated model (or a loaded persona) to path. 1 when the
    // document was written; 0 when the user cancelled at the anthropometric
    // question (nothing is written) or the file could not be written.
    int saveParameters(QString path);
    // Back to an empty catalogue; drops the exporter.
    virtual void clearMemory();

    // --- Population --------------------------------------------------------

    // The parameters a sampled population varies, as indices: every enabled
    // parameter with a cumulative curve, in catalogue order, except the two
    // blind-spot ranges (they keep their information values). Empty before
    // processing and for hearing and cognitive generators.
    std::vector<int> populationIndices() const;
    // One virtual user: parameter populationIndices()[k] takes the value at
    // level levels[k] of its cumulative curve, read upwards (level 0.3 is
    // the value 30 % of the group lie below, whichever way the parameter
    // counts as affected) from the same curve getValue reads; its
    // percentile becomes the share that getValue reads the value back at.
    // 1 on success; 0 (nothing changed) when the sizes differ or a level
    // is not in 0..1.
    int applyPopulationLevels(const std::vector<double>& levels);
    // How parameter i's curve was made: "distribution information
    // (Gaussian)", "hybrid regression", ...; empty for an index out of range.
    std::string estimationMethod(int index) const;
    // Text put into every document this engine exports as an XML comment
    // (where the values came from); empty: none.
    void setProvenance(const QString& text) { provenance = text; }
    QString provenanceText() const { return provenance; }

    // --- Assembly --------------------------------------------------------

    // Reads the generic model of the disability (for the cognitive type:
    // as a persona) into genericModel; clears the persona flag.
    int loadGenericVUM(QString path);
    // Asks for a persona file ("Select File:") and reads it with a fresh
    // exporter, which is kept so that saveParameters exports that persona.
    int loadPersona();
    int loadCognitivePersona(QString path);
    int isPersonaLoaded();
    // Asks for an anthropometric model file and reads it. 1 when a file was
    // chosen and read without error; 0 when the dialog was cancelled or the
    // file could not be read (lastAnthropometricFile() names it).
    int loadAnthropometricModel();
    // The file the last loadAnthropometricModel() was given (empty when the
    // dialog was cancelled).
    QString lastAnthropometricFile() const { return anthropometricFile; }
    UserModel getProcessedModel();
    std::vector<PARAMETER_INFO> getProcessedParameters();
    UserModel getCognitiveModel();
    std::vector<DisabilityInfo> getDisabilities();
    // Hand-over to the collecting (motor) generator: the disability lists
    // are appended, the values written with setParameterValue (a record is
    // added for a name this generator lacks). Vision values that were never
    // generated are not handed over; the blind-spot area and size pass
    // their (min, max) range.
    void setVisionParameters(std::vector<PARAMETER_INFO> params, std::vector<DisabilityInfo> list);
    void setHearingParameters(UserModel model, std::vector<DisabilityInfo> list);
    void setCognitiveParameters(UserModel model, std::vector<DisabilityInfo> list);
    // Forgets the disabilities handed over so far. The collecting generator
    // is handed the other modalities' lists before every export; without
    // this a second export of the same run would list them twice.
    void clearHandedOverDisabilities();

    // --- Read-out and dialog support (no widgets) -------------------------

    void setPrompt(GeneratorPrompt* prompt);  // not owned; null: no questions asked
    GeneratorPrompt* prompt() const;
    VUM_TYPE getType() const { return type; }
    std::string getDisability() const { return disability; }
    int getProcessingType() const { return processingType; }
    int getEnabledCount() const { return enabledCount; }
    int parameterCount() const { return static_cast<int>(parameters.size()); }
    // A copy of parameter i, or a default record for an index out of range.
    PARAMETER_INFO parameterAt(int index) const;
    // The six generated hearing values and the generic thresholds.
    std::vector<double> getBandValues() const;
    std::vector<double> getBandThresholds() const;
    ProcessingSummary lastProcessingSummary() const { return summary; }

    // The first parameter whose name occurs in text (case-insensitive), -1
    // for none: how a row of the parameter list finds its parameter.
    int findParameterInText(const QString& text) const;
    // The value of parameter i at share p, "Blind Spot Count" rounded to a
    // whole number; -1 for an index out of range or a parameter without a
    // cumulative curve.
    double generatedValue(int index, double p);
    // The unit of parameter i as the generic model states it (the default
    // values' unit when the model leaves it open); "dB" for hearing bands;
    // empty when unknown.
    std::string parameterUnits(int index) const;
    // The share (0..1) of the disability group whose value lies below the
    // generated value of parameter i, read from its cumulative curve; -1
    // when the parameter has no curve or no value.
    double shareBelow(int index) const;
    // The level each parameter is generated at for the user percentage:
    // p^(1/N) over the N enabled parameters for joint generation, p
    // otherwise; -1 before anything is enabled.
    double perParameterLevel() const;
    // What "p of users" means for joint generation over n parameters, in
    // one line for the window and the help text: p^(1/n) per parameter.
    // n < 1: the rule without the figure.
    static QString explainPercentage(double p, int n);
    // The stick drawn in a parameter's plot: (value, highest density).
    QVector<QPointF> markerFor(int index) const;
    void setLocked(int index, int locked);
    void setViewed(int index, int viewed);
    // Moves parameter `selected` to share `percentile` and rebalances the
    // other unlocked parameters so that the product of all shares stays at
    // the user percentage (raising the selected share in steps of 0.01
    // while the others would need a share of 1 or more). Motor and
    // cognitive only; blind-spot area and opacity take no part. Returns the
    // selected parameter's final share, or -1 when nothing was done.
    double rebalancePercentiles(int selected, double percentile);
    // Every enabled parameter back to the user percentage (the dialog's
    // Cancel for the motor type).
    void resetToUserPercentage();

protected:
    friend class VUMGeneratorEngineTestAccess;

    int loadParametersInfo();
    int getNumberOfEnabledParameters();
    int getNumberOfViewedParameters();

    int setParameterValue(std::string name, double value, double value2);
    double getValue(int index, double p);

    QVector<QPointF> createPDFFromInfo(DISTRIBUTION_TYPE type, vScalar params, vScalar range);
    QVector<QPointF> createPDFFromInfo(DISTRIBUTION_TYPE type, std::vector<vScalar> components,
                                       vScalar range);
    QVector<QPointF> createPDFFromInfo(DISTRIBUTION_TYPE type1, vScalar params1,
                                       DISTRIBUTION_TYPE type2, vScalar params2, double weight,
                                       vScalar range);
    QVector<QPointF> createPDFFromParameters(RegressionResult r);
    QVector<QPointF> convertToQVector(std::vector<PointD> points);
    double getTheoreticalDistributionPDFValue(DISTRIBUTION_TYPE type, vScalar params, double x);
    double getTheoreticalDistributionPDFValue(RegressionResult r, double x);

    // Cumulative curve of a density (plain running sum scaled to end at 1);
    // empty when the density has no usable sum.
    static QVector<QPointF> cumulativeCurve(const QVector<QPointF>& pdf);
    // A density the cumulative curve can be built on: at least one point,
    // ascending x, finite non-negative y, positive finite area.
    static bool isUsableDensity(const QVector<QPointF>& pdf);

    usiXMLExporter& ensureExporter();
    // A value that was generated or handed over: finite and not the "not
    // set" marker -1.
    static bool isGeneratedValue(double value);
    // The parameter list as the document writer gets it: enabled records
    // whose value was never generated are left out.
    std::vector<PARAMETER_INFO> exportableParameters() const;
    static int countEnabled(const std::vector<PARAMETER_INFO>& list, VUM_TYPE type);
    static double valueFromCurve(const QVector<QPointF>& cdf, int increases, double p);

private:
    int processMotor(std::vector<PARAMETER_INFO>& work, const ProgressCallback& progress);
    int processVision(std::vector<PARAMETER_INFO>& work, const ProgressCallback& progress);
    int processHearing();
    QVector<QPointF> informationDensity(PARAMETER_INFO& info);
    QVector<QPointF> regressionDensity(ParameterRegression& regression, const PARAMETER_INFO& info);
    void readMotorInformation(PARAMETER_INFO& info);
    void readVisionInformation(PARAMETER_INFO& info);

protected:
    // Catalogue.
    VUM_TYPE type;
    std::string disability;
    std::string parametersIniPath;
    std::vector<PARAMETER_INFO> parameters;
    double bandThreshold[kBandCount];
    int gvumLoaded;
    UserModel genericModel;

    // Value generation.
    double userPercentage;
    int processingType;
    int enabledCount;
    int calculated;
    double bandValue[kBandCount];
    std::unique_ptr<usiXMLExporter> exporter;

    // Assembly.
    UserModel personaModel;
    int personaLoaded;
    std::vector<DisabilityInfo> disabilities;
    std::vector<ACT_R_Model> actrModels;

    GeneratorPrompt* prompt_;
    ProcessingSummary summary;
    QString anthropometricFile;
    QString provenance;
};
