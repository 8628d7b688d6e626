#pragma once

// The workbench's "Diagnostics" page: the table of distribution families
// fitted to the measured samples (parameters, log-likelihood, AICc, BIC,
// Akaike weight, KS and AD p-values, the best family marked) and two plots
// that are read faster than the numbers: a Q-Q plot of the samples against
// the best fit and the empirical distribution function with the fitted ones.
#include <QWidget>

#include "estimation/FitDiagnostics.h"
#include "fitworkbench_global.h"

class QLabel;
class QTableWidget;
class QwtPlot;

class FITWORKBENCH_EXPORT DiagnosticsPage : public QWidget {
    Q_OBJECT
public:
    explicit DiagnosticsPage(QWidget* parent = nullptr);

    // Shows `r`; a result that is not ok shows its message and empty plots.
    void showResult(const statfit::FitDiagnosticsResult& r);
    // Shows a message in place of a result (the samples could not be read).
    void showMessage(const QString& text);

    QTableWidget* table() const { return table_; }
    QwtPlot* qqPlot() const { return qqPlot_; }
    QwtPlot* cdfPlot() const { return cdfPlot_; }
    QLabel* note() const { return note_; }

    static QStringList columnTitles();

private:
    void clearPlots();

    QTableWidget* table_ = nullptr;
    QLabel* note_ = nullptr;
    QwtPlot* qqPlot_ = nullptr;
    QwtPlot* cdfPlot_ = nullptr;
};
