// The viewer's frame loop without drawing (no widget): input events, the
// simulation step, statistics, eye-view placement and eye-vision hand-over.
#include "EyeVisionDisplay.h"
#include "Viewer.h"
#include "ViewerDialogs.h"
#include "dtlite/Window.h"

#include "CSimKernelLibrary.h"
#include "Simulation.h"
#include "TaskManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Eye-vision display whose Open and Show do nothing, so the viewer can hand over eye images each
// frame without any window being opened.
struct NoEyeWindows : EyeVisionDisplay {
    void Open(int, const std::string&) override {}
    void Show(int, const VisionImage&) override {}
};

// Dialogs that return at once: both file prompts give an empty QString, question answers false,
// and warnings and information show nothing, so no modal box can stop the frame loop.
struct SilentDialogs : ViewerDialogs {
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return QString(); }
    QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return QString(); }
    void warning(QWidget*, const QString&, const QString&) override {}
    void information(QWidget*, const QString&, const QString&) override {}
    bool question(QWidget*, const QString&, const QString&) override { return false; }
};

// Joins rel to SUITE_SOURCE_DIR with a slash, so the data is found from the source tree whatever
// the working directory.
std::string data(const char* rel) { return std::string(SUITE_SOURCE_DIR) + "/" + rel; }

void loadDemo(Viewer& viewer)
{
    viewer.OpenConfiguration(QString::fromStdString(data("Data/OrvSim-3D Configurations/KitchenNormalUser.OS3Dconfig")));
}

// Shuts the kernel library down before building the viewer and again after releasing it, so no
// kernel state from another benchmark carries into or out of this one.
void BM_FrameIdleDemoScene(benchmark::State& state)
{
    CSimKernelLibrary::Instance()->Shutdown();
    dtlite::Window::EnableQtWidgets(false);
    NoEyeWindows eyes;
    SilentDialogs dialogs;
    osg::ref_ptr<Viewer> viewer = new Viewer(nullptr, &eyes);
    viewer->SetDialogs(&dialogs);
    loadDemo(*viewer);
    // Each timed iteration is one whole Step with a 1/60 s frame time.
    for (auto _ : state) viewer->Step(1.0 / 60.0);
    // Releases the viewer before the second Shutdown; otherwise its destructor would run only when
    // the ref_ptr leaves scope, after the library was shut down.
    viewer = nullptr;
    CSimKernelLibrary::Instance()->Shutdown();
}
BENCHMARK(BM_FrameIdleDemoScene)->Unit(benchmark::kMicrosecond);

void BM_FrameRunningScenario(benchmark::State& state)
{
    CSimKernelLibrary::Instance()->Shutdown();
    dtlite::Window::EnableQtWidgets(false);
    NoEyeWindows eyes;
    SilentDialogs dialogs;
    osg::ref_ptr<Viewer> viewer = new Viewer(nullptr, &eyes);
    viewer->SetDialogs(&dialogs);
    loadDemo(*viewer);
    // A null task manager means the loaded configuration has no scenario to run, so the benchmark
    // is skipped.
    TaskManager* tasks = viewer->GetSimulation()->GetTaskManager();
    if (!tasks) {
        state.SkipWithError("the demo configuration has no scenario");
        return;
    }
    // Run state 1 is the one the loop keeps the scenario in.
    tasks->SetRunState(1);
    for (auto _ : state) {
        // Keep it running: restart outside the timing when a run ends (the
        // end-of-run boxes are not part of the frame loop).
        if (tasks->GetRunState() != 1) {
            state.PauseTiming();
            viewer->GetSimulation()->Reset();
            tasks->SetRunState(1);
            state.ResumeTiming();
        }
        // PreFrame then PostFrame with the same 1/60 s step make up each timed frame.
        viewer->PreFrame(1.0 / 60.0);
        viewer->PostFrame(1.0 / 60.0);
    }
    viewer = nullptr;
    CSimKernelLibrary::Instance()->Shutdown();
}
BENCHMARK(BM_FrameRunningScenario)->Unit(benchmark::kMicrosecond);

}  // namespace
