# Compiler settings shared by every target of the project.
add_library(punto_warnings INTERFACE)
target_compile_options(punto_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
if(PUNTO_WERROR)
  target_compile_options(punto_warnings INTERFACE -Werror)
endif()

# Every sanitizer report is fatal, so a test that triggers one fails even when its checks pass.
if(PUNTO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
  if(PUNTO_BUILD_TESTS)
    # Linked into each test program as objects: the runtimes look the option hooks up by name,
    # so they must not sit in an archive that nothing references.
    add_library(punto_sanitizer_defaults OBJECT ${PROJECT_SOURCE_DIR}/tests/sanitizers/SanitizerDefaults.cpp)
    target_compile_definitions(punto_sanitizer_defaults PRIVATE PUNTO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    target_link_libraries(punto_sanitizer_defaults PRIVATE punto_warnings)
  endif()
endif()

if(PUNTO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PUNTO_FUZZ needs clang (the fuzz preset sets it)")
  endif()
  # Everything is instrumented for coverage and checked by the sanitizers; only the fuzz
  # targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# A libFuzzer target, run by CTest for a bounded time (PUNTO_FUZZ_SECONDS) on a scratch corpus
# seeded from the given folder.
set(PUNTO_FUZZ_SECONDS 20 CACHE STRING "How long CTest runs each fuzz target")
function(punto_fuzzer name)
  cmake_parse_arguments(ARG "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers ${name})
  set(corpus ${PROJECT_BINARY_DIR}/fuzz-corpus/${name})
  # A fresh corpus each run, seeded from the committed examples when there are some.
  add_test(NAME ${name}
    COMMAND sh -c "rm -rf '${corpus}' && mkdir -p '${corpus}' && exec \"$0\" -max_total_time=${PUNTO_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 '${corpus}' ${ARG_SEEDS}"
      $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS fuzz
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# A library of one layer: its sources, the layer libraries it may use, and the
# third-party libraries it links. Every header is included from the repository root
# ("engine/scene/Node.h"), so the include path is the root for all.
function(punto_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE punto_warnings ${ARG_PRIVATE})
endfunction()

# One test program: GoogleTest cases discovered into CTest. In a sanitized build its sanitizer
# options come from tests/sanitizers/SanitizerDefaults.cpp; ASAN_OPTIONS overrides some of them
# for this program's cases alone (say why at the call).
function(punto_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;ASAN_OPTIONS" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main punto_warnings)
  target_compile_definitions(${name} PRIVATE PUNTO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" PUNTO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(sanitizer_properties "")
  if(PUNTO_SANITIZE)
    target_link_libraries(${name} PRIVATE punto_sanitizer_defaults)
    # One variable only: gtest_discover_tests cannot pass a list of them through PROPERTIES.
    if(ARG_ASAN_OPTIONS)
      set(sanitizer_properties ENVIRONMENT "ASAN_OPTIONS=${ARG_ASAN_OPTIONS}")
    endif()
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} ${sanitizer_properties}
    DISCOVERY_TIMEOUT 30)
  # The labels are set by a script of their own that runs after the discovered tests are
  # defined: passed through PROPERTIES, a list of labels is split and all but the first lost.
  if(ARG_LABELS)
    set(labels_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    file(WRITE ${labels_script} "set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_script})
  endif()
endfunction()

# The layer rule, checked on every build: a wrong include fails it.
function(punto_add_layer_check)
  add_custom_target(layer_check ALL
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking that each layer includes only the layers below it")
endfunction()

# Adds every direct sub-folder that has a CMakeLists.txt, in name order. Targets may
# name libraries of folders added later: CMake resolves them when it generates.
# PUNTO_ONLY_FOLDERS (a list of folders relative to the source root, e.g. "engine;tests/engine")
# limits a build to those folders and their parents, for working on one layer while another is
# half-written.
set(PUNTO_ONLY_FOLDERS "" CACHE STRING "Build only these folders (empty: all)")
macro(punto_add_subfolders)
  file(GLOB _punto_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _punto_children)
  foreach(_punto_child IN LISTS _punto_children)
    set(_punto_wanted TRUE)
    if(PUNTO_ONLY_FOLDERS)
      file(RELATIVE_PATH _punto_rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${_punto_child})
      set(_punto_wanted FALSE)
      foreach(_punto_only IN LISTS PUNTO_ONLY_FOLDERS)
        string(FIND "${_punto_only}/" "${_punto_rel}/" _punto_at)
        string(FIND "${_punto_rel}/" "${_punto_only}/" _punto_under)
        if(_punto_at EQUAL 0 OR _punto_under EQUAL 0)
          set(_punto_wanted TRUE)
        endif()
      endforeach()
    endif()
    if(_punto_wanted AND IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_punto_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_punto_child}/CMakeLists.txt)
      add_subdirectory(${_punto_child})
    endif()
  endforeach()
endmacro()
