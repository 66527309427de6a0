#!/usr/bin/python3
# SPDX-License-Identifier: LGPL-3.0-or-later
"""Builds the map picture's raster: real shorelines and provinces, projected,
warped onto the catalogue's control points, classified into water, shore and
land colours, then corrected by the committed fix-up list.

Inputs: GMT's land/water mask and province polygons (made by build_map.sh),
control-points.csv, fixups.txt and the catalogue's line pixels as drawn by the
platform's own line routine (mapbuilder --dump-lines). Output: 640x365 palette
indices, one byte each, row by row, and a log of every fix-up.
"""

import argparse
import collections
import csv
import sys

import numpy as np
from PIL import Image, ImageDraw
from pyproj import Transformer
from scipy import ndimage
from scipy.interpolate import RBFInterpolator

WIDTH, HEIGHT = 640, 365  # rows 0..364; the picture's bottom row is 364

# The land/water mask GMT writes: 1 arc-minute cells over 140E..350E, 25N..90N.
MASK_LON0, MASK_LAT1, MASK_STEP = 140.0, 90.0, 1.0 / 60.0
MASK_COLS, MASK_ROWS = 12600, 3900
OCEAN, LAND, LAKE, ISLAND, POND = 0, 1, 2, 3, 4

# Lambert conformal conic fitted to the catalogue, then an affine map to pixels.
LCC = "+proj=lcc +lat_0=60 +lon_0=-95 +lat_1=46.03 +lat_2=52.10 +ellps=WGS84 +datum=WGS84 +units=m +no_defs"
AFFINE = np.array([[0.7716, 0.0545, 372.79], [-0.0545, 0.7716, 214.88]])

# Picture colours (palette indices).
BLACK, WHITE = 0, 15
BORDER = 8  # province and national borders: a mid-tone, never black
NEUTRAL = 6  # land outside Canada
BANK = 13  # the land beside every catalogue river: a mid-tone that yellow and black both stand out on
# Province colours: five indices, neighbours always differ.
PROVINCE_INDEX = {
    "CA.YT": 5, "CA.NT": 4, "CA.NU": 1, "CA.BC": 2, "CA.AB": 3, "CA.SK": 5,
    "CA.MB": 2, "CA.ON": 3, "CA.QC": 2, "CA.NL": 5, "CA.NB": 4, "CA.NS": 1,
    "CA.PE": 3,
}
PROVINCES = list(PROVINCE_INDEX)
PROVINCE_NAMES = {
    "CA.YT": "Yukon", "CA.NT": "Northwest Territories", "CA.NU": "Nunavut", "CA.BC": "British Columbia",
    "CA.AB": "Alberta", "CA.SK": "Saskatchewan", "CA.MB": "Manitoba", "CA.ON": "Ontario", "CA.QC": "Quebec",
    "CA.NL": "Newfoundland and Labrador", "CA.NB": "New Brunswick", "CA.NS": "Nova Scotia",
    "CA.PE": "Prince Edward Island",
}
FOREIGN_LABEL = len(PROVINCES) + 1  # labels 1..13 provinces, 14 foreign, 0 none
LABEL = FOREIGN_LABEL + 1  # the cartouche: neither land nor water

SUPERSAMPLE = 5
LAKE_SHARE = 0.30  # a pixel is lake once this share of it is lake
LAND_SHARE = 0.50
MIN_LAKE = 6  # lakes smaller than this (and not in the catalogue) are dropped
MIN_ISLAND = 2
MIN_SPECK = 4  # land or water smaller than this on the finished picture is noise


def log(msg):
    print(msg, file=sys.stderr)


# ---------------------------------------------------------------- projection

class Projection:
    """lon/lat -> screen pixel through the conic, the affine fit and the warp."""

    def __init__(self, control_points, warped=True):
        self.warped = warped
        self.fwd = Transformer.from_crs("EPSG:4326", LCC, always_xy=True)
        self.inv = Transformer.from_crs(LCC, "EPSG:4326", always_xy=True)
        self.a_inv = np.linalg.inv(AFFINE[:, :2])
        used = [p for p in control_points if p["in_tps"]]
        fit = self.fit_pixels(np.array([[p["lon"], p["lat"]] for p in used]))
        target = np.array([[p["x"], p["y"]] for p in used])
        # The warp is kept as screen -> fitted pixel, which is what sampling
        # the picture needs; it passes through every control point exactly.
        self.warp = RBFInterpolator(target, fit - target, kernel="thin_plate_spline")

    def fit_pixels(self, lonlat):
        e, n = self.fwd.transform(lonlat[:, 0], lonlat[:, 1])
        xy = np.stack([np.asarray(e) / 1e4, -np.asarray(n) / 1e4], axis=1)
        return xy @ AFFINE[:, :2].T + AFFINE[:, 2]

    def screen_to_fit(self, xy):
        if not self.warped:
            return xy.copy()
        out = np.empty_like(xy)
        for i in range(0, len(xy), 200000):
            chunk = xy[i:i + 200000]
            out[i:i + 200000] = chunk + self.warp(chunk)
        return out

    def fit_to_lonlat(self, fxy):
        xy = (fxy - AFFINE[:, 2]) @ self.a_inv.T
        lon, lat = self.inv.transform(xy[:, 0] * 1e4, -xy[:, 1] * 1e4)
        return np.asarray(lon), np.asarray(lat)

    def lonlat_to_screen(self, lonlat):
        """Inverts the warp by fixed-point iteration (it is close to identity)."""
        f = self.fit_pixels(lonlat)
        s = f.copy()
        for _ in range(50):
            s = s + (f - self.screen_to_fit(s))
        return s


