"""Tracks that each mix two of the first skills.

  Snow pass       icy walls climbed leaning forward, and braking before drops under hanging seracs
  Boardwalk       wheelies up the boardwalk steps, and jumps over the sea between piers
  Quarry          leaning up the benches, and a steep launch ramp whose flight wants a big rotation
  Lava fields     a jump over a lava lake, and braking onto islands between lava pits

Themes and props of their own live here: SNOW, BEACH, QUARRY and VOLCANO.
"""

import math

from themes import start_flag
from track import (GROUND_LAYER, Profile, bend, cloud_row, finish_line, ground, polygon, rock, rounded, sky, strip,
                   switched_hill, trigger)

SNOW = {"dirt": "#647F9EFF", "grass": "#F5F9FCFF", "tree": "#1F5E42FF", "rock": "#65717DFF",
        "far": "#B8C9DCFF", "near": "#C3D3E5FF", "sky": ("#2D63A8", "#DCEAF6")}
BEACH = {"dirt": "#D9B77AFF", "grass": "#F2DDA4FF", "tree": "#3C9A4EFF", "rock": "#A98A5EFF",
         "far": "#8CC7D9FF", "near": "#EBD39BFF", "sky": ("#1E88C8", "#CDEFFA")}
QUARRY = {"dirt": "#7E5336FF", "grass": "#C79A6BFF", "tree": "#5E7D3AFF", "rock": "#8E8E8EFF",
          "far": "#D2B597FF", "near": "#C4A182FF", "sky": ("#4E7FB0", "#F1D9B8")}
VOLCANO = {"dirt": "#211A1CFF", "grass": "#D4572AFF", "tree": "#3A2A22FF", "rock": "#4A3D3DFF",
           "far": "#8A4A5AFF", "near": "#6A3446FF", "sky": ("#1F0D1F", "#E8773A")}

WATER = "#2A7FB8E6"
WATER_LINE = "#BFE6F5FF"
LAVA = "#FF6A1AFF"
LAVA_LINE = "#FFD04AFF"


# ---- shapes ----

def circle_points(cx, cy, r, n=16, squash=1.0):
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + squash * r * math.sin(2 * math.pi * i / n))
            for i in range(n)]


def group(oid, name, x, y, children, z=1.5):
    return {"id": oid, "name": name, "transform": {"position": [round(x, 3), round(y, 3), z]}, "children": children}


def solid(oid, name, points, fill, line):
    """A ground block of any outline (an overhang, a pier head): collision on its edge, drawn filled."""
    loop = list(points) + [points[0]]
    return {"id": oid, "name": name, "layer": GROUND_LAYER, "tag": "Ground", "transform": {"position": [0, 0, 0]},
            "components": [{"type": "EdgeCollider2D", "points": rounded(loop),
                            "sharedMaterial": "asset:configs/GroundMaterial"},
                           {"type": "PolygonRenderer", "color": fill, "sortingOrder": 0, "points": rounded(points),
                            "outlineColor": line, "outlineWidth": 0.15}]}


def pit_fill(oid, x0, x1, y_top, y_bottom, color, line):
    """Water or lava filling a pit to `y_top` (drawn in front of the pit walls, no collision)."""
    return polygon(oid, "Pool", (0, 0), [(x0, y_bottom), (x1, y_bottom), (x1, y_top), (x0, y_top)], color, 1,
                   line, z=-0.2)


# ---- profile pieces ----

def kicker(p, length, rise, steps=10):
    """A ramp that steepens toward its lip (a quarter of a parabola)."""
    x0, y0 = p.end
    for i in range(1, steps + 1):
        t = i / steps
        p.to(x0 + length * t, y0 + rise * t * t)
    return p


def wall(p, angle, height):
    """A straight climb steep enough that only a rider leaning forward gets up it."""
    return p.slope(height / math.tan(math.radians(angle)), height)


def pine(oid, x, y, theme, scale=1.0, snow=True, z=1.5):
    s = scale
    parts = [polygon(oid + "Trunk", "Trunk", (0, 0), [(-0.15 * s, 0), (0.15 * s, 0), (0.15 * s, 1.0 * s),
                                                      (-0.15 * s, 1.0 * s)], "#5A3E28FF", -1)]
    for k, (w, y0, h) in enumerate(((1.3, 0.8, 1.8), (1.0, 1.9, 1.6), (0.7, 2.9, 1.4))):
        parts.append(polygon("%sTier%d" % (oid, k), "Tier", (0, 0), [(-w * s, y0 * s), (w * s, y0 * s),
                                                                    (0, (y0 + h) * s)], theme["tree"], -1))
        if snow:
            parts.append(polygon("%sSnow%d" % (oid, k), "Snow", (0, 0),
                                 [(-0.45 * w * s, (y0 + 0.55 * h) * s), (0.45 * w * s, (y0 + 0.55 * h) * s),
                                  (0, (y0 + h) * s)], "#F5F9FCFF", -1))
    return group(oid, "Pine", x, y, parts, z)


