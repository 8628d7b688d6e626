/*
 * A dialog that collects regression settings, runs a ParameterRegression for one disability and
 * parameter, and shows the text report beside a diagnostics page computed on first view. The
 * regression type and distribution combos store their indices through their change slots. process
 * builds a new regression object, pushes every setting, runs it through RegressionRunner while
 * busy_ blocks both re-entry and closing, and then draws a density plot in a separate window
 * chosen by the same type. Errors and the exit question go through a replaceable WorkbenchPrompt.
 */
#include "FitWorkbench.h"

#include <QApplication>
#include <QTabWidget>

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>

#include <cmath>

#include "DiagnosticsPage.h"
#include "MessageBoxPrompt.h"
#include "estimation/DiagnosticsReport.h"
#include "RegressionRunner.h"
#include "SilentRegression.h"
#include "estimation/ParameterRegression.h"
#include "estimation/platform/FileAccess.h"

namespace {

// Both paths are relative to the working directory.
const char* const kIconPath = "./images/orvane-logo.ico";
const char* const kDataRoot = "./Data/MSP Data";

// Regression type codes, which are also the combo's indices.
enum { kParametric = 0, kNonParametric = 1, kSmallSample = 2, kHybrid = 3, kCompareAll = 4 };

// Builds a combo under parent with the given object name, items and starting index.
QComboBox* makeCombo(QWidget* parent, const char* name, const QStringList& items, int index)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    box->setCurrentIndex(index);
    return box;
}

}  // namespace

