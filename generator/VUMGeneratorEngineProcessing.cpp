// Value generation for a user percentage, and the export of the result.
#include "VUMGeneratorEngine.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

#include "GeneratorPrompt.h"
#include "ParameterRegression.h"
#include "usiXMLExporter.h"

namespace {

// Generates parameter values for the user percentage of the configured user type and exports the
// result. startDataProcessing dispatches by type. Motor parameters get a density from a regression
// over loaded data or from stored distribution information, and vision parameters from their
// distribution information. Each density becomes a cumulative curve stored on the parameter, and
// the values are then read at a level derived from the percentage. Motor and vision runs work on a
// copy, so a progress callback can cancel without changes, while hearing scales per-band
// thresholds. saveParameters hands the parameters, or a persona, to the usiXML exporter.
const char* const kBandNames[VUMGeneratorEngine::kBandCount] = {"0250Hz", "0500Hz", "1000Hz",
                                                                 "2000Hz", "4000Hz", "8000Hz"};

QString tr(const char* text)
{
    return QCoreApplication::translate("VUMGenerator", text);
}

// known is false unless the distribution has a finite mean and a positive finite deviation;
// callers then skip the moment-based fallback range.
struct Moments {
    bool known = false;
    double mean = 0.0;
    double sd = 0.0;
};

// Mean and standard deviation of a distribution described by a vScalar.
Moments momentsOf(DISTRIBUTION_TYPE t, const vScalar& p)
{
    Moments m;
    switch (t) {
    case GAUSSIAN:
        m.mean = p.first;
        m.sd = std::fabs(p.second);
        break;
    // Example: uniform 0..12 has mean 6 and deviation 12 / sqrt(12) ≈ 3.46.
    case UNIFORM:
        m.mean = (p.first + p.second) / 2.0;
        m.sd = std::fabs(p.second - p.first) / std::sqrt(12.0);
        break;
    // first is a rate: rate 0.5 gives mean and deviation 2.
    case EXPONENTIAL:
        if (!(p.first > 0.0)) return m;
        m.mean = 1.0 / p.first;
        m.sd = 1.0 / p.first;
        break;
    case GAMMA:
        if (!(p.first > 0.0) || !(p.second > 0.0)) return m;
        m.mean = p.first * p.second;
        m.sd = std::sqrt(p.first) * p.second;
        break;
    // Levy, mixtures and unknown types have no moments here.
    default:
        return m;
    }
    m.known = std::isfinite(m.mean) && std::isfinite(m.sd) && m.sd > 0.0;
    return m;
}

// Moments of a weighted set of Gaussian components.
Moments mixtureMoments(const std::vector<vScalar>& components)
{
    Moments m;
    double w = 0.0, s1 = 0.0, s2 = 0.0;
    for (const vScalar& c : components) {
        // Components of non-positive or NaN weight are ignored, so the weights are normalised over
        // the rest only.
        if (!(c.third > 0.0)) continue;
        w += c.third;
        s1 += c.third * c.first;
        s2 += c.third * (c.second * c.second + c.first * c.first);
    }
    if (!(w > 0.0)) return m;
    m.mean = s1 / w;
    // The variance is E[X^2] - mean^2 over the components. Equal weights, means 0 and 2 and
    // deviation 1 give mean 1, E[X^2] 3, variance 2 and deviation ≈ 1.41.
    const double var = s2 / w - m.mean * m.mean;
    m.sd = var > 0.0 ? std::sqrt(var) : 0.0;
    m.known = std::isfinite(m.mean) && std::isfinite(m.sd) && m.sd > 0.0;
    return m;
}

bool nonNegativeSupport(DISTRIBUTION_TYPE t)
{
    return t == EXPONENTIAL || t == GAMMA;
}

// Keeps a parameter's curves, or disables it when the density gave no usable
// cumulative curve (the parameter cannot be estimated).
void storeCurves(PARAMETER_INFO& info, const QVector<QPointF>& pdf, const QVector<QPointF>& cdf,
                 VUMGeneratorEngine::ProcessingSummary& summary)
{
    // Disabling also drops the parameter from the enabled counts that set the per-parameter level.
    if (cdf.isEmpty()) {
        info.enabled = false;
        info.pdf.clear();
        info.cdf.clear();
        summary.disabled.push_back(info.name);
    } else {
        info.pdf = pdf;
        info.cdf = cdf;
        ++summary.processed;
    }
}

}  // namespace