def snowman(oid, x, y, z=0.8):
    parts = [polygon(oid + "Base", "Ball", (0, 0), circle_points(0, 0.55, 0.6, 18), "#FAFCFFFF", -1, "#B7C7D8FF"),
             polygon(oid + "Middle", "Ball", (0, 0), circle_points(0, 1.45, 0.42, 16), "#FAFCFFFF", -1, "#B7C7D8FF"),
             polygon(oid + "Head", "Ball", (0, 0), circle_points(0, 2.1, 0.3, 14), "#FAFCFFFF", -1, "#B7C7D8FF"),
             polygon(oid + "Nose", "Nose", (0, 0), [(0.25, 2.14), (0.62, 2.08), (0.25, 2.02)], "#F08A24FF", -1),
             polygon(oid + "Hat", "Hat", (0, 0), [(-0.3, 2.33), (0.3, 2.33), (0.22, 2.75), (-0.22, 2.75)],
                     "#222222FF", -1),
             polygon(oid + "Brim", "Brim", (0, 0), [(-0.42, 2.3), (0.42, 2.3), (0.42, 2.38), (-0.42, 2.38)],
                     "#222222FF", -1),
             polygon(oid + "Scarf", "Scarf", (0, 0), [(-0.36, 1.76), (0.36, 1.76), (0.36, 1.9), (-0.36, 1.9)],
                     "#D23C3CFF", -1)]
    return group(oid, "Snowman", x, y, parts, z)


def palm(oid, x, y, theme, scale=1.0, lean=0.6, z=1.5):
    s = scale
    parts = []
    cx, cy = 0.0, 0.0
    for k in range(6):
        nx, ny = cx + lean * 0.25 * s * (k + 1) / 3, cy + 0.75 * s
        w = 0.2 * s * (1 - k * 0.08)
        parts.append(polygon("%sSeg%d" % (oid, k), "Trunk", (0, 0), [(cx - w, cy), (cx + w, cy), (nx + w * 0.9, ny),
                                                                     (nx - w * 0.9, ny)],
                             "#8B6A45FF" if k % 2 == 0 else "#7A5C3BFF", -1))
        cx, cy = nx, ny
    for k, a in enumerate((10, 50, 95, 140, 175)):
        r = math.radians(a)
        tip = (cx + 2.1 * s * math.cos(r), cy + 2.1 * s * math.sin(r) - 0.9 * s * abs(math.cos(r)))
        mid = (cx + 1.1 * s * math.cos(r), cy + 1.1 * s * math.sin(r) + 0.25 * s)
        parts.append(polygon("%sFrond%d" % (oid, k), "Frond", (0, 0), [(cx, cy), mid, tip,
                                                                       (mid[0], mid[1] - 0.35 * s)],
                             theme["tree"], -1))
    parts.append(polygon(oid + "Nuts", "Coconuts", (0, 0), circle_points(cx, cy - 0.15 * s, 0.25 * s, 10),
                         "#5C4026FF", -1))
    return group(oid, "Palm", x, y, parts, z)


def parasol(oid, x, y, color, z=0.9):
    parts = [polygon(oid + "Pole", "Pole", (0, 0), [(-0.04, 0), (0.04, 0), (0.04, 2.2), (-0.04, 2.2)],
                     "#EEEEEEFF", -1)]
    for k in range(4):
        x0 = -1.3 + k * 0.65
        parts.append(polygon("%sPanel%d" % (oid, k), "Panel", (0, 0), [(x0, 1.9 - 0.25 * abs(x0 + 0.33) / 1.3),
                                                                      (x0 + 0.65, 1.9 - 0.25 * abs(x0 + 0.98) / 1.3),
                                                                      (0, 2.5)],
                             color if k % 2 == 0 else "#FFFFFFFF", -1))
    return group(oid, "Parasol", x, y, parts, z)


def lifeguard_tower(oid, x, y, z=3.0):
    parts = [polygon(oid + "LegL", "Leg", (0, 0), [(-1.1, 0), (-0.95, 0), (-0.65, 3.0), (-0.8, 3.0)], "#E8E2D0FF", -1),
             polygon(oid + "LegR", "Leg", (0, 0), [(0.95, 0), (1.1, 0), (0.8, 3.0), (0.65, 3.0)], "#E8E2D0FF", -1),
             polygon(oid + "Cabin", "Cabin", (0, 0), [(-1.0, 3.0), (1.0, 3.0), (1.0, 4.4), (-1.0, 4.4)],
                     "#D9483BFF", -1, "#8E2A22FF"),
             polygon(oid + "Roof", "Roof", (0, 0), [(-1.3, 4.4), (1.3, 4.4), (0, 5.2)], "#F4F1E6FF", -1)]
    return group(oid, "LifeguardTower", x, y, parts, z)


def planks(prefix, x0, x1, y, color="#A47B52FF", line="#5E4028FF"):
    out = []
    k = 0
    x = x0
    while x < x1 - 0.01:
        w = min(1.0, x1 - x)
        out.append(polygon("%s%d" % (prefix, k), "Plank", (0, 0), [(x, y - 0.3), (x + w, y - 0.3), (x + w, y),
                                                                   (x, y)], color, 1, line))
        x += w
        k += 1
    return out


