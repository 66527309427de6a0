# The study atlas docs/atlas.png: each waterway highlighted on its own map
# thumbnail. tools/mapbuilder/build_map.sh runs it after building the map.
add_executable(korvanda-atlas ${CMAKE_CURRENT_LIST_DIR}/atlas.cpp)
target_link_libraries(korvanda-atlas PRIVATE korvanda_map korvanda_headless korvanda_tool_support korvanda_options)
