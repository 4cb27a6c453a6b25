# Warnings and sanitizers for every target of the project.
add_compile_options(-Wall -Wextra)
add_compile_definitions(QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)

# Files of a target are compiled in batches (unity build): headers are parsed once per batch.
set(CMAKE_UNITY_BUILD ON)
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
# A unity batch includes its .cpp files, so GCC takes their file-local fixtures and helpers for types
# declared in a header and warns about them; in a real header the warning still matters, but
# file-local types are what the files are meant to have.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-subobject-linkage)
endif()

# lld links the large test programs several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld QUORIX_HAVE_LLD)
if(QUORIX_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(QUORIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # A sanitized test program starts once per suite. As a position-independent executable the loader
  # first relocates its millions of sanitizer records, which costs more than most suites take to run.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

# Sources of a layer: every .cpp and .h under the given folders.
function(quorix_sources out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

