// Drawing into a real OpenGL context (an X display; skipped without one).
#include "../ViewerTestSupport.h"

#include "CameraGrabImageCallback.h"
#include "EyeRenderTargets.h"
#include "MainWindow.h"
#include "Viewer.h"
#include "dtlite/Camera.h"
#include "dtlite/OsgGLWidget.h"
#include "dtlite/Window.h"

#include "HumanModel.h"
#include "Simulation.h"
#include "Task.h"
#include "TaskManager.h"
#include "VisionImage.h"
#include "VisionModel.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY") || QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no X display";
        resetCore();
        dtlite::Window::EnableQtWidgets(true);
        window.reset(new MainWindow);
        window->SetDialogs(&dialogs);
        viewer = new Viewer(window.get(), &display);
        viewer->SetDialogs(&dialogs);
        window->SetViewer(viewer.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        viewer = nullptr;
        resetCore();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            viewer->Step(1.0 / 60.0);
            QApplication::processEvents();
        }
    }
    RecordingDialogs dialogs;
    RecordingEyeDisplay display;
    std::unique_ptr<MainWindow> window;
    osg::ref_ptr<Viewer> viewer;
};

// Share of pixels that differ clearly from a colour.
double shareDiffering(const QImage& img, QRgb clear, int x0, int y0, int w, int h)
{
    long differ = 0, total = 0;
    for (int y = y0; y < y0 + h && y < img.height(); ++y)
        for (int x = x0; x < x0 + w && x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            ++total;
            if (std::abs(qRed(p) - qRed(clear)) + std::abs(qGreen(p) - qGreen(clear)) +
                    std::abs(qBlue(p) - qBlue(clear)) > 24)
                ++differ;
        }
    return total ? static_cast<double>(differ) / static_cast<double>(total) : 0.0;
}

TEST_F(RenderFixture, DemoConfigurationDrawsSceneAndEyeViews)
{
    viewer->OpenConfiguration("Data/OrvSim-3D Configurations/KitchenNormalUser.OS3Dconfig");
    frames(5);
    dtlite::OsgGLWidget* gl = window->GetGLWidget();
    ASSERT_NE(gl, nullptr);
    EXPECT_GT(gl->PaintCount(), 0u);
    const QImage img = gl->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(img.isNull());
    const osg::Vec4 c = viewer->GetCamera()->GetOSGCamera()->getClearColor();
    const QRgb clear = qRgb(int(c.r() * 255 + 0.5f), int(c.g() * 255 + 0.5f), int(c.b() * 255 + 0.5f));
    // The kitchen fills a good part of the main view below the eye strip.
    EXPECT_GT(shareDiffering(img, clear, 0, 170, img.width(), img.height() - 170), 0.2);

    HumanModel* human = viewer->GetSimulation()->GetHumanModel();
    ASSERT_NE(human, nullptr);
    if (!human->HasEyeTransforms()) GTEST_SKIP() << "the body has no eyes";
    ASSERT_NE(viewer->GetGrabCallback(0), nullptr);
    EXPECT_GT(viewer->GetGrabCallback(0)->GetGrabCount(), 0u);
    osg::Image* eye = viewer->GetEyeImage(0);
    ASSERT_NE(eye, nullptr);
    // Drawn off screen at the eye windows' size, not the strip's.
    EXPECT_EQ(eye->s(), EyeRenderTargets::kWidth);
    EXPECT_EQ(eye->t(), EyeRenderTargets::kHeight);
    ASSERT_NE(viewer->GetEyeInsetImage(0), nullptr);
    EXPECT_EQ(viewer->GetEyeInsetImage(0)->s(), EyeRenderTargets::kInsetWidth);
    EXPECT_GT(display.shows[0], 0);
    EXPECT_GT(display.shows[1], 0);
    EXPECT_EQ(display.last[0].width, EyeRenderTargets::kWidth);
    EXPECT_EQ(display.last[0].height, EyeRenderTargets::kHeight);
    if (std::getenv("VIEWER_TEST_DUMP")) {
        img.save("/tmp/viewer_fb.png");
        QImage e(eye->data(), eye->s(), eye->t(), eye->getRowStepInBytes(), QImage::Format_RGB888);
        e.mirrored().save("/tmp/viewer_eye.png");
        QImage o(display.last[0].data(), display.last[0].width, display.last[0].height, display.last[0].width * 3,
                 QImage::Format_RGB888);
        o.save("/tmp/viewer_eye_out.png");
    }
    // What the eye sees is not just the clear colour either.
    const osg::Vec4 ec = viewer->GetEyeCamera(0)->GetOSGCamera()->getClearColor();
    const QRgb eyeClear = qRgb(int(ec.r() * 255 + 0.5f), int(ec.g() * 255 + 0.5f), int(ec.b() * 255 + 0.5f));
    EXPECT_GT(shareDiffering(img, eyeClear, 0, 0, 200, 160), 0.1);
}

// Mean absolute difference of horizontal neighbours over one channel: how
// much fine detail an image holds.
double detail(const VisionImage& img)
{
    double sum = 0.0;
    long n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 1; x < img.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * img.width + x) * 3 + 1;
            sum += std::abs(int(img.pixels[i]) - int(img.pixels[i - 3]));
            ++n;
        }
    return n ? sum / n : 0.0;
}

