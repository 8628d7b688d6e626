#include "ModalityCompensationWalk.h"

#include "GuiModalityCompensationDialog.h"
#include "ModalityWalkHost.h"
#include "SpeechSynthesisModule.h"

#include <algorithm>

const int ModalityCompensationWalk::kOrange[3] = {255, 127, 0};
const int ModalityCompensationWalk::kRed[3] = {200, 0, 0};
const int ModalityCompensationWalk::kGreen[3] = {0, 220, 0};
const int ModalityCompensationWalk::kLit[3] = {0, 255, 0};
const int ModalityCompensationWalk::kInterfaceIdle[3] = {0, 150, 0};

namespace {

const int kFailPauseMs = 1000;
const int kOtherTaskPauseMs = 1000;
const int kSpeechPauseMs = 500;

ModalityWalkAction wait(int ms)
{
    ModalityWalkAction a;
    a.kind = ModalityWalkAction::eWait;
    a.milliseconds = ms;
    return a;
}

ModalityWalkAction light(const char* interfaceName, bool on)
{
    ModalityWalkAction a;
    a.kind = on ? ModalityWalkAction::eLightInterface : ModalityWalkAction::eRestoreInterface;
    a.interfaceName = interfaceName;
    return a;
}

// Speaking is always followed by a pause so the listener can take it in.
void say(std::vector<ModalityWalkAction>& out, int voice, const char* text)
{
    ModalityWalkAction a;
    a.kind = ModalityWalkAction::eSay;
    a.voice = voice;
    a.text = text;
    out.push_back(a);
    out.push_back(wait(kSpeechPauseMs));
}

void colourTask(GuiModalityCompensationDialog* dialog, const MTask* task, const int rgb[3])
{
    if (dialog) dialog->SetColorToTask(task, rgb[0], rgb[1], rgb[2]);
}

void repaint(GuiModalityCompensationDialog* dialog)
{
    if (dialog) dialog->ShowAndRepaint();
}

}  // namespace

int ModalityWalkResult::NumFeasible() const
{
    return static_cast<int>(std::count_if(alternatives.begin(), alternatives.end(),
                                          [](const ModalityAlternative& a) { return a.feasible; }));
}

ModalityCompensationWalk::ModalityCompensationWalk(const MInteractionModel* model, const ModalityWalkSettings& settings)
    : m_model(model), m_settings(settings)
{
    if (!m_model || !m_model->GetFirstTask()) return;
    std::vector<int> sequence;
    m_onSequence.assign(static_cast<size_t>(m_model->GetNumTasks()), false);
    plan(0, sequence);
    m_onSequence.clear();
}

void ModalityCompensationWalk::plan(int task, std::vector<int>& sequence)
{
    if (static_cast<int>(m_plan.steps.size()) >= std::max(0, m_settings.maxSteps)) {
        m_plan.truncated = true;
        return;
    }
    const MTask* t = m_model->GetTask(task);
    sequence.push_back(task);
    m_onSequence[static_cast<size_t>(task)] = true;
    ModalityWalkStep step;
    step.task = task;
    step.sequence = sequence;
    if (t->GetModality() == m_settings.excludedModality) {
        step.fails = true;
        m_plan.steps.push_back(step);
        m_plan.alternatives.push_back(ModalityAlternative{sequence, false, task});
        m_onSequence[static_cast<size_t>(task)] = false;
        sequence.pop_back();
        return;
    }
    step.actions = ActionsForTask(t->GetName());
    std::vector<int> next;
    for (int i : m_model->GetNextTaskIndices(task))
        if (!m_onSequence[static_cast<size_t>(i)]) next.push_back(i);
    step.completes = next.empty();
    m_plan.steps.push_back(step);
    if (step.completes) m_plan.alternatives.push_back(ModalityAlternative{sequence, true, -1});
    for (int n : next) plan(n, sequence);
    m_onSequence[static_cast<size_t>(task)] = false;
    sequence.pop_back();
}

