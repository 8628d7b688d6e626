/*
 * A window that lets the user pick a disability per modality and choose a share of users. Its
 * buttons drive a GeneratorWorkflow, whose factory builds VUMGenerator dialogs. Four combo boxes
 * are filled from the workflow's repository scan, and six buttons are routed by their text through
 * one button group. Three lists show the parameters each modality enables once initialized.
 * Initialize must come before Process, Export and Population. Message boxes and file dialogs go
 * through prompt, which setPrompt can swap for an injected one that shares the same folder memory.
 */
#include "Orvane_VirtualUserGenerator_MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

#include "PopulationDialog.h"
#include "VUMGenerator.h"
#include "WidgetGeneratorPrompt.h"

namespace {

// Offered by the export save dialog; the chosen name still goes through withExtension.
const char* const kModelFilter = "All Files (*);;usi Files (*.usi)";

// Writes the new combo box through the combo pointer, so buildWidgets can store it in a member
// while laying out. The group and the combo are owned by parent through Qt's parent chain.
QGroupBox* comboGroup(const QString& title, QComboBox** combo, QWidget* parent)
{
    QGroupBox* group = new QGroupBox(title, parent);
    *combo = new QComboBox(group);
    QVBoxLayout* layout = new QVBoxLayout(group);
    layout->addWidget(*combo);
    return group;
}

// Items can be reordered by drag within the list, which changes only the display, not the
// workflow's enabled list.
QGroupBox* listGroup(const QString& title, QListWidget** list, QWidget* parent)
{
    QGroupBox* group = new QGroupBox(title, parent);
    *list = new QListWidget(group);
    (*list)->setFixedHeight(100);
    (*list)->setDragDropMode(QAbstractItemView::InternalMove);
    QVBoxLayout* layout = new QVBoxLayout(group);
    layout->addWidget(*list);
    return group;
}

// A negative index is not applied. A combo that has items then shows its first one although the
// workflow has nothing selected, until the user picks an item.
void fillCombo(QComboBox* combo, const std::vector<std::string>& names, int selected)
{
    for (const std::string& n : names) combo->addItem(QString::fromStdString(n));
    if (selected >= 0) combo->setCurrentIndex(selected);
}

}  // namespace

// The factory lambda captures this, so every generator the workflow makes goes through
// makeGenerator.
Orvane_VirtualUserGenerator_MainWindow::Orvane_VirtualUserGenerator_MainWindow(QWidget* parent)
    : QMainWindow(parent),
      flow([this](VUM_TYPE type) { return makeGenerator(type); }),
      folders(std::make_shared<RememberingPrompt::FolderMemory>()),
      widgetPrompt(new WidgetGeneratorPrompt(this)),
      ownPrompt(new RememberingPrompt(widgetPrompt.get(), folders)),
      prompt(ownPrompt.get()),
      generatorPrompt(nullptr),
      processingType(1),
      motorCombo(nullptr), visionCombo(nullptr), hearingCombo(nullptr), cognitiveCombo(nullptr),
      percentBox(nullptr), percentNote(nullptr), initializeButton(nullptr), processButton(nullptr), exportButton(nullptr),
      anthropometricsButton(nullptr), personaButton(nullptr), buttonGroup(nullptr),
      motorList(nullptr), visionList(nullptr), hearingList(nullptr)
{
    setWindowTitle(tr("Orvane Virtual User Model Generator"));
    setWindowIcon(QIcon(QStringLiteral("./images/orvane-logo.ico")));
    setFixedHeight(500);
    statusBar()->show();

    // A missing or broken configuration leaves the parameter list empty;
    // the window opens all the same.
    flow.readDisk();
    // This needs readDisk's names and default choices to fill the combos.
    buildWidgets();
    // processingType is 1 here, and nothing in this window changes it.
    flow.setProcessingType(processingType);
}

Orvane_VirtualUserGenerator_MainWindow::~Orvane_VirtualUserGenerator_MainWindow() = default;

// A non-null prompt is wrapped in a RememberingPrompt that shares folders; null goes back to the
// window's own prompt. With forGenerators, only generators made afterwards use it; existing
// generators keep the prompt they were given.
void Orvane_VirtualUserGenerator_MainWindow::setPrompt(GeneratorPrompt* newPrompt, bool forGenerators)
{
    if (newPrompt) {
        injectedPrompt.reset(new RememberingPrompt(newPrompt, folders));
        prompt = injectedPrompt.get();
    } else {
        prompt = ownPrompt.get();
    }
    generatorPrompt = forGenerators && newPrompt ? prompt : nullptr;
}

