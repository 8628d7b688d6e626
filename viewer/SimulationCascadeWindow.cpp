/*
 * Lets the user pick a scene, a scenario and a list of user model files, then runs them through a
 * SimulationCascade on the set simulation and shows each user's state in the table. m_userModels
 * and the table rows are kept in step, so row i is user model i, and the core's state vector is
 * matched to the rows by index. The run is synchronous: onRun disables the inputs and runs the
 * cascade, and the core calls back through CascadeCallback into onCascadeEvent. That method
 * updates the table and bar and repaints them by hand. File pickers and boxes go through
 * dialogs().
 */
#include "SimulationCascadeWindow.h"

#include "ViewerDialogs.h"

#include "SimKernelObject.h"
#include "SimulationCascade.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The prompts double as the "not set" marker: onRun compares each line's text with them, so a
// chosen file is told apart only by differing from this text.
const char* const kScenePrompt = "<PRESS BUTTON TO SET SCENE MODEL>";
const char* const kScenarioPrompt = "<PRESS BUTTON TO SET SCENARIO MODEL>";

// Column order of the user table, matching the header labels set in the constructor.
enum Column { eColName = 0, eColStatus = 1, eColPath = 2 };

// Paths reach the cascade as local 8-bit strings.
std::string toStd(const QString& s) { return s.toLocal8Bit().toStdString(); }

// A read-only path line with its button beside it, in a titled group.
QGroupBox* fileGroup(QWidget* parent, const QString& title, const QString& prompt, const QString& button,
                     QLineEdit*& line, QPushButton*& push)
{
    QGroupBox* box = new QGroupBox(title, parent);
    QHBoxLayout* row = new QHBoxLayout(box);
    line = new QLineEdit(prompt, box);
    line->setReadOnly(true);
    push = new QPushButton(button, box);
    // Stretch 1 gives the spare width to the path line, and the button keeps its size hint.
    row->addWidget(line, 1);
    row->addWidget(push);
    return box;
}

}  // namespace

