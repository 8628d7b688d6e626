#pragma once

// Window that runs several virtual user models one after another through one
// scene and scenario, and shows each user's state while the core works.
#include <QColor>
#include <QDialog>
#include <QStringList>

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class Simulation;
class ViewerDialogs;

class SimulationCascadeWindow : public QDialog {
    Q_OBJECT
public:
    explicit SimulationCascadeWindow(QWidget* parent = nullptr);

    void SetSimulation(Simulation* simulation) { m_simulation = simulation; }
    Simulation* GetSimulation() const { return m_simulation; }
    // Boxes and file dialogs (tests put their own in); null: the real ones.
    void SetDialogs(ViewerDialogs* dialogs) { m_dialogs = dialogs; }
    // Where the design reports of the runs go (named by design).
    void SetDesignReportFolder(const QString& folder) { m_reportFolder = folder; }

    const QStringList& GetUserModels() const { return m_userModels; }
    QLineEdit* GetSceneLine() const { return m_sceneLine; }
    QLineEdit* GetScenarioLine() const { return m_scenarioLine; }
    QTableWidget* GetUserTable() const { return m_table; }
    QComboBox* GetLevelCombo() const { return m_levelCombo; }
    QCheckBox* GetCollisionCheck() const { return m_collisionCheck; }
    QProgressBar* GetProgressBar() const { return m_progress; }
    QPushButton* GetRunButton() const { return m_runButton; }
    // True while the scene, scenario, user and parameter groups take input.
    bool InputsEnabled() const;

    // What the core calls while a cascade runs (window: this window).
    static void CascadeCallback(void* window, int event, double progress, const std::vector<int>& states);
    // Status text and cell colour of a user state (0 waiting .. 3 failed).
    static QString StateText(int state);
    static QColor StateColour(int state);

signals:
    // A cascade ran (the simulation now holds its scene, scenario and last user).
    void cascadeFinished();

public slots:
    void onSetSceneModel();
    void onSetScenarioModel();
    void onAddUserModel();
    void onRemoveUserModel();
    void onClearAllUserModels();
    void onRun();
    void onCancel();

private:
    ViewerDialogs* dialogs() const;
    void onCascadeEvent(int event, double progress, const std::vector<int>& states);
    void setInputsEnabled(bool on);
    void addRow(const QString& path);
    void fitTable();
    static void setStatus(QTableWidgetItem* item, int state);

    Simulation* m_simulation = nullptr;
    ViewerDialogs* m_dialogs = nullptr;
    QStringList m_userModels;
    QString m_reportFolder = "Data/DesignReports";

    QGroupBox* m_sceneBox = nullptr;
    QGroupBox* m_scenarioBox = nullptr;
    QGroupBox* m_usersBox = nullptr;
    QGroupBox* m_paramsBox = nullptr;
    QGroupBox* m_progressBox = nullptr;
    QLineEdit* m_sceneLine = nullptr;
    QLineEdit* m_scenarioLine = nullptr;
    QTableWidget* m_table = nullptr;
    QComboBox* m_levelCombo = nullptr;
    QCheckBox* m_collisionCheck = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_runButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};
