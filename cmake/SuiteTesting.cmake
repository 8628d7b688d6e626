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
  if(ARG_GL)
    set(platform xcb)
    target_compile_definitions(${name} PRIVATE SUITE_TEST_GL=1)
  endif()
  # The sanitizer hooks in the test main must be visible to the runtime.
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  suite_warnings(${name})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=${platform}"
      TIMEOUT 600)
endfunction()
