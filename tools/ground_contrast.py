#!/usr/bin/env python3
"""How well the ridden ground stands out from the backdrop behind it, level by level.

Rides each level's shipped solution headless and takes screenshots along the way
(`bikegame --headless --level N --seconds T --input SOLUTION --screenshot F`). In every
column of a screenshot the ridden edge is the topmost pixel of a ground surface's top
line (the colours come from the level's scene: the line of every drawn object on the
ground layer); the band is the few pixels from there down, the backdrop the pixels just
above it (a column whose pixels above the edge are something drawn in front of the ground, a
prop or the ice over a pit floor, is left out). Per column it compares the two by the WCAG contrast ratio of their relative
luminances and by the CIE 1976 colour difference (delta E in L*a*b*), and per level it
reports the 10th percentile over all edge columns of all screenshots, so a stretch of
poorly readable ground shows even where most of the track is fine.

A column stands out when its contrast ratio is at least BAR_RATIO or its delta E at least
BAR_DELTA_E (a hue change reads as an edge even at equal luminance); a level passes when
its 10th-percentile column does.

usage: tools/ground_contrast.py [--bikegame build/bikegame] [--assets assets] [--levels 1-20]
                                [--shots 8] [--keep DIR] [--jobs 4]
Exit status 0 when every level passes, 1 when one misses the bar, 2 on a bad command line.
"""

import argparse
import concurrent.futures
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib

BAR_RATIO = 1.5
BAR_DELTA_E = 25.0
GROUND_LAYER = 9
MATCH_DELTA_E = 4.0      # a pixel this close to a surface line's colour is that line
LINE_MAX = 30            # the thickest a top line is drawn, in pixels
BODY = (3, 10)           # pixels below the line that show the fill under it
ABOVE = (4, 12)          # pixels above it that make the backdrop
COLUMN_STEP = 4
BUTTON_ROWS = 0.3        # the control buttons sit in the lower corners: columns whose edge is
BUTTON_COLUMNS = 0.22    # that low and that far out are left out (the button, not the backdrop)


# --- PNG ---------------------------------------------------------------------------------


