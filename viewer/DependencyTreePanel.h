#pragma once

// Dock mirroring the core's object tree: one row per node (class name, name),
// coloured by the part of the simulation it belongs to.
#include "ViewerDock.h"

#include <QColor>

class QTreeWidget;
class QTreeWidgetItem;
class SimKernelNode;

class DependencyTreePanel : public ViewerDock {
    Q_OBJECT
public:
    explicit DependencyTreePanel(QWidget* parent = nullptr);

    // The node whose children become the top-level rows (the simulation).
    void SetSimulation(SimKernelNode* simulation) { m_simulation = simulation; }
    SimKernelNode* GetSimulation() const { return m_simulation; }
    void Rebuild();

    QTreeWidget* GetTree() const { return m_tree; }
    // Row colour of a node; invalid QColor when the row keeps the default.
    static QColor RowColor(const SimKernelNode* node);

private:
    void addNode(QTreeWidgetItem* parent, const SimKernelNode* node, int depth);

    SimKernelNode* m_simulation = nullptr;
    QTreeWidget* m_tree;
};
