#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# Installs what building and running korvanda needs on Debian 12; with
# --test, also what the tests need (Xvfb, clang's fuzzer runtime, chromium,
# the Debian package's checkers). dpkg-dev and file make the package. With
# --debian, what building the Debian source package as Debian does needs
# (tools/debian-package.sh): build-essential, the checkers (devscripts for
# hardening-check, lintian, autopkgtest), git for the upstream tarball, and
# the Build-Depends of debian/control, through apt-get build-dep.
set -euo pipefail
packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
          dpkg-dev file)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(clang libclang-rt-14-dev xvfb xdotool matchbox-window-manager imagemagick python3-pil libopencv-dev
             emscripten chromium lintian desktop-file-utils appstream)
  # A machine may carry its own Node.js, whose npm conflicts with Debian's.
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
debian=0
if [[ "${1:-}" == "--debian" ]]; then
  debian=1
  packages=(build-essential dpkg-dev devscripts lintian autopkgtest git)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
if ((debian)); then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  # The Build-Depends as debian/control has them (the "./" makes apt read the tree).
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get build-dep -y -qq "$(cd "$(dirname "$0")/.." && pwd)/" </dev/null
fi
