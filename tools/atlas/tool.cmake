# SPDX-License-Identifier: LGPL-3.0-or-later
# The study atlas docs/atlas/page-N.png (and its French edition,
# docs/atlas-fr/): each waterway highlighted on a crop of the map with a
# locator. tools/mapbuilder/build_map.sh runs it after building the map and
# binds the pages into docs/atlas.pdf and docs/atlas-fr.pdf.
add_executable(korvanda-atlas ${CMAKE_CURRENT_LIST_DIR}/atlas.cpp ${CMAKE_CURRENT_LIST_DIR}/atlas_words.h
  ${CMAKE_CURRENT_LIST_DIR}/worksheet_tables.h)
target_link_libraries(korvanda-atlas PRIVATE korvanda_map korvanda_shell korvanda_headless korvanda_tool_support korvanda_options)