def pontoon(oid, x0, x1, y):
    """A floating road of planks on white floats: its own ground object, so a MovePass can carry it off."""
    floats = [polygon("%sFloat%d" % (oid, k), "Float", (0, 0), [(x, y - 0.9), (x + 1.6, y - 0.9), (x + 1.6, y - 0.3),
                                                               (x, y - 0.3)], "#E8E8E8FF", 1, "#9A9A9AFF")
              for k, x in enumerate(range(int(x0) + 1, int(x1) - 1, 6))]
    return {"id": oid, "name": "Pontoon", "layer": GROUND_LAYER, "tag": "Ground", "transform": {"position": [0, 0, 0]},
            "components": [{"type": "EdgeCollider2D", "points": rounded([(x0, y), (x1, y)]),
                            "sharedMaterial": "asset:configs/GroundMaterial"}],
            "children": planks(oid + "Plank", x0, x1, y, "#C99A62FF", "#6E4B2AFF") + floats}


def cone(oid, x, y, z=0.5):
    return group(oid, "Cone", x, y, [
        polygon(oid + "Body", "Body", (0, 0), [(-0.3, 0), (0.3, 0), (0.07, 0.9), (-0.07, 0.9)], "#FF7A1AFF", -1),
        polygon(oid + "Band", "Band", (0, 0), [(-0.2, 0.35), (0.2, 0.35), (0.15, 0.52), (-0.15, 0.52)],
                "#FFFFFFFF", -1)], z)


def crane(oid, x, y, height=14.0, jib=11.0, z=12.0):
    """A tower crane with a lattice mast and a jib over the quarry."""
    parts = [polygon(oid + "Mast", "Mast", (0, 0), [(-0.5, 0), (0.5, 0), (0.5, height), (-0.5, height)],
                     "#F2B705FF", -3)]
    for k in range(int(height / 1.4)):
        y0 = k * 1.4
        parts.append(polygon("%sBrace%d" % (oid, k), "Brace", (0, 0), [(-0.5, y0), (-0.3, y0), (0.5, y0 + 1.4),
                                                                       (0.3, y0 + 1.4)], "#B8860BFF", -3))
    parts += [polygon(oid + "Jib", "Jib", (0, 0), [(-4.0, height), (jib, height), (jib, height + 0.6),
                                                    (-4.0, height + 0.6)], "#F2B705FF", -3),
              polygon(oid + "Weight", "Counterweight", (0, 0), [(-4.0, height - 1.0), (-2.4, height - 1.0),
                                                                 (-2.4, height), (-4.0, height)], "#555555FF", -3),
              polygon(oid + "Cab", "Cab", (0, 0), [(0.5, height - 1.4), (1.8, height - 1.4), (1.8, height),
                                                    (0.5, height)], "#3A6EA5FF", -3),
              polygon(oid + "Cable", "Cable", (0, 0), [(jib - 1.05, height), (jib - 0.95, height),
                                                        (jib - 0.95, height - 5.0), (jib - 1.05, height - 5.0)],
                      "#333333FF", -3),
              polygon(oid + "Hook", "Hook", (0, 0), [(jib - 1.4, height - 5.6), (jib - 0.6, height - 5.6),
                                                      (jib - 0.6, height - 5.0), (jib - 1.4, height - 5.0)],
                      "#333333FF", -3)]
    return group(oid, "Crane", x, y, parts, z)


def dump_truck(oid, x, y, z=4.0):
    parts = [polygon(oid + "Bed", "Bed", (0, 0), [(-2.6, 1.2), (1.0, 1.2), (1.4, 3.0), (-3.0, 3.0)], "#E0A100FF",
                     -2, "#8A6200FF"),
             polygon(oid + "Cab", "Cab", (0, 0), [(1.2, 1.2), (3.0, 1.2), (3.0, 2.6), (1.6, 3.2), (1.2, 3.2)],
                     "#E0A100FF", -2, "#8A6200FF"),
             polygon(oid + "Window", "Window", (0, 0), [(1.9, 2.2), (2.8, 2.2), (2.8, 2.6), (1.9, 2.9)],
                     "#9FD3F0FF", -2),
             polygon(oid + "Load", "Load", (0, 0), [(-2.8, 3.0), (1.2, 3.0), (0.2, 3.8), (-1.6, 3.9)], "#8E8E8EFF",
                     -2)]
    for k, wx in enumerate((-1.8, 2.0)):
        parts.append(polygon("%sWheel%d" % (oid, k), "Wheel", (0, 0), circle_points(wx, 0.75, 0.75, 14),
                             "#222222FF", -2, "#555555FF"))
    return group(oid, "DumpTruck", x, y, parts, z)


def stone_blocks(oid, x, y, z=0.7):
    parts = []
    for k, (bx, by, w, h) in enumerate(((-1.2, 0, 1.2, 0.9), (0.05, 0, 1.1, 0.9), (-0.6, 0.9, 1.2, 0.8))):
        parts.append(polygon("%sBlock%d" % (oid, k), "Block", (0, 0), [(bx, by), (bx + w, by), (bx + w, by + h),
                                                                       (bx, by + h)], "#B5B0A8FF", -1, "#7B766EFF"))
    return group(oid, "StoneBlocks", x, y, parts, z)


