#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-3.0-or-later
# Builds data/can.bgi, the map picture, from real geography:
#   1. GMT (GSHHG shorelines, DCW provinces) gives a land/water mask and the
#      province and neighbour-country polygons;
#   2. korvanda-mapbuilder --dump-lines lists the catalogue's lines as the
#      platform's line routine draws them;
#   3. raster.py projects, warps, classifies and applies fixups.txt;
#   4. korvanda-mapbuilder draws the rivers, encodes the strips, writes the
#      header and checks every waterway before it writes the file;
#   5. korvanda-atlas draws the study atlas's pages (docs/atlas/page-N.png):
#      a legend, the waterways, a worksheet and its answer key; img2pdf binds
#      them into docs/atlas.pdf (the last four also into docs/worksheet.pdf),
#      and docs/map.png is the plain map. The French edition goes to
#      docs/atlas-fr/page-N.png, docs/atlas-fr.pdf and docs/worksheet-fr.pdf.
#      The legend it reads is kept as tools/atlas/legend.tsv, so the atlas's
#      test can draw the pages again from the repository alone.
#
# Usage: tools/mapbuilder/build_map.sh [--verify]
#   --verify  builds into the work directory and compares with the committed
#             data/can.bgi, the atlas and docs/map.png byte for byte instead
#             of replacing them.
# Needs: tools/mapbuilder/setup.sh once (GMT with GSHHG and DCW, Python
# packages). Work files go to $MAPBUILDER_WORK (default ../build-mapbuilder
# beside the repository), never into the repository.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
work="${MAPBUILDER_WORK:-$repo/../build-mapbuilder}"
mkdir -p "$work/gmt" "$work/cmake"
work="$(cd "$work" && pwd)"
verify=0
[[ "${1:-}" == "--verify" ]] && verify=1

# Debian's Python with its numpy/scipy/pyproj/PIL, not whatever is on PATH.
python=/usr/bin/python3
export GMT_USERDIR="$work/gmt/.gmt" GMT_TMPDIR="$work/gmt"
region=-R140/350/25/90  # the screen's left edge reaches Kamchatka

echo "== GMT data"
cd "$work/gmt"
if [[ ! -s mask.u8 ]]; then
  # 0 ocean, 1 land, 2 lake, 3 island in a lake, 4 pond; 1-minute cells,
  # features under 20 km2 left out.
  gmt grdlandmask $region -I1m -Dh -A20 -N0/1/2/3/4 -r -Gmask.nc
  gmt grd2xyz mask.nc -ZTLc > mask.u8.part && mv mask.u8.part mask.u8
fi
for p in AB BC MB NB NL NS NT NU ON PE QC SK YT; do
  [[ -s prov_CA.$p.txt ]] || { gmt coast $region -ECA.$p -M > prov.part && mv prov.part prov_CA.$p.txt; }
done
[[ -s foreign.txt ]] || { gmt coast $region -EUS,GL,RU,IS,PM,BM -M > foreign.part && mv foreign.part foreign.txt; }

echo "== map builder program"
cmake -S "$repo" -B "$work/cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANDA_BENCH=OFF -DKORVANDA_TESTS=OFF >/dev/null
cmake --build "$work/cmake" --target korvanda-mapbuilder korvanda-atlas -j"${JOBS:-4}" >/dev/null
mapbuilder="$work/cmake/tools/korvanda-mapbuilder"
"$mapbuilder" --dump-lines "$work/lines.tsv"

echo "== raster"
"$python" "$here/raster.py" \
  --mask "$work/gmt/mask.u8" --provinces "$work/gmt/prov_" --foreign "$work/gmt/foreign.txt" \
  --control-points "$here/control-points.csv" --fixups "$here/fixups.txt" --lines "$work/lines.tsv" \
  --out "$work/raster.u8" --log "$work/raster.log" --legend "$work/legend.tsv"

echo "== picture and checks"
out="$repo/data/can.bgi"
(( verify )) && out="$work/can.bgi"
"$mapbuilder" --raster "$work/raster.u8" --palette "$here/palette.txt" --out "$out" --png "$work/can.png" \
  > "$work/checks.log"
tail -n 1 "$work/checks.log"
echo "log: $work/raster.log, $work/checks.log; preview: $work/can.png"
# The study atlas in both editions (pages and PDFs) and the plain map, drawn from the new
# picture.
docs="$repo/docs"
(( verify )) && docs="$work/docs"
mkdir -p "$work/atlas"
# The atlas reads can.bgi, and LITT.CHR for its labels, from where it runs.
cp -f "$out" "$work/atlas/can.bgi"
cp -f "$repo/data/LITT.CHR" "$work/atlas/LITT.CHR"
made=("data/can.bgi" "tools/atlas/legend.tsv" "docs/map.png")
(( verify )) || cp -f "$work/legend.tsv" "$repo/tools/atlas/legend.tsv"
# One edition of the atlas: its language, then the folder of its pages and
# its two PDFs, all below docs/.
atlas() {
  local language=$1 folder=$2 atlas_pdf=$3 worksheet_pdf=$4 map=$docs/map.png
  [[ $language == en ]] || map=$work/map-$language.png  # the same picture again
  mkdir -p "$docs/$folder"
  rm -f "$docs/$folder"/page-*.png
  (cd "$work/atlas" && "$work/cmake/tools/korvanda-atlas" --language="$language" "$docs/$folder/page" "$map" \
    "$work/legend.tsv")
  # Pages of 1200 x 1600 pixels printed 8 inches wide: 8 x 10.67 in, inside
  # both A4 and US Letter. No timestamps, so the PDF is the same on every
  # build. Page 1 the legend, then the waterways, the worksheet and its
  # answer key.
  local count pages=() k
  count=$(ls "$docs/$folder"/page-*.png | wc -l)
  for k in $(seq 1 "$count"); do pages+=("$docs/$folder/page-$k.png"); done
  img2pdf --nodate --engine internal --imgsize 8inx "${pages[@]}" -o "$docs/$atlas_pdf"
  # The worksheet (its map, its two pages of answer lines) and its answer key,
  # the last four pages, also on their own.
  img2pdf --nodate --engine internal --imgsize 8inx "${pages[@]: -4}" -o "$docs/$worksheet_pdf"
  made+=("docs/$atlas_pdf" "docs/$worksheet_pdf")
  for k in $(seq 1 "$count"); do made+=("docs/$folder/page-$k.png"); done
}
atlas en atlas atlas.pdf worksheet.pdf
atlas fr atlas-fr atlas-fr.pdf worksheet-fr.pdf
if (( verify )); then
  # Every file compared, each mismatch reported; any mismatch fails the run.
  mismatch=0
  for file in "${made[@]}"; do
    built="$docs/${file#docs/}"
    [[ "$file" == data/can.bgi ]] && built="$out"
    [[ "$file" == tools/atlas/legend.tsv ]] && built="$work/legend.tsv"
    if cmp -s "$built" "$repo/$file"; then
      echo "$file is reproduced byte for byte"
    else
      echo "$file differs from what the builder makes now ($built)" >&2
      mismatch=1
    fi
  done
  (( mismatch == 0 )) || exit 1
else
  echo "wrote ${made[*]}"
fi
