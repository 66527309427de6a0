# SPDX-License-Identifier: LGPL-3.0-or-later
# The map checks: what the highlighter needs of the map picture, one
# function per check; and the encoder that writes the picture file. The map builder runs them before it writes
# data/can.bgi; the map validator test runs them on the committed file.
add_library(korvanda_map_checks STATIC
  ${CMAKE_CURRENT_LIST_DIR}/map_checks.h
  ${CMAKE_CURRENT_LIST_DIR}/check_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/check_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entry_checks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_checks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/name_mode_checks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_encoder.h
  ${CMAKE_CURRENT_LIST_DIR}/map_encoder.cpp)
target_include_directories(korvanda_map_checks PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(korvanda_map_checks PUBLIC korvanda_modes korvanda_map korvanda_platform PRIVATE korvanda_options)

# The map builder's last stage: draws the catalogue's rivers onto the raster
# with the platform's line routine, encodes data/can.bgi and checks it.
# build_map.sh runs the whole builder; nothing else needs it.
add_executable(korvanda-mapbuilder ${CMAKE_CURRENT_LIST_DIR}/mapbuilder.cpp)
target_link_libraries(korvanda-mapbuilder PRIVATE korvanda_map_checks korvanda_headless korvanda_tool_support korvanda_options)
