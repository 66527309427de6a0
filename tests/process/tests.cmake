# SPDX-License-Identifier: LGPL-3.0-or-later
# The program run as a player runs it, checked from outside: odd files named
# like its data files, and standard output a pipe nobody reads.
if(TARGET korvanda-replay)
  add_test(NAME font_file_kinds
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/font_file_check.sh $<TARGET_FILE:korvanda-replay> ${CMAKE_BINARY_DIR}/data)
  set_tests_properties(font_file_kinds PROPERTIES TIMEOUT 120)
  set(KORVANDA_PIPE_CHECK_ARGS --replay $<TARGET_FILE:korvanda-replay>)
  if(TARGET korvanda)
    list(APPEND KORVANDA_PIPE_CHECK_ARGS --korvanda $<TARGET_FILE:korvanda>)
  endif()
  add_test(NAME broken_pipe_statuses
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/broken_pipe_check.py ${KORVANDA_PIPE_CHECK_ARGS}
            ${CMAKE_BINARY_DIR}/data)
  set_tests_properties(broken_pipe_statuses PROPERTIES TIMEOUT 120)
endif()
if(TARGET korvanda)
  add_test(NAME korvanda_command_line
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/command_line_check.sh $<TARGET_FILE:korvanda> ${PROJECT_VERSION})
  set_tests_properties(korvanda_command_line PROPERTIES TIMEOUT 120 LABELS headless)
  add_test(NAME korvanda_window_class
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_class_check.sh $<TARGET_FILE:korvanda> ${CMAKE_BINARY_DIR}/data
            ${PROJECT_SOURCE_DIR}/packaging/${KORVANDA_APP_ID}.desktop)
  set_tests_properties(korvanda_window_class PROPERTIES TIMEOUT 120)
endif()
if(TARGET korvanda-replay)
  add_test(NAME map_swapped_for_fifo
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/map_swap_check.sh $<TARGET_FILE:korvanda-replay> ${CMAKE_BINARY_DIR}/data)
  set_tests_properties(map_swapped_for_fifo PROPERTIES TIMEOUT 300)
endif()
# tools/run-tests.sh stopped by a signal to its own process, over stand-in
# steps: it ends at once, with all it started, and leaves no browser profile.
add_test(NAME run_tests_stops_when_asked
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/run_tests_stop_check.py ${PROJECT_SOURCE_DIR})
set_tests_properties(run_tests_stops_when_asked PROPERTIES TIMEOUT 300)