// Null when the modality has no generator or when the factory made a plain engine.
VUMGenerator* Orvane_VirtualUserGenerator_MainWindow::generatorDialog(VUM_TYPE modality) const
{
    return dynamic_cast<VUMGenerator*>(flow.generator(modality));
}

// With an injected generator prompt, every dialog shares it. Otherwise each modality slot gets a
// widget prompt parented to the new dialog, wrapped to remember folders, and this pair replaces
// the slot's previous pair.
std::unique_ptr<VUMGeneratorEngine> Orvane_VirtualUserGenerator_MainWindow::makeGenerator(VUM_TYPE type)
{
    std::unique_ptr<VUMGenerator> g(new VUMGenerator(this));
    const int m = static_cast<int>(type);
    if (generatorPrompt) {
        g->setPrompt(generatorPrompt);
    } else if (m >= 0 && m < GeneratorWorkflow::kModalityCount) {
        // The dialog's boxes sit over the dialog; its file dialogs share the
        // window's memory of the folders last used.
        dialogPrompts[m].reset(new WidgetGeneratorPrompt(g.get()));
        rememberingPrompts[m].reset(new RememberingPrompt(dialogPrompts[m].get(), folders));
        g->setPrompt(rememberingPrompts[m].get());
    }
    // Ownership passes to the workflow through the engine base type; generatorDialog casts back
    // with dynamic_cast.
    return std::unique_ptr<VUMGeneratorEngine>(g.release());
}

void Orvane_VirtualUserGenerator_MainWindow::buildWidgets()
{
    QWidget* central = new QWidget(this);
    setCentralWidget(central);

    QWidget* left = new QWidget(central);
    left->setFixedWidth(250);
    QVBoxLayout* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(comboGroup(tr("Select Motor Disability:"), &motorCombo, left));
    leftLayout->addWidget(comboGroup(tr("Select Vision Disability:"), &visionCombo, left));
    leftLayout->addWidget(comboGroup(tr("Select Hearing Disability:"), &hearingCombo, left));
    leftLayout->addWidget(comboGroup(tr("Select Cognitive Disability:"), &cognitiveCombo, left));

    percentBox = new QSpinBox(left);
    percentBox->setPrefix(tr("Get "));
    percentBox->setSuffix(tr(" % of users"));
    // With this range, the share handed to the workflow lies between 0.01 and 0.99.
    percentBox->setRange(1, 99);
    percentBox->setSingleStep(1);
    percentBox->setValue(75);
    leftLayout->addWidget(percentBox);
    // "75 % of users" is a joint share over every parameter, not the level
    // of each one: say so where the share is chosen.
    percentNote = new QLabel(left);
    percentNote->setWordWrap(true);
    QFont noteFont = percentNote->font();
    // The note is one point smaller than the default font. A size of 2 or less, including Qt's -1
    // for a pixel-sized font, is left unchanged.
    noteFont.setPointSizeF(noteFont.pointSizeF() > 2 ? noteFont.pointSizeF() - 1 : noteFont.pointSizeF());
    percentNote->setFont(noteFont);
    leftLayout->addWidget(percentNote);
    connect(percentBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &Orvane_VirtualUserGenerator_MainWindow::updatePercentNote);
    // Run once so the note has text before any change. No motor generator exists yet, so n is the
    // size of the empty enabled list, 0.
    updatePercentNote();

    initializeButton = new QPushButton(tr("Initialize"), left);
    processButton = new QPushButton(tr("Process"), left);
    exportButton = new QPushButton(tr("Export"), left);
    anthropometricsButton = new QPushButton(tr("Anthropometrics"), left);
    personaButton = new QPushButton(tr("Persona"), left);
    populationButton = new QPushButton(tr("Population..."), left);
    QGridLayout* buttons = new QGridLayout();
    buttons->addWidget(initializeButton, 0, 0);
    buttons->addWidget(processButton, 0, 1);
    buttons->addWidget(exportButton, 1, 0);
    buttons->addWidget(populationButton, 1, 1);
    buttons->addWidget(anthropometricsButton, 2, 0);
    buttons->addWidget(personaButton, 2, 1);
    leftLayout->addLayout(buttons);
    // All six buttons feed manageButtonClick, which dispatches on the button text.
    buttonGroup = new QButtonGroup(this);
    for (QPushButton* b :
         {initializeButton, processButton, exportButton, anthropometricsButton, personaButton, populationButton})
        buttonGroup->addButton(b);
    connect(buttonGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &Orvane_VirtualUserGenerator_MainWindow::manageButtonClick);
    leftLayout->addItem(new QSpacerItem(60, 250, QSizePolicy::Expanding, QSizePolicy::Maximum));

    QWidget* right = new QWidget(central);
    QVBoxLayout* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(listGroup(tr("Affected Motor Parameters:"), &motorList, right));
    rightLayout->addWidget(listGroup(tr("Affected Vision Parameters:"), &visionList, right));
    rightLayout->addWidget(listGroup(tr("Affected Frequency Bands:"), &hearingList, right));
    rightLayout->addStretch(1);

    QHBoxLayout* columns = new QHBoxLayout(central);
    columns->addWidget(left);
    columns->addWidget(right, 1);

    // Shows readDisk's default choices, such as "Normal", in the combos.
    fillCombo(motorCombo, flow.names(VUM_MOTOR), flow.selectedIndex(VUM_MOTOR));
    fillCombo(visionCombo, flow.names(VUM_VISION), flow.selectedIndex(VUM_VISION));
    fillCombo(hearingCombo, flow.names(VUM_HEARING), flow.selectedIndex(VUM_HEARING));
    fillCombo(cognitiveCombo, flow.names(VUM_COGNITIVE), flow.selectedIndex(VUM_COGNITIVE));
    // activated fires only on a choice by the user, not on setCurrentIndex, so filling the combos
    // does not call select.
    connect(motorCombo, QOverload<int>::of(&QComboBox::activated), this,
            &Orvane_VirtualUserGenerator_MainWindow::selectedDisabilityChanged);
    connect(visionCombo, QOverload<int>::of(&QComboBox::activated), this,
            &Orvane_VirtualUserGenerator_MainWindow::selectedVisionDisabilityChanged);
    connect(hearingCombo, QOverload<int>::of(&QComboBox::activated), this,
            &Orvane_VirtualUserGenerator_MainWindow::selectedHearingDisabilityChanged);
    connect(cognitiveCombo, QOverload<int>::of(&QComboBox::activated), this,
            &Orvane_VirtualUserGenerator_MainWindow::selectedCognitiveDisabilityChanged);
    resize(640, 500);
}