void VUMGeneratorEngine::setUserPercentage(double p)
{
    userPercentage = p;
}

double VUMGeneratorEngine::settedUserPercentage()
{
    return userPercentage;
}

void VUMGeneratorEngine::setProcessingType(int t)
{
    processingType = t;
}

int VUMGeneratorEngine::areParametersCalculated()
{
    return calculated;
}

int VUMGeneratorEngine::countEnabled(const std::vector<PARAMETER_INFO>& list, VUM_TYPE t)
{
    int n = 0;
    for (const PARAMETER_INFO& info : list) {
        if (!info.enabled) continue;
        // Vision counts leave out Blind Spot Area and Blind Spot Opacity. Any other type counts
        // every enabled parameter, which is how processVision gets its progress total.
        if (t == VUM_VISION && (info.name == "Blind Spot Area" || info.name == "Blind Spot Opacity"))
            continue;
        ++n;
    }
    return n;
}

int VUMGeneratorEngine::setParameterValue(std::string name, double value, double value2)
{
    for (PARAMETER_INFO& info : parameters) {
        // The first parameter with the name is updated and re-enabled, and a value2 of -1 keeps
        // its current value2. An unknown name appends a new enabled parameter, so the call always
        // returns 1.
        if (info.name != name) continue;
        info.enabled = true;
        info.value = value;
        if (value2 != -1.0) info.value2 = value2;
        return 1;
    }
    PARAMETER_INFO info;
    info.name = name;
    info.enabled = true;
    info.value = value;
    if (value2 != -1.0) info.value2 = value2;
    parameters.push_back(info);
    return 1;
}

int VUMGeneratorEngine::startDataProcessing()
{
    return startDataProcessing(ProgressCallback());
}

int VUMGeneratorEngine::startDataProcessing(const ProgressCallback& progress)
{
    // The summary is reset first, so a run that fails at once reports nothing processed.
    summary = ProcessingSummary();
    // A non-finite percentage is refused before any curve is built.
    if (!std::isfinite(userPercentage)) return 0;
    switch (type) {
    case VUM_MOTOR:
    case VUM_VISION: {
        // Work on a copy: a cancelled run leaves every parameter as it was.
        std::vector<PARAMETER_INFO> work = parameters;
        const int r = type == VUM_MOTOR ? processMotor(work, progress) : processVision(work, progress);
        if (r < 0) {
            summary = ProcessingSummary();
            summary.cancelled = 1;
            return 0;
        }
        // The copy is also kept when the run returned 0 (no parameter left enabled), so parameters
        // disabled during the run stay disabled.
        parameters.swap(work);
        return r;
    }
    case VUM_HEARING:
        return processHearing();
    case VUM_COGNITIVE:
        // Cognitive users are not generated here and return 0.
        break;
    }
    return 0;
}

QVector<QPointF> VUMGeneratorEngine::regressionDensity(ParameterRegression& regression,
                                                       const PARAMETER_INFO& info)
{
    PARAMETER_STATUS status;
    status.name = info.name;
    status.active = info.enabled;
    // Each step must succeed in this order, and the settings are applied only after
    // initializeData. The first failure gives an empty density, which disables the parameter.
    if (!regression.setDisability(disability) || !regression.setParameter(status) ||
        !regression.loadData() || !regression.initializeData())
        return QVector<QPointF>();
    for (int k = 0; k < REGRESSION_PARAMETER_COUNT; ++k)
        regression.setParameter(static_cast<RegressionParameter>(k), info.regressionSettings[k]);
    if (regression.process() != 1) return QVector<QPointF>();
    if (info.regressionSettings[REGRESSION_TYPE] == 1.0) {
        // A smoothed curve (a polynomial in particular) can dip below zero
        // in its tails; a density cannot, so those points count as 0.
        QVector<QPointF> pdf = convertToQVector(regression.getPDF());
        for (QPointF& p : pdf)
            if (p.y() < 0.0) p.setY(0.0);
        return pdf;
    }
    // Every other regression type samples the fitted distribution over the range
    // createPDFFromParameters picks for it.
    return createPDFFromParameters(regression.getRegressionDistribution());
}