def dead_tree(oid, x, y, scale=1.0, z=1.5):
    s = scale
    parts = [polygon(oid + "Trunk", "Trunk", (0, 0), [(-0.18 * s, 0), (0.18 * s, 0), (0.08 * s, 3.2 * s),
                                                      (-0.08 * s, 3.2 * s)], "#1A1414FF", -1)]
    for k, (bx, by, tx, ty) in enumerate(((0, 1.6, 1.2, 2.7), (0, 2.2, -1.0, 3.1), (0, 2.8, 0.7, 3.6))):
        parts.append(polygon("%sBranch%d" % (oid, k), "Branch", (0, 0),
                             [(bx * s - 0.06 * s, by * s), (bx * s + 0.06 * s, by * s - 0.12 * s), (tx * s, ty * s)],
                             "#1A1414FF", -1))
    return group(oid, "DeadTree", x, y, parts, z)


def ember_rock(oid, x, y, scale=1.0, z=0.6):
    s = scale
    return group(oid, "LavaRock", x, y, [
        polygon(oid + "Body", "Body", (0, 0), [(-0.9 * s, 0), (-0.6 * s, 0.7 * s), (0.2 * s, 1.0 * s),
                                               (0.9 * s, 0.5 * s), (1.0 * s, 0)], "#3A2E2EFF", -1),
        polygon(oid + "Crack", "Crack", (0, 0), [(-0.3 * s, 0.1 * s), (-0.1 * s, 0.65 * s), (0.05 * s, 0.6 * s),
                                                 (-0.15 * s, 0.1 * s)], LAVA, -1)], z)


def sign(oid, x, y, text_color="#FFFFFFFF", board="#C0392BFF", z=0.4):
    """A warning board: a triangle with a bar, on a post."""
    return group(oid, "Sign", x, y, [
        polygon(oid + "Post", "Post", (0, 0), [(-0.06, 0), (0.06, 0), (0.06, 1.6), (-0.06, 1.6)], "#DDDDDDFF", -1),
        polygon(oid + "Board", "Board", (0, 0), [(-0.6, 1.5), (0.6, 1.5), (0, 2.5)], board, -1, "#FFFFFFFF"),
        polygon(oid + "Mark", "Mark", (0, 0), [(-0.06, 1.7), (0.06, 1.7), (0.06, 2.2), (-0.06, 2.2)], text_color,
                -1)], z)


# ---- backdrops ----

def mountains(oid, x0, x1, seed, base, peak, color, cap, z, order):
    """A jagged range far behind the track, with snow caps on the tall peaks."""
    out = []
    pts = []
    caps = []
    x = x0 - 80
    k = 0
    while x < x1 + 160:
        h = base + peak * (0.55 + 0.45 * math.sin(0.7 * k + seed) * math.cos(0.31 * k + 2 * seed))
        pts.append((x, h))
        if cap and h > base + 0.7 * peak:
            caps.append((x, h))
        pts.append((x + 9, base + 0.25 * peak * (1 + math.sin(1.3 * k + seed))))
        x += 18
        k += 1
    out.append(strip(oid, "Mountains", pts, color, color, -30, z, -9))
    for i, (cx, cy) in enumerate(caps):
        out.append(polygon("%sCap%d" % (oid, i), "SnowCap", (cx, cy), [(-3.2, -2.6), (3.2, -2.6), (0, 0)], cap, -8,
                           z=z - 0.5))
    return out


def beach_backdrop(theme, x0, x1, seed):
    objects = sky(theme, x0, x1)
    objects.append(polygon("sun", "Sun", (x0 + 60, 34), circle_points(0, 0, 5, 24), "#FFF3B0FF", -15, z=80.0))
    sea = [(x0 - 200, -2.0), (x1 + 260, -2.0)]
    objects.append(strip("sea", "Sea", sea, "#2E8FC9FF", "#D6F1FBFF", -40, 45, -9))
    island = [(x0 + 120, -2), (x0 + 135, 3), (x0 + 150, 5), (x0 + 162, 2.5), (x0 + 175, -2)]
    objects.append(polygon("island", "Island", (0, 0), island, "#4F8F6AFF", -8, z=44.0))
    dunes = []
    x = x0 - 60
    while x < x1 + 120:
        dunes.append((x, -1.5 + 1.6 * math.sin(0.09 * x + seed) + 0.6 * math.sin(0.23 * x + 2 * seed)))
        x += 6
    objects.append(strip("dunes", "Dunes", dunes, "#7FAE86FF", "#6A9A70FF", -20, 16, -6))
    return objects + cloud_row(x0, x1, seed, height=17, size=0.8, spacing=46, spacing_step=13)


def quarry_backdrop(theme, x0, x1, seed):
    """Sky, a terraced quarry face and near spoil heaps."""
    objects = sky(theme, x0, x1)
    face = []
    x = x0 - 80
    k = 0
    while x < x1 + 160:
        h = 10 + 4 * math.sin(0.05 * x + seed)
        for j in range(3):
            face.append((x + j * 6, h - j * 3.2))
            face.append((x + j * 6 + 4.5, h - j * 3.2))
        x += 18
        k += 1
    objects.append(strip("quarryFace", "QuarryFace", face, theme["far"], "#D8B899FF", -30, 40, -8))
    heaps = []
    x = x0 - 60
    while x < x1 + 120:
        heaps.append((x, 1 + 2.5 * abs(math.sin(0.06 * x + seed))))
        x += 5
    objects.append(strip("spoilHeaps", "SpoilHeaps", heaps, theme["near"], theme["near"], -20, 18, -6))
    return objects + cloud_row(x0 + 10, x1, seed, height=20, swing=3, depth=32, size=0.9, spacing=52)


