#include "GuiModalityCompensationDialog.h"

#include <algorithm>

namespace {
int clamp255(int v) { return std::max(0, std::min(255, v)); }
}

GuiModalityCompensationDialog::GuiModalityCompensationDialog(MInteractionModelManager* models, MInterfaceManager* interfaces)
    : m_models(models), m_interfaces(interfaces)
{
}

void GuiModalityCompensationDialog::SetColorToInterface(const std::string& name, int r, int g, int b)
{
    m_interfaceColors[name] = Color{clamp255(r), clamp255(g), clamp255(b)};
    changed();
}

void GuiModalityCompensationDialog::SetColorToTask(const MTask* task, int r, int g, int b)
{
    if (!task) return;
    m_taskColors[task] = Color{clamp255(r), clamp255(g), clamp255(b)};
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
    changed();
    return true;
}
