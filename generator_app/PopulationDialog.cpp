/*
 * Builds the population dialog's form and drives one PopulationRun per Generate click.
 * readSettings turns the widgets into PopulationRun::Settings. generate prepares and runs the
 * batch on the GUI thread, pumping events from the progress callback so Cancel stays clickable,
 * and reports every outcome through the prompt. The running_ and cancelRequested_ flags are the
 * state shared between generate and cancelOrClose.
 */
#include "PopulationDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "GeneratorPrompt.h"
#include "GeneratorWorkflow.h"

PopulationDialog::PopulationDialog(GeneratorWorkflow& flow, int percent, GeneratorPrompt* prompt, QWidget* parent)
    : QDialog(parent), flow_(flow), percent_(percent), prompt_(prompt)
{
    setWindowTitle(tr("Population"));
    QVBoxLayout* layout = new QVBoxLayout(this);
    QFormLayout* form = new QFormLayout();
    count = new QSpinBox(this);
    // Same bounds that PopulationRun::prepare checks, so the spin box cannot hold a size that
    // prepare refuses.
    count->setRange(1, 1000000);
    count->setValue(100);
    form->addRow(tr("Users:"), count);
    seed = new QLineEdit(QStringLiteral("1"), this);
    form->addRow(tr("Seed:"), seed);

    QHBoxLayout* correlationRow = new QHBoxLayout();
    correlation = new QLineEdit(this);
    correlation->setPlaceholderText(tr("none: independent parameters"));
    QPushButton* correlationBrowse = new QPushButton(tr("Browse..."), this);
    correlationRow->addWidget(correlation);
    correlationRow->addWidget(correlationBrowse);
    form->addRow(tr("Correlation file:"), correlationRow);
    repair = new QCheckBox(tr("Repair to the nearest correlation matrix when needed"), this);
    form->addRow(QString(), repair);

    QHBoxLayout* folderRow = new QHBoxLayout();
    folder = new QLineEdit(this);
    QPushButton* folderBrowse = new QPushButton(tr("Browse..."), this);
    folderRow->addWidget(folder);
    folderRow->addWidget(folderBrowse);
    form->addRow(tr("Output folder:"), folderRow);
    layout->addLayout(form);

    progress = new QProgressBar(this);
    progress->setRange(0, 100);
    progress->setValue(0);
    layout->addWidget(progress);
    QHBoxLayout* buttons = new QHBoxLayout();
    buttons->addStretch();
    generateBtn = new QPushButton(tr("Generate"), this);
    cancelBtn = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(generateBtn);
    buttons->addWidget(cancelBtn);
    layout->addLayout(buttons);

    connect(correlationBrowse, &QPushButton::clicked, this, &PopulationDialog::chooseCorrelation);
    connect(folderBrowse, &QPushButton::clicked, this, &PopulationDialog::chooseFolder);
    connect(generateBtn, &QPushButton::clicked, this, [this]() { generate(); });
    connect(cancelBtn, &QPushButton::clicked, this, &PopulationDialog::cancelOrClose);
}

void PopulationDialog::chooseCorrelation()
{
    // Without a prompt the browse buttons do nothing, but the fields can still be typed into.
    if (!prompt_) return;
    const QString file = prompt_->openFileName(tr("Select File:"), QStringLiteral("./Data/Correlations"),
                                               QStringLiteral("All Files (*);;Correlation Files (*.correlation)"));
    if (!file.isEmpty()) correlation->setText(file);
}

void PopulationDialog::chooseFolder()
{
    // The prompt knows open and save dialogs: the folder is the one the
    // population's table is saved into.
    if (!prompt_) return;
    const QString table = prompt_->saveFileName(tr("Save file to:"), QStringLiteral("./Data/Exported Models"),
                                                QStringLiteral("population.csv"));
    // Only the folder of the chosen file is kept, because the run names its table population.csv
    // in that folder. For example, choosing /out/x.csv sets the field to /out.
    if (!table.isEmpty()) folder->setText(QFileInfo(table).absolutePath());
}

void PopulationDialog::cancelOrClose()
{
    // During a run this only raises the flag that the progress callback reads, so the run stops
    // before its next user. Otherwise the dialog closes as rejected.
    if (running_)
        cancelRequested_ = true;
    else
        reject();
}

bool PopulationDialog::readSettings(PopulationRun::Settings& settings)
{
    bool ok = false;
    const QString text = seed->text().trimmed();
    settings.seed = text.toULongLong(&ok);
    // Signs are refused explicitly, so only plain digits within the 64-bit range pass. For
    // example, "42" gives seed 42, while "+1" or "-1" is rejected.
    if (!ok || text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) {
        if (prompt_) prompt_->critical(tr("Error"), tr("The seed must be a whole number from 0 to 18446744073709551615."));
        return false;
    }
    settings.count = count->value();
    settings.correlationFile = correlation->text().trimmed();
    settings.repairCorrelation = repair->isChecked();
    settings.outputDir = folder->text().trimmed();
    settings.percent = percent_;
    return true;
}

int PopulationDialog::generate()
{
    PopulationRun::Settings settings;
    // The running_ check refuses a second run started from within processEvents while one is in
    // progress.
    if (running_ || !readSettings(settings)) return 0;
    PopulationRun run;
    if (!run.prepare(flow_, settings)) {
        if (prompt_) prompt_->critical(tr("Error"), QString::fromStdString(run.error()));
        return 0;
    }
    running_ = true;
    cancelRequested_ = false;
    generateBtn->setEnabled(false);
    // The bar counts users rather than percent, because the callback reports the number of users
    // done.
    progress->setRange(0, settings.count);
    progress->setValue(0);
    const bool ok = run.run([this](int done, int) {
        progress->setValue(done);
        // Lets clicks, including Cancel, reach the dialog between users; the return value tells
        // the run whether to go on.
        QCoreApplication::processEvents();
        return !cancelRequested_;
    });
    running_ = false;
    generateBtn->setEnabled(true);
    QString notes;
    for (const std::string& n : run.notes()) notes += QString::fromStdString(n) + QLatin1Char('\n');
    if (!ok) {
        // Repair notes come before the message in every outcome. Only a cancel adds that the
        // documents already written remain, and it returns -1 instead of 0.
        const bool cancelled = run.failure() == PopulationRun::Cancelled;
        if (prompt_)
            prompt_->information(tr("Message"), notes + QString::fromStdString(run.error()) +
                                                    (cancelled ? tr("\nThe documents written so far are kept.")
                                                               : QString()));
        return cancelled ? -1 : 0;
    }
    if (prompt_)
        prompt_->information(tr("Message"), notes + tr("%1 virtual users written to %2")
                                                        .arg(run.written())
                                                        .arg(QFileInfo(settings.outputDir).absoluteFilePath()));
    return 1;
}
