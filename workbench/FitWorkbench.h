#pragma once

// The estimation workbench: a dialog that runs one regression of the
// estimation library on one parameter of one disability, shows the text
// report and plots the fitted densities in a separate window. It also
// offers an unattended choice between the best standard distribution and
// the small-sample regression (processSilent, see SilentRegression.h).
//
// The methods behind it are those of ParameterRegression (estimation/):
// parametric moment and quantile estimators, Nadaraya-Watson kernel and
// polynomial smoothing, small-sample regression and hybrid grid search.
#include <QDialog>
#include <QPointF>
#include <QStringList>
#include <QVector>

#include <memory>
#include <string>

#include "estimation/StatisticalTypes.h"
#include "fitworkbench_global.h"

class DiagnosticsPage;
class QAbstractButton;
class QTabWidget;
class QButtonGroup;
class QCloseEvent;
class QColor;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QwtPlot;
class ParameterRegression;
class WorkbenchPrompt;

class FITWORKBENCH_EXPORT FitWorkbench : public QDialog {
    Q_OBJECT
public:
    FitWorkbench(PARAMETER_STATUS parameter, std::string disability, QWidget* parent = nullptr);
    ~FitWorkbench() override;

    // The better of the best standard distribution and the small-sample
    // regression for the named parameter, as an INI block; "null" when the
    // data cannot be used. The third argument is not used. Touches no
    // control of the dialog.
    std::string processSilent(std::string disability, std::string parameterName, std::string unused);
    // The current plot window, or null.
    QwtPlot* getPlot();

    // Message boxes and the closing question go through `prompt` (not
    // owned); null restores the Qt message boxes.
    void setPrompt(WorkbenchPrompt* prompt);
    // Opens the "Diagnostics" page, computing it on first use.
    void showDiagnostics();
    DiagnosticsPage* diagnosticsPage();
    // True while a regression runs.
    bool isBusy() const { return busy_; }

public slots:
    void manageButtonClick(QAbstractButton* button);
    void regressionTypeChanged();
    void mspDistributionChanged();
    void hybridRegressionTypeChanged();
    void weightValue();

public:
    // Escape asks the same question as the window's close button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void process();
    void plot();
    void prepareParametric();
    void prepareNonParametric();
    void prepareSmallSample();
    void prepareHybrid();
    void resetData();
    // Points that are not finite are left out: one undefined ordinate would
    // otherwise wreck the axis scaling of the whole plot.
    static QVector<QPointF> convertToQVector(const PDF& curve);
    void addCurve(const QString& title, const QVector<QPointF>& data, int width, const QColor& colour,
                  bool sticks, bool antialiased);
    void critical(const QString& text);

    std::string disability_;
    PARAMETER_STATUS parameter_;
    bool literatureMissing_ = false;

    QStringList distributionNames_;
    QStringList regressionTypes_;
    QStringList nonParametricTypes_;
    QStringList kernelTypes_;
    QStringList kmeansMethods_;

    QComboBox* regressionTypeBox_ = nullptr;
    QComboBox* mspDistributionBox_ = nullptr;
    QComboBox* nonParametricTypeBox_ = nullptr;
    QComboBox* kernelTypeBox_ = nullptr;
    QSpinBox* polynomialDegreeBox_ = nullptr;
    QDoubleSpinBox* bandwidthBox_ = nullptr;
    QComboBox* kmeansMethodBox_ = nullptr;
    QSpinBox* clusterCountBox_ = nullptr;
    QPushButton* processButton_ = nullptr;
    QButtonGroup* buttonGroup_ = nullptr;
    QPlainTextEdit* resultText_ = nullptr;

    std::unique_ptr<ParameterRegression> regression_;
    QVector<QPointF> fitCurve_;
    QVector<QPointF> samplesCurve_;
    std::unique_ptr<QwtPlot> plot_;

    int selectedRegressionType_ = 3;
    int selectedMspDistribution_ = 0;
    int hybridState_ = 1;

    std::unique_ptr<WorkbenchPrompt> defaultPrompt_;
    WorkbenchPrompt* prompt_ = nullptr;
    bool busy_ = false;

    QTabWidget* tabs_ = nullptr;
    DiagnosticsPage* diagnosticsPage_ = nullptr;
    bool diagnosticsDone_ = false;
};