def volcano_backdrop(theme, x0, x1, seed):
    """A dark red sky, a smoking volcano with a lava stream, and black hills."""
    objects = sky(theme, x0, x1)
    vx = x0 + (x1 - x0) * 0.55
    cone_pts = [(vx - 70, -10), (vx - 9, 24), (vx - 4, 22.5), (vx + 4, 22.5), (vx + 9, 24), (vx + 70, -10)]
    objects.append(polygon("volcano", "Volcano", (0, 0), cone_pts, theme["far"], -9, z=60.0))
    stream = [(vx - 3.5, 22.6), (vx + 1.5, 22.6), (vx + 6, 12), (vx + 14, 2), (vx + 10, 2), (vx + 2.5, 12)]
    objects.append(polygon("lavaStream", "LavaStream", (0, 0), stream, "#FF7A2AFF", -8, z=59.5))
    for k in range(6):
        r = 3 + 1.6 * k
        objects.append(polygon("smoke%d" % k, "Smoke", (vx + 2 * k - 2 * (k % 2), 27 + 4.5 * k),
                               circle_points(0, 0, r, 14, 0.7), "#4A3A40B0", -8, z=59.0))
    objects += mountains("blackHills", x0, x1, seed, -2, 9, theme["near"], None, 22, -6)
    return objects


def snow_backdrop(theme, x0, x1, seed):
    objects = sky(theme, x0, x1)
    objects += mountains("range", x0, x1, seed, 2, 16, "#A9BCD2FF", "#F5F9FCFF", 55, -9)
    near = []
    x = x0 - 60
    while x < x1 + 120:
        near.append((x, 1 + 3 * math.sin(0.07 * x + 3 * seed) + 1.2 * math.sin(0.21 * x + seed)))
        x += 6
    objects.append(strip("nearHills", "NearHills", near, theme["near"], "#FFFFFFFF", -20, 18, -6))
    return objects + cloud_row(x0, x1, seed, height=19, spacing=40)


def snowfall(x0, x1, seed):
    """Flakes hanging at depth between the track and the hills."""
    out = []
    k = 0
    x = x0
    while x < x1:
        y = 2 + (k * 7.3 + seed * 13) % 16
        out.append(polygon("flake%d" % k, "Flake", (x, y), circle_points(0, 0, 0.12 + 0.05 * (k % 3), 6),
                           "#FFFFFFC8", -4, z=6.0 + 3 * (k % 3)))
        x += 3.1 + 1.7 * ((k * 5) % 3)
        k += 1
    return out


# ---- levels ----

def serac(oid, p, edge_x, gap, under, length, height=12.0):
    """A tower of ice hanging over the ground below a ledge: its underside `under` metres below the ledge top,
    starting `gap` metres past the edge. A bike that leaves the ledge fast meets its face; one that rolls off
    slowly drops beneath it."""
    ey = p.y_at(edge_x - 0.1)
    x0, y0 = edge_x + gap, ey - under
    # Sheer sides and a flat underside: from the ledge the ice reads as a block hanging over the drop, not as
    # ground going on at the ledge's height.
    pts = [(x0, y0 + 0.2), (x0 + 0.2, y0), (x0 + length - 0.2, y0), (x0 + length, y0 + 0.2),
           (x0 + length, y0 + 0.8 * height), (x0 + length - 1.5, y0 + height), (x0 + 2.0, y0 + height + 1.0),
           (x0, y0 + 0.75 * height)]
    block = solid(oid, "Serac", pts, "#BCD7EBFF", "#7FA6C6FF")
    shine = [polygon("%sShine%d" % (oid, k), "Shine", (0, 0),
                     [(x0 + a, y0 + 2.0 + b), (x0 + a + 0.5, y0 + 2.0 + b), (x0 + a + 2.5, y0 + 6.0 + b),
                      (x0 + a + 2.0, y0 + 6.0 + b)], "#E4F1FAFF", 0)
             for k, (a, b) in enumerate(((1.5, 0.5), (4.5, 2.0), (length - 3.0, 1.0)))]
    drips = [polygon("%sDrip%d" % (oid, k), "Icicle", (0, 0),
                     [(x0 - 1.0 + 0.12 * k, y0 + 4.5 - 1.3 * k), (x0 - 0.6 + 0.12 * k, y0 + 4.5 - 1.3 * k),
                      (x0 - 1.05 + 0.12 * k, y0 + 3.4 - 1.3 * k)], "#E4F1FAFF", 0) for k in range(3)]
    return [block] + shine + drips