SimulationCascadeWindow::SimulationCascadeWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Simulation Cascade"));
    QVBoxLayout* layout = new QVBoxLayout(this);

    QPushButton* setScene = nullptr;
    QPushButton* setScenario = nullptr;
    // The set buttons are needed only to connect and size them here, so they are not kept as
    // members.
    m_sceneBox = fileGroup(this, tr("Scene Model"), tr(kScenePrompt), tr("Set Scene Model..."), m_sceneLine, setScene);
    m_scenarioBox = fileGroup(this, tr("Scenario Model"), tr(kScenarioPrompt), tr("Set Scenario Model..."),
                              m_scenarioLine, setScenario);
    layout->addWidget(m_sceneBox);
    layout->addWidget(m_scenarioBox);

    m_usersBox = new QGroupBox(tr("User Models"), this);
    QVBoxLayout* users = new QVBoxLayout(m_usersBox);
    // The table starts with no rows and three columns; addRow is the only place that adds rows.
    m_table = new QTableWidget(0, 3, m_usersBox);
    m_table->setHorizontalHeaderLabels({tr("Virtual User Model"), tr("Status"), tr("File Path")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells cannot be edited, so the table only shows what m_userModels holds.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setStretchLastSection(true);
    users->addWidget(m_table, 1);
    QHBoxLayout* userButtons = new QHBoxLayout;
    QPushButton* add = new QPushButton(tr("Add..."), m_usersBox);
    QPushButton* remove = new QPushButton(tr("Remove"), m_usersBox);
    QPushButton* clear = new QPushButton(tr("Clear All"), m_usersBox);
    userButtons->addWidget(add);
    userButtons->addWidget(remove);
    userButtons->addWidget(clear);
    userButtons->addStretch(1);
    users->addLayout(userButtons);
    layout->addWidget(m_usersBox, 1);

    m_paramsBox = new QGroupBox(tr("Simulation Parameters"), this);
    QHBoxLayout* params = new QHBoxLayout(m_paramsBox);
    m_levelCombo = new QComboBox(m_paramsBox);
    m_levelCombo->addItems({tr("Simulation Level 0 - Compare"), tr("Simulation Level 1 - Kinematic"),
                            tr("Simulation Level 2 - Dynamic")});
    // The same level the simulation panel starts with.
    m_levelCombo->setCurrentIndex(1);
    m_collisionCheck = new QCheckBox(tr("Collision Avoidance"), m_paramsBox);
    params->addWidget(m_levelCombo);
    params->addWidget(m_collisionCheck);
    params->addStretch(1);
    layout->addWidget(m_paramsBox);

    m_progressBox = new QGroupBox(tr("Progress"), this);
    QHBoxLayout* progress = new QHBoxLayout(m_progressBox);
    m_progress = new QProgressBar(m_progressBox);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    progress->addWidget(m_progress);
    m_progressBox->setEnabled(false);
    layout->addWidget(m_progressBox);

    QHBoxLayout* buttons = new QHBoxLayout;
    m_runButton = new QPushButton(tr("Run Cascade"), this);
    m_closeButton = new QPushButton(tr("Close"), this);
    buttons->addStretch(1);
    buttons->addWidget(m_runButton);
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);

    connect(setScene, &QPushButton::clicked, this, &SimulationCascadeWindow::onSetSceneModel);
    connect(setScenario, &QPushButton::clicked, this, &SimulationCascadeWindow::onSetScenarioModel);
    connect(add, &QPushButton::clicked, this, &SimulationCascadeWindow::onAddUserModel);
    connect(remove, &QPushButton::clicked, this, &SimulationCascadeWindow::onRemoveUserModel);
    connect(clear, &QPushButton::clicked, this, &SimulationCascadeWindow::onClearAllUserModels);
    connect(m_runButton, &QPushButton::clicked, this, &SimulationCascadeWindow::onRun);
    connect(m_closeButton, &QPushButton::clicked, this, &SimulationCascadeWindow::onCancel);

    // The two path lines end at the same place.
    const int buttonWidth = std::max(setScene->sizeHint().width(), setScenario->sizeHint().width());
    setScene->setMinimumWidth(buttonWidth);
    setScenario->setMinimumWidth(buttonWidth);
    // Sizes the empty table's columns to the header labels before the first show.
    fitTable();
    resize(820, 640);
}

ViewerDialogs* SimulationCascadeWindow::dialogs() const
{
    // When m_dialogs is unset the default dialogs are used, so SetDialogs(nullptr) switches back
    // to them.
    return m_dialogs ? m_dialogs : QtViewerDialogs::Default();
}

QString SimulationCascadeWindow::StateText(int state)
{
    // Any state other than running, succeeded or failed, including unknown values, reads
    // "Waiting".
    switch (state) {
    case SimulationCascade::eRunning: return tr("Running");
    case SimulationCascade::eSucceeded: return tr("Succeeded");
    case SimulationCascade::eFailed: return tr("Failed");
    default: return tr("Waiting");
    }
}

QColor SimulationCascadeWindow::StateColour(int state)
{
    switch (state) {
    // The same cases as StateText, with white for everything else.
    case SimulationCascade::eRunning: return QColor(255, 165, 0);
    case SimulationCascade::eSucceeded: return QColor(0, 255, 0);
    case SimulationCascade::eFailed: return QColor(255, 0, 0);
    default: return QColor(255, 255, 255);
    }
}

void SimulationCascadeWindow::onSetSceneModel()
{
    const QString f =
        dialogs()->getOpenFileName(this, tr("Set Scene Model File"), "./Data/SceneModels", tr("Scene Models (*.xml)"));
    // A cancelled dialog returns an empty name and leaves the line unchanged, whether it holds the
    // prompt or an earlier file.
    if (!f.isEmpty()) m_sceneLine->setText(f);
}

