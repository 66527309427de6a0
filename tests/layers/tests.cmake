# SPDX-License-Identifier: LGPL-3.0-or-later
# The layers hold: a library's code that includes a header of a library it
# does not link must fail to build. Each check builds one small probe that
# does exactly that and passes only when the compiler cannot find the header.
function(korvanda_layer_probe name library header)
  add_executable(layer_probe_${name} EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/probe.cpp)
  target_link_libraries(layer_probe_${name} PRIVATE ${library} korvanda_options)
  target_compile_definitions(layer_probe_${name} PRIVATE KORVANDA_PROBE_HEADER="${header}")
  add_test(NAME layer_${name}
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layer_probe_${name})
  string(REPLACE "." "\\." pattern ${header})
  # One build at a time in the build tree.
  set_tests_properties(layer_${name} PROPERTIES
    PASS_REGULAR_EXPRESSION "${pattern}.*(No such file|not found)"
    RESOURCE_LOCK korvanda_build_tree
    LABELS headless)
endfunction()

korvanda_layer_probe(platform_sees_no_state korvanda_platform state/quiz_state.h)
korvanda_layer_probe(state_sees_no_platform korvanda_state platform/graphics/graphics.h)
korvanda_layer_probe(platform_sees_no_backend korvanda_platform platform/backends/headless_backend.h)
korvanda_layer_probe(map_sees_no_screenkit korvanda_map screenkit/screenkit.h)
korvanda_layer_probe(screenkit_sees_no_map korvanda_screenkit map/map_picture.h)
korvanda_layer_probe(modes_see_no_shell korvanda_modes shell/program.h)
korvanda_layer_probe(shell_sees_no_window korvanda_shell platform/backends/sdl_backend.h)

# The same order at the level of the folders, for every file in src/.
add_test(NAME layer_folders_include_downwards
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/src -P ${CMAKE_CURRENT_LIST_DIR}/folder_includes.cmake)
set_tests_properties(layer_folders_include_downwards PROPERTIES LABELS headless)
