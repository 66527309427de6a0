#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# The Debian package, end to end: builds it from BUILD_DIR (configured and
# built already), checks its desktop entry, metainfo and the package itself
# (desktop-file-validate, appstreamcli validate --no-net, lintian: no
# errors), installs it on this machine (dpkg -i, then apt-get -f install for
# its dependencies), and runs the installed /usr/games/korvanda-replay from an
# empty folder against the build tree's replay, frame for frame.
#
#   tools/package-check.sh [--remove] [BUILD_DIR]   (default build)
#
# Installing needs root. Not root, it fails, unless KORVANDA_PACKAGE_NO_INSTALL=1
# asks for the package to be built and checked only. --remove takes the
# package off again at the end. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
remove=0
if [[ ${1:-} == --remove ]]; then remove=1; shift; fi
build=${1:-build}
jobs=${JOBS:-$(nproc)}
fail() { echo "FAIL: $*" >&2; exit 1; }

install=1
if [[ $(id -u) -ne 0 ]]; then
  [[ ${KORVANDA_PACKAGE_NO_INSTALL:-} == 1 ]] ||
    fail "installing the package needs root (KORVANDA_PACKAGE_NO_INSTALL=1 builds and checks it only)"
  install=0
fi
for tool in desktop-file-validate appstreamcli lintian dpkg-deb; do
  command -v "$tool" >/dev/null || fail "$tool is missing: tools/setup-debian.sh --test installs it"
done

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || fail "no project version in $build/CMakeCache.txt"
deb=$build/korvanda_${version}_$(dpkg --print-architecture).deb
rm -f "$build"/korvanda_*.deb
cmake --build "$build" -j"$jobs"
cmake --build "$build" --target package >"$build/package.log" || { tail -20 "$build/package.log"; fail "cpack"; }
[[ -f $deb ]] || fail "no $deb: $(ls "$build"/*.deb 2>&1)"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package's version is not $version"
[[ -n $(dpkg-deb -f "$deb" Depends) ]] || fail "the package depends on nothing"

work=$(mktemp -d)
cleanup() {
  rm -rf "$work"
  if ((remove)) && dpkg-query -W korvanda >/dev/null 2>&1; then dpkg -r korvanda >/dev/null; fi
}
trap cleanup EXIT
dpkg-deb -x "$deb" "$work/tree"
echo "== desktop-file-validate"
desktop-file-validate "$work"/tree/usr/share/applications/*.desktop
echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$work"/tree/usr/share/metainfo/*.metainfo.xml
echo "== lintian"
lintian --fail-on error --display-info "$deb"

if ((install == 0)); then
  echo "package built and checked, not installed (not root)"
  exit 0
fi
echo "== install"
dpkg -i "$deb" || apt-get -f install -y -qq </dev/null
[[ $(dpkg-query -W -f='${Status} ${Version}' korvanda) == "install ok installed $version" ]] ||
  fail "korvanda $version is not installed: $(dpkg-query -W -f='${Status} ${Version}' korvanda 2>&1)"
[[ $(/usr/games/korvanda --version) == "korvanda $version" ]] || fail "/usr/games/korvanda --version: $(/usr/games/korvanda --version)"
echo "== the installed replay"
tests/replay/installed_replay_check.sh /usr/games/korvanda-replay "$build/tools/korvanda-replay" "$build/data"
echo "package checks passed: $deb"