void SimulationCascadeWindow::onSetScenarioModel()
{
    const QString f = dialogs()->getOpenFileName(this, tr("Set Scenario Model File"), "./Data/TaskModels",
                                                 tr("Scenario Models (*.xml)"));
    if (!f.isEmpty()) m_scenarioLine->setText(f);
}

void SimulationCascadeWindow::onAddUserModel()
{
    const QString f =
        dialogs()->getOpenFileName(this, tr("Add User Model File"), "./Data/UserModels", tr("User Models (*.usi)"));
    if (f.isEmpty()) return;
    // The list and the table grow together, so row i stays user model i. The same file can be
    // added twice and then gets two rows.
    m_userModels << f;
    addRow(f);
    fitTable();
}

void SimulationCascadeWindow::addRow(const QString& path)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    // completeBaseName drops only the last suffix: "/a/tall.v2.usi" shows as "tall.v2".
    m_table->setItem(row, eColName, new QTableWidgetItem(QFileInfo(path).completeBaseName()));
    QTableWidgetItem* status = new QTableWidgetItem;
    setStatus(status, SimulationCascade::eWaiting);
    m_table->setItem(row, eColStatus, status);
    m_table->setItem(row, eColPath, new QTableWidgetItem(path));
}

void SimulationCascadeWindow::onRemoveUserModel()
{
    const QList<QTableWidgetItem*> selected = m_table->selectedItems();
    if (selected.isEmpty()) return;
    // With single row selection, all selected items are in one row, so the first one gives the
    // row. The range check keeps the list and the table from being changed out of step.
    const int row = selected.front()->row();
    if (row < 0 || row >= m_userModels.size()) return;
    m_table->removeRow(row);
    m_userModels.removeAt(row);
}

void SimulationCascadeWindow::onClearAllUserModels()
{
    m_userModels.clear();
    m_table->setRowCount(0);
}

// Only hides the window; it keeps its files, rows and settings for the next time it is shown.
void SimulationCascadeWindow::onCancel() { hide(); }

bool SimulationCascadeWindow::InputsEnabled() const
{
    // All five must be enabled; during a run, setInputsEnabled(false) makes this false.
    return m_sceneBox->isEnabled() && m_scenarioBox->isEnabled() && m_usersBox->isEnabled() &&
           m_paramsBox->isEnabled() && m_runButton->isEnabled();
}

void SimulationCascadeWindow::setInputsEnabled(bool on)
{
    // The progress group and the Close button are not in this list; onRun switches the progress
    // group separately.
    for (QWidget* w : {static_cast<QWidget*>(m_sceneBox), static_cast<QWidget*>(m_scenarioBox),
                       static_cast<QWidget*>(m_usersBox), static_cast<QWidget*>(m_paramsBox),
                       static_cast<QWidget*>(m_runButton)})
        w->setEnabled(on);
}

