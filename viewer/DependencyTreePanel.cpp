/*
 * Dock listing the simulation's node tree: Rebuild clears the widget and adds every child of the
 * node given to SetSimulation, recursively, with its class name and node name. RowColor gives each
 * row a background by the simulation part the node belongs to; only group rows start expanded.
 * SetSimulation must be called before Rebuild, or the tree stays empty.
 */
#include "DependencyTreePanel.h"

#include "SimKernelNode.h"
#include "SimKernelObject.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {
// Deeper trees than this are cut: a cyclic or corrupt tree must not hang the GUI.
const int kMaxDepth = 256;
}

DependencyTreePanel::DependencyTreePanel(QWidget* parent)
    : ViewerDock(tr("Simulation Dependecy Tree"), parent), m_tree(new QTreeWidget(this))
{
    setObjectName("DependencyTreePanel");
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels(QStringList() << tr("Simulation Item") << tr("ID"));
    m_tree->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_tree->setColumnWidth(0, 260);
    m_tree->setAlternatingRowColors(false);
    setWidget(m_tree);
}

// The checks run in this order and the first match wins, so a node that is of several of these
// types gets the earliest colour.
QColor DependencyTreePanel::RowColor(const SimKernelNode* node)
{
    if (!node) return QColor();
    if (node->IsOfTypeOrDescendantOf(SimKernelNode::eHumanModel)) return QColor(202, 255, 112);
    if (node->IsOfTypeOrDescendantOf(SimKernelNode::eSceneModel)) return QColor(235, 199, 158);
    if (node->IsOfTypeOrDescendantOf(SimKernelNode::eTaskManager)) return QColor(198, 226, 255);
    if (node->IsOfTypeOrDescendantOf(SimKernelNode::eWheelchairModel)) return QColor(128, 128, 255);
    // Groups are matched by their exact class only, not by descendants.
    if (node->GetClassType() == SimKernelNode::eGroup) return QColor(220, 220, 220);
    return QColor();
}

void DependencyTreePanel::Rebuild()
{
    m_tree->clear();
    if (!m_simulation) {
        SimKernelObject::SimLogError("0684");
        return;
    }
    for (const SimKernelNode* child : m_simulation->GetChildren()) addNode(nullptr, child, 0);
}

void DependencyTreePanel::addNode(QTreeWidgetItem* parent, const SimKernelNode* node, int depth)
{
    // Top rows have depth 0; a node more than 256 levels below them is dropped with its whole
    // subtree.
    if (!node || depth > kMaxDepth) return;
    const int type = node->GetClassType();
    // A class type outside the name table shows as "Unknown (n)".
    const char* className = type >= 0 && type < SimKernelNode::eClassTypeCount ? SimKernelNode::t_vClassToStr[type] : nullptr;
    QTreeWidgetItem* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, className ? QString::fromUtf8(className) : QString("Unknown (%1)").arg(type));
    item->setText(1, QString::fromStdString(node->GetName()));
    const QColor color = RowColor(node);
    if (color.isValid()) {
        item->setBackground(0, color);
        item->setBackground(1, color);
    }
    for (const SimKernelNode* child : node->GetChildren()) addNode(item, child, depth + 1);
    // Set after the children are added; only group rows open.
    item->setExpanded(type == SimKernelNode::eGroup);
}
