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

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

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

}  // namespace
