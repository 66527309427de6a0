# SPDX-License-Identifier: LGPL-3.0-or-later
# The program in a real X window under Xvfb, and with no display at all.
# A missing X tool fails the window checks unless KORVANDA_ALLOW_SKIP=1 asks
# for a skip (77); a missing map picture is always a failure.
if(TARGET korvanda)
  set(KORVANDA_WINDOW_CHECK ${CMAKE_CURRENT_LIST_DIR}/real_window_check.sh)
  foreach(check window find close destroy no-display lost-server lost-connection signals wait-report
                starting-client)
    add_test(NAME real_window_${check}
      COMMAND bash ${KORVANDA_WINDOW_CHECK} ${check} $<TARGET_FILE:korvanda> ${CMAKE_BINARY_DIR}/data)
    set_tests_properties(real_window_${check} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  endforeach()
  add_test(NAME real_window_frames
    COMMAND bash ${KORVANDA_WINDOW_CHECK} frames $<TARGET_FILE:korvanda> ${CMAKE_BINARY_DIR}/data
            $<TARGET_FILE:korvanda-replay>)
  add_test(NAME real_window_french-typing
    COMMAND bash ${KORVANDA_WINDOW_CHECK} french-typing $<TARGET_FILE:korvanda> ${CMAKE_BINARY_DIR}/data
            $<TARGET_FILE:korvanda-replay>)
  add_test(NAME real_window_full-screen
    COMMAND bash ${KORVANDA_WINDOW_CHECK} full-screen $<TARGET_FILE:korvanda> ${CMAKE_BINARY_DIR}/data)
  set_tests_properties(real_window_frames real_window_french-typing real_window_full-screen PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
else()
  message(STATUS "korvanda is not built: no real-window checks")
endif()
