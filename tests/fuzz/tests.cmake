# SPDX-License-Identifier: LGPL-3.0-or-later
# libFuzzer targets, built only with -DKORVANDA_FUZZ=ON and clang. Each
# target is named <something>_fuzz, lands in ${CMAKE_BINARY_DIR}/fuzz and
# takes its seeds from tests/fuzz/corpus/<target>/; tests/fuzz/run_fuzzers.sh
# builds them all (target korvanda_fuzzers) and runs each for a while. The
# libraries they link are built with the fuzzer's coverage instrumentation
# (the korvanda_options target).
if(KORVANDA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KORVANDA_FUZZ needs clang: configure with CXX=clang++")
  endif()

  add_custom_target(korvanda_fuzzers)

  # korvanda_add_fuzzer(<name> <source> LINKS <library>...)
  function(korvanda_add_fuzzer name source)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} korvanda_options)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(korvanda_fuzzers ${name})
    # ctest replays the seeds once: a quick check that they still pass.
    set(seeds ${CMAKE_CURRENT_LIST_DIR}/corpus/${name})
    if(EXISTS ${seeds})
      add_test(NAME ${name}_seeds COMMAND ${name} -runs=0 ${seeds})
    endif()
  endfunction()

  # The small font file, loaded and drawn by the graphics layer.
  korvanda_add_fuzzer(stroked_font_fuzz ${CMAKE_CURRENT_LIST_DIR}/stroked_font_fuzz.cpp
    LINKS korvanda_platform korvanda_headless)
  # The map picture loader, over the platform and a headless screen.
  korvanda_add_fuzzer(map_picture_fuzz ${CMAKE_CURRENT_LIST_DIR}/map_picture_fuzz.cpp
    LINKS korvanda_map korvanda_headless)
endif()
