# SPDX-License-Identifier: LGPL-3.0-or-later
# Both editions of the study atlas drawn again from the repository's map,
# font and legend: byte for byte the committed pages, the same views in
# both, other words in French, and no caption out of its room.
add_test(NAME atlas_pages
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/atlas_check.py $<TARGET_FILE:korvanda-atlas> ${CMAKE_SOURCE_DIR})
set_tests_properties(atlas_pages PROPERTIES TIMEOUT 600)