QVector<QPointF> VUMGeneratorEngine::informationDensity(PARAMETER_INFO& info)
{
    const vScalar& d = info.distParams;
    const bool mixture = info.infoType == 0 && info.distribution == GAUSSIAN_MIXTURE;
    vScalar range;
    // Measured samples, when present, fix the range to their minimum and maximum; the sort
    // reorders info.samples itself.
    if (!info.samples.empty()) {
        // NaN would make the sort undefined; such samples give no range.
        const bool finite = std::all_of(info.samples.begin(), info.samples.end(),
                                        [](double v) { return std::isfinite(v); });
        if (finite) {
            std::sort(info.samples.begin(), info.samples.end());
            range.first = info.samples.front();
            range.second = info.samples.back();
        } else {
            // The curve builders refuse a 0..0 range, which sends this parameter to the fallback
            // below.
            range.first = range.second = 0.0;
        }
    } else if (info.distribution == UNIFORM) {
        range.first = d.first;
        range.second = d.second;
    } else if (info.distribution == LEVY) {
        range.first = d.first;
        range.second = 10.0 * d.first;
    } else if (info.distribution == EXPONENTIAL) {
        // first is a rate: nearly all the mass lies below 10 means.
        range.first = 0.0;
        // Example: rate 0.5 gives the range 0..20.
        range.second = 10.0 / d.first;
    } else if (mixture) {
        // Like a fitted mixture: from the smallest mean - 4 x the largest
        // deviation to the largest mean + 4 x the largest deviation.
        double smallestMean = 999999.0, largestMean = 0.0, largestSd = 0.0;
        for (const vScalar& m : info.mixture) {
            smallestMean = std::min(smallestMean, m.first);
            largestMean = std::max(largestMean, m.first);
            largestSd = std::max(largestSd, m.second);
        }
        range.first = smallestMean - 4.0 * largestSd;
        range.second = largestMean + 4.0 * largestSd;
    } else {
        // For the remaining types, the smaller of the two parameters is the centre and three times
        // the larger is the half-width on each side.
        const double a = std::min(d.first, d.second);
        const double b = std::max(d.first, d.second);
        range.first = a - 3.0 * b;
        range.second = a + 3.0 * b;
    }

    auto build = [&](const vScalar& r) {
        if (info.infoType == 0) {
            if (mixture) return createPDFFromInfo(GAUSSIAN_MIXTURE, info.mixture, r);
            return createPDFFromInfo(info.distribution, info.distParams, r);
        }
        if (info.infoType == 2)
            return createPDFFromInfo(info.distribution, info.distParams, info.distribution2,
                                     info.distParams2, info.mixWeight, r);
        // Information types other than 0 and 2 build no density and get no moments below, so the
        // function returns empty for them.
        return QVector<QPointF>();
    };
    QVector<QPointF> pdf = build(range);
    if (isUsableDensity(pdf)) return pdf;

    // The range missed the distribution (a narrow one far from the rule's
    // interval, or a degenerate interval): try its mean +- 4 standard
    // deviations before giving up.
    Moments m;
    bool clampAtZero = false;
    if (mixture) {
        m = mixtureMoments(info.mixture);
    } else if (info.infoType == 0) {
        m = momentsOf(info.distribution, d);
        clampAtZero = nonNegativeSupport(info.distribution);
        if (info.distribution == LEVY && d.second > 0.0 && std::isfinite(d.first)) {
            // No mean: from the location over 100 scales (about 92 % of
            // the mass).
            vScalar levy;
            levy.first = d.first;
            // Example: location 1 and scale 0.5 give 1..51.
            levy.second = d.first + 100.0 * d.second;
            pdf = build(levy);
            return isUsableDensity(pdf) ? pdf : QVector<QPointF>();
        }
    } else if (info.infoType == 2) {
        const Moments m1 = momentsOf(info.distribution, info.distParams);
        const Moments m2 = momentsOf(info.distribution2, info.distParams2);
        const double w = info.mixWeight;
        // Both parts need moments and the weight must lie in 0..1. The mix's variance is its
        // second moment minus its squared mean, as in mixtureMoments.
        if (m1.known && m2.known && w >= 0.0 && w <= 1.0) {
            m.mean = (1.0 - w) * m1.mean + w * m2.mean;
            const double second = (1.0 - w) * (m1.sd * m1.sd + m1.mean * m1.mean) +
                                  w * (m2.sd * m2.sd + m2.mean * m2.mean);
            const double var = second - m.mean * m.mean;
            m.sd = var > 0.0 ? std::sqrt(var) : 0.0;
            m.known = std::isfinite(m.mean) && m.sd > 0.0 && std::isfinite(m.sd);
        }
        // The fallback is clamped only when both parts live on non-negative values; otherwise it
        // may start below 0.
        clampAtZero = nonNegativeSupport(info.distribution) && nonNegativeSupport(info.distribution2);
    }
    if (!m.known) return QVector<QPointF>();
    vScalar fallback;
    fallback.first = m.mean - 4.0 * m.sd;
    fallback.second = m.mean + 4.0 * m.sd;
    // Example: gamma with shape 1 and scale 2 has mean 2 and deviation 2, so -6..10 becomes 0..10.
    if (clampAtZero) fallback.first = std::max(0.0, fallback.first);
    pdf = build(fallback);
    return isUsableDensity(pdf) ? pdf : QVector<QPointF>();
}