void SimulationCascadeWindow::onRun()
{
    // This check only logs. The return for a missing simulation comes after the input checks, so
    // the user still learns which input is missing.
    if (!m_simulation) SimKernelObject::SimLogError("0580", "simulation pointer not set!\n");
    // A line still showing its prompt means no file was chosen. The checks go scene, scenario,
    // then users, and each stops at its warning.
    if (m_sceneLine->text() == tr(kScenePrompt)) {
        dialogs()->warning(this, tr("Scene Model has not been set"), tr("Please set the file for the Scene Model."));
        return;
    }
    if (m_scenarioLine->text() == tr(kScenarioPrompt)) {
        dialogs()->warning(this, tr("Scenario Model has not been set"),
                           tr("Please set the file for the Scenario Model."));
        return;
    }
    if (m_userModels.isEmpty()) {
        dialogs()->warning(this, tr("No Virtual User Model files have been added"),
                           tr("Please add one or more Virtual User Model files."));
        return;
    }
    // Nothing to run on; the log line above says why.
    if (!m_simulation) return;

    setInputsEnabled(false);
    m_progressBox->setEnabled(true);
    m_progress->setValue(0);
    // Paints the disabled state and the empty bar before Run blocks the event loop.
    repaint();

    // The cascade lives only for this call, and the callback gets this window as its context
    // pointer.
    SimulationCascade cascade(m_simulation);
    cascade.SetGuiCallback(this, &SimulationCascadeWindow::CascadeCallback);
    cascade.SetSceneModel(toStd(m_sceneLine->text()));
    cascade.SetScenarioModel(toStd(m_scenarioLine->text()));
    for (const QString& path : m_userModels) cascade.AddVirtualUserModel(toStd(path));
    cascade.SetSimulationLevel(m_levelCombo->currentIndex());
    cascade.SetCollisionAvoidance(m_collisionCheck->isChecked());
    cascade.SetDesignReportFolder(toStd(m_reportFolder));
    const bool ran = cascade.Run();
    // Whatever the core reported, the window takes input again.
    setInputsEnabled(true);
    // Only a true result from Run emits cascadeFinished.
    if (ran) emit cascadeFinished();
}

void SimulationCascadeWindow::CascadeCallback(void* window, int event, double progress, const std::vector<int>& states)
{
    // A null context is ignored; any other is taken to be a SimulationCascadeWindow, as onRun
    // passes it.
    if (window) static_cast<SimulationCascadeWindow*>(window)->onCascadeEvent(event, progress, states);
}

void SimulationCascadeWindow::onCascadeEvent(int event, double progress, const std::vector<int>& states)
{
    // The table first, so that a box the event opens shows the final states.
    if (static_cast<int>(states.size()) != m_table->rowCount()) {
        // The states vector must hold one entry per row, in row order. On a size mismatch every
        // status stays as it was and only an error is logged.
        SimKernelObject::SimLogError("0585", "user states do not match the table");
    } else {
        for (int row = 0; row < m_table->rowCount(); ++row) {
            QTableWidgetItem* item = m_table->item(row, eColStatus);
            if (!item) continue;
            setStatus(item, states[static_cast<size_t>(row)]);
        }
    }
    fitTable();
    // progress is a fraction: 0.37 sets the bar to 37, and the cast truncates, so 0.999 gives 99.
    if (event == SimulationCascade::eEventProgress) m_progress->setValue(static_cast<int>(progress * 100.0));
    if (event == SimulationCascade::eEventFinished) m_progress->setValue(100);
    // The event loop does not run while the cascade works: paint now.
    m_table->viewport()->repaint();
    m_progress->repaint();

    // A scenario problem opens a warning and the end opens an information box. Both then re-enable
    // the inputs, ahead of onRun doing so after Run returns; other events only update the table
    // and the bar.
    if (event == SimulationCascade::eEventScenarioProblem) {
        dialogs()->warning(this, tr("Problem in Loading the Scenario Model"),
                           tr("A problem has been presented while loading the scenario model. Check if the selected "
                              "scenario model matches the scene model."));
        setInputsEnabled(true);
    } else if (event == SimulationCascade::eEventFinished) {
        dialogs()->information(this, tr("Simulation Cascade Finished"), tr("Simulation cascade finished!"));
        setInputsEnabled(true);
    }
}

void SimulationCascadeWindow::setStatus(QTableWidgetItem* item, int state)
{
    item->setText(StateText(state));
    item->setBackground(StateColour(state));
    // Dark text stays readable on the colours while the table is disabled.
    item->setForeground(QColor(0, 0, 0));
}

void SimulationCascadeWindow::fitTable()
{
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();
    // Sizing every column to its contents undoes the stretch of the last one.
    m_table->horizontalHeader()->setStretchLastSection(false);
    // Switching the stretch off and on again makes the header stretch the last column once more.
    m_table->horizontalHeader()->setStretchLastSection(true);
}