// Cognitive has no parameter list, so it maps to null like any other value.
QListWidget* Orvane_VirtualUserGenerator_MainWindow::listFor(VUM_TYPE modality) const
{
    switch (modality) {
    case VUM_MOTOR: return motorList;
    case VUM_VISION: return visionList;
    case VUM_HEARING: return hearingList;
    default: return nullptr;
    }
}

// An empty combo gives index -1, which clears the choice. The list is emptied because its names
// belonged to the previous choice until Initialize runs again.
void Orvane_VirtualUserGenerator_MainWindow::selectionChanged(VUM_TYPE modality, QComboBox* combo,
                                                              QListWidget* list)
{
    flow.select(modality, combo->currentIndex());
    if (list) list->clear();
}

void Orvane_VirtualUserGenerator_MainWindow::selectedDisabilityChanged()
{
    selectionChanged(VUM_MOTOR, motorCombo, motorList);
}

void Orvane_VirtualUserGenerator_MainWindow::selectedVisionDisabilityChanged()
{
    selectionChanged(VUM_VISION, visionCombo, visionList);
}

void Orvane_VirtualUserGenerator_MainWindow::selectedHearingDisabilityChanged()
{
    selectionChanged(VUM_HEARING, hearingCombo, hearingList);
}

void Orvane_VirtualUserGenerator_MainWindow::selectedCognitiveDisabilityChanged()
{
    selectionChanged(VUM_COGNITIVE, cognitiveCombo, nullptr);
}

void Orvane_VirtualUserGenerator_MainWindow::processingTypeChanged()
{
    // There is no processing-type box in this window; joint generation stays.
    flow.setProcessingType(processingType);
}

// The comparisons translate the labels with tr in the same way the buttons were labelled.
void Orvane_VirtualUserGenerator_MainWindow::manageButtonClick(QAbstractButton* button)
{
    if (!button) return;
    const QString text = button->text();
    if (text == tr("Persona")) {
        exportPersona();
        return;
    }
    // Persona works without any choice, but every other button does nothing while the motor combo
    // has no choice, for example when the motor repository lacks "Normal" and nothing was picked.
    if (flow.selectedIndex(VUM_MOTOR) == -1) return;
    if (text == tr("Initialize"))
        initializeGenerators();
    else if (text == tr("Process"))
        processGenerators();
    else if (text == tr("Export"))
        exportModel();
    else if (text == tr("Anthropometrics"))
        loadAnthropometrics();
    else if (text == tr("Population..."))
        drawPopulation();
}

