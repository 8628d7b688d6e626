#pragma once

// The modality compensation walk: when a scenario failed because the user
// lacks one modality, walk an interaction model's alternative task sequences
// depth first from its first task, showing which of them the user can still
// perform. A task that needs the excluded modality ends its sequence (red);
// any other task is acted out (interfaces lit, sentences spoken) and turns
// green; a task with nothing after it completes a sequence.
//
// The walk is planned in full when constructed (it depends only on the
// model), so a caller may list the alternatives first, perform the steps one
// by one (Next), take steps back (Previous), or run them all (RunToEnd):
//
//   ModalityCompensation data;                       // the three files
//   if (!data.Load(settings)) report data.GetLastError();
//   GuiModalityCompensationDialog dialog(data.GetModels(), data.GetInterfaces());
//   dialog.show();
//   data.PrepareDialog(dialog, settings);            // colours, current model
//   ModalityCompensationWalk walk(dialog.GetCurrentModel(), settings);
//   walk.RunToEnd(&dialog, data.GetSpeech(), &host);
//   dialog.exec();
//
// A transition back to a task already on the current sequence (a retry loop)
// is not walked again, and the walk stops after settings.maxSteps task visits,
// so a hostile model cannot keep it going.
#include "MInteractionModel.h"
#include "ModalityWalkSettings.h"
#include "modalitykit_global.h"

#include <string>
#include <vector>

class GuiModalityCompensationDialog;
class ModalityWalkHost;
namespace ModalityKitNS { class SpeechSynthesisModule; }

// One thing a step does besides colouring its task.
struct MODALITYKIT_EXPORT ModalityWalkAction {
    enum Kind { eWait = 0, eLightInterface = 1, eRestoreInterface = 2, eSay = 3 };
    Kind kind = eWait;
    int milliseconds = 0;         // eWait
    std::string interfaceName;    // eLightInterface, eRestoreInterface
    int voice = 0;                // eSay: 0 the user, 1 the system
    std::string text;             // eSay
};

// One visit of one task.
struct MODALITYKIT_EXPORT ModalityWalkStep {
    int task = -1;                // index in the model
    std::vector<int> sequence;    // task indices from the first task to this one
    bool fails = false;           // needs the excluded modality: the sequence ends red
    bool completes = false;       // nothing follows: the sequence succeeded
    std::vector<ModalityWalkAction> actions;  // empty when it fails
};

// One task sequence from the first task to where it ended.
struct MODALITYKIT_EXPORT ModalityAlternative {
    std::vector<int> tasks;       // task indices in order
    bool feasible = false;        // completed without the excluded modality
    int failingTask = -1;         // index of the task that ended it, when not feasible
};

// Everything the walk will do, in order.
struct MODALITYKIT_EXPORT ModalityWalkResult {
    std::vector<ModalityWalkStep> steps;
    std::vector<ModalityAlternative> alternatives;
    bool truncated = false;       // stopped at settings.maxSteps
    int NumFeasible() const;
};

class MODALITYKIT_EXPORT ModalityCompensationWalk {
public:
    // Colours the walk paints, as the user sees them.
    static const int kOrange[3], kRed[3], kGreen[3], kLit[3], kInterfaceIdle[3];

    // The model must outlive the walk; null gives an empty walk.
    explicit ModalityCompensationWalk(const MInteractionModel* model,
                                      const ModalityWalkSettings& settings = ModalityWalkSettings());

    const MInteractionModel* GetModel() const { return m_model; }
    const ModalityWalkResult& GetPlan() const { return m_plan; }
    const std::vector<ModalityAlternative>& ListAlternatives() const { return m_plan.alternatives; }
    // Task names of one alternative joined by " -> ".
    std::string DescribeAlternative(const ModalityAlternative& alternative) const;

    int GetNumSteps() const { return static_cast<int>(m_plan.steps.size()); }
    // Steps performed so far (0 before the first).
    int GetNumDone() const { return m_done; }
    bool AtEnd() const { return m_done >= GetNumSteps(); }

    // Performs the next step: shows and repaints the dialog, colours the task
    // orange, then either (excluded modality) waits, colours it red and warns,
    // or acts it out, colours it green and, when nothing follows, reports
    // success. Dialog, speech and host may each be null (nothing drawn,
    // nothing spoken, default host). False when there was no step left.
    bool Next(GuiModalityCompensationDialog* dialog, ModalityKitNS::SpeechSynthesisModule* speech,
              ModalityWalkHost* host);
    // Takes the last step back: the task colours return to what they were
    // before it (nothing is spoken or shown). False before the first step.
    bool Previous(GuiModalityCompensationDialog* dialog);
    // Performs every remaining step; returns the number performed.
    int RunToEnd(GuiModalityCompensationDialog* dialog, ModalityKitNS::SpeechSynthesisModule* speech,
                 ModalityWalkHost* host);

    // The warning shown when 'task' ends a sequence.
    static std::string FailureText(const MTask& task);
    static const char* FailureTitle() { return "Alternative task sequence failed"; }
    static const char* SuccessTitle() { return "Task Successful"; }
    static const char* SuccessText() { return "Alternative task sequence completed successfully!"; }
    // What performing a task of this name does (the phone-call script).
    static std::vector<ModalityWalkAction> ActionsForTask(const std::string& taskName);

private:
    void plan(int task, std::vector<int>& sequence);
    void paintStepsBefore(GuiModalityCompensationDialog* dialog, int count) const;

    const MInteractionModel* m_model;
    ModalityWalkSettings m_settings;
    ModalityWalkResult m_plan;
    std::vector<bool> m_onSequence;  // while planning: tasks of the sequence being built
    int m_done = 0;
};
