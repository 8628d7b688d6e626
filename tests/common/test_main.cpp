// Shared main of every test binary: the environment a test needs is set here,
// because ctest may start the binary without it.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>

#ifdef SUITE_TEST_GUI
#include <QApplication>
#else
#include <QCoreApplication>
#endif

// Leaks that belong to Qt's platform plugins, fontconfig and the GL stack, not
// to the suite. Built into the binary (and not only passed through the test
// environment) because ctest lists the tests of a binary without that
// environment.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libQt5Gui\n"
           "leak:libQt5Widgets\n"
           "leak:libQt5Core\n"
           "leak:libqoffscreen\n"
           "leak:libqxcb\n"
           "leak:libQt5XcbQpa\n"
           "leak:libdbus\n"
           "leak:libglib\n"
           "leak:libGLX\n"
           "leak:libGL\n"
           "leak:libEGL\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libX11\n"
           "leak:libxcb\n";
}

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no application object (and no display).
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
#ifdef SUITE_TEST_GUI
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
