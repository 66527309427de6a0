# libFuzzer targets, built only with -DKORVANDA_FUZZ=ON and clang. Each
# target is named <something>_fuzz, lands in ${CMAKE_BINARY_DIR}/fuzz and
# takes its seeds from tests/fuzz/corpus/<target>/; tests/fuzz/run_fuzzers.sh
# builds them all (target korvanda_fuzzers) and runs each for a while.
if(KORVANDA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KORVANDA_FUZZ needs clang: configure with CXX=clang++")
  endif()

  add_custom_target(korvanda_fuzzers)

  # korvanda_add_fuzzer(<name> <sources>...): one fuzz target, linked from
  # exactly the sources it names so a half-built tree does not stop it.
  function(korvanda_add_fuzzer name)
    add_executable(${name} ${ARGN})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE
      -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(korvanda_fuzzers ${name})
    # ctest replays the seeds once: a quick check that they still pass.
    set(seeds ${CMAKE_CURRENT_LIST_DIR}/corpus/${name})
    if(EXISTS ${seeds})
      add_test(NAME ${name}_seeds COMMAND ${name} -runs=0 ${seeds})
    endif()
  endfunction()

  korvanda_add_fuzzer(stroked_font_fuzz
    ${CMAKE_CURRENT_LIST_DIR}/stroked_font_fuzz.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/fonts/stroked_font.cpp)
endif()

# The map picture loader, over the platform and a headless screen.
if(KORVANDA_FUZZ)
  korvanda_add_fuzzer(map_picture_fuzz
    ${CMAKE_CURRENT_LIST_DIR}/map_picture_fuzz.cpp
    ${PROJECT_SOURCE_DIR}/src/map/map_picture.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/picture_buffers.cpp
    ${PROJECT_SOURCE_DIR}/src/screenkit/screenkit.cpp
    ${PROJECT_SOURCE_DIR}/src/shell/quiz_state.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/graphics.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/fonts/stroked_font.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/keyboard.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/text_console.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/data_files.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/display_backend.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/process.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/backends/headless_backend.cpp)
endif()
