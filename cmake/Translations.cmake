# The program's translations (see translations/README.md): lrelease compiles each
# translations/QuorixLink_<language>.ts into QuorixLink_<language>.qm beside the program, where
# InitLocale looks for them (program/CMakeLists.txt installs them with it). Entries not translated yet are left
# out of the .qm, so that their English shows. English, the language of the code, has a translation
# too: QuorixLink_en.ts holds only the texts with a count, whose English forms ("1 module",
# "2 modules") the code cannot write.
#
# With the tests, the build also makes the pseudo-translation QuorixLink_xx.qm from the Dutch
# source: every text that the translation files know, marked "[[...]]", for the test runs under
# QUORIX_TEST_LANGUAGE=xx that show which texts on screen are not translatable yet. It is not
# installed.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

set(QUORIX_LANGUAGES nl fr)
set(QUORIX_TRANSLATIONS_DIR ${CMAKE_BINARY_DIR})

# Compiles a .ts file into the .qm file of the given path.
function(quorix_add_qm ts qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND Qt6::lrelease -nounfinished ${ts} -qm ${qm}
    DEPENDS ${ts} Qt6::lrelease
    VERBATIM)
endfunction()

set(QUORIX_QM_FILES)
foreach(language en ${QUORIX_LANGUAGES})
  set(qm ${QUORIX_TRANSLATIONS_DIR}/QuorixLink_${language}.qm)
  quorix_add_qm(${PROJECT_SOURCE_DIR}/translations/QuorixLink_${language}.ts ${qm})
  list(APPEND QUORIX_QM_FILES ${qm})
endforeach()
add_custom_target(quorix_translations ALL DEPENDS ${QUORIX_QM_FILES})

if(QUORIX_TESTS)
  set(pseudo_ts ${CMAKE_BINARY_DIR}/translations/QuorixLink_xx.ts)
  set(source_ts ${PROJECT_SOURCE_DIR}/translations/QuorixLink_nl.ts)
  add_custom_command(OUTPUT ${pseudo_ts}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
      $<TARGET_FILE:quorix_pseudo_translation> ${source_ts} ${pseudo_ts}
    DEPENDS quorix_pseudo_translation ${source_ts}
    COMMENT "Making the pseudo-translation"
    VERBATIM)
  quorix_add_qm(${pseudo_ts} ${QUORIX_TRANSLATIONS_DIR}/QuorixLink_xx.qm)
  add_custom_target(quorix_pseudo_translation_file ALL DEPENDS ${QUORIX_TRANSLATIONS_DIR}/QuorixLink_xx.qm)
endif()
