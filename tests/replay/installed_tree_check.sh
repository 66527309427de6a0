#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# `cmake --install` into a fresh prefix: the programs, their data, the
# desktop entry, metainfo, icons and manual pages land where a Debian
# package has them, and the installed programs find their own data there.
# usage: installed_tree_check.sh BUILD_DIR REFERENCE_REPLAY REFERENCE_DATA_DIR APP_ID
set -u
build=$1
reference=$2
data=$3
app_id=$4
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install: $(tail -5 "$work/install.log")"
for file in games/korvanda games/korvanda-replay share/games/korvanda/can.bgi share/games/korvanda/LITT.CHR \
            share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
            share/icons/hicolor/48x48/apps/$app_id.png share/icons/hicolor/256x256/apps/$app_id.png \
            share/man/man6/korvanda.6.gz share/man/man6/korvanda-replay.6.gz \
            share/doc/korvanda/copyright share/doc/korvanda/FONTS-LICENSE share/doc/korvanda/README.md.gz \
            share/doc/korvanda/NEWS.gz; do
  [[ -f $prefix/$file ]] || fail "not installed: $file"
done
# The package's own changelog, unless debian/changelog is the package's.
if [[ $(cmake -L -N "$build" | sed -n 's/^KORVANDA_PACKAGE_CHANGELOG:BOOL=//p') == OFF ]]; then
  [[ ! -e $prefix/share/doc/korvanda/changelog.gz ]] || fail "changelog.gz installed, though turned off"
else
  [[ -f $prefix/share/doc/korvanda/changelog.gz ]] || fail "not installed: share/doc/korvanda/changelog.gz"
fi
for file in README.md NEWS; do
  gzip -dc "$prefix/share/doc/korvanda/$file.gz" | cmp -s - "$here/../../$file" || fail "$file.gz is not $file"
done
[[ -x $prefix/games/korvanda-replay ]] || fail "games/korvanda-replay is not executable"

bash "$here/installed_replay_check.sh" "$prefix/games/korvanda-replay" "$reference" "$data" || exit 1

# The data it found was its own: no other place is built in, so without it
# the map is missing.
mv "$prefix/share/games/korvanda" "$work/moved"
printf 'x1' > "$work/keys"
mkdir "$work/empty"
(cd "$work/empty" && exec "$prefix/games/korvanda-replay" "$work/keys") >"$work/out"
status=$?
[[ $status -eq 3 ]] || fail "with its data moved away the installed replay ended with $status, expected 3"
# Nor is the data directory of the prefix it was configured for.
configured=$(cmake -L -N "$build" | sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p')
for program in korvanda korvanda-replay; do
  [[ -f $prefix/games/$program ]] || continue
  for path in "$configured/share/games" /usr/local/; do
    ! grep -qaF "$path" "$prefix/games/$program" || fail "games/$program names $path"
  done
done
echo "installed tree checks passed"
