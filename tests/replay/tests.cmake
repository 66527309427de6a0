# SPDX-License-Identifier: LGPL-3.0-or-later
add_test(NAME replay_command_line
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/replay_cli_check.sh $<TARGET_FILE:korvanda-replay> ${CMAKE_BINARY_DIR}/data
          ${PROJECT_VERSION})
add_test(NAME installed_tree
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/installed_tree_check.sh ${CMAKE_BINARY_DIR}
          $<TARGET_FILE:korvanda-replay> ${CMAKE_BINARY_DIR}/data ${KORVANDA_APP_ID})
set_tests_properties(installed_tree PROPERTIES TIMEOUT 120 LABELS headless)
add_test(NAME icons_from_the_map
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/icons_check.sh ${CMAKE_SOURCE_DIR} $<TARGET_FILE:korvanda-replay>
          ${KORVANDA_APP_ID})
set_tests_properties(icons_from_the_map PROPERTIES TIMEOUT 120)
