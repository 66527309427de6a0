# SPDX-License-Identifier: LGPL-3.0-or-later
"""Draws both editions of the study atlas again from the repository's map,
font and legend, and checks them:
  - every page byte for byte the committed one (docs/atlas/, docs/atlas-fr/),
    and the plain map docs/map.png;
  - the French pages show the same views, locators, worksheet map and answer
    lines as the English ones, and other words in every header and caption;
  - no caption runs out of its room: the page's margins, the gaps between
    two cells and between the answer key's columns hold no ink;
  - the projection the scale bar is drawn from (tools/atlas/map_projection.h)
    is the map builder's (tools/mapbuilder/raster.py).

Usage: atlas_check.py KORVANDA-ATLAS SOURCE-DIR
"""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

# The atlas's page layout (tools/atlas/atlas.cpp).
PAGE_W, PAGE_H = 1200, 1600
MARGIN, HEADER = 40, 110
CELL_W, CELL_H = 560, 450
VIEW_H, LOCATOR_W, LOCATOR_H = 300, 160, 92
WHOLE_W, WHOLE_H = 1120, 365 * 1120 // 640
WHITE = 15
PAGES = 14
WORKSHEET_PAGES = range(11, 14)  # the map with its insets, then the answer lines
CELL_PAGES = range(2, 11)
WATERWAYS = 51
# The answer key (page 14): one line a number, its name, then its answer from
# x = KEY_ANSWER_X; a name's room ends 20 pixels before it.
KEY_ANSWER_X = 520
# The worksheet's pages print for a class at 150 pixels to the inch: digits
# (as tall as capitals) at 2.5 mm or more, 15 pixels.
LEAST_DIGIT_ROWS = 15
NUMBER_COLUMN = (MARGIN, MARGIN + 58)  # where the answer lines' and the key's numbers stand

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)


def draw(atlas, source, language, out):
    """Runs the atlas where it finds the repository's map and font."""
    run_dir = out / "run"
    run_dir.mkdir(parents=True)
    for name in ("can.bgi", "LITT.CHR"):
        shutil.copy(source / "data" / name, run_dir / name)
    done = subprocess.run(
        [atlas, f"--language={language}", str(out / "page"), str(out / "map.png"),
         str(source / "tools/atlas/legend.tsv")],
        cwd=run_dir, capture_output=True, text=True, timeout=600)
    check(done.returncode == 0, f"{language}: korvanda-atlas failed: {done.stderr.strip()}")
    return done.returncode == 0


def region(page, box):
    return page.crop(box).tobytes()


