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

// Sanitizer settings live in the binary rather than in the test environment:
// ctest lists the tests of a binary without that environment, and a list of
// variables does not survive the test-discovery properties intact.
// Leaks that belong to Qt's platform plugins, fontconfig and the GL stack are
// not the suite's. Mesa's software GL driver keeps a few bytes for the life of
// the process with no frames LeakSanitizer can attribute, so the GL binaries
// do not check leaks; the offscreen suites exercise the same classes.
#define SUITE_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used))

SUITE_SANITIZER_HOOK const char* __asan_default_options()
{
#ifdef SUITE_TEST_GL
    return "detect_leaks=0:abort_on_error=0";
#else
    return "detect_leaks=1:abort_on_error=0";
#endif
}

SUITE_SANITIZER_HOOK const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

SUITE_SANITIZER_HOOK const char* __lsan_default_options() { return "print_suppressions=0"; }

SUITE_SANITIZER_HOOK const char* __lsan_default_suppressions()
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
#ifndef SUITE_TEST_GL
    // With a display present the offscreen platform opens a GLX context for
    // the shared OpenGL context, and in binaries that also link the GL
    // dispatch library (the viewer's) the Mesa vendor library is unloaded at
    // exit with a few bytes still held: LeakSanitizer then reports them from
    // an unknown module that no suppression can name. Only the GL binaries
    // need a context; the others run the same without one.
    if (!std::getenv("QT_QPA_OFFSCREEN_NO_GLX")) setenv("QT_QPA_OFFSCREEN_NO_GLX", "1", 1);
#endif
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