def ice_face(oid, p, x0):
    """A sheet of blue ice over the face of the wall that starts at x0 (art only)."""
    pts = [pt for pt in p.points if x0 - 0.01 <= pt[0] <= x0 + 4.0]
    (xa, ya), (xb, yb) = pts[0], pts[1]
    return polygon(oid, "IceFace", (0, 0), [(xa + 0.5, ya), (xa, ya), (xb, yb), (xb + 0.5, yb - 0.15)], "#A9CFEAFF", 1,
                   "#E4F1FAFF")


# The snow pass's icy walls: steep, but a bike that meets them with the throttle on, leaning forward, rides up.
ICE_WALL = 56


def snow_pass():
    """Snow pass: icy walls to climb leaning forward, each topped by a ledge with a serac hanging out past its
    edge; let off before the edge and drop under the ice, or fly into it."""
    theme = SNOW
    p = Profile(-30.0, 0.0).flat(48)
    climb_one = p.end[0]
    wall(p, ICE_WALL, 2.6)
    top_one = p.end[0]
    p.flat(26)
    edge_one = p.end[0]
    p.drop(3.8).slope(14, -2.0).flat(10)   # the foot of the drop falls away: a kind landing under the ice
    climb_two = p.end[0]
    wall(p, ICE_WALL, 3.0)
    top_two = p.end[0]
    p.flat(24)
    edge_two = p.end[0]
    p.drop(3.8).slope(14, -2.0).flat(12)
    p.ease(20, -2.5).flat(30)
    finish_x = p.end[0] - 10
    p.runout(finish_x)

    objects = [ground("ground", "Ground", p.points, theme)]
    for i, x in enumerate((climb_one, climb_two)):
        objects.append(ice_face("iceWall%d" % i, p, x))
    objects += serac("seracOne", p, edge_one, 10.25, 1.3, 10.0)
    objects += serac("seracTwo", p, edge_two, 10.25, 1.3, 11.0)
    objects += snow_backdrop(theme, -30, finish_x + 40, 0.8)
    objects += snowfall(-30, finish_x + 30, 0.8)
    objects.append(start_flag(p))
    for i, x in enumerate([-14, 9, 26, 44, top_one + 6, edge_one + 20, climb_two - 20, top_two + 8, finish_x - 20,
                           finish_x + 14]):
        objects.append(pine("pine%d" % i, x, p.y_at(x) - 0.05, theme, 0.8 + 0.2 * (i % 3)))
    for i, x in enumerate([6, edge_one + 30, finish_x - 8]):
        objects.append(snowman("snowman%d" % i, x, p.y_at(x) - 0.05))
    for i, x in enumerate([edge_one - 5, edge_two - 5]):
        objects.append(sign("sign%d" % i, x, p.y_at(x)))
    for i, x in enumerate([climb_one - 3, climb_two - 4, edge_two + 14]):
        objects.append(rock("rock%d" % i, x, p.y_at(x) - 0.1, theme, 0.7 + 0.2 * (i % 2)))
    objects.append(finish_line(finish_x, p.y_at(finish_x)))
    return objects


def deck(prefix, x0, x1, y, depth=2.2):
    """Boardwalk art over the ground between x0 and x1: planks on top and a dark face below them."""
    out = [polygon(prefix + "Face", "DeckFace", (0, 0), [(x0, y - depth), (x1, y - depth), (x1, y - 0.3),
                                                          (x0, y - 0.3)], "#7A5A3CFF", 1, "#4E3724FF")]
    out += planks(prefix + "Plank", x0, x1, y)
    return out


# The boardwalk's steps: a metre high, taken at 12 m/s or more with the front lifted about half a second before
# the face and the weight forward once the front wheel is over (the steps of 1.7 m were climbed only by pinning
# the bike upright against them); treads long enough to get back up to speed for the next one.
STEPS_AT = 58
BOARDWALK_STEPS = [(1.0, 10.0), (1.0, 14.0), (1.0, 14.0)]
PIER_STEPS = [(0.95, 10.0), (1.05, 12.0)]
SEA_ONE = 16.0
SEA_TWO = 22.0


def stairs(p, steps):
    """Sheer steps up, each `rise` high with a tread `run` long: returns the treads as (x0, x1, y)."""
    treads = []
    for rise, run in steps:
        p.drop(-rise)
        x0, y = p.end
        p.flat(run)
        treads.append((x0, p.end[0], y))
    return treads


