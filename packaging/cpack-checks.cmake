# SPDX-License-Identifier: LGPL-3.0-or-later
# Run by CPack before it packs: without dpkg-shlibdeps (dpkg-dev) CPack
# would quietly write a package that depends on nothing.
find_program(KORVANDA_SHLIBDEPS dpkg-shlibdeps)
find_program(KORVANDA_FILE file)
if(NOT KORVANDA_SHLIBDEPS OR NOT KORVANDA_FILE)
  message(FATAL_ERROR "The package's dependencies need dpkg-shlibdeps and file: apt-get install dpkg-dev file")
endif()