def read_control_points(path):
    out = []
    with open(path, newline="") as fh:
        for row in csv.DictReader(fh):
            out.append({
                "id": row["id"], "entry": row["entry"], "role": row["role"],
                "lon": float(row["lon"]), "lat": float(row["lat"]),
                "x": float(row["x"]), "y": float(row["y"]),
                "in_tps": row["in_tps"] == "1", "note": row["note"],
            })
    return out


def report_residuals(proj, cps):
    lonlat = np.array([[p["lon"], p["lat"]] for p in cps])
    target = np.array([[p["x"], p["y"]] for p in cps])
    plain = np.hypot(*(proj.fit_pixels(lonlat) - target).T)
    warped = np.hypot(*(proj.lonlat_to_screen(lonlat) - target).T)
    tps = np.array([p["in_tps"] for p in cps])
    lines = []

    def stats(name, v):
        lines.append(f"{name}: n={len(v)} median={np.median(v):.2f} p90={np.percentile(v, 90):.2f} max={v.max():.2f} px")

    stats("plain fit, all control points", plain)
    stats("plain fit, warp points", plain[tps])
    stats("after warp, warp points", warped[tps])
    stats("after warp, river points kept out of the warp", warped[~tps])
    worst = np.argsort(-warped * ~tps)[:5]
    for i in worst:
        p = cps[i]
        lines.append(f"  {p['id']} ({p['note']}): {warped[i]:.2f} px after warp, {plain[i]:.2f} px plain")
    return lines


def check_folds(fit_grid):
    """The warped grid must keep its orientation everywhere (no folds)."""
    fx, fy = fit_grid[..., 0], fit_grid[..., 1]
    dxx = np.diff(fx, axis=1)[:-1, :]
    dyx = np.diff(fy, axis=1)[:-1, :]
    dxy = np.diff(fx, axis=0)[:, :-1]
    dyy = np.diff(fy, axis=0)[:, :-1]
    det = dxx * dyy - dxy * dyx
    y, x = np.unravel_index(np.argmin(det), det.shape)
    return float(det.min()), float(det.max()), (int(x), int(y))


# ---------------------------------------------------------------- sources

def read_mask(path):
    mask = np.fromfile(path, dtype=np.uint8)
    if mask.size != MASK_COLS * MASK_ROWS:
        sys.exit(f"{path}: {mask.size} cells, expected {MASK_COLS * MASK_ROWS}")
    return mask.reshape(MASK_ROWS, MASK_COLS)


def read_polygons(path):
    """GMT multi-segment text: '>' headers naming the region, then lon lat."""
    segs, cur, name = [], [], None
    with open(path) as fh:
        for line in fh:
            if line.startswith(">"):
                if cur:
                    segs.append((name, cur))
                cur, name = [], line[1:].strip()
            else:
                lon, lat = line.split()[:2]
                cur.append((float(lon), float(lat)))
    if cur:
        segs.append((name, cur))
    return segs


def rasterise_regions(prov_prefix, foreign_path):
    """Region label per mask cell: 1..13 provinces, FOREIGN_LABEL others.
    Each province's polygons are in their own file, <prefix><code>.txt."""
    img = Image.new("L", (MASK_COLS, MASK_ROWS), 0)
    draw = ImageDraw.Draw(img)

    def draw_unwrapped(pts, fill):
        # GMT writes longitudes in -180..180: unwrap each ring so that it runs
        # on across the antimeridian, then draw it at every 360-degree shift
        # that can touch the grid.
        lon = np.unwrap(np.radians([p[0] for p in pts]))
        lon = np.degrees(lon)
        lat = np.array([p[1] for p in pts])
        row = (MASK_LAT1 - lat) / MASK_STEP
        for shift in (-360.0, 0.0, 360.0, 720.0):
            col = (lon + shift - MASK_LON0) / MASK_STEP
            if col.max() < 0 or col.min() >= MASK_COLS:
                continue
            draw.polygon(list(zip(col.tolist(), row.tolist())), fill=fill)

    for _, pts in read_polygons(foreign_path):
        if len(pts) >= 3:
            draw_unwrapped(pts, FOREIGN_LABEL)
    for i, code in enumerate(PROVINCES):
        for _, pts in read_polygons(f"{prov_prefix}{code}.txt"):
            if len(pts) >= 3:
                draw_unwrapped(pts, i + 1)
    return np.asarray(img)


