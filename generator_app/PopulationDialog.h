#pragma once

#include <QDialog>

#include "PopulationRun.h"

class GeneratorPrompt;
class GeneratorWorkflow;
class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

// The window's "Population..." dialog: the size, seed, correlation file and
// output folder of a sampled population, a progress bar and Cancel. It only
// wires its widgets to PopulationRun, the call the batch mode makes; its
// file dialogs and message boxes go through the given GeneratorPrompt.
class PopulationDialog : public QDialog {
    Q_OBJECT

public:
    // flow must already be processed; percent is the share it was processed at.
    PopulationDialog(GeneratorWorkflow& flow, int percent, GeneratorPrompt* prompt, QWidget* parent = nullptr);

    // The settings as the widgets hold them; false (with the reason in a
    // critical box) when the seed is not a whole number.
    bool readSettings(PopulationRun::Settings& settings);
    // Generates with the current settings: 1 written, 0 refused or failed,
    // -1 cancelled. Every outcome is told through the prompt.
    int generate();

    QSpinBox* countBox() const { return count; }
    QLineEdit* seedEdit() const { return seed; }
    QLineEdit* correlationEdit() const { return correlation; }
    QCheckBox* repairBox() const { return repair; }
    QLineEdit* folderEdit() const { return folder; }
    QProgressBar* progressBar() const { return progress; }
    QPushButton* generateButton() const { return generateBtn; }
    QPushButton* cancelButton() const { return cancelBtn; }

private slots:
    void chooseCorrelation();
    void chooseFolder();
    void cancelOrClose();

private:
    GeneratorWorkflow& flow_;
    int percent_;
    GeneratorPrompt* prompt_;
    bool running_ = false;
    bool cancelRequested_ = false;

    QSpinBox* count;
    QLineEdit* seed;
    QLineEdit* correlation;
    QCheckBox* repair;
    QLineEdit* folder;
    QProgressBar* progress;
    QPushButton* generateBtn;
    QPushButton* cancelBtn;
};
