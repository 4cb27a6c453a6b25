# Registers a GoogleTest executable with CTest as one test per few suites instead of one per test:
# each test process pays the start-up of Qt and the sanitizers once for several suites (see
# GTestSuitesList.cmake). The suites are listed after every link, as gtest_discover_tests does, so
# new suites need no CMake change.
#
#   quorix_add_gtest_suites(<target> [SERIAL <glob>...] [LONG <glob>...] [ENVIRONMENT <var=value>...])
#
# Suites whose name matches a SERIAL glob run alone (RUN_SERIAL), for tests that measure time; a
# LONG suite has a process of its own, starts early, so that it is not left running alone at the end,
# and has the long tests' time limit (QUORIX_LONG_TEST_TIMEOUT).
function(quorix_add_gtest_suites target)
  cmake_parse_arguments(ARG "" "" "SERIAL;LONG;ENVIRONMENT" ${ARGN})
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
      -D "TEST_TARGET=${target}"
      -D "OUTPUT_FILE=${list_file}"
      -D "SERIAL=${ARG_SERIAL}"
      -D "LONG=${ARG_LONG}"
      -D "LONG_TIMEOUT=${QUORIX_LONG_TEST_TIMEOUT}"
      -D "ENVIRONMENT=${ARG_ENVIRONMENT}"
      -P "${PROJECT_SOURCE_DIR}/cmake/GTestSuitesList.cmake"
    BYPRODUCTS "${list_file}"
    VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${list_file}")
endfunction()
