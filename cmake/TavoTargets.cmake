# SPDX-License-Identifier: GPL-3.0-or-later
# Settings every target of ours shares: warnings, strict Qt definitions, sanitizers.
add_library(tavo_build_flags INTERFACE)
target_compile_options(tavo_build_flags INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(tavo_build_flags INTERFACE
  QT_NO_FOREACH
  QT_USE_QSTRINGBUILDER
  QT_NO_CAST_TO_ASCII
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  $<$<CONFIG:Debug>:QT_STRICT_ITERATORS>)
if(TAVO_WERROR)
  target_compile_options(tavo_build_flags INTERFACE -Werror)
endif()
if(TAVO_SANITIZE)
  target_compile_options(tavo_build_flags INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tavo_build_flags INTERFACE -fsanitize=address,undefined)
endif()
# Coverage feedback for libFuzzer targets (clang only); the fuzz drivers link the fuzzer itself.
if(TAVO_FUZZ)
  target_compile_options(tavo_build_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()

# The program's own code in src/ is held to more: every narrowing, shadowed name and C-style
# cast spelled out, and no string built from a char literal without saying its encoding.
# Tests and benchmarks keep the flags above.
add_library(tavo_strict_flags INTERFACE)
target_link_libraries(tavo_strict_flags INTERFACE tavo_build_flags)
target_compile_options(tavo_strict_flags INTERFACE
  -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual)
target_compile_definitions(tavo_strict_flags INTERFACE QT_NO_CAST_FROM_ASCII)

# tavo_add_test(<name> SOURCES <files...> LIBS <targets...> [GUI])
# A Qt Test executable registered with CTest. Tests run offscreen and with
# settings, config and runtime folders private to the build tree.
function(tavo_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tavo_build_flags Qt6::Test ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set(home "${CMAKE_BINARY_DIR}/test-home/${name}")
  file(MAKE_DIRECTORY "${home}/config" "${home}/runtime")
  file(CHMOD "${home}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_RUNTIME_DIR=${home}/runtime;QT_LOGGING_RULES=qt.qpa.*=false")
endfunction()