def boardwalk():
    """Boardwalk: wheelie up the steps onto the piers, then fly over the channels of sea between them."""
    theme = BEACH
    p = Profile(-30.0, 0.0).flat(STEPS_AT)
    treads = stairs(p, BOARDWALK_STEPS)   # up onto the boardwalk and its upper deck
    ramp_one = p.end[0]
    kicker(p, 6, 1.4)
    gap_one = p.end[0]
    sea_y = p.end[1] - 4.2
    p.to(gap_one + 0.05, sea_y - 3.0).flat(SEA_ONE)
    land_one = p.end[0] + 0.05
    p.to(land_one, sea_y + 2.0)          # the low pier
    p.flat(12)
    pontoon_start = p.end[0]
    pontoon_y = p.end[1]
    p.drop(4.0).flat(18)
    pontoon_end = p.end[0]
    p.drop(-4.0).flat(6)
    pier_treads = stairs(p, PIER_STEPS)
    ramp_two = p.end[0]
    kicker(p, 7, 1.1)
    gap_two = p.end[0]
    p.to(gap_two + 0.05, sea_y - 3.0).flat(SEA_TWO)
    land_two = p.end[0]
    p.to(land_two + 0.05, sea_y + 1.0)
    p.ease(10, 1.0).flat(40)
    finish_x = land_two + 30
    p.runout(finish_x)

    objects = [ground("ground", "Ground", p.points, theme)]
    for k, (x0, x1, y) in enumerate(treads[:-1] + [(treads[-1][0], gap_one, treads[-1][2])]):
        objects += deck("deckStep%d" % k, x0, x1, y, y)
    objects += deck("deckThree", land_one, pontoon_start, pontoon_y, 2.2)
    pier_floor = pontoon_y - 4.0
    for k, (x0, x1, y) in enumerate(pier_treads[:-1] + [(pier_treads[-1][0], gap_two, pier_treads[-1][2])]):
        objects += deck("deckPier%d" % k, x0, x1, y, y - pier_floor)
    for name, x0, x1 in (("rampOne", ramp_one, gap_one), ("rampTwo", ramp_two, gap_two)):
        pts = [pt for pt in p.points if x0 <= pt[0] <= x1]
        objects.append(polygon(name, "Ramp", (0, 0), pts + [(x1, pts[0][1])], "#B88A5AFF", 1, "#5E4028FF"))
    for i, (a, b, level) in enumerate(((gap_one, land_one, 1.4), (pontoon_start, pontoon_end, 1.4),
                                       (gap_two, land_two, 0.8))):
        objects.append(pit_fill("sea%d" % i, a + 0.05, b, sea_y + level, sea_y - 3.0, WATER, WATER_LINE))
    # The pontoon floats on the channel; once the bike is over it, it drifts off.
    objects.append(pontoon("pontoon", pontoon_start - 0.5, pontoon_end + 0.5, pontoon_y))
    objects.append(trigger("movePass", "MovePass", pontoon_end + 4.0, pontoon_y + 1.0, (1.0, 8.0), [{
        "type": "MovePass", "passroad": "@pontoon", "speed": 2}]))

    objects += beach_backdrop(theme, -30, finish_x + 40, 2.2)
    objects.append(start_flag(p))
    for i, x in enumerate([-16, 3, 48, land_two + 12, finish_x + 10]):
        objects.append(palm("palm%d" % i, x, p.y_at(x) - 0.05, theme, 0.9 + 0.15 * (i % 3), 0.5 + 0.3 * (i % 2)))
    for i, (x, color) in enumerate(((-8, "#E74C3CFF"), (9, "#3498DBFF"), (22, "#F1C40FFF"),
                                    (land_two + 22, "#9B59B6FF"))):
        objects.append(parasol("parasol%d" % i, x, p.y_at(x) - 0.05, color))
    objects.append(lifeguard_tower("tower", 15, p.y_at(15) - 0.05))
    objects.append(finish_line(finish_x, p.y_at(finish_x)))
    return objects


# The quarry's bench faces: steep, but a bike leaning forward with the throttle on rides up them (at 76
# degrees only a bike pinned upright against the face got up, and only by a quirk of the physics since mended).
BENCH_FACE = 60