FitWorkbench::FitWorkbench(PARAMETER_STATUS parameter, std::string disability, QWidget* parent)
    : QDialog(parent), disability_(std::move(disability)), parameter_(std::move(parameter))
{
    // The dialog owns a message-box prompt as its default; prompt_ points at it until setPrompt
    // replaces it, and setPrompt(nullptr) restores it.
    defaultPrompt_.reset(new MessageBoxPrompt);
    prompt_ = defaultPrompt_.get();

    setWindowIcon(QIcon(QLatin1String(kIconPath)));
    setWindowTitle(tr("Regression Processor"));

    // The position of each item is the index sent to the regression, so the lists must not be
    // reordered.
    distributionNames_ << tr("Gaussian") << tr("Levy") << tr("Gaussian Mixture") << tr("Exponential")
                       << tr("Uniform") << tr("Gamma");
    regressionTypes_ << tr("Parametric") << tr("Non-Parametric") << tr("Small Sample") << tr("Hybrid")
                     << tr("Compare All");
    nonParametricTypes_ << tr("Kernel") << tr("Polynomial");
    kernelTypes_ << tr("Uniform") << tr("Triangular") << tr("Epanechnikov") << tr("Quadric")
                 << tr("Triweight") << tr("Gaussian") << tr("Cosine");
    kmeansMethods_ << tr("Repeated Loyds") << tr("Swap Heuristic") << tr("EZ-Hybrid Heuristic")
                   << tr("Hybrid Heuristic");

    auto* parameters = new QGroupBox(tr("Parameters:"), this);
    auto* grid = new QGridLayout(parameters);

    // Every control starts from the workbench defaults, whose choice fields are indices into these
    // lists.
    const RegressionSettings defaults = RegressionSettings::workbenchDefaults();
    regressionTypeBox_ = makeCombo(parameters, "regressionType", regressionTypes_, defaults.regressionType);
    mspDistributionBox_ =
        makeCombo(parameters, "mspDistribution", distributionNames_, defaults.parametricDistribution);
    nonParametricTypeBox_ =
        makeCombo(parameters, "nonParametricType", nonParametricTypes_, defaults.nonParametricMethod);
    kernelTypeBox_ = makeCombo(parameters, "kernelType", kernelTypes_, defaults.kernelType);

    polynomialDegreeBox_ = new QSpinBox(parameters);
    polynomialDegreeBox_->setObjectName(QStringLiteral("polynomialDegree"));
    polynomialDegreeBox_->setRange(1, 25);
    polynomialDegreeBox_->setSingleStep(1);
    polynomialDegreeBox_->setValue(defaults.polynomialDegree);

    bandwidthBox_ = new QDoubleSpinBox(parameters);
    bandwidthBox_->setObjectName(QStringLiteral("bandwidth"));
    bandwidthBox_->setDecimals(2);
    // The bandwidth factor ranges from 0.01 to 5.0 with two decimals; the degree and cluster count
    // both range from 1 to 25.
    bandwidthBox_->setRange(0.01, 5.0);
    bandwidthBox_->setSingleStep(0.01);
    bandwidthBox_->setValue(defaults.bandwidthFactor);

    kmeansMethodBox_ = makeCombo(parameters, "kmeansMethod", kmeansMethods_, defaults.kmeansMethod);

    clusterCountBox_ = new QSpinBox(parameters);
    clusterCountBox_->setObjectName(QStringLiteral("clusterCount"));
    clusterCountBox_->setRange(1, 25);
    clusterCountBox_->setSingleStep(1);
    clusterCountBox_->setValue(defaults.clusterCount);

    // Label and control pairs, one per grid row. QT_TR_NOOP marks each label for translation, tr
    // translates it when the label is built, and setBuddy ties the label's shortcut to its
    // control.
    const struct {
        const char* label;
        QWidget* control;
    } rows[] = {
        {QT_TR_NOOP("Regression Type:"), regressionTypeBox_},
        {QT_TR_NOOP("MSP Data distribution:"), mspDistributionBox_},
        {QT_TR_NOOP("Non-Parametric Regression Type:"), nonParametricTypeBox_},
        {QT_TR_NOOP("Kernel Type:"), kernelTypeBox_},
        {QT_TR_NOOP("Polynomial Degree:"), polynomialDegreeBox_},
        {QT_TR_NOOP("Bandwidth:"), bandwidthBox_},
        {QT_TR_NOOP("K-Means Method:"), kmeansMethodBox_},
        {QT_TR_NOOP("N-Clusters:"), clusterCountBox_},
    };
    int row = 0;
    for (const auto& r : rows) {
        auto* label = new QLabel(tr(r.label), parameters);
        label->setBuddy(r.control);
        grid->addWidget(label, row, 0);
        grid->addWidget(r.control, row, 1);
        ++row;
    }

    processButton_ = new QPushButton(tr("Process!"), this);
    processButton_->setObjectName(QStringLiteral("processButton"));
    // The button is reached through a group, and manageButtonClick tells buttons apart by their
    // text.
    buttonGroup_ = new QButtonGroup(this);
    buttonGroup_->addButton(processButton_);

    auto* resultBox = new QGroupBox(tr("Result:"), this);
    auto* resultLayout = new QVBoxLayout(resultBox);
    resultText_ = new QPlainTextEdit(resultBox);
    resultText_->setObjectName(QStringLiteral("resultText"));
    resultText_->setReadOnly(true);
    resultText_->setLineWrapMode(QPlainTextEdit::NoWrap);
    resultText_->setMinimumSize(280, 250);
    resultLayout->addWidget(resultText_);

    auto* left = new QVBoxLayout;
    left->addWidget(parameters);
    left->addWidget(processButton_);
    left->addStretch(1);
    // The report and, beside it, how well each distribution family fits the
    // samples; computed when the page is first opened (a second or so).
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("resultTabs"));
    tabs_->addTab(resultBox, tr("Report"));
    diagnosticsPage_ = new DiagnosticsPage(tabs_);
    tabs_->addTab(diagnosticsPage_, tr("Diagnostics"));
    // Switching to the Diagnostics tab calls showDiagnostics, which does its work only the first
    // time.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (tabs_->widget(index) == diagnosticsPage_) showDiagnostics();
    });
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(tabs_, 1);
    // Room for the longest report (the comparison of all methods) without
    // scrolling sideways.
    resize(sizeHint().expandedTo(QSize(960, 520)));

    // The stored choices follow the combos however their index changes, so
    // what is shown is always what runs.
    connect(regressionTypeBox_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FitWorkbench::regressionTypeChanged);
    connect(mspDistributionBox_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FitWorkbench::mspDistributionChanged);
    connect(buttonGroup_, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &FitWorkbench::manageButtonClick);

    // Builds a backslash-separated path under the data root, such as ./Data/MSP
    // Data\X\Y_literature.data for disability X and parameter Y; nativePath converts it before the
    // existence check.
    const std::string literaturePath = std::string(kDataRoot) + "\\" + disability_ + "\\" +
                                       parameter_.name + "_literature.data";
    literatureMissing_ = !platform::pathExists(platform::nativePath(literaturePath));
    // Without the file, hybridState_ is set to 1, as hybridRegressionTypeChanged also does.
    if (literatureMissing_) hybridState_ = 1;

    // The enable states match the initial selection.
    regressionTypeChanged();
}