def cells(page_number):
    """The cells of a waterway page: (index, left, top)."""
    for k in range(6):
        index = (page_number - 2) * 6 + k
        if index < WATERWAYS:
            yield index, MARGIN + (k % 2) * CELL_W, MARGIN + HEADER + (k // 2) * CELL_H


def caption_box(left, top):
    """Where a cell's name and answer go: right of the locator, under the view."""
    below = top + 8 + VIEW_H + 12
    nx = left + (CELL_W - 536) // 2 + LOCATOR_W + 16
    return (nx, below, left + CELL_W, below + 90)


def picture_boxes(left, top):
    """A cell's view and its locator, frames included."""
    below, lx = top + 8 + VIEW_H + 12, left + (CELL_W - 536) // 2
    return [(left, top, left + CELL_W, top + 8 + VIEW_H + 2), (lx - 2, below - 2, lx + LOCATOR_W + 2, below + LOCATOR_H + 2)]


def blank(page, box):
    return all(p == WHITE for p in page.crop(box).getdata())


def room_problems(name, page, number):
    """Ink where a caption that ran out of its room would put it."""
    problems = []
    for box, where in (((0, 0, MARGIN - 2, PAGE_H), "left margin"),
                       ((MARGIN + WHOLE_W + 2, 0, PAGE_W, PAGE_H), "right margin"),
                       ((0, 0, PAGE_W, MARGIN - 2), "top margin"),
                       ((0, PAGE_H - MARGIN + 2, PAGE_W, PAGE_H), "bottom margin")):
        if not blank(page, box):
            problems.append(f"{name} page {number}: ink in the {where}")
    if number in CELL_PAGES:
        for index, left, top in cells(number):
            x0, y0, x1, y1 = caption_box(left, top)
            # Between this caption's room and the next cell's locator (or the
            # right margin): the views sit 12 pixels inside each cell.
            if not blank(page, (x1 - 3, y0, x1 + 10, y1)):
                problems.append(f"{name} page {number}: caption of waterway {index + 1} runs out of its cell")
    if number == PAGES:
        gap = (KEY_ANSWER_X - 18, MARGIN + HEADER, KEY_ANSWER_X - 1, PAGE_H - MARGIN)
        if not blank(page, gap):
            problems.append(f"{name} page {number}: a name runs into the answers' column")
    return problems


def digit_heights(page):
    """The heights in rows of the numbers in the number column below the
    header: each run of inked rows there is one number."""
    x0, x1 = NUMBER_COLUMN
    rows = [any(page.getpixel((x, y)) != WHITE for x in range(x0, x1)) for y in range(MARGIN + HEADER, PAGE_H)]
    heights, run = [], 0
    for inked in rows + [False]:
        if inked:
            run += 1
        elif run:
            heights.append(run)
            run = 0
    return heights


def small_digit_problems(name, page, number):
    """Numbers on the answer lines' and the key's pages under 2.5 mm, or
    fewer of them than the page should hold."""
    heights = digit_heights(page)
    expected = WATERWAYS if number == PAGES else (WATERWAYS + 1) // 2 if number == 12 else WATERWAYS // 2
    problems = []
    if len(heights) != expected:
        problems.append(f"{name} page {number}: {len(heights)} numbers in the number column, not {expected}")
    if heights and min(heights) < LEAST_DIGIT_ROWS:
        problems.append(f"{name} page {number}: numbers {min(heights)} pixels high, under {LEAST_DIGIT_ROWS} (2.5 mm)")
    return problems


def room_check_sees_overflow():
    """The room check on made-up pages: a clean one passes; one with a
    caption run one pixel into the gap after its cell, or into the answer
    key's next column, does not."""
    clean = Image.new("P", (PAGE_W, PAGE_H), WHITE)
    passed_clean = not room_problems("made-up", clean, 2) and not room_problems("made-up", clean, PAGES)
    caught = []
    for number, spot in ((2, (caption_box(MARGIN, MARGIN + HEADER)[2] + 1, MARGIN + HEADER + 330)),
                         (PAGES, (KEY_ANSWER_X - 5, MARGIN + HEADER + 30)),
                         (2, (PAGE_W - 20, 800))):
        page = clean.copy()
        page.putpixel(spot, 0)
        caught.append(len(room_problems("made-up", page, number)) == 1)
    check(passed_clean and all(caught), f"the room check: clean page passes {passed_clean}, overflows caught {caught}")


def digit_check_sees_small_numbers():
    """The number check on made-up key pages: 51 numbers 15 rows high pass;
    one of them 14 rows high, or one missing, does not."""
    def page_with(heights):
        page = Image.new("P", (PAGE_W, PAGE_H), WHITE)
        y = MARGIN + HEADER + 4
        for h in heights:
            for dy in range(h):
                page.putpixel((MARGIN + 20, y + dy), 0)
            y += 26
        return page
    passes = not small_digit_problems("made-up", page_with([15] * WATERWAYS), PAGES)
    small = len(small_digit_problems("made-up", page_with([15] * 50 + [14]), PAGES)) == 1
    missing = len(small_digit_problems("made-up", page_with([15] * 50), PAGES)) == 1
    check(passes and small and missing, f"the number check: good page passes {passes}, small caught {small}, missing caught {missing}")


def projection_numbers(text, names):
    """The numbers given for each of `names` ("lat_1" or "standardParallel1")."""
    found = {}
    for name in names:
        m = re.search(rf"{name}\s*[=:]?\s*=?\s*(-?[0-9.]+)", text)
        found[name] = float(m.group(1)) if m else None
    return found


def projection_check(source):
    """The atlas's copy of the projection against the builder's."""
    raster = (source / "tools/mapbuilder/raster.py").read_text()
    atlas = (source / "tools/atlas/map_projection.h").read_text()
    builder = projection_numbers(raster, ["lat_0", "lon_0", "lat_1", "lat_2"])
    ours = projection_numbers(atlas, [r"\.latitudeOfOrigin", r"\.centralMeridian", r"\.standardParallel1",
                                      r"\.standardParallel2"])
    check(list(builder.values()) == list(ours.values()) and None not in ours.values(),
          f"map_projection.h's conic {list(ours.values())} is not raster.py's {list(builder.values())}")
    affine = re.search(r"AFFINE = np.array\(\[\[([^\]]*)\], \[([^\]]*)\]\]\)", raster)
    ours_affine = re.search(r"\.affine = \{\{([^}]*)\}, \{([^}]*)\}\}", atlas)
    rows = lambda m: [[float(v) for v in g.split(",")] for g in m.groups()] if m else None
    check(affine is not None and rows(affine) == rows(ours_affine),
          f"map_projection.h's affine fit {rows(ours_affine)} is not raster.py's {rows(affine)}")


def main():
    atlas, source = str(pathlib.Path(sys.argv[1]).resolve()), pathlib.Path(sys.argv[2]).resolve()
    room_check_sees_overflow()
    digit_check_sees_small_numbers()
    projection_check(source)
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        drawn = {}
        for language, folder in (("en", "atlas"), ("fr", "atlas-fr")):
            out = work / language
            if not draw(atlas, source, language, out):
                continue
            drawn[language] = [Image.open(out / f"page-{n}.png") for n in range(1, PAGES + 1)]
            for n in range(1, PAGES + 1):
                made = (out / f"page-{n}.png").read_bytes()
                committed = source / "docs" / folder / f"page-{n}.png"
                check(committed.exists() and made == committed.read_bytes(),
                      f"docs/{folder}/page-{n}.png is not what korvanda-atlas --language={language} draws now")
                failures.extend(room_problems(language, drawn[language][n - 1], n))
                if n in (12, 13, PAGES):
                    failures.extend(small_digit_problems(language, drawn[language][n - 1], n))
            check((out / "map.png").read_bytes() == (source / "docs/map.png").read_bytes(),
                  f"{language}: the plain map is not docs/map.png")
            check(not (out / f"page-{PAGES + 1}.png").exists(), f"{language}: more than {PAGES} pages")
        if len(drawn) == 2:
            en, fr = drawn["en"], drawn["fr"]
            header = (0, 0, PAGE_W, MARGIN + HEADER)
            for n in range(1, PAGES + 1):
                check(region(en[n - 1], header) != region(fr[n - 1], header), f"page {n}: the same header in both editions")
            for n in CELL_PAGES:
                for index, left, top in cells(n):
                    for box in picture_boxes(left, top):
                        check(region(en[n - 1], box) == region(fr[n - 1], box),
                              f"page {n}: waterway {index + 1}'s view or locator differs between the editions")
                    check(region(en[n - 1], caption_box(left, top)) != region(fr[n - 1], caption_box(left, top)),
                          f"page {n}: waterway {index + 1}'s caption is the same in both editions")
            below_header = (0, MARGIN + HEADER, PAGE_W, PAGE_H)
            for n in WORKSHEET_PAGES:
                check(region(en[n - 1], below_header) == region(fr[n - 1], below_header),
                      f"page {n}: the worksheet's map, numbers or lines differ between the editions")
            check(region(en[PAGES - 1], below_header) != region(fr[PAGES - 1], below_header),
                  f"page {PAGES}: the answer key is the same in both editions")
            legend = (0, MARGIN + HEADER + WHOLE_H + 4, PAGE_W, PAGE_H)
            check(region(en[0], legend) != region(fr[0], legend), "page 1: the legend is the same in both editions")
    for failure in failures:
        print("FAIL:", failure)
    print(f"atlas: {PAGES} pages in each edition; {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
