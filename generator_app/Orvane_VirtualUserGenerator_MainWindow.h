#pragma once

#include <QMainWindow>

#include <memory>
#include <vector>

#include "GeneratorWorkflow.h"
#include "RememberingPrompt.h"

class QAbstractButton;
class QButtonGroup;
class QCloseEvent;
class QComboBox;
class QListWidget;
class QPushButton;
class QLabel;
class QSpinBox;
class GeneratorPrompt;
class VUMGenerator;
class WidgetGeneratorPrompt;

// The generator program's window: one disability per modality, the user
// percentage, and the Initialize / Process / Export / Anthropometrics /
// Persona buttons. The road itself is GeneratorWorkflow's; the window shows
// its results, opens each generator's parameter dialog after processing
// and asks its questions through a GeneratorPrompt.
class Orvane_VirtualUserGenerator_MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit Orvane_VirtualUserGenerator_MainWindow(QWidget* parent = nullptr);
    ~Orvane_VirtualUserGenerator_MainWindow() override;

    // Replaces the window's prompt (not owned); with forGenerators the
    // generators made from now on use it too instead of their own boxes.
    // Tests answer every box and file dialog this way. The file dialogs
    // still start in the folder last used.
    void setPrompt(GeneratorPrompt* prompt, bool forGenerators);

    GeneratorWorkflow& workflow() { return flow; }
    VUMGenerator* generatorDialog(VUM_TYPE modality) const;

private slots:
    void selectedDisabilityChanged();
    void selectedVisionDisabilityChanged();
    void selectedHearingDisabilityChanged();
    void selectedCognitiveDisabilityChanged();
    void manageButtonClick(QAbstractButton* button);
    void processingTypeChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<VUMGeneratorEngine> makeGenerator(VUM_TYPE type);
    void buildWidgets();
    void selectionChanged(VUM_TYPE modality, QComboBox* combo, QListWidget* list);
    void initializeGenerators();
    void processGenerators();
    void processOne(VUM_TYPE modality, double f, const QString& calculatedMessage);
    void loadAnthropometrics();
    void exportModel();
    void exportPersona();
    // The "Population..." dialog over the processed generators.
    void drawPopulation();
    // The save dialog and the ".usi" rule; empty when the user cancelled.
    QString askExportName();
    void status(const QString& text);
    QListWidget* listFor(VUM_TYPE modality) const;
    // The one-line meaning of the chosen percentage, with the per-parameter
    // level once the motor parameters are known.
    void updatePercentNote();

    GeneratorWorkflow flow;
    std::shared_ptr<RememberingPrompt::FolderMemory> folders;
    std::unique_ptr<WidgetGeneratorPrompt> widgetPrompt;
    std::unique_ptr<RememberingPrompt> ownPrompt;
    std::unique_ptr<RememberingPrompt> injectedPrompt;  // over a prompt given by setPrompt
    GeneratorPrompt* prompt;
    GeneratorPrompt* generatorPrompt;  // null: every generator asks over its own dialog
    // Prompts over each generator's own dialog (one generator per modality
    // at a time; a new one is made only after the old one is gone).
    std::unique_ptr<WidgetGeneratorPrompt> dialogPrompts[GeneratorWorkflow::kModalityCount];
    std::unique_ptr<RememberingPrompt> rememberingPrompts[GeneratorWorkflow::kModalityCount];
    int processingType;

    QComboBox* motorCombo;
    QComboBox* visionCombo;
    QComboBox* hearingCombo;
    QComboBox* cognitiveCombo;
    QSpinBox* percentBox;
    QLabel* percentNote;
    QPushButton* initializeButton;
    QPushButton* processButton;
    QPushButton* exportButton;
    QPushButton* anthropometricsButton;
    QPushButton* personaButton;
    QPushButton* populationButton;
    QButtonGroup* buttonGroup;
    QListWidget* motorList;
    QListWidget* visionList;
    QListWidget* hearingList;
};
