# SPDX-License-Identifier: LGPL-3.0-or-later
# How the program's libraries are declared. Each subsystem is one static
# library with an explicit list of sources and of the headers it offers;
# those headers are reachable only through a per-library include directory,
# so code that includes a header of a library it does not link fails to
# build instead of quietly reaching across the layers.

# korvanda_library(<name> SOURCES <file>... HEADERS <file>... [LINKS <target>...])
# Paths are relative to src/ (each header keeps its "subsystem/name.h"
# spelling in #include lines); LINKS are the libraries it uses, public
# because its headers use theirs. A layer's library is built from its own
# folder only: korvanda_<layer> from src/<layer>, a display backend from
# src/platform/backends; a file of another folder stops the configure step.
function(korvanda_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;HEADERS;LINKS" ${ARGN})
  set(src ${PROJECT_SOURCE_DIR}/src)
  string(REGEX REPLACE "^korvanda_" "" folder ${name})
  if(NOT IS_DIRECTORY ${src}/${folder})
    set(folder platform/backends)
  endif()
  foreach(file ${ARG_SOURCES} ${ARG_HEADERS})
    if(NOT file MATCHES "^${folder}/" OR (folder STREQUAL "platform" AND file MATCHES "^platform/backends/"))
      message(FATAL_ERROR "${name} is built from src/${folder}, not from src/${file}")
    endif()
  endforeach()
  list(TRANSFORM ARG_SOURCES PREPEND ${src}/)
  add_library(${name} STATIC ${ARG_SOURCES})
  korvanda_offer_headers(${name} ${ARG_HEADERS})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE korvanda_options)
endfunction()

# Publishes headers under src/ to the users of <target> through symbolic
# links in the build tree, one directory per target.
function(korvanda_offer_headers target)
  set(src ${PROJECT_SOURCE_DIR}/src)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  foreach(header ${ARGN})
    if(NOT EXISTS ${src}/${header})
      message(FATAL_ERROR "${target}: no header src/${header}")
    endif()
    get_filename_component(dir ${header} DIRECTORY)
    file(MAKE_DIRECTORY ${root}/${dir})
    file(CREATE_LINK ${src}/${header} ${root}/${header} SYMBOLIC)
    target_sources(${target} PRIVATE ${src}/${header})
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