// Share of clearly lit pixels that the user sees at under 60 % of their brightness.
double darkened(const VisionImage& in, const VisionImage& out)
{
    long lit = 0, dark = 0;
    for (size_t i = 1; i < in.pixels.size() && i < out.pixels.size(); i += 3) {
        if (in.pixels[i] < 40) continue;
        ++lit;
        if (out.pixels[i] < 0.6 * in.pixels[i]) ++dark;
    }
    return lit ? static_cast<double>(dark) / lit : 0.0;
}

void save(const VisionImage& img, const std::string& path)
{
    QImage(img.data(), img.width, img.height, img.width * 3, QImage::Format_RGB888).save(QString::fromStdString(path));
}

struct OvenEyes {
    const char* user;
    double detailKept;   // at most this share of the inset's fine detail survives (1: all of it)
    bool fieldLoss;      // parts of the whole field go dark
    bool glare;          // the hood light veils the middle of the field
};

class OvenEyeWindows : public RenderFixture, public ::testing::WithParamInterface<OvenEyes> {};

// The right eye's window once the mode label has been read (the run reduced
// to that task, so that the eyes stay on the label): the cataract blurs the
// magnified label and the hood light veils the field, glaucoma darkens parts
// of the field, a normal eye changes nothing.
TEST_P(OvenEyeWindows, ShowWhatTheEyesAllow)
{
    const OvenEyes& c = GetParam();
    ASSERT_TRUE(viewer->OpenConfiguration(QString("Data/OrvSim-3D Configurations/Oven%1.OS3Dconfig").arg(c.user)));
    QTemporaryDir dir;
    const QString scenario = dir.filePath("ReadModeLabel.xml");
    {
        QFile f(scenario);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<Scenario name=\"Read\" scene=\"Kitchen with oven\" start=\"-0.8 -0.95 0\" heading=\"0\">"
                "<Task id=\"ReadModeLabel\" type=\"Read\" target=\"Mode label\" timeLimit=\"5\"/></Scenario>");
    }
    ASSERT_TRUE(viewer->OpenScenario(scenario));
    Simulation* sim = viewer->GetSimulation();
    HumanModel* human = sim->GetHumanModel();
    ASSERT_NE(human, nullptr);
    if (!human->HasEyeTransforms()) GTEST_SKIP() << "the body has no eyes";
    TaskManager* tasks = sim->GetTaskManager();
    tasks->SetRunState(TaskManager::eRunning);
    for (int i = 0; i < 300 && tasks->GetRunState() == TaskManager::eRunning; ++i) frames(1);
    ASSERT_NE(tasks->GetRunState(), TaskManager::eRunning);
    frames(2);   // the posture the label was judged in, drawn

    const VisionModel* whole = human->GetVisionModel();
    const VisionModel* inset = viewer->GetInsetVisionModel();
    ASSERT_EQ(whole->GetInputImage(1).width, EyeRenderTargets::kWidth);
    ASSERT_EQ(inset->GetInputImage(1).width, EyeRenderTargets::kInsetWidth);
    const double sharpIn = detail(inset->GetInputImage(1)), sharpOut = detail(inset->GetOutputImage(1));
    const double dark = darkened(whole->GetInputImage(1), whole->GetOutputImage(1));
    std::printf("%s: inset detail %.3f -> %.3f, darkened share %.3f, centre veil %.4f\n", c.user, sharpIn, sharpOut, dark,
                whole->GetCentreVeil(1));
    EXPECT_GT(sharpIn, 0.5);   // the label is in the inset
    EXPECT_LE(sharpOut, c.detailKept * sharpIn + 1e-9);
    if (c.detailKept >= 1.0) {
        EXPECT_DOUBLE_EQ(sharpOut, sharpIn);
    }
    if (c.fieldLoss) {
        EXPECT_GT(dark, 0.01);
    } else {
        EXPECT_LT(dark, 0.001);
    }
    // The glaucoma user's eyes are a little glare-sensitive too (a veil of 0.001).
    if (c.glare) {
        EXPECT_GT(whole->GetCentreVeil(1), 0.003);
    } else {
        EXPECT_LT(whole->GetCentreVeil(1), 0.002);
    }
    EXPECT_EQ(display.last[1].width, EyeRenderTargets::kWidth);
    if (const char* dumpDir = std::getenv("VIEWER_TEST_DUMP")) {
        const std::string base = std::string(dumpDir) + "/" + c.user;
        save(display.last[0], base + "_left_window.png");
        save(display.last[1], base + "_right_window.png");
        save(inset->GetInputImage(1), base + "_right_inset_drawn.png");
        save(inset->GetOutputImage(1), base + "_right_inset_seen.png");
    }
}

INSTANTIATE_TEST_SUITE_P(Users, OvenEyeWindows,
                         ::testing::Values(OvenEyes{"NormalUser", 1.0, false, false},
                                           OvenEyes{"CataractUser", 0.4, false, true},
                                           OvenEyes{"GlaucomaUser", 0.8, true, false}),
                         [](const ::testing::TestParamInfo<OvenEyes>& i) { return std::string(i.param.user); });

}  // namespace