# ---------------------------------------------------------------- sampling

def sample(proj, mask, regions, water_ids):
    """Per pixel: land share, share of each water body, region majority."""
    n = SUPERSAMPLE
    offs = (np.arange(n) + 0.5) / n - 0.5
    ys, xs = np.mgrid[0:HEIGHT, 0:WIDTH]
    sx = (xs[..., None, None] + offs[None, None, None, :]).repeat(n, axis=2)
    sy = (ys[..., None, None] + offs[None, None, :, None]).repeat(n, axis=3)
    pts = np.stack([sx.ravel(), sy.ravel()], axis=1).astype(np.float64)
    fit = proj.screen_to_fit(pts)
    lon, lat = proj.fit_to_lonlat(fit)
    lon = np.where(lon < MASK_LON0, lon + 360.0, lon)
    col = np.floor((lon - MASK_LON0) / MASK_STEP).astype(np.int64)
    row = np.floor((MASK_LAT1 - lat) / MASK_STEP).astype(np.int64)
    inside = (col >= 0) & (col < MASK_COLS) & (row >= 0) & (row < MASK_ROWS)
    col, row = np.clip(col, 0, MASK_COLS - 1), np.clip(row, 0, MASK_ROWS - 1)
    level = np.where(inside, mask[row, col], OCEAN).reshape(HEIGHT, WIDTH, n * n)
    body = np.where(inside, water_ids[row, col], 0).reshape(HEIGHT, WIDTH, n * n)
    region = np.where(inside, regions[row, col], 0).reshape(HEIGHT, WIDTH, n * n)
    fit_grid = fit.reshape(HEIGHT, WIDTH, n, n, 2)[:, :, n // 2, n // 2, :]
    return level, body, region, fit_grid


def classify(level, body, region):
    """Returns body id per pixel (-1 land, 0 ocean, >0 lake) and land region."""
    is_land = (level == LAND) | (level == ISLAND)
    land_share = is_land.mean(axis=2)
    lake_body = np.where((level == LAKE) | (level == POND), body, 0)
    # Majority lake body per pixel and its share.
    h, w, k = body.shape
    best_lake = np.zeros((h, w), np.int64)
    best_share = np.zeros((h, w))
    flat = lake_body.reshape(-1, k)
    ids = np.zeros(h * w, np.int64)
    share = np.zeros(h * w)
    nz = np.nonzero(flat.max(axis=1) > 0)[0]
    for i in nz:
        c = collections.Counter(v for v in flat[i] if v > 0)
        v, cnt = max(c.items(), key=lambda t: (t[1], -t[0]))
        ids[i], share[i] = v, cnt / k
    best_lake[:] = ids.reshape(h, w)
    best_share[:] = share.reshape(h, w)
    ocean_share = (level == OCEAN).mean(axis=2)
    out = np.full((h, w), -1, np.int64)
    lake_px = best_share >= LAKE_SHARE
    out[lake_px] = best_lake[lake_px]
    water = ~lake_px & (land_share < LAND_SHARE)
    out[water & (ocean_share >= best_share)] = 0
    rest = water & (ocean_share < best_share)
    out[rest] = best_lake[rest]
    # Land region: majority of the land samples' region labels.
    reg = np.where(is_land, region, 0).reshape(-1, k)
    counts = np.stack([(reg == lab).sum(axis=1) for lab in range(FOREIGN_LABEL + 1)], axis=1)
    counts[:, 0] = 0
    land_region = np.where(counts.max(axis=1) > 0, counts.argmax(axis=1), 0).reshape(h, w)
    return out, land_region


# ---------------------------------------------------------------- catalogue

def read_lines(path):
    """Catalogue items as drawn by the platform: entry, kind, vertices, pixels."""
    items = []
    with open(path) as fh:
        for line in fh:
            f = line.rstrip("\n").split("\t")
            pv = lambda s: [tuple(map(int, t.split(","))) for t in s.split()]
            items.append({"entry": int(f[0]), "name": f[1], "kind": f[2],
                          "vertices": pv(f[3]), "pixels": pv(f[4])})
    return items


# ---------------------------------------------------------------- fix-ups

class Picture:
    """The working raster: body id per pixel (-1 land) and land region."""

    def __init__(self, bodies, regions):
        self.body = bodies
        self.region = regions
        self.changed = np.zeros(bodies.shape, bool)
        self.fixed_water = np.zeros(bodies.shape, bool)  # water that a fix-up made
        self.log = []

    def set_water(self, pts, body=None):
        n = 0
        for x, y in pts:
            if not (0 <= x < WIDTH and 0 <= y < HEIGHT):
                continue
            if self.body[y, x] >= 0 and body is None:
                self.fixed_water[y, x] = True
                continue
            b = body if body is not None else self.nearby_body(x, y)
            self.fixed_water[y, x] = True
            if self.body[y, x] != b:
                self.body[y, x] = b
                self.changed[y, x] = True
                n += 1
        return n

    def set_land(self, pts, region=None):
        n = 0
        for x, y in pts:
            if not (0 <= x < WIDTH and 0 <= y < HEIGHT):
                continue
            self.fixed_water[y, x] = False
            if self.body[y, x] != -1:
                self.body[y, x] = -1
                self.changed[y, x] = True
                n += 1
            r = region if region is not None else self.nearby_region(x, y)
            if self.region[y, x] != r:
                self.region[y, x] = r
        return n

    def set_border(self, left, right, radius, pts):
        """Land of the two regions within `radius` of the lines goes to
        `left` on their left and `right` on their right, by the nearest
        segment."""
        ys, xs = np.nonzero((self.body == -1) & ((self.region == left) | (self.region == right)))
        p = np.stack([xs, ys], axis=1).astype(float)
        best = np.full(len(p), np.inf)
        side = np.zeros(len(p))
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            d = np.array([bx - ax, by - ay], float)
            t = np.clip(((p - [ax, ay]) @ d) / (d @ d), 0, 1)
            dist = np.hypot(*(p - ([ax, ay] + t[:, None] * d)).T)
            cross = d[0] * (p[:, 1] - ay) - d[1] * (p[:, 0] - ax)
            closer = dist < best
            best[closer] = dist[closer]
            side[closer] = cross[closer]
        sel = best <= radius
        new = np.where(side < 0, left, right)
        n = 0
        for x, y, v in zip(xs[sel], ys[sel], new[sel]):
            if self.region[y, x] != v:
                self.region[y, x] = v
                self.changed[y, x] = True
                n += 1
        return n

    def nearby_body(self, x, y, radius=4):
        for r in range(radius + 1):
            c = collections.Counter()
            for yy in range(max(0, y - r), min(HEIGHT, y + r + 1)):
                for xx in range(max(0, x - r), min(WIDTH, x + r + 1)):
                    if self.body[yy, xx] >= 0:
                        c[int(self.body[yy, xx])] += 1
            if c:
                return max(c.items(), key=lambda t: (t[1], -t[0]))[0]
        return 0

    def nearby_region(self, x, y, radius=6):
        for r in range(radius + 1):
            c = collections.Counter()
            for yy in range(max(0, y - r), min(HEIGHT, y + r + 1)):
                for xx in range(max(0, x - r), min(WIDTH, x + r + 1)):
                    if self.body[yy, xx] == -1 and 0 < self.region[yy, xx] < LABEL:
                        c[int(self.region[yy, xx])] += 1
            if c:
                return max(c.items(), key=lambda t: (t[1], -t[0]))[0]
        return FOREIGN_LABEL


def bresenham(x0, y0, x1, y1):
    out = []
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    e = dx + dy
    while True:
        out.append((x0, y0))
        if x0 == x1 and y0 == y1:
            return out
        e2 = 2 * e
        if e2 >= dy:
            e += dy
            x0 += sx
        if e2 <= dx:
            e += dx
            y0 += sy


def four_connected(points):
    """The pixels of straight lines through the points, with a corner pixel
    added at every diagonal step, so a flood fill can run along them."""
    out = []
    for a, b in zip(points, points[1:]):
        for p in bresenham(*a, *b):
            if out and p[0] != out[-1][0] and p[1] != out[-1][1]:
                out.append((p[0], out[-1][1]))
            if not out or out[-1] != p:
                out.append(p)
    return out


def disk(cx, cy, r):
    return [(x, y) for y in range(cy - r, cy + r + 1) for x in range(cx - r, cx + r + 1)
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r]


def parse_points(tokens):
    return [tuple(map(int, t.split(","))) for t in tokens]


def apply_fixups(pic, path, lines):
    """Runs fixups.txt: one edit per line, each logged with what it changed.

    water x,y ...            those pixels become water (body of the water nearby)
    land x,y ...             those pixels become land (region of the land nearby)
    water-line x,y x,y ...   water along the straight lines through the points
    land-line x,y x,y ...    land along the lines
    water-channel x,y x,y .. a one-pixel channel along the lines, 4-connected so a fill runs along it
    new-lake y:x0-x1 ...     a lake of its own: on row y, columns x0..x1 (a lake drawn to its outline)
    water-spans x,y y:x0-x1 ... the water at x,y drawn to an outline, row by row
    water-disk x,y r         water in a disk
    land-rect x0,y0 x1,y1    land in a rectangle
    water-rect x0,y0 x1,y1   water in a rectangle
    join x,y x,y             the second point's water body becomes the first's
    region x,y name          land pixels of the 4-connected land run at x,y get a region
    border A B r x,y x,y ... a border between provinces A and B along the lines: their land within
                             r pixels goes to A on the lines' left (as they run) and to B on the right
    closers                  water under every closing segment and accent stroke
    """
    with open(path) as fh:
        for lineno, raw in enumerate(fh, 1):
            text = raw.split("#", 1)[0].strip()
            why = raw.split("#", 1)[1].strip() if "#" in raw else ""
            if not text:
                continue
            op, *args = text.split()
            if op == "closers":
                n = 0
                for it in lines:
                    if it["kind"] in ("closer", "rcloser", "accent"):
                        # Where the segment runs off the picture (pacific
                        # ocean's to row 365) only its on-picture part counts.
                        n += pic.set_water(it["pixels"])
            elif op == "water":
                n = pic.set_water(parse_points(args))
            elif op == "land":
                n = pic.set_land(parse_points(args))
            elif op in ("water-line", "land-line"):
                pts = parse_points(args)
                px = [p for a, b in zip(pts, pts[1:]) for p in bresenham(*a, *b)]
                n = pic.set_water(px) if op == "water-line" else pic.set_land(px)
            elif op == "water-channel":
                n = pic.set_water(four_connected(parse_points(args)))
            elif op == "new-lake":
                body = int(pic.body.max()) + 1
                px = []
                for span in args:
                    y, xs = span.split(":")
                    x0, x1 = map(int, xs.split("-"))
                    px += [(x, int(y)) for x in range(x0, x1 + 1)]
                n = pic.set_water(px, body)
            elif op == "water-spans":
                (bx, by) = parse_points(args[:1])[0]
                if pic.body[by, bx] < 0:
                    sys.exit(f"fixups.txt:{lineno}: water-spans needs water at {bx},{by}")
                px = []
                for span in args[1:]:
                    y, xs = span.split(":")
                    x0, x1 = map(int, xs.split("-"))
                    px += [(x, int(y)) for x in range(x0, x1 + 1)]
                n = pic.set_water(px, int(pic.body[by, bx]))
            elif op == "water-disk":
                (cx, cy), r = parse_points(args[:1])[0], int(args[1])
                centre = pic.body[cy, cx] if pic.body[cy, cx] >= 0 else pic.nearby_body(cx, cy)
                n = pic.set_water(disk(cx, cy, r), centre)
            elif op in ("water-rect", "land-rect"):
                (x0, y0), (x1, y1) = parse_points(args)
                px = [(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)]
                n = pic.set_water(px) if op == "water-rect" else pic.set_land(px)
            elif op == "join":
                (x0, y0), (x1, y1) = parse_points(args)
                a, b = pic.body[y0, x0], pic.body[y1, x1]
                if a < 0 or b < 0:
                    sys.exit(f"fixups.txt:{lineno}: join needs water at both points")
                sel = pic.body == b
                pic.body[sel] = a
                n = 0  # relabels only; no pixel changes colour
            elif op == "border":
                a, b, r = PROVINCES.index(args[0]) + 1, PROVINCES.index(args[1]) + 1, float(args[2])
                n = pic.set_border(a, b, r, parse_points(args[3:]))
            elif op == "region":
                (x, y), name = parse_points(args[:1])[0], args[1]
                lab = FOREIGN_LABEL if name == "foreign" else PROVINCES.index(name) + 1
                land = pic.body == -1
                comp, _ = ndimage.label(land)
                if comp[y, x] == 0:
                    sys.exit(f"fixups.txt:{lineno}: no land at {x},{y}")
                pic.region[comp == comp[y, x]] = lab
                n = 0
            else:
                sys.exit(f"fixups.txt:{lineno}: unknown edit {op}")
            pic.log.append(f"{lineno:3d} {text[:60]:<60} {n:5d} px  {why}")


# ---------------------------------------------------------------- clean-up

def drop_clutter(pic, keep_points):
    """Drops lakes under MIN_LAKE pixels and islands under MIN_ISLAND that
    are not catalogue bodies."""
    n_lakes = n_islands = px = 0
    lakes = pic.body > 0
    comp, count = ndimage.label(lakes)
    sizes = ndimage.sum(lakes, comp, range(count + 1))
    keep = {comp[y, x] for x, y in keep_points if 0 <= y < HEIGHT}
    for c in range(1, count + 1):
        if sizes[c] < MIN_LAKE and c not in keep:
            sel = comp == c
            ys, xs = np.nonzero(sel)
            for x, y in zip(xs, ys):
                pic.body[y, x] = -1
                pic.region[y, x] = pic.nearby_region(x, y)
                pic.changed[y, x] = True
            px += int(sizes[c])
            n_lakes += 1
    land = pic.body == -1
    comp, count = ndimage.label(land)
    sizes = ndimage.sum(land, comp, range(count + 1))
    for c in range(1, count + 1):
        if sizes[c] < MIN_ISLAND:
            ys, xs = np.nonzero(comp == c)
            for x, y in zip(xs, ys):
                pic.body[y, x] = pic.nearby_body(x, y)
                pic.changed[y, x] = True
            px += int(sizes[c])
            n_islands += 1
    return n_lakes, n_islands, px


def fill_regions(pic):
    """Land pixels without a region take the nearest labelled land's."""
    land = pic.body == -1
    unl = land & (pic.region == 0)
    if unl.any():
        _, idx = ndimage.distance_transform_edt(~(land & (pic.region > 0)), return_indices=True)
        pic.region[unl] = pic.region[idx[0][unl], idx[1][unl]]
    pic.region[~land] = 0


def drop_specks(pic, strokes, box, needed):
    """Land or water under MIN_SPECK pixels on the finished picture (rivers
    drawn, shores black) that no seed, closer, accent or stroke needs: water
    specks become land, land specks water. Repeats until none is left, since
    each change redraws the shores. Returns the pixels changed."""
    changed = 0
    inbox = np.zeros(pic.body.shape, bool)
    if box:
        l, t, r, b = box
        inbox[t:b + 1, l:r + 1] = True
    near = ndimage.binary_dilation(needed, structure=np.ones((3, 3), bool))
    for _ in range(6):
        img = colour(pic, strokes, box)
        img[strokes] = BLACK
        edits = 0
        water = (img == WHITE) & ~inbox
        comp, n = ndimage.label(water)
        sizes = ndimage.sum(water, comp, range(n + 1))
        for c in np.nonzero((sizes > 0) & (sizes < MIN_SPECK))[0]:
            sel = comp == c
            if (sel & near).any():
                continue
            for y, x in zip(*np.nonzero(sel)):
                pic.body[y, x] = -1
                pic.region[y, x] = pic.nearby_region(x, y)
                pic.changed[y, x] = True
                edits += 1
        land = (img != WHITE) & ~inbox
        comp, n = ndimage.label(land, structure=np.ones((3, 3), bool))
        sizes = ndimage.sum(land, comp, range(n + 1))
        for c in np.nonzero((sizes > 0) & (sizes < MIN_SPECK))[0]:
            sel = comp == c
            if (sel & near).any():
                continue
            for y, x in zip(*np.nonzero(sel)):
                if pic.body[y, x] == -1:
                    pic.body[y, x] = pic.nearby_body(x, y)
                    pic.changed[y, x] = True
                edits += 1
        changed += edits
        if not edits:
            break
    return changed


# ---------------------------------------------------------------- colours

def neighbouring_regions(pic):
    """Pairs of provinces whose land touches on the picture (4-neighbours)."""
    land = (pic.body == -1) & (pic.region > 0) & (pic.region <= len(PROVINCES))
    pairs = set()
    for a, b, both in ((pic.region[:, :-1], pic.region[:, 1:], land[:, :-1] & land[:, 1:]),
                       (pic.region[:-1, :], pic.region[1:, :], land[:-1, :] & land[1:, :])):
        sel = both & (a != b)
        pairs |= {tuple(sorted(t)) for t in zip(a[sel].tolist(), b[sel].tolist())}
    return sorted(pairs)


def colour(pic, strokes, box):
    """Palette indices of the picture: land by region, borders, banks beside
    the rivers, black shores, and the cartouche. `strokes` marks the river
    pixels the builder draws in black afterwards."""
    body, region = pic.body, pic.region
    h, w = body.shape
    img = np.full((h, w), WHITE, np.uint8)
    land = (body == -1) & (region != LABEL)
    lut = np.array([NEUTRAL] + [PROVINCE_INDEX[p] for p in PROVINCES] + [NEUTRAL, WHITE], np.uint8)
    img[land] = lut[region[land]]
    pad = np.pad(body, 1, constant_values=-2)
    padr = np.pad(region, 1, constant_values=0)

    def nb(a, dy, dx):
        return a[1 + dy:1 + dy + h, 1 + dx:1 + dx + w]

    # Borders: land pixel whose right or lower land neighbour is another
    # region, so a border is one pixel wide. Canada's outline against the
    # neutral land is a border too.
    border = np.zeros((h, w), bool)
    for dy, dx in ((0, 1), (1, 0)):
        other = nb(padr, dy, dx)
        other_land = nb(pad, dy, dx) == -1
        border |= land & other_land & (other != region) & (other > 0) & (other != LABEL)
    img[border] = BORDER
    # Banks: land beside a river (8-neighbours), so a river shows as a dark
    # line between mid-tone banks and a highlighted one as yellow between them.
    padk = np.pad(strokes, 1, constant_values=False)
    beside = np.zeros((h, w), bool)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            if dy or dx:
                beside |= nb(padk, dy, dx)
    img[land & beside & ~strokes] = BANK
    # Shores: land touching water (4-neighbours), and water touching another
    # body (8-neighbours): the smaller body's pixel, or the lake's where a
    # lake meets the ocean, goes black.
    shore = np.zeros((h, w), bool)
    for dy, dx in ((0, 1), (1, 0), (0, -1), (-1, 0)):
        shore |= land & (nb(pad, dy, dx) >= 0)
    # Water that a fix-up made (under closers, channels) joins the bodies
    # it was meant to join and is never made shore.
    water = (body >= 0) & ~pic.fixed_water
    padf = np.pad(pic.fixed_water, 1, constant_values=False)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            if dy or dx:
                o = nb(pad, dy, dx)
                other = (o >= 0) & (o != body) & ~nb(padf, dy, dx)
                # the lake's pixel goes where a lake meets the ocean, else the
                # pixel of the body with the larger id
                shore |= water & other & (body != 0) & ((o == 0) | (body > o))
    img[shore] = BLACK
    if box:
        l, t, r, b = box
        img[t:b + 1, l:r + 1] = WHITE
        img[t, l:r + 1] = img[b, l:r + 1] = BLACK
        img[t:b + 1, l] = img[t:b + 1, r] = BLACK
    return img


# ---------------------------------------------------------------- geography

# The High Arctic above the score line's box: Ellesmere and Axel Heiberg
# Islands and north-west Greenland.
ARCTIC_ROWS, ARCTIC_COLS = (0, 45), (150, 560)


def geography(pic, img, box, plain_land, warped_land):
    """How the finished picture agrees with the real shorelines projected by
    the plain fit (no warp): real land hidden by the box in the High Arctic,
    land/water agreement and the distance of the picture's shores from the
    real ones, both outside the box."""
    inbox = np.zeros(img.shape, bool)
    if box:
        l, t, r, b = box
        inbox[t:b + 1, l:r + 1] = True
    (t0, t1), (l0, l1) = ARCTIC_ROWS, ARCTIC_COLS
    arctic = np.zeros(img.shape, bool)
    arctic[t0:t1 + 1, l0:l1 + 1] = True
    hidden = arctic & plain_land & ((img == WHITE) | inbox)
    hidden_warped = arctic & warped_land & ((img == WHITE) | inbox)
    land = pic.body == -1
    agree = (land == plain_land)[~inbox].mean()

    def shore(m):
        out = np.zeros(m.shape, bool)
        p = np.pad(m, 1, constant_values=False)
        for dy, dx in ((0, 1), (1, 0), (0, -1), (-1, 0)):
            out |= m & ~p[1 + dy:1 + dy + m.shape[0], 1 + dx:1 + dx + m.shape[1]]
        out[:, 0] = out[:, -1] = out[0, :] = out[-1, :] = False
        return out
    own = shore(land) & ~ndimage.binary_dilation(inbox, iterations=2)
    dist = ndimage.distance_transform_edt(~shore(plain_land))
    p90 = float(np.percentile(dist[own], 90))
    return [f"geography against the plain fit: real land hidden in rows {t0}..{t1}, x {l0}..{l1}: "
            f"{int(hidden.sum())} px (by the box {int((hidden & inbox).sum())}), "
            f"against the warped shorelines {int(hidden_warped.sum())} px (by the box {int((hidden_warped & inbox).sum())}); "
            f"land/water agreement outside the box {agree:.4f}; own shores from the real ones: "
            f"median {np.median(dist[own]):.2f}, p90 {p90:.2f} px"]


def write_legend(pic, img, path):
    """Per province: its code, name, colour index and the pixel deepest
    inside its land on the finished picture, where the atlas labels it."""
    with open(path, "w") as fh:
        for i, code in enumerate(PROVINCES):
            own = (pic.region == i + 1) & (img == PROVINCE_INDEX[code])
            depth = ndimage.distance_transform_edt(own)
            y, x = np.unravel_index(np.argmax(depth), depth.shape)
            fh.write(f"{code}\t{PROVINCE_NAMES[code]}\t{PROVINCE_INDEX[code]}\t{x},{y}\n")


# ---------------------------------------------------------------- main

def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--mask", required=True)
    ap.add_argument("--provinces", required=True)
    ap.add_argument("--foreign", required=True)
    ap.add_argument("--control-points", required=True)
    ap.add_argument("--fixups", required=True)
    ap.add_argument("--lines", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--log", required=True)
    ap.add_argument("--preview", help="a PNG of the raster, for looking at")
    ap.add_argument("--bodies", help="the water body id of every pixel (int32, -1 land), for looking at")
    ap.add_argument("--palette", help="palette.txt, for the preview's colours")
    ap.add_argument("--legend", help="the atlas's legend: each province's name, colour index and a pixel inside it")
    args = ap.parse_args()

    report = []
    cps = read_control_points(args.control_points)
    proj = Projection(cps)
    report += report_residuals(proj, cps)

    mask = read_mask(args.mask)
    lakes, _ = ndimage.label((mask == LAKE))
    ponds, _ = ndimage.label((mask == POND))
    water_ids = np.where(ponds > 0, ponds + lakes.max(), lakes).astype(np.int64)
    regions = rasterise_regions(args.provinces, args.foreign)

    level, body, region, fit_grid = sample(proj, mask, regions, water_ids)
    lo, hi, where = check_folds(fit_grid)
    report.append(f"warp Jacobian over the picture: min {lo:.3f} at {where}, max {hi:.3f} (positive: no folds)")
    if lo <= 0:
        sys.exit("the warp folds the picture")
    bodies, land_region = classify(level, body, region)
    warped_land = bodies == -1
    pic = Picture(bodies, land_region)

    lines = read_lines(args.lines)
    seeds = [p for it in lines if it["kind"] in ("seed", "rseed") for p in it["pixels"]]
    strokes = np.zeros((HEIGHT, WIDTH), bool)
    for it in lines:
        if it["kind"] == "stroke":
            for x, y in it["pixels"]:
                strokes[y, x] = True
    box = None
    for it in lines:
        if it["kind"] == "cartouche":
            (l, t), (r, b) = it["vertices"]
            box = (l, t, r, b)
            # The label box covers the map there: what it covers is neither
            # land nor water, and what it cuts off is cleaned up with the rest.
            pic.body[t:b + 1, l:r + 1] = -1
            pic.region[t:b + 1, l:r + 1] = LABEL
            report.append(f"cartouche ({l},{t})-({r},{b})")
    # Clutter goes first; the explicit fix-ups then have the last word.
    nl, ni, npx = drop_clutter(pic, seeds)
    pic.log.append(f"    clean-up: {nl} small lakes and {ni} islands dropped            {npx:5d} px")
    cleaned = pic.changed.copy()
    pic.changed[:] = False
    apply_fixups(pic, args.fixups, lines)
    fill_regions(pic)
    fixed = pic.changed.copy()
    pic.changed[:] = False
    needed = strokes.copy()
    for it in lines:
        if it["kind"] in ("seed", "rseed", "closer", "rcloser", "accent"):
            for x, y in it["pixels"]:
                if 0 <= y < HEIGHT:
                    needed[y, x] = True
    nspeck = drop_specks(pic, strokes, box, needed)
    pic.log.append(f"    clean-up: specks under {MIN_SPECK} px on the finished picture             {nspeck:5d} px")
    cleaned |= pic.changed
    pic.changed = fixed
    img = colour(pic, strokes, box)
    plain_level, plain_body, plain_region, _ = sample(Projection(cps, warped=False), mask, regions, water_ids)
    plain_bodies, _ = classify(plain_level, plain_body, plain_region)
    report += geography(pic, img, box, plain_bodies == -1, warped_land)
    pairs = neighbouring_regions(pic)
    same = [(PROVINCES[a - 1], PROVINCES[b - 1]) for a, b in pairs
            if PROVINCE_INDEX[PROVINCES[a - 1]] == PROVINCE_INDEX[PROVINCES[b - 1]]]
    if same:
        sys.exit(f"neighbouring provinces share a colour: {same}")
    report.append(f"neighbouring provinces: {len(pairs)} pairs, each in two colours: "
                  + " ".join(f"{PROVINCES[a - 1][3:]}-{PROVINCES[b - 1][3:]}" for a, b in pairs))
    report.append("fix-ups:")
    report += pic.log
    report.append(f"pixels changed by the fix-up list (distinct): {int(pic.changed.sum())}")
    report.append(f"pixels changed by clean-up and fix-ups together (distinct): {int((cleaned | pic.changed).sum())}")

    img.astype(np.uint8).tofile(args.out)
    if args.legend:
        write_legend(pic, img, args.legend)
    if args.bodies:
        pic.body.astype(np.int32).tofile(args.bodies)
    with open(args.log, "w") as fh:
        fh.write("\n".join(report) + "\n")
    log("\n".join(report))
    if args.preview:
        save_preview(img, args.preview, args.palette)


def read_palette(path):
    codes = [0] * 16
    with open(path) as fh:
        for line in fh:
            f = line.split("#", 1)[0].split()
            if f:
                codes[int(f[0])] = int(f[1])
    return codes


def save_preview(img, path, palette_path):
    rgb = np.zeros(img.shape + (3,), np.uint8)
    for i, code in enumerate(read_palette(palette_path)):
        rgb[img == i] = [((code >> b) & 1) * 0xAA + ((code >> (b + 3)) & 1) * 0x55 for b in (2, 1, 0)]
    Image.fromarray(rgb).save(path)


if __name__ == "__main__":
    main()