int VUMGeneratorEngine::processMotor(std::vector<PARAMETER_INFO>& work, const ProgressCallback& progress)
{
    ParameterRegression regression;
    const int total = countEnabled(work, VUM_MOTOR);
    int done = 0;
    for (PARAMETER_INFO& info : work) {
        if (!info.enabled) continue;
        // The callback gets the number done, the total and the next name. Returning false cancels
        // with -1 before that parameter.
        if (progress && !progress(done, total, info.name)) return -1;
        const bool byRegression = info.infoLoaded == 0 || info.forceRegression == 1;
        QVector<QPointF> pdf = byRegression ? regressionDensity(regression, info) : informationDensity(info);
        // An empty or unusable density gives an empty cumulative curve, which disables the
        // parameter.
        storeCurves(info, pdf, cumulativeCurve(pdf), summary);
        // Also after a failed data step, so nothing of this parameter (bin
        // count, literature data) carries over to the next one.
        regression.resetData();
        ++done;
    }
    if (progress) progress(total, total, std::string());

    // Recounted because parameters without a usable curve were just disabled.
    const int n = countEnabled(work, VUM_MOTOR);
    enabledCount = n;
    if (n < 1) return 0;
    // In processing type 1 every parameter is read at the n-th root of the percentage, so the
    // product of the n shares equals it: 0.81 over 2 parameters gives 0.9 each. Otherwise each
    // parameter uses the percentage itself.
    const double q = processingType == 1 ? std::pow(userPercentage, 1.0 / n) : userPercentage;
    // pow of a negative percentage with a fractional exponent is NaN, which ends the run here with
    // 0.
    if (!std::isfinite(q)) return 0;
    for (PARAMETER_INFO& info : work) {
        if (!info.enabled) continue;
        info.percentile = q;
        info.value = valueFromCurve(info.cdf, info.increases, q);
    }
    return 1;
}