// Needs an exportable motor generator with population indices, which only processing provides.
void Orvane_VirtualUserGenerator_MainWindow::drawPopulation()
{
    VUMGeneratorEngine* motor = flow.generator(VUM_MOTOR);
    if (!flow.canExport() || !motor || motor->populationIndices().empty()) {
        prompt->critical(tr("Error"), tr("Process the parameters before drawing a population!"));
        return;
    }
    // The dialog gets the workflow by reference and runs modally, so the generators stay in place
    // while it is open.
    PopulationDialog dialog(flow, percentBox->value(), prompt, this);
    dialog.exec();
}

void Orvane_VirtualUserGenerator_MainWindow::status(const QString& text)
{
    statusBar()->showMessage(text);
}

// The wait cursor covers the blocking initialize. Lists are refilled only for modalities with a
// choice; select has already emptied the lists of modalities whose choice changed.
void Orvane_VirtualUserGenerator_MainWindow::initializeGenerators()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    flow.initialize();
    QApplication::restoreOverrideCursor();
    for (VUM_TYPE m : {VUM_MOTOR, VUM_VISION, VUM_HEARING}) {
        QListWidget* list = listFor(m);
        if (!list || flow.selectedIndex(m) < 0) continue;
        list->clear();
        for (const std::string& name : flow.enabledNames(m)) list->addItem(QString::fromStdString(name));
    }
    status(tr("User Generator Initialized."));
    // The motor enabled count may have changed, which changes n in the note.
    updatePercentNote();
}

void Orvane_VirtualUserGenerator_MainWindow::updatePercentNote()
{
    // The guard covers calls made before buildWidgets has created both widgets.
    if (!percentNote || !percentBox) return;
    const VUMGeneratorEngine* motor = flow.generator(VUM_MOTOR);
    // The count from the motor generator is preferred; the workflow's enabled list is used when
    // there is no generator or its count is zero. With non-joint processing, n is 1. For example,
    // 75 with 4 enabled parameters asks for explainPercentage(0.75, 4).
    int n = motor && motor->getEnabledCount() > 0 ? motor->getEnabledCount()
                                                  : static_cast<int>(flow.enabledNames(VUM_MOTOR).size());
    if (processingType != 1) n = 1;
    percentNote->setText(VUMGeneratorEngine::explainPercentage(percentBox->value() / 100.0, n));
}

// Without an active modality that has a generator, nothing is shown and no message is given.
void Orvane_VirtualUserGenerator_MainWindow::processOne(VUM_TYPE modality, double f,
                                                        const QString& calculatedMessage)
{
    VUMGeneratorEngine* g = flow.generator(modality);
    if (!flow.active(modality) || !g) return;

    // Regressions take a while: show how far the run is and let the user
    // stop it (a stopped run changes no value). The dialog is modal, so no
    // other button can pull the generator away while it runs.
    QProgressDialog progress(tr("Processing %1 parameters...").arg(tr(GeneratorWorkflow::modalityName(modality))),
                             tr("Cancel"), 0, 1, this);
    progress.setWindowTitle(tr("Processing"));
    progress.setWindowModality(Qt::WindowModal);
    // Runs shorter than 500 ms never show the dialog.
    progress.setMinimumDuration(500);
    // Without auto close or reset, reaching the maximum does not hide or rewind the dialog
    // mid-run; it is closed explicitly once process returns.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    const VUMGeneratorEngine::ProgressCallback callback = [&progress](int done, int total,
                                                                      const std::string& name) {
        // The maximum is kept at least 1. With done 2 and total 5, the value becomes 2 and the
        // label reads "(3 of 5)". With total 0, the maximum becomes 1 and the value is capped at
        // 1.
        progress.setMaximum(std::max(1, total));
        progress.setValue(std::min(done, std::max(1, total)));
        if (!name.empty()) progress.setLabelText(tr("Processing %1 (%2 of %3)...")
                                                     .arg(QString::fromStdString(name))
                                                     .arg(done + 1)
                                                     .arg(total));
        // Processing events keeps the modal dialog painted and lets a click on Cancel register.
        // Returning false tells the engine to stop.
        QApplication::processEvents();
        return !progress.wasCanceled();
    };

    // The callback holds progress by reference, which is safe because it is used only inside this
    // call.
    const GeneratorWorkflow::ProcessOutcome outcome = flow.process(modality, f, callback);
    progress.close();
    VUMGenerator* dialog = dynamic_cast<VUMGenerator*>(g);
    switch (outcome) {
    case GeneratorWorkflow::PersonaLoaded:
        // A loaded persona is reported only for motor; the other modalities skip it silently.
        if (modality == VUM_MOTOR)
            prompt->information(tr("Message"),
                                tr("A Personal Model has been loaded!\nExport it before processing new values!"));
        break;
    // This repeats the values already calculated, so a generic message is shown rather than
    // calculatedMessage.
    case GeneratorWorkflow::AlreadyCalculated:
        status(tr("Parameters' Values Calculated."));
        if (dialog) {
            dialog->setData();
            dialog->show();
            dialog->raise();
        }
        break;
    case GeneratorWorkflow::Calculated:
        status(calculatedMessage);
        if (dialog) {
            dialog->setData();
            dialog->show();
            dialog->raise();
        }
        break;
    case GeneratorWorkflow::Cancelled:
        status(tr("Processing cancelled; the earlier values are kept."));
        break;
    // NotActive, NothingCalculated and CognitiveChecked leave the status bar as it was.
    default:
        break;
    }
}

