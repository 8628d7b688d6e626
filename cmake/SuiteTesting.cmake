include(GoogleTest)
find_package(GTest REQUIRED)

# suite_add_gtest(<name> SOURCES ... LIBS ... [GUI] [GL])
# One GoogleTest binary per tested folder. Tests run from the repository root
# so that "./Config" and "./Data" resolve as they do for the programs; tests
# that write use temporary folders. GUI tests get a QApplication on Qt's
# offscreen platform; GL tests need an X display (make test runs ctest under
# xvfb-run) and skip themselves without one.
function(suite_add_gtest name)
  cmake_parse_arguments(ARG "GUI;GL" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/common/test_main.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock Qt5::Test Qt5::Widgets)
  target_compile_definitions(${name} PRIVATE SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    SUITE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(ARG_GUI OR ARG_GL)
    target_compile_definitions(${name} PRIVATE SUITE_TEST_GUI=1)
  endif()
  set(platform offscreen)
  set(leaks 1)
  if(ARG_GL)
    set(platform xcb)
    # Mesa's software GL driver keeps a few bytes for the life of the process
    # with no frames LeakSanitizer can attribute; leaks of our own code are
    # caught by the offscreen suites, which exercise the same classes.
    set(leaks 0)
  endif()
  suite_warnings(${name})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=${platform};LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;ASAN_OPTIONS=detect_leaks=${leaks}:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
      TIMEOUT 600)
endfunction()