def quarry():
    """Quarry: lean up the benches, then a 62 degree launch ramp over the flooded pit: the bike leaves it nose high
    and lands on the steep face of a spoil heap, cleanly only after a big forward rotation (or a backflip) in the
    air; one more bench and terraces down to the finish."""
    theme = QUARRY
    p = Profile(-30.0, 0.0).flat(44)
    benches = []
    for height, bench in ((3.0, 12.0), (3.5, 16.0)):   # the second bench is the run-up to the launch ramp
        benches.append(p.end[0])
        wall(p, BENCH_FACE, height)
        p.flat(bench)
    top_x, top_y = p.end
    ramp_start = p.end[0]
    bend(p, 0, 62, 5.0, 10)                # the launch ramp, straight at 62 degrees for its last 1.5 metres
    p.slope(1.5 * math.cos(math.radians(62)), 1.5 * math.sin(math.radians(62)))
    lip_x, lip_y = p.end
    pit_floor = top_y - 14.0
    heap_start = lip_x + 11.9
    # The spoil heap across the pit exists for the bike only between the change points: its peak and steep face
    # are the hill collider, its foot the second collider.
    heap = Profile(heap_start, lip_y - 1.5)
    bend(heap, 0, -35, 3.0, 5)
    face = 10.0
    heap.slope(face * math.cos(math.radians(35)), -face * math.sin(math.radians(35)))
    foot = Profile(*heap.end)
    bend(foot, -35, 0, 12.0, 10)
    p.to(lip_x + 0.05, pit_floor).flat(foot.end[0] - lip_x - 0.05)
    p.to(p.end[0] + 0.05, foot.end[1])
    p.flat(18)
    last_bench = p.end[0]
    wall(p, BENCH_FACE, 3.2)               # one more bench up, then the terraces down to the gate
    p.flat(14)
    for _ in range(2):
        p.drop(2.0).flat(9)
    p.ease(16, -3.0).flat(40)
    finish_x = p.end[0] - 8
    p.runout(finish_x)

    objects = [ground("ground", "Ground", p.points, theme)]
    heap.points.insert(0, (heap_start - 0.05, pit_floor))
    objects += switched_hill("heap", ("HeapCollider", "HeapColliderFoot"), heap.points, foot.points,
                             strip("heapArt", "SpoilHeap", heap.points + foot.points[1:], theme["dirt"],
                                   theme["grass"], -14, 0, 1), theme,
                             (ramp_start - 8, p.y_at(ramp_start - 8) + 1.0), (foot.end[0] + 12, foot.end[1] + 1.0))
    objects.append(pit_fill("pitWater", lip_x + 0.05, heap_start, pit_floor + 5.0, pit_floor, "#3F7E8CE6",
                            "#A9D6DEFF"))

    objects += quarry_backdrop(theme, -30, finish_x + 40, 1.3)
    objects.append(start_flag(p))
    objects.append(crane("crane", lip_x + 16, pit_floor + 2, 22.0, 13.0))
    objects.append(dump_truck("truck", -16, p.y_at(-16) - 0.05, z=1.6))
    for i, x in enumerate([-10, 30, benches[1] + 5, top_x - 2, ramp_start - 4, last_bench - 3, finish_x - 12]):
        objects.append(cone("cone%d" % i, x, p.y_at(x) - 0.03))
    for i, x in enumerate([6, benches[1] + 6, finish_x + 10]):
        objects.append(stone_blocks("blocks%d" % i, x, p.y_at(x) - 0.05))
    for i, x in enumerate([benches[0] - 6, heap_start + 30]):
        objects.append(rock("rock%d" % i, x, p.y_at(x) - 0.1, theme, 0.9))
    objects.append(sign("sign", ramp_start - 10, p.y_at(ramp_start - 10), board="#F2B705FF", text_color="#222222FF"))
    objects.append(finish_line(finish_x, p.y_at(finish_x)))
    return objects


# The islands between the lava pits: (drop from the ledge, flat of the island before its kicker, pit, how far
# the pit's far side lies under the ledge). A bike that leaves a ledge fast flies over the island into the far
# wall; one that lets off to about 10 m/s lands on the island and jumps the pit from its kicker.
ISLANDS = ((4.0, 9.5, 8.0, 2.5), (4.2, 9.5, 9.0, 2.6), (4.2, 9.0, 10.0, 2.0))


def lava_fields():
    """Lava fields: a big jump over the lava lake, then ledges above small islands: brake and drop onto each,
    and jump from its kicker over the next pit of lava; a bike that leaves a ledge fast meets the far wall."""
    theme = VOLCANO
    p = Profile(-30.0, 0.0).flat(60)
    kicker(p, 9, 2.6)
    lake = p.end[0]
    base = 0.0
    p.to(lake + 0.05, base - 6.0).flat(20)
    p.to(p.end[0] + 0.05, base - 1.0)
    lake_end = p.end[0]
    p.slope(8, -1.0).flat(28)          # level ground before the first ledge: room to let off
    islands = []
    for k, (drop, island, pit_w, far_below) in enumerate(ISLANDS):
        edge = p.end[0]
        ledge_y = p.end[1]
        p.drop(drop).flat(island)
        kicker(p, 4.0, 1.2, 6)
        lip = p.end[0]
        p.to(lip + 0.05, ledge_y - 8.0).flat(pit_w - 0.1)
        far = p.end[0]
        p.to(far + 0.05, ledge_y - far_below)
        islands.append((edge, lip, far, ledge_y, drop))
        p.flat(24)   # level ground to the next ledge (a rise before it would throw the bike off its edge)
    p.flat(12).ease(14, -1.0).flat(40)
    finish_x = p.end[0] - 8
    p.runout(finish_x)

    objects = [ground("ground", "Ground", p.points, theme, base_y=-22.0)]
    objects.append(pit_fill("lavaLake", lake + 0.05, lake_end, base - 1.0, base - 6.0, LAVA, LAVA_LINE))
    for k, (edge, lip, far, ledge_y, drop) in enumerate(islands):
        objects.append(pit_fill("lavaPit%d" % k, lip + 0.05, far, ledge_y - drop - 1.4, ledge_y - 8.0, LAVA, LAVA_LINE))
        objects.append(sign("sign%d" % k, edge - 4, ledge_y, board="#FF6A1AFF", text_color="#1A1414FF"))
    objects += volcano_backdrop(theme, -30, finish_x + 40, 0.6)
    objects.append(start_flag(p))
    for i, x in enumerate([-14, 12, 24, lake_end + 16, islands[1][2] + 8, finish_x + 12]):
        objects.append(dead_tree("deadTree%d" % i, x, p.y_at(x) - 0.05, 0.9 + 0.15 * (i % 3)))
    for i, x in enumerate([-4, 24, lake_end + 6, islands[0][2] + 10, finish_x - 14]):
        objects.append(ember_rock("emberRock%d" % i, x, p.y_at(x) - 0.1, 0.7 + 0.2 * (i % 3)))
    objects.append(finish_line(finish_x, p.y_at(finish_x)))
    return objects