void Orvane_VirtualUserGenerator_MainWindow::processGenerators()
{
    // For example, 75 gives 0.75 for every modality.
    const double f = percentBox->value() / 100.0;
    processOne(VUM_MOTOR, f, tr("Motor Parameters' Values Calculated."));
    processOne(VUM_VISION, f, tr("Vision Parameters' Values Calculated."));
    // Cognitive runs in the order the workflow asks for, but without a progress dialog or a
    // message.
    if (flow.active(VUM_COGNITIVE)) flow.process(VUM_COGNITIVE, f);
    processOne(VUM_HEARING, f, tr("Hearing Parameters' Values Calculated."));
    updatePercentNote();
}

// A result of 1 means the model loaded. Otherwise, an empty file name is taken as no file chosen
// and only noted in the status bar; a named file that failed also raises an error box.
void Orvane_VirtualUserGenerator_MainWindow::loadAnthropometrics()
{
    VUMGeneratorEngine* g = flow.generator(VUM_MOTOR);
    if (!flow.active(VUM_MOTOR) || !g) return;
    if (g->loadAnthropometricModel() == 1) {
        status(tr("Anthropometric Model Loaded!"));
        return;
    }
    const QString file = g->lastAnthropometricFile();
    if (file.isEmpty()) {
        status(tr("No anthropometric model loaded: no file was chosen."));
        return;
    }
    const QString text = tr("Could not load the anthropometric model \"%1\".").arg(file);
    status(text);
    prompt->critical(tr("Error"), text);
}

QString Orvane_VirtualUserGenerator_MainWindow::askExportName()
{
    const QString name = prompt->saveFileName(tr("Save file to:"), QStringLiteral("./Data/Exported Models"),
                                              QString::fromLatin1(kModelFilter));
    // An empty name means the dialog was cancelled; otherwise ".usi" is appended unless the name
    // already contains "usi".
    if (name.isEmpty()) return QString();
    return GeneratorWorkflow::withExtension(name);
}

void Orvane_VirtualUserGenerator_MainWindow::exportModel()
{
    // Checked before asking for a name, so no save dialog opens without a motor generator.
    if (!flow.canExport()) {
        prompt->critical(tr("Error"), tr("Generator Not Initialized Yet!"));
        return;
    }
    const QString name = askExportName();
    if (name.isEmpty()) return;
    const int written = flow.exportModel(name);
    status(written ? tr("Virtual User Model Exported!") : tr("Virtual User Model Failed!"));
}

void Orvane_VirtualUserGenerator_MainWindow::exportPersona()
{
    if (flow.loadPersona() == 1) {
        status(tr("Persona Loaded."));
        const QString name = askExportName();
        if (!name.isEmpty()) {
            const int written = flow.exportPersona(name);
            status(written ? tr("Virtual User Model Exported!") : tr("Virtual User Model Failed!"));
        }
    } else {
        status(tr("Error loading Persona file."));
    }
    // Runs on every branch, so the motor generator, including one from Initialize, is dropped and
    // Export needs Initialize again.
    flow.endPersona();
}

void Orvane_VirtualUserGenerator_MainWindow::closeEvent(QCloseEvent* event)
{
    // Any answer other than Yes keeps the window open.
    if (prompt->question(tr("Exit?"), tr("Exit program?"), GeneratorPrompt::YesNo) == GeneratorPrompt::Yes)
        event->accept();
    else
        event->ignore();
}