FitWorkbench::~FitWorkbench() = default;

void FitWorkbench::setPrompt(WorkbenchPrompt* prompt)
{
    prompt_ = prompt ? prompt : defaultPrompt_.get();
}

QwtPlot* FitWorkbench::getPlot() { return plot_.get(); }

void FitWorkbench::manageButtonClick(QAbstractButton* button)
{
    // Dispatches on the translated text, so it must match the text the button was created with.
    if (button && button->text() == tr("Process!")) process();
}

void FitWorkbench::regressionTypeChanged()
{
    // Stores the index that process and plot read, then enables only the controls the chosen type
    // uses.
    selectedRegressionType_ = regressionTypeBox_->currentIndex();
    bool distribution = false;  // MSP distribution, non-parametric type
    bool nonParametric = false;  // kernel type, polynomial degree, bandwidth
    bool clustering = false;     // k-means method, cluster count
    switch (selectedRegressionType_) {
    case kParametric:
    case kHybrid:
        distribution = true;
        clustering = true;
        break;
    case kNonParametric:
        nonParametric = true;
        clustering = true;
        break;
    case kCompareAll:
        distribution = nonParametric = clustering = true;
        break;
    // Small Sample (index 2) ends here, with every control below the type disabled.
    default:
        break;
    }
    mspDistributionBox_->setEnabled(distribution);
    nonParametricTypeBox_->setEnabled(distribution);
    kernelTypeBox_->setEnabled(nonParametric);
    polynomialDegreeBox_->setEnabled(nonParametric);
    bandwidthBox_->setEnabled(nonParametric);
    kmeansMethodBox_->setEnabled(clustering);
    clusterCountBox_->setEnabled(clustering);
}

void FitWorkbench::mspDistributionChanged()
{
    // Only the index is stored; process sends it as the parametric distribution.
    selectedMspDistribution_ = mspDistributionBox_->currentIndex();
}

void FitWorkbench::hybridRegressionTypeChanged()
{
    // Without literature the state stays at 1. Otherwise, unless it is already 1, the distribution
    // goes back to the first entry, both in the combo and in the stored index.
    if (literatureMissing_) {
        hybridState_ = 1;
    } else if (hybridState_ != 1) {
        mspDistributionBox_->setCurrentIndex(0);
        selectedMspDistribution_ = 0;
    }
}

void FitWorkbench::weightValue() {}

void FitWorkbench::critical(const QString& text) { prompt_->critical(this, tr("Error"), text); }

void FitWorkbench::process()
{
    // Ignored while a run is in progress.
    if (busy_) return;
    // Each run starts from a new regression object, so the previous results are dropped.
    regression_.reset(new ParameterRegression);

    // Setup goes in order: disability, parameter, load, initialise. The first failure shows one
    // error and stops.
    if (!regression_->setDisability(disability_) || !regression_->setParameter(parameter_)) {
        critical(tr("Error setting data"));
        return;
    }
    if (!regression_->loadData() || !regression_->initializeData()) {
        critical(tr("Error importing data!"));
        return;
    }

    // Settings are sent as doubles in this fixed order; the first one rejected aborts with an
    // error, before any run.
    const int type = selectedRegressionType_;
    const struct {
        RegressionParameter which;
        double value;
    } settings[] = {
        {REGRESSION_TYPE, static_cast<double>(type)},
        {PARAMETRIC_DISTRIBUTION, static_cast<double>(selectedMspDistribution_)},
        {NONPARAMETRIC_METHOD, static_cast<double>(nonParametricTypeBox_->currentIndex())},
        {KERNEL_TYPE, static_cast<double>(kernelTypeBox_->currentIndex())},
        {POLYNOMIAL_DEGREE, static_cast<double>(polynomialDegreeBox_->value())},
        {BANDWIDTH_FACTOR, bandwidthBox_->value()},
        {KMEANS_METHOD, static_cast<double>(kmeansMethodBox_->currentIndex())},
        {CLUSTER_COUNT, static_cast<double>(clusterCountBox_->value())},
    };
    for (const auto& s : settings) {
        if (!regression_->setParameter(s.which, s.value)) {
            critical(tr("Failed to set parameters!"));
            return;
        }
    }

    // The small-sample, hybrid and comparison runs take seconds.
    QString label;
    // Only these three types get a label; parametric and non-parametric runs pass an empty one.
    if (type == kSmallSample) label = tr("Running the small-sample regression...");
    if (type == kHybrid) label = tr("Running the hybrid regression...");
    if (type == kCompareAll) label = tr("Comparing all regression methods...");
    // The lambda holds a raw pointer, so regression_ must stay in place while busy_ is set;
    // closeEvent refuses to close in the meantime.
    ParameterRegression* regression = regression_.get();
    busy_ = true;
    const int ok = RegressionRunner::run(this, [regression]() { return regression->process(); }, label);
    busy_ = false;
    // Zero is treated as a failed fit.
    if (!ok) {
        critical(tr("Error fitting data"));
        return;
    }
    // Compare All has no single fit to plot, so it shows only its report.
    if (type != kCompareAll) plot();
    resultText_->setPlainText(QString::fromStdString(regression_->getRegressionResult()));
}

