# SPDX-License-Identifier: LGPL-3.0-or-later
# The key script and screen list of the quiz's reference frames
# (tools/reference-frames/frames.sh, tests/reference-frames/).
add_executable(korvanda-reference-session ${CMAKE_CURRENT_LIST_DIR}/session.cpp)
target_link_libraries(korvanda-reference-session PRIVATE korvanda_map korvanda_platform korvanda_options)
