# SPDX-License-Identifier: LGPL-3.0-or-later
# OpenCV is a benchmark-only dependency: the comparison is skipped without it.
find_package(OpenCV QUIET COMPONENTS core imgproc)
if(OpenCV_FOUND)
  target_compile_definitions(graphics_bench PRIVATE KORVANDA_HAVE_OPENCV)
  target_include_directories(graphics_bench PRIVATE ${OpenCV_INCLUDE_DIRS})
  target_link_libraries(graphics_bench PRIVATE ${OpenCV_LIBS})
endif()
