/*
 * Builds a form with two combo boxes over a catalog copy. Picking a disability refills the
 * parameter box from that disability's measured files and enables OK only when at least one
 * parameter exists. After the dialog is accepted, callers read the chosen names through
 * disability() and parameter().
 */
#include "ParameterPicker.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ParameterPicker::ParameterPicker(const MspDataCatalog& catalog, QWidget* parent)
    : QDialog(parent), catalog_(catalog)
{
    // The icon path is relative to the working directory.
    setWindowIcon(QIcon(QStringLiteral("./images/orvane-logo.ico")));
    setWindowTitle(tr("Choose a parameter"));

    disabilityBox_ = new QComboBox(this);
    disabilityBox_->setObjectName(QStringLiteral("disability"));
    // Filled before the signal below is connected, so no refill runs before the parameter box and
    // buttons exist.
    disabilityBox_->addItems(catalog_.disabilities());
    parameterBox_ = new QComboBox(this);
    parameterBox_->setObjectName(QStringLiteral("parameter"));
    parameterBox_->setMinimumContentsLength(24);
    parameterBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    auto* form = new QFormLayout;
    form->addRow(tr("Disability:"), disabilityBox_);
    form->addRow(tr("Parameter:"), parameterBox_);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Measured data in \"%1\":").arg(catalog_.root()), this));
    layout->addLayout(form);
    layout->addWidget(buttons_);

    // QOverload picks the int signal from the overloaded currentIndexChanged.
    connect(disabilityBox_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ParameterPicker::disabilityChanged);
    // The first fill is done by hand, because adding items earlier emitted no connected signal.
    disabilityChanged();
}

QString ParameterPicker::disability() const { return disabilityBox_->currentText(); }

// Empty text when the chosen disability has no parameters; OK is disabled then.
QString ParameterPicker::parameter() const { return parameterBox_->currentText(); }

void ParameterPicker::disabilityChanged()
{
    // Clearing first keeps parameters of the previous disability out of the list.
    parameterBox_->clear();
    parameterBox_->addItems(catalog_.parameters(disabilityBox_->currentText()));
    // Nothing to estimate without a measured parameter.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(parameterBox_->count() > 0);
}
