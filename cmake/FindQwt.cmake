# Qwt for Qt 5 ships no CMake config on Debian, and its pkg-config file pulls
# in QtSvg/QtOpenGL, so find the header and library directly.
find_path(QWT_INCLUDE_DIR qwt_plot.h
  PATH_SUFFIXES qwt qwt-qt5 qt5/qwt
  PATHS /usr/include /usr/include/qt5 /usr/local/include)
find_library(QWT_LIBRARY NAMES qwt-qt5 qwt)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Qwt DEFAULT_MSG QWT_LIBRARY QWT_INCLUDE_DIR)
if(Qwt_FOUND AND NOT TARGET Qwt::Qwt)
  add_library(Qwt::Qwt UNKNOWN IMPORTED)
  set_target_properties(Qwt::Qwt PROPERTIES
    IMPORTED_LOCATION "${QWT_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${QWT_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "Qt5::Widgets;Qt5::Gui;Qt5::Core")
endif()
mark_as_advanced(QWT_INCLUDE_DIR QWT_LIBRARY)
