#pragma once

// The modality compensation window: the current interaction model's task
// graph (tasks as boxes coloured by the walk, transitions as arrows) beside a
// legend of the interfaces in their current colours. Every colouring call
// repaints it, so a walk is watched live.
#include "MInteractionModelManager.h"
#include "MInterfaceManager.h"
#include "modalitykit_global.h"

#include <QDialog>

#include <map>
#include <string>
#include <vector>

class QLabel;
class TaskGraphView;

class MODALITYKIT_EXPORT GuiModalityCompensationDialog : public QDialog {
    Q_OBJECT
public:
    struct Color {
        int r = 255, g = 255, b = 255;
    };
    typedef void (*ChangeCallback)(void* context);

    // Neither manager is owned; both must outlive the dialog (either may be null).
    GuiModalityCompensationDialog(MInteractionModelManager* models, MInterfaceManager* interfaces, QWidget* parent = nullptr);
    ~GuiModalityCompensationDialog() override;

    // Components are clamped to 0..255. Any name may be coloured; the legend
    // lists the interfaces of the interfaces file.
    void SetColorToInterface(const std::string& name, int r, int g, int b);
    // Tasks of the current model only; others are ignored.
    void SetColorToTask(const MTask* task, int r, int g, int b);
    // Every task back to white.
    void ClearTaskColors();
    // White for anything never coloured.
    Color GetInterfaceColor(const std::string& name) const;
    Color GetTaskColor(const MTask* task) const;

    // True when the model exists; it becomes the one drawn, all white.
    bool SetCurrentModel(int applicationArea, const std::string& name);
    MInteractionModel* GetCurrentModel() const { return m_current; }
    MInterfaceManager* GetInterfaceManager() const { return m_interfaces; }

    // The task sequence being tried, drawn with heavier arrows (task indices).
    void SetCurrentSequence(const std::vector<int>& tasks);
    const std::vector<int>& GetCurrentSequence() const { return m_sequence; }

    // Shows the dialog if hidden and paints it now (a walk blocks the event loop).
    void ShowAndRepaint();
    // Called after every change, besides the colorsChanged signal.
    void SetChangeCallback(ChangeCallback fn, void* context)
    {
        m_fn = fn;
        m_ctx = context;
    }
    TaskGraphView* GetGraphView() const { return m_view; }

signals:
    void colorsChanged();

private:
    void changed();

    MInteractionModelManager* m_models;
    MInterfaceManager* m_interfaces;
    MInteractionModel* m_current = nullptr;
    std::map<std::string, Color> m_interfaceColors;
    std::map<const MTask*, Color> m_taskColors;
    std::vector<int> m_sequence;
    ChangeCallback m_fn = nullptr;
    void* m_ctx = nullptr;
    QLabel* m_title = nullptr;
    TaskGraphView* m_view = nullptr;
};