void FitWorkbench::plot()
{
    // The first reset deletes the previous plot window before the new one is made.
    plot_.reset();
    plot_.reset(new QwtPlot);
    plot_->setObjectName(QStringLiteral("fitPlot"));
    // Any other type leaves the plot without curves.
    switch (selectedRegressionType_) {
    case kParametric:
        prepareParametric();
        break;
    case kNonParametric:
        prepareNonParametric();
        break;
    case kSmallSample:
        prepareSmallSample();
        break;
    case kHybrid:
        prepareHybrid();
        break;
    default:
        break;
    }
    // A top-level window of 640 by 480 at the top-left corner of the screen.
    plot_->setWindowTitle(tr("Fit Plot (PDF)"));
    plot_->setWindowIcon(QIcon(QLatin1String(kIconPath)));
    plot_->insertLegend(new QwtLegend, QwtPlot::BottomLegend);
    plot_->resize(640, 480);
    plot_->move(0, 0);
    plot_->setAxisTitle(QwtPlot::yLeft, tr("probability"));
    plot_->setAxisTitle(QwtPlot::xBottom, tr("Parameter Value"));
    plot_->setCanvasBackground(Qt::white);
    plot_->replot();
    plot_->show();
}

void FitWorkbench::addCurve(const QString& title, const QVector<QPointF>& data, int width,
                            const QColor& colour, bool sticks, bool antialiased)
{
    // The curve is attached to plot_, which deletes it together with the plot.
    auto* curve = new QwtPlotCurve(title);
    curve->setPen(colour, width, Qt::SolidLine);
    // Sticks draws each sample as a vertical line from the baseline, as used for sample densities;
    // Lines joins the points, as used for fitted curves.
    curve->setStyle(sticks ? QwtPlotCurve::Sticks : QwtPlotCurve::Lines);
    if (antialiased) curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    curve->setSamples(data);
    curve->attach(plot_.get());
}

void FitWorkbench::prepareParametric()
{
    samplesCurve_ = convertToQVector(regression_->getSamplesPDF());
    fitCurve_ = convertToQVector(regression_->getPDF());
    addCurve(tr("Samples"), samplesCurve_, 2, Qt::blue, true, false);
    addCurve(tr("Fit"), fitCurve_, 5, Qt::red, false, false);
}

// The same curves as the parametric case, but antialiased.
void FitWorkbench::prepareNonParametric()
{
    samplesCurve_ = convertToQVector(regression_->getSamplesPDF());
    fitCurve_ = convertToQVector(regression_->getPDF());
    addCurve(tr("Samples"), samplesCurve_, 2, Qt::blue, true, true);
    addCurve(tr("Fit"), fitCurve_, 5, Qt::red, false, true);
}

void FitWorkbench::prepareSmallSample()
{
    samplesCurve_ = convertToQVector(regression_->getSamplesPDF());
    fitCurve_ = convertToQVector(regression_->getPDF());
    // Five curves, drawn in this order: the MSP samples, the MSP fit, the literature density, the
    // final fit and the augmented samples.
    addCurve(tr("MSP Samples"), samplesCurve_, 2, Qt::green, true, false);
    addCurve(tr("MSP Fit"), convertToQVector(regression_->getPDF_SmallSample_Q()), 2, Qt::darkGray,
             false, false);
    addCurve(tr("Literature"), convertToQVector(regression_->getPDF_SmallSample_Y()), 2, Qt::cyan,
             false, false);
    addCurve(tr("Fit"), fitCurve_, 5, Qt::red, false, false);
    addCurve(tr("Augmented Samples"), convertToQVector(regression_->getAugmentedDataPDF()), 2, Qt::blue,
             true, false);
}

