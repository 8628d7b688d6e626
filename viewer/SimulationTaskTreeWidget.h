#pragma once

// The scenario's tasks as a tree: identifier, type, description and state,
// nested like the scenario. Top-level tasks are bold.
#include <QTreeWidget>

#include <string>

class TaskManager;

class SimulationTaskTreeWidget : public QTreeWidget {
    Q_OBJECT
public:
    explicit SimulationTaskTreeWidget(QWidget* parent = nullptr);

    // Rows for every task of the scenario (empty without one), then the states.
    void Rebuild(const TaskManager* tasks);
    // Writes each row's task state into the State column.
    void RefreshStates(const TaskManager* tasks);

    // The first row, depth first, whose Task column reads id (null if none).
    QTreeWidgetItem* FindRow(const QString& id) const;

    static QString StateText(int state);

signals:
    void selectedTaskChanged(std::string id, bool selected);

public slots:
    void OnItemDoubleClicked(QTreeWidgetItem* item, int column);
    void OnItemToggled(QTreeWidgetItem* item, int column);
    void OnItemExpanded(QTreeWidgetItem* item);

private:
    void resizeColumns();
};
