#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# Builds the browser edition with Debian's emscripten into build-web/site/
# (KORVANDA_WEB_BUILD overrides build-web): a folder of static files that any
# web server can host. Serve it, e.g.:
#   /usr/bin/python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web/site
# and open http://127.0.0.1:8000/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVANDA_WEB_BUILD:-$root/build-web}
# Debian's emscripten: its JavaScript optimiser needs node's system modules,
# its prebuilt library cache is frozen (an EM_CACHE of our own would be
# empty and fail), and it runs under Debian's python.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
unset EM_CACHE
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"${JOBS:-4}"
echo "browser edition built in $build/site"
