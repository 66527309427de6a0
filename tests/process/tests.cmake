# The program run as a player runs it, checked from outside: odd files named
# like its data files.
if(TARGET korvanda-replay)
  add_test(NAME font_file_kinds
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/font_file_check.sh $<TARGET_FILE:korvanda-replay> ${CMAKE_BINARY_DIR}/data)
  set_tests_properties(font_file_kinds PROPERTIES TIMEOUT 120)
endif()
