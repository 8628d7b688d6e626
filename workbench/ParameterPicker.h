#pragma once

// Lets the user pick a disability and one of its measured parameters from
// the measured-data folder before the workbench opens.
#include <QDialog>
#include <QString>

#include "MspDataCatalog.h"
#include "fitworkbench_global.h"

class QComboBox;
class QDialogButtonBox;

class FITWORKBENCH_EXPORT ParameterPicker : public QDialog {
    Q_OBJECT
public:
    explicit ParameterPicker(const MspDataCatalog& catalog, QWidget* parent = nullptr);

    QString disability() const;
    QString parameter() const;

private slots:
    void disabilityChanged();

private:
    MspDataCatalog catalog_;
    QComboBox* disabilityBox_ = nullptr;
    QComboBox* parameterBox_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};