std::vector<ModalityWalkAction> ModalityCompensationWalk::ActionsForTask(const std::string& taskName)
{
    std::vector<ModalityWalkAction> out;
    if (taskName == "Speak_command") {
        out.push_back(light("speech recognition", true));
        out.push_back(wait(kSpeechPauseMs));
        say(out, 0, "Use speech recognition device.");
        out.push_back(light("speech recognition", false));
    } else if (taskName == "Wait_recogniser_response") {
        out.push_back(light("speech synthesis", true));
        out.push_back(wait(kSpeechPauseMs));
        say(out, 1, "Speech recognition started. Input command, please.");
        out.push_back(light("speech synthesis", false));
    } else if (taskName == "Speak_name") {
        out.push_back(light("speech recognition", true));
        say(out, 0, "Call Dad");
        out.push_back(light("speech recognition", false));
        out.push_back(light("speech synthesis", true));
        say(out, 1, "Calling Dad.");
        out.push_back(light("speech synthesis", false));
    } else {
        out.push_back(wait(kOtherTaskPauseMs));
    }
    return out;
}

std::string ModalityCompensationWalk::FailureText(const MTask& task)
{
    const std::string m = MTask::ConvertModalityToStr(task.GetModality());
    return "Current alternative task sequence failed, because the current user model has a " + m +
           " disability.\n\n" + m + " modality is required for performing the task \"" + task.GetName() + "\". " +
           "\n\nThe Modality Compensation and Replacement Module will try another task sequence";
}

std::string ModalityCompensationWalk::DescribeAlternative(const ModalityAlternative& alternative) const
{
    std::string out;
    for (int i : alternative.tasks) {
        const MTask* t = m_model ? m_model->GetTask(i) : nullptr;
        if (!t) continue;
        if (!out.empty()) out += " -> ";
        out += t->GetName();
    }
    return out;
}

bool ModalityCompensationWalk::Next(GuiModalityCompensationDialog* dialog, ModalityKitNS::SpeechSynthesisModule* speech,
                                    ModalityWalkHost* host)
{
    if (AtEnd()) return false;
    ModalityWalkHost fallback;
    if (!host) host = &fallback;
    const ModalityWalkStep& step = m_plan.steps[static_cast<size_t>(m_done)];
    ++m_done;
    const MTask* task = m_model->GetTask(step.task);
    if (dialog) dialog->SetCurrentSequence(step.sequence);
    repaint(dialog);
    colourTask(dialog, task, kOrange);
    repaint(dialog);
    if (step.fails) {
        host->Wait(kFailPauseMs);
        colourTask(dialog, task, kRed);
        repaint(dialog);
        host->Warning(FailureTitle(), FailureText(*task));
        return true;
    }
    for (const ModalityWalkAction& a : step.actions) {
        switch (a.kind) {
        case ModalityWalkAction::eWait:
            host->Wait(a.milliseconds);
            break;
        case ModalityWalkAction::eLightInterface:
        case ModalityWalkAction::eRestoreInterface: {
            const int* c = a.kind == ModalityWalkAction::eLightInterface ? kLit : kInterfaceIdle;
            if (dialog) dialog->SetColorToInterface(a.interfaceName, c[0], c[1], c[2]);
            repaint(dialog);
            break;
        }
        case ModalityWalkAction::eSay:
            if (speech) speech->SayText(a.voice, a.text);
            break;
        }
    }
    colourTask(dialog, task, kGreen);
    repaint(dialog);
    if (step.completes) host->Information(SuccessTitle(), SuccessText());
    return true;
}

bool ModalityCompensationWalk::Previous(GuiModalityCompensationDialog* dialog)
{
    if (m_done == 0) return false;
    --m_done;
    paintStepsBefore(dialog, m_done);
    return true;
}

void ModalityCompensationWalk::paintStepsBefore(GuiModalityCompensationDialog* dialog, int count) const
{
    if (!dialog || !m_model) return;
    dialog->ClearTaskColors();
    dialog->SetCurrentSequence(count > 0 ? m_plan.steps[static_cast<size_t>(count - 1)].sequence : std::vector<int>());
    for (int i = 0; i < count; ++i) {
        const ModalityWalkStep& s = m_plan.steps[static_cast<size_t>(i)];
        colourTask(dialog, m_model->GetTask(s.task), s.fails ? kRed : kGreen);
    }
    dialog->ShowAndRepaint();
}

int ModalityCompensationWalk::RunToEnd(GuiModalityCompensationDialog* dialog, ModalityKitNS::SpeechSynthesisModule* speech,
                                       ModalityWalkHost* host)
{
    int n = 0;
    while (Next(dialog, speech, host)) ++n;
    return n;
}
