#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# Installs what build_map.sh needs (Debian packages only): GMT with the GSHHG
# shorelines and the DCW borders, Debian's Python packages, and img2pdf for
# the atlas's PDF. Neither the program nor its tests need these.
set -euo pipefail
if ! dpkg -s gmt gmt-gshhg-high gmt-dcw python3-numpy python3-scipy python3-pil python3-pyproj img2pdf >/dev/null 2>&1; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    gmt gmt-gshhg-high gmt-dcw python3-numpy python3-scipy python3-pil python3-pyproj img2pdf
fi