def read_png(path):
    """(width, height, rows): rows of RGB(A) bytes of an 8-bit non-interlaced PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG" % path)
    pos, idat, width, height, channels = 8, [], 0, 0, 0
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color not in (2, 6) or interlace:
                raise ValueError("%s: only 8-bit RGB or RGBA without interlace is read" % path)
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


# --- colour ------------------------------------------------------------------------------


def _linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    r, g, b = (_linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast_ratio(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def lab(rgb):
    r, g, b = (_linear(c) for c in rgb)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
    fx, fy, fz = f(x), f(y), f(z)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def delta_e(a, b):
    return math.dist(lab(a), lab(b))


def hex_rgb(text):
    return tuple(int(text[k:k + 2], 16) for k in (1, 3, 5))


def median_rgb(pixels):
    return tuple(sorted(p[k] for p in pixels)[len(pixels) // 2] for k in range(3))


# --- level data --------------------------------------------------------------------------


def scene_components(scene_path):
    """Every component of a level's scene, with whether its object lies on the ground layer (itself
    or through a parent) and whether the object is active."""
    with open(scene_path) as f:
        scene = json.load(f)

    def walk(objects, ground):
        for o in objects:
            on_ground = ground or o.get("layer") == GROUND_LAYER
            for c in o.get("components", []):
                yield c, on_ground, o.get("active", True)
            yield from walk(o.get("children", []), on_ground)
    return list(walk(scene["objects"], False))


def surfaces(components):
    """(top line, fill) colour pairs of the ridden surfaces of a level's scene: whatever is
    drawn on the ground layer, and strips drawn in front of the backdrop (the art of a hill
    whose collision comes and goes lies on no layer of its own)."""
    found = set()
    for c, on_ground, active in components:
        if not active:
            continue
        if c.get("type") == "FilledStripRenderer" and (on_ground or c.get("sortingOrder", 0) >= 0):
            found.add((c["lineColor"], c["color"]))
        elif c.get("type") == "PolygonRenderer" and on_ground and c.get("outlineColor"):
            found.add((c["outlineColor"], c["color"]))
    return sorted((hex_rgb(line), hex_rgb(fill)) for line, fill in found)


def foreground_colours(components):
    """Opaque colours of what is drawn in front of the ground but is no ground (props, the ice or
    water over a pit floor): pixels of these above an edge are not the backdrop behind it."""
    found = set()
    for c, on_ground, _ in components:
        colour = c.get("color", "")
        if not on_ground and c.get("sortingOrder", 0) > 0 and len(colour) == 9 and colour.upper().endswith("FF"):
            found.add(hex_rgb(colour))
    return sorted(found)


def solution_end(spec):
    end = 0.0
    for item in spec.split(","):
        times = item.rsplit("@", 1)[-1].split(":")[0]
        end = max(end, float(times.split("-")[-1]))
    return end


# --- measuring ---------------------------------------------------------------------------


def edge_columns(path, pairs, foreground=()):
    """(line, fill, backdrop) colours at the ridden edge, column by column: the surface's top
    line, the fill under it and the backdrop just above it. The edge is the topmost run of a
    surface's line colour with that surface's fill right under it and not above it (a cloud or
    a snow cap of the line's colour has no fill under it, a roof's underside has it above)."""
    width, height, channels, rows = read_png(path)
    labs = [(lab(line), lab(fill)) for line, fill in pairs]
    front = [lab(c) for c in foreground]
    out = []
    for x in range(0, width, COLUMN_STEP):
        i = x * channels

        def rgb(y):
            return tuple(rows[y][i:i + 3])
        cache = {}

        def matches(y):
            """The surfaces whose line (0) or fill (1) colour the pixel at y has, as bits."""
            c = rgb(y)
            if c not in cache:
                here = lab(c)
                cache[c] = [(math.dist(here, l) < MATCH_DELTA_E, math.dist(here, f) < MATCH_DELTA_E) for l, f in labs]
            return cache[c]
        y = ABOVE[1]
        while y < height - LINE_MAX - BODY[1]:
            starts = [k for k, (on_line, _) in enumerate(matches(y)) if on_line]
            if not starts:
                y += 1
                continue
            end = y + 1
            while end < y + LINE_MAX and any(matches(end)[k][0] for k in starts):
                end += 1
            # Its own fill under the line, and not above it (that is a roof's underside).
            under = [any(matches(end + d)[k][1] for d in range(BODY[0])) and not matches(y - ABOVE[0])[k][1]
                     for k in starts]
            if not any(under):
                y = end
                continue
            low = y > height * (1 - BUTTON_ROWS)
            outer = x < width * BUTTON_COLUMNS or x > width * (1 - BUTTON_COLUMNS)
            if not (low and outer):
                line = median_rgb([rgb(k) for k in range(y, end)])
                body = median_rgb([rgb(end + k) for k in range(*BODY)])
                above = median_rgb([rgb(y - k) for k in range(*ABOVE)])
                if not any(math.dist(lab(above), f) < MATCH_DELTA_E for f in front):
                    out.append((line, body, above))
            break
    return out


def percentile(values, share):
    values = sorted(values)
    return values[min(len(values) - 1, int(share * len(values)))] if values else float("nan")


def standing_out(a, b):
    """How far a pair of colours is past the bar: 1 or more stands out."""
    return max((contrast_ratio(a, b) - 1) / (BAR_RATIO - 1), delta_e(a, b) / BAR_DELTA_E)


def measure_level(level, bikegame, assets, shots, keep):
    """Per edge column of every screenshot: (line ratio, line delta E, body ratio, body delta E)."""
    scene = os.path.join(assets, "tracks", "%02d.json" % level)
    with open(os.path.join(assets, "tracks", "%02d.solution" % level)) as f:
        spec = f.read().strip()
    components = scene_components(scene)
    pairs = surfaces(components)
    foreground = foreground_colours(components)
    end = solution_end(spec)
    folder = keep or tempfile.mkdtemp(prefix="ground_contrast")
    columns = []
    for k in range(shots):
        seconds = round(end * (k + 0.5) / shots, 2)
        png = os.path.join(folder, "level%02d_%05.2f.png" % (level, seconds))
        run = subprocess.run([bikegame, "--headless", "--level", str(level), "--seconds", str(seconds), "--input",
                              spec, "--screenshot", png], capture_output=True, text=True)
        if run.returncode != 0 or not os.path.exists(png):
            raise RuntimeError("level %d at %.2f s: bikegame failed: %s" % (level, seconds, run.stderr.strip()))
        for line, body, above in edge_columns(png, pairs, foreground):
            columns.append((contrast_ratio(line, above), delta_e(line, above), standing_out(line, above),
                            contrast_ratio(body, above), delta_e(body, above), standing_out(body, above)))
        if not keep:
            os.remove(png)
    if not keep:
        os.rmdir(folder)
    return columns


def parse_levels(text):
    out = []
    for part in text.split(","):
        lo, _, hi = part.partition("-")
        out += range(int(lo), int(hi or lo) + 1)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bikegame", default="build/bikegame")
    parser.add_argument("--assets", help="where the level scenes and solutions are read (the bikegame's own by "
                        "default: assets beside it)")
    parser.add_argument("--levels", default="1-20")
    parser.add_argument("--shots", type=int, default=8)
    parser.add_argument("--keep", help="keep the screenshots in this folder")
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    try:
        levels = parse_levels(args.levels)
    except ValueError:
        parser.error("--levels takes numbers and ranges such as 1-5,12")
    if args.shots < 1 or args.jobs < 1:
        parser.error("--shots and --jobs take 1 or more")
    assets = args.assets or os.path.join(os.path.dirname(args.bikegame), "assets")
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
    print("bar: the ground's fill under its top line stands out from the backdrop just above the edge "
          "(contrast ratio >= %.1f or delta E >= %.0f) in at least 90%% of the edge columns" % (BAR_RATIO, BAR_DELTA_E))
    print("figures: 10th percentile over the edge columns of %d screenshots (median in brackets)" % args.shots)
    print("level  columns   line ratio     line dE        fill ratio     fill dE        result")
    failed = False
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = pool.map(lambda n: measure_level(n, args.bikegame, assets, args.shots, args.keep), levels)
        for level, columns in zip(levels, results):
            figures = [(percentile([c[k] for c in columns], 0.1), percentile([c[k] for c in columns], 0.5))
                       for k in range(6)]
            ok = bool(columns) and figures[5][0] >= 1.0
            failed |= not ok
            print("%5d  %7d  " % (level, len(columns)) + "  ".join(
                "%5.2f (%5.2f)" % figures[k] if k % 3 == 0 else "%5.1f (%5.1f)" % figures[k] for k in (0, 1, 3, 4))
                + "  " + ("ok" if ok else "MISSES THE BAR"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
