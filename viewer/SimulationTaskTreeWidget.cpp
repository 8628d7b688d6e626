/*
 * Shows the task manager's tasks as a tree of rows keyed by the identifier in column 0. Rebuild
 * clears the tree and refills it, parents before their sub-tasks, then calls RefreshStates, which
 * looks each row's identifier up in the manager and writes the state text into column 3. Every
 * programmatic change is made with signals blocked, so itemChanged never reaches OnItemToggled for
 * it. When a row becomes checked, OnItemToggled unchecks the other checked top-level rows and
 * emits selectedTaskChanged with that row's identifier. Columns are resized to their contents
 * after a rebuild and whenever a row is expanded.
 */
#include "SimulationTaskTreeWidget.h"

#include "Task.h"
#include "TaskManager.h"

#include <QFont>
#include <QTreeWidgetItemIterator>

#include <functional>

SimulationTaskTreeWidget::SimulationTaskTreeWidget(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName("SimulationTaskTreeWidget");
    setColumnCount(4);
    setHeaderLabels({tr("Task"), tr("Type"), tr("Description"), tr("State")});
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &SimulationTaskTreeWidget::OnItemDoubleClicked);
    connect(this, &QTreeWidget::itemChanged, this, &SimulationTaskTreeWidget::OnItemToggled);
    connect(this, &QTreeWidget::itemExpanded, this, &SimulationTaskTreeWidget::OnItemExpanded);
}

QString SimulationTaskTreeWidget::StateText(int state)
{
    return QString::fromLatin1(Task::StateToStr(state));
}

// Walks every row depth first, so the cost grows with the row count. With duplicate identifiers
// the first row met wins. The iterator wants a non-const tree, hence the cast; nothing is changed.
QTreeWidgetItem* SimulationTaskTreeWidget::FindRow(const QString& id) const
{
    for (QTreeWidgetItemIterator it(const_cast<SimulationTaskTreeWidget*>(this)); *it; ++it)
        if ((*it)->text(0) == id) return *it;
    return nullptr;
}

void SimulationTaskTreeWidget::Rebuild(const TaskManager* tasks)
{
    // Programmatic rows must not look like the user ticking one.
    const bool blocked = blockSignals(true);
    clear();
    if (tasks && tasks->GetRootTask()) {
        // Recursive, so each task's sub-tasks go under its row right after it is made. A task
        // whose parent has no row goes to the top level; only tasks with no parent at all are
        // bold, and only in the first three columns, so State keeps the normal font.
        std::function<void(const Task*)> add = [&](const Task* t) {
            QTreeWidgetItem* row = nullptr;
            const Task* parent = t->GetParentTask();
            // The parent row is found by identifier, which searches the whole tree once for each
            // task added.
            QTreeWidgetItem* parentRow = parent ? FindRow(QString::fromStdString(parent->GetId())) : nullptr;
            if (parentRow) {
                row = new QTreeWidgetItem(parentRow);
            } else {
                row = new QTreeWidgetItem(this);
                if (!parent) {
                    QFont bold = row->font(0);
                    bold.setBold(true);
                    for (int c = 0; c < 3; ++c) row->setFont(c, bold);
                }
            }
            row->setText(0, QString::fromStdString(t->GetId()));
            row->setText(1, QString::fromStdString(t->GetTypeStr()));
            row->setText(2, QString::fromStdString(t->GetDescription()));
            for (const Task* child : t->GetSubTasks()) add(child);
        };
        // The root task first, then any other top-level task in scenario order.
        add(tasks->GetRootTask());
        // Tasks that have a parent are skipped here, so they appear only when reached through some
        // task's sub-task list.
        for (int i = 0; i < tasks->GetNumTasks(); ++i) {
            const Task* t = tasks->GetTaskAt(i);
            if (t && !t->GetParentTask() && t != tasks->GetRootTask()) add(t);
        }
        expandAll();
    }
    // Restores the earlier blocking state instead of forcing it off, so a caller that had signals
    // blocked keeps them blocked.
    blockSignals(blocked);
    resizeColumns();
    // RefreshStates blocks signals on its own and fills column 3 for the new rows.
    RefreshStates(tasks);
}

void SimulationTaskTreeWidget::RefreshStates(const TaskManager* tasks)
{
    // Without a manager or a root task the tree is emptied instead of keeping rows from an earlier
    // scenario.
    if (!tasks || !tasks->GetRootTask()) {
        clear();
        return;
    }
    const bool blocked = blockSignals(true);
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        // A row whose identifier the manager no longer knows gets an empty State.
        const Task* t = tasks->GetTask((*it)->text(0).toStdString());
        const QString text = t ? StateText(t->GetState()) : QString();
        // Only texts that differ are written, so unchanged rows are left untouched.
        if ((*it)->text(3) != text) (*it)->setText(3, text);
    }
    blockSignals(blocked);
}

void SimulationTaskTreeWidget::OnItemDoubleClicked(QTreeWidgetItem*, int) {}

void SimulationTaskTreeWidget::OnItemToggled(QTreeWidgetItem* item, int column)
{
    // Unchecking, or a change in another column, does nothing; only a row becoming checked is
    // reported, and 'selected' is then always true.
    if (!item || column != 0 || item->checkState(0) != Qt::Checked) return;
    const bool blocked = blockSignals(true);
    // Only top-level rows are unchecked here, so a checked child row stays checked alongside the
    // new one.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = topLevelItem(i);
        if (other != item && other->checkState(0) == Qt::Checked) other->setCheckState(0, Qt::Unchecked);
    }
    blockSignals(blocked);
    // Emitted after signals are restored, so listeners receive it.
    emit selectedTaskChanged(item->text(0).toStdString(), true);
}

void SimulationTaskTreeWidget::OnItemExpanded(QTreeWidgetItem*) { resizeColumns(); }

void SimulationTaskTreeWidget::resizeColumns()
{
    for (int c = 0; c < 4; ++c) resizeColumnToContents(c);
}