int VUMGeneratorEngine::processVision(std::vector<PARAMETER_INFO>& work, const ProgressCallback& progress)
{
    // Progress counts every enabled parameter, the blind-spot ranges too.
    const int total = countEnabled(work, VUM_MOTOR);
    int done = 0;
    for (PARAMETER_INFO& info : work) {
        if (!info.enabled) continue;
        if (progress && !progress(done, total, info.name)) return -1;
        // The default range is 0..1; only uniform distributions use their own bounds.
        vScalar range(0.0, 1.0, 0.0, 0.0);
        if (info.distribution == UNIFORM) {
            range.first = info.distParams.first;
            range.second = info.distParams.second;
        }
        QVector<QPointF> pdf = createPDFFromInfo(info.distribution, info.distParams, range);
        // The fallback is mean ± 4 deviations, with no clamping at 0 unlike informationDensity.
        if (!isUsableDensity(pdf)) {
            const Moments m = momentsOf(info.distribution, info.distParams);
            pdf.clear();
            if (m.known) {
                vScalar fallback(m.mean - 4.0 * m.sd, m.mean + 4.0 * m.sd, 0.0, 0.0);
                pdf = createPDFFromInfo(info.distribution, info.distParams, fallback);
            }
        }
        storeCurves(info, pdf, cumulativeCurve(pdf), summary);
        ++done;
    }
    if (progress) progress(total, total, std::string());

    // This count, which can end the run with 0, leaves out Blind Spot Area and Opacity.
    const int n = countEnabled(work, VUM_VISION);
    enabledCount = n;
    if (n < 1) return 0;
    const double p = userPercentage;
    for (PARAMETER_INFO& info : work) {
        if (!info.enabled) continue;
        // The two blind-spot ranges keep their information values.
        if (info.name == "Blind Spot Area" || info.name == "Blind Spot Size") continue;
        info.percentile = p;
        info.value = valueFromCurve(info.cdf, info.increases, p);
        if (info.name == "Blind Spot Count") info.value = std::floor(info.value + 0.5);
    }
    return 1;
}

int VUMGeneratorEngine::processHearing()
{
    // Each band value is its threshold scaled by the user percentage, e.g. threshold 40 at 0.5
    // gives 20.
    for (int k = 0; k < kBandCount; ++k) bandValue[k] = bandThreshold[k] * userPercentage;
    // Each band is stored under its band name, creating the parameter on first use; -1 leaves
    // value2 untouched.
    for (int k = 0; k < kBandCount; ++k) setParameterValue(kBandNames[k], bandValue[k], -1.0);
    summary.processed = kBandCount;
    return 1;
}

int VUMGeneratorEngine::saveParameters(QString path)
{
    usiXMLExporter& ex = ensureExporter();
    // The extractor result matters only at the end: export still runs when initialization fails,
    // but the call then returns 0.
    const int r = ex.initializeExtractor();
    if (ex.isAnthropometricModelLoaded() == 0) {
        const GeneratorPrompt::Answer answer =
            prompt_ ? prompt_->question(tr("Question:"),
                                        tr("Anthropometric model has not been loaded!\nDo you want to load now?"),
                                        GeneratorPrompt::YesNoCancel)
                    : GeneratorPrompt::No;
        if (answer == GeneratorPrompt::Cancel) return 0;
        if (answer == GeneratorPrompt::Yes) {
            // Reached only on Yes, which needs prompt_ to exist.
            const QString file = prompt_->openFileName(tr("Select File:"),
                                                       QStringLiteral("./Data/Anthropometric Models"),
                                                       QStringLiteral("All Files (*);;usi Files (*.usi)"));
            ex.loadAnthropometricsModel(file);
        }
    }
    // A loaded persona is exported as it stands; otherwise the disability data, ACT-R models and
    // exportable parameters are handed over.
    if (personaLoaded == 1) {
        ex.prepareToExportPersona();
    } else {
        ex.setDisability(disability);
        ex.setDisabilities(disabilities);
        ex.setACTRModel(actrModels);
        ex.prepareDataForExport(exportableParameters());
    }
    ex.setProvenance(provenance);
    const int written = ex.exportData(path);
    // Returns 1 only when both the extractor's initialization and the export returned 1.
    return r == 1 && written == 1 ? 1 : 0;
}

void VUMGeneratorEngine::clearMemory()
{
    parametersIniPath.clear();
    disability.clear();
    parameters.clear();
    exporter.reset();
}
