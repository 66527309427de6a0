# SPDX-License-Identifier: LGPL-3.0-or-later
# The soak counts allocations with its own operator new, which the
# sanitizers' allocator would fight: plain builds only.
if(NOT KORVANDA_SANITIZE)
  add_executable(soak_memory ${CMAKE_CURRENT_LIST_DIR}/soak_memory.cpp)
  target_link_libraries(soak_memory PRIVATE korvanda_replay_lib)
  target_include_directories(soak_memory PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
  add_test(NAME soak_memory COMMAND soak_memory ${CMAKE_BINARY_DIR}/data)
  set_tests_properties(soak_memory PROPERTIES LABELS headless)
endif()
