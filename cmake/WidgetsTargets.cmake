# Targets of the application layer (app/ and the windows of forms/), where Qt Widgets are allowed.

# The precompiled header of every target of the layer.
set(QUORIX_WIDGETS_PCH
  <QApplication> <QWidget> <QAbstractItemModel> <QString> <QByteArray> <QList> <QObject> <QSettings>
  <functional> <memory> <vector>)

# A static library of the layer from every .cpp and .h under the given folders.
#
#   quorix_add_widgets_library(<target> DIRS <folder>... [LINK <target>...])
function(quorix_add_widgets_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;LINK" ${ARGN})
  quorix_sources(sources ${ARG_DIRS})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC Qt6::Widgets ${ARG_LINK})
  target_precompile_headers(${target} PRIVATE ${QUORIX_WIDGETS_PCH})
endfunction()

# The GoogleTest executable of a library of the layer, from every .cpp and .h under the given test
# folders, with the one main of the layer's tests (a QApplication, offscreen, home in a temporary
# folder, the translations of the build for the runs in other languages), registered with CTest
# per suite.
#
#   quorix_add_widgets_tests(<target> DIRS <folder>... LINK <target>... [LONG <glob>...])
function(quorix_add_widgets_tests target)
  cmake_parse_arguments(ARG "" "" "DIRS;LINK;LONG" ${ARGN})
  quorix_sources(sources ${ARG_DIRS})
  add_executable(${target} ${PROJECT_SOURCE_DIR}/tests/WidgetsMain.cpp ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE QUORIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUORIX_TRANSLATIONS_DIR="${QUORIX_TRANSLATIONS_DIR}")
  add_dependencies(${target} quorix_translations quorix_pseudo_translation_file)
  target_link_libraries(${target} PRIVATE ${ARG_LINK} Qt6::Test GTest::gtest GTest::gmock)
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <QTest> ${QUORIX_WIDGETS_PCH})
  quorix_add_gtest_suites(${target} LONG ${ARG_LONG} ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()
