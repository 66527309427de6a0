# The map builder's last stage: draws the catalogue's rivers onto the raster
# with the platform's line routine, encodes data/can.bgi and checks it.
# build_map.sh runs the whole builder; nothing else needs it.
add_executable(korvanda-mapbuilder ${CMAKE_CURRENT_LIST_DIR}/mapbuilder.cpp)
target_link_libraries(korvanda-mapbuilder PRIVATE korvanda_modes korvanda_headless korvanda_tool_support korvanda_options)
