#pragma once

// State of the modality compensation view: the interaction model shown and the
// colour of each interface and task. It holds no widgets; the viewer draws it
// and may register a change callback to repaint.
#include "MInteractionModelManager.h"
#include "MInterfaceManager.h"
#include "modalitykit_global.h"

#include <map>
#include <string>

class MODALITYKIT_EXPORT GuiModalityCompensationDialog {
public:
    struct Color { int r = 255, g = 255, b = 255; };
    typedef void (*ChangeCallback)(void* context);

    GuiModalityCompensationDialog(MInteractionModelManager* models, MInterfaceManager* interfaces);

    void SetColorToInterface(const std::string& name, int r, int g, int b);
    void SetColorToTask(const MTask* task, int r, int g, int b);
    Color GetInterfaceColor(const std::string& name) const;
    Color GetTaskColor(const MTask* task) const;
    // True when the model exists.
    bool SetCurrentModel(int applicationArea, const std::string& name);
    MInteractionModel* GetCurrentModel() const { return m_current; }
    MInterfaceManager* GetInterfaceManager() const { return m_interfaces; }
    void SetChangeCallback(ChangeCallback fn, void* context) { m_fn = fn; m_ctx = context; }

private:
    void changed() { if (m_fn) m_fn(m_ctx); }
    MInteractionModelManager* m_models;
    MInterfaceManager* m_interfaces;
    MInteractionModel* m_current = nullptr;
    std::map<std::string, Color> m_interfaceColors;
    std::map<const MTask*, Color> m_taskColors;
    ChangeCallback m_fn = nullptr;
    void* m_ctx = nullptr;
};
