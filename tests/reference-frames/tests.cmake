# SPDX-License-Identifier: LGPL-3.0-or-later
# Every screen of the quiz, byte for byte against the committed frames
# (renewed on purpose only: tools/reference-frames/frames.sh renew).
add_test(NAME reference_frames
  COMMAND ${CMAKE_SOURCE_DIR}/tools/reference-frames/frames.sh check ${CMAKE_BINARY_DIR})
set_tests_properties(reference_frames PROPERTIES LABELS headless)
