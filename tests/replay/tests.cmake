add_test(NAME replay_command_line
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/replay_cli_check.sh $<TARGET_FILE:korvanda-replay> ${CMAKE_BINARY_DIR}/data)