void FitWorkbench::prepareHybrid()
{
    const QVector<QPointF> mspFit = convertToQVector(regression_->getMSPFit_PDF());
    // Each optional curve is added only when non-empty, so an empty result adds no legend entry.
    if (!mspFit.isEmpty()) addCurve(tr("MSP Fit"), mspFit, 2, Qt::magenta, false, false);
    // Without a literature file there is no literature density to show,
    // whatever curve the regression object holds.
    const QVector<QPointF> literature =
        literatureMissing_ ? QVector<QPointF>() : convertToQVector(regression_->getPDF_Literature());
    if (!literature.isEmpty()) addCurve(tr("Literature"), literature, 2, Qt::cyan, false, false);
    const QVector<QPointF> augmented = convertToQVector(regression_->getPDF_HybridSamples());
    if (!augmented.isEmpty()) addCurve(tr("Augmented Samples"), augmented, 5, Qt::blue, true, false);
    // The sample and fit curves are kept in members as for the other types, and here they are
    // drawn last, over the optional ones.
    samplesCurve_ = convertToQVector(regression_->getSamplesPDF());
    fitCurve_ = convertToQVector(regression_->getPDF());
    addCurve(tr("MSP Samples"), samplesCurve_, 2, Qt::green, true, false);
    addCurve(tr("Fit"), fitCurve_, 2, Qt::red, false, false);
}

// Copies the points, dropping any whose x or y is NaN or infinite; (1, 0.2), (2, inf) gives one
// point.
QVector<QPointF> FitWorkbench::convertToQVector(const PDF& curve)
{
    QVector<QPointF> out;
    out.reserve(static_cast<int>(curve.size()));
    for (const PointD& p : curve) {
        if (std::isfinite(p.x) && std::isfinite(p.y)) out.append(QPointF(p.x, p.y));
    }
    return out;
}

std::string FitWorkbench::processSilent(std::string disability, std::string parameterName,
                                        std::string /*unused*/)
{
    // Returns the text "null" during a run. Otherwise it reuses or creates the regression object
    // and lets SilentRegression choose with the given names; the third argument is ignored.
    if (busy_) return "null";
    if (!regression_) regression_.reset(new ParameterRegression);
    return SilentRegression::choose(*regression_, disability, parameterName);
}

// Escape and other rejects go through close, so they get the same exit question as the close
// button.
void FitWorkbench::reject() { close(); }

void FitWorkbench::closeEvent(QCloseEvent* event)
{
    // A running estimation still uses the regression object.
    if (busy_) {
        event->ignore();
        return;
    }
    // Only on confirmation are the regression object, the curves and the plot window released.
    if (prompt_->question(this, tr("Exit?"), tr("Exit program?"))) {
        resetData();
        event->accept();
    } else {
        event->ignore();
    }
}

void FitWorkbench::resetData()
{
    // Resetting plot_ deletes the plot window together with its curves.
    regression_.reset();
    fitCurve_.clear();
    samplesCurve_.clear();
    plot_.reset();
}

void FitWorkbench::showDiagnostics()
{
    // Also switches to the page when called directly.
    if (tabs_->currentWidget() != diagnosticsPage_) tabs_->setCurrentWidget(diagnosticsPage_);
    // Done only once per dialog, even when loading the samples failed.
    if (diagnosticsDone_) return;
    diagnosticsDone_ = true;
    // Room for the table of six families above two plots side by side.
    resize(size().expandedTo(QSize(1280, 880)));
    std::vector<double> samples;
    std::string message;
    if (!statfit::DiagnosticsReport::loadSamples(disability_, parameter_.name, samples, message)) {
        diagnosticsPage_->showMessage(QString::fromStdString(message));
        return;
    }
    // The fit runs on the GUI thread, so a wait cursor covers it and is restored once the page is
    // filled.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    statfit::FitDiagnosticsResult result;
    statfit::FitDiagnostics().run(samples, result);
    diagnosticsPage_->showResult(result);
    QApplication::restoreOverrideCursor();
}

DiagnosticsPage* FitWorkbench::diagnosticsPage()
{
    return diagnosticsPage_;
}
