# The study atlas docs/atlas/page-N.png: each waterway highlighted on a crop
# of the map with a locator. tools/mapbuilder/build_map.sh runs it after
# building the map and binds the pages into docs/atlas.pdf.
add_executable(korvanda-atlas ${CMAKE_CURRENT_LIST_DIR}/atlas.cpp)
target_link_libraries(korvanda-atlas PRIVATE korvanda_map korvanda_shell korvanda_headless korvanda_tool_support korvanda_options)
