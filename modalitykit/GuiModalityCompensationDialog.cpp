#include "GuiModalityCompensationDialog.h"

#include "TaskGraphView.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {
int clamp255(int v) { return std::max(0, std::min(255, v)); }
}

GuiModalityCompensationDialog::GuiModalityCompensationDialog(MInteractionModelManager* models, MInterfaceManager* interfaces,
                                                             QWidget* parent)
    : QDialog(parent), m_models(models), m_interfaces(interfaces)
{
    setWindowTitle(tr("Modality Compensation and Replacement"));
    m_title = new QLabel(tr("No interaction model selected"), this);
    QFont f = m_title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    m_title->setFont(f);
    m_view = new TaskGraphView(this, this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_view, 1);
    layout->addWidget(buttons);
    resize(1000, 680);
}

GuiModalityCompensationDialog::~GuiModalityCompensationDialog() = default;

void GuiModalityCompensationDialog::changed()
{
    m_view->update();
    emit colorsChanged();
    if (m_fn) m_fn(m_ctx);
}

void GuiModalityCompensationDialog::SetColorToInterface(const std::string& name, int r, int g, int b)
{
    m_interfaceColors[name] = Color{clamp255(r), clamp255(g), clamp255(b)};
    changed();
}

void GuiModalityCompensationDialog::SetColorToTask(const MTask* task, int r, int g, int b)
{
    if (!task || !m_current || m_current->IndexOf(task) < 0) return;
    m_taskColors[task] = Color{clamp255(r), clamp255(g), clamp255(b)};
    changed();
}

void GuiModalityCompensationDialog::ClearTaskColors()
{
    m_taskColors.clear();
    changed();
}

GuiModalityCompensationDialog::Color GuiModalityCompensationDialog::GetInterfaceColor(const std::string& name) const
{
    auto it = m_interfaceColors.find(name);
    return it == m_interfaceColors.end() ? Color() : it->second;
}

GuiModalityCompensationDialog::Color GuiModalityCompensationDialog::GetTaskColor(const MTask* task) const
{
    auto it = m_taskColors.find(task);
    return it == m_taskColors.end() ? Color() : it->second;
}

bool GuiModalityCompensationDialog::SetCurrentModel(int applicationArea, const std::string& name)
{
    MInteractionModel* m = m_models ? m_models->FindModel(applicationArea, name) : nullptr;
    if (!m) return false;
    m_current = m;
    m_taskColors.clear();
    m_sequence.clear();
    m_title->setText(tr("Interaction model \"%1\" (application area %2): %3 tasks")
                         .arg(QString::fromStdString(name))
                         .arg(applicationArea)
                         .arg(m->GetNumTasks()));
    m_view->ModelChanged();
    changed();
    return true;
}

void GuiModalityCompensationDialog::SetCurrentSequence(const std::vector<int>& tasks)
{
    m_sequence = tasks;
    changed();
}

void GuiModalityCompensationDialog::ShowAndRepaint()
{
    if (!isVisible()) show();
    repaint();
}
