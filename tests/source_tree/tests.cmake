# SPDX-License-Identifier: LGPL-3.0-or-later
# Checks over the source tree itself.
add_test(NAME sources_name_their_licence
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/licence_lines.cmake)
set_tests_properties(sources_name_their_licence PROPERTIES LABELS headless)
