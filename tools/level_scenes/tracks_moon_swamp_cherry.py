"""Tracks of longer combinations of obstacles, each in a theme of its own.

Moonlit quarry (NIGHT): steps up, a kicker under a cave roof, steps down, a double jump
   over flooded pits, three tall steps, a steep climb with a ledge on top.
Swamp run (JUNGLE): a bridge that sinks away, root steps, a hill switched on over a
   channel, a cliff onto a downhill into a tunnel, a steep climb with a ledge, steps down.
Cherry hills (SAKURA, blossom trees, petals, red gates, koi ponds): steps down, a
   lacquered bridge, a double jump over ponds under a stone roof, stone steps up, a steep
   climb under an overhang.
Acid moon (ALIEN, a ringed planet in a violet sky): all of it over glowing pools, and a
   kicker under a rock shelf at the end.

Holding accelerate alone fails every track: a roof (or a tunnel's face) meets the rider's
head when a kicker, a cliff or a climb is taken at full speed, and the second pit of a
double jump swallows a bike that flew past the island between them. A player who brakes
before them and leans in the air gets through.
"""

import math
import random

from themes import start_flag
from track import (GROUND_LAYER, Profile, cloud_row, finish_line, ground, polygon, rounded, sky, strip,
                   switched_hill, trigger)

NIGHT = {"dirt": "#5A566FFF", "grass": "#5B7DB1FF", "tree": "#1C3B3AFF", "rock": "#4A4E63FF",
         "far": "#1A2240FF", "near": "#121830FF", "sky": ("#050817", "#2A3A6B"),
         "roof": "#3B3A4EFF", "roofLine": "#6A7BA8FF", "cloud": "#7C86A833", "water": "#1B2A55D0"}
JUNGLE = {"dirt": "#4A3421FF", "grass": "#3E9E3EFF", "tree": "#1E6B2AFF", "rock": "#5E6B4AFF",
          "far": "#6FA58AFF", "near": "#3F7F4FFF", "sky": ("#2C8C7A", "#DDF2C4"),
          "roof": "#6E6A4EFF", "roofLine": "#8BC34AFF", "cloud": "#FFFFFFB0", "water": "#2F6F5ECC"}
SAKURA = {"dirt": "#6B5444FF", "grass": "#9CCC65FF", "tree": "#F8BBD0FF", "rock": "#8E8A86FF",
          "far": "#C7B8DDFF", "near": "#A5CF8EFF", "sky": ("#6FA8DC", "#FDE3EC"),
          "roof": "#7E7A78FF", "roofLine": "#B9B4AFFF", "cloud": "#FFFFFFE0", "water": "#3AA39AD8"}
ALIEN = {"dirt": "#2E1740FF", "grass": "#C06CFFFF", "tree": "#2BD9A0FF", "rock": "#6A4C85FF",
         "far": "#8A64A8FF", "near": "#6B4A8CFF", "sky": ("#12082A", "#E07AA8"),
         "roof": "#3A2450FF", "roofLine": "#9F5CE0FF", "cloud": "#F0B0D040", "water": "#3DF0FFD8"}


# --- props -------------------------------------------------------------------------------


CAVE_HEADROOM = 6.2  # the quarry cave: high enough for the bike thrown off the kicker under it at full speed


def solid(oid, name, points, color, outline, order=1):
    """A solid shape in the track's plane: drawn as a polygon, hard (to the head too) all round."""
    pts = rounded(points)
    return {"id": oid, "name": name, "layer": GROUND_LAYER, "tag": "Ground", "transform": {"position": [0, 0, 0]},
            "components": [{"type": "EdgeCollider2D", "points": pts + [pts[0]],
                            "sharedMaterial": "asset:configs/GroundMaterial"},
                           {"type": "PolygonRenderer", "color": color, "sortingOrder": order, "points": pts,
                            "outlineColor": outline, "outlineWidth": 0.1}]}


def roof(oid, x0, x1, under, theme, thick=3.0):
    """A rock roof whose underside is `under`: ragged below, as tall as `thick` above."""
    pts = [(x0, under + thick)]
    n = max(3, int((x1 - x0) / 2.5))
    for i in range(n + 1):
        t = i / n
        sag = 0.35 * math.sin(7.3 * t + x0) if 0 < i < n else 0.6
        pts.append((x0 + (x1 - x0) * t, under - sag * (0.6 if 0 < i < n else -1.0)))
    pts.append((x1, under + thick))
    return solid(oid, "Roof", list(reversed(pts)), theme["roof"], theme["roofLine"])


def pillar(oid, x, y_base, y_top, theme, width=1.6):
    """The rock a roof rests on, drawn behind the track so the bike rides past it."""
    return polygon(oid, "Pillar", (0, 0), [(x - width / 2, y_base), (x + width / 2, y_base),
                                          (x + width * 0.35, y_top), (x - width * 0.35, y_top)],
                   theme["roof"], -1, theme["roofLine"], z=1.0)


def pool(oid, x0, x1, floor, surface, theme):
    """Water (or acid) filling a pit from its floor to a surface below the rim."""
    return polygon(oid, "Pool", (0, 0), [(x0, floor), (x1, floor), (x1, surface), (x0, surface)], theme["water"],
                   2, z=-0.2)


def warning_sign(oid, x, y, glyph_color="#1A1A1AFF"):
    """A yellow diamond on a post: something ahead asks for care."""
    post = polygon(oid + "Post", "Post", (0, 0), [(-0.06, 0), (0.06, 0), (0.06, 1.6), (-0.06, 1.6)], "#9E9E9EFF", 1)
    board = polygon(oid + "Board", "Board", (0, 0), [(0, 1.2), (0.55, 1.75), (0, 2.3), (-0.55, 1.75)], "#F4C20DFF",
                    1, "#1A1A1AFF")
    mark = polygon(oid + "Mark", "Mark", (0, 0), [(-0.05, 1.62), (0.05, 1.62), (0.05, 2.05), (-0.05, 2.05)],
                   glyph_color, 2)
    dot = polygon(oid + "Dot", "Dot", (0, 0), [(-0.05, 1.42), (0.05, 1.42), (0.05, 1.52), (-0.05, 1.52)],
                  glyph_color, 2)
    return {"id": oid, "name": "WarningSign", "transform": {"position": [round(x, 3), round(y, 3), 0.3]},
            "children": [post, board, mark, dot]}


def pine(oid, x, y, color, snow=None, scale=1.0, z=1.5):
    """A pine of three tiers, white-tipped when `snow` is given."""
    s = scale
    parts = [polygon(oid + "Trunk", "Trunk", (0, 0), [(-0.14 * s, 0), (0.14 * s, 0), (0.1 * s, 1.2 * s),
                                                      (-0.1 * s, 1.2 * s)], "#4E3524FF", -1)]
    for k in range(3):
        base = (0.9 + 1.1 * k) * s
        half = (1.3 - 0.3 * k) * s
        top = base + 1.7 * s
        parts.append(polygon("%sTier%d" % (oid, k), "Tier", (0, 0), [(-half, base), (half, base), (0, top)], color, -1))
        if snow:
            parts.append(polygon("%sSnow%d" % (oid, k), "Snow", (0, 0),
                                 [(-half * 0.35, top - 0.6 * s), (half * 0.35, top - 0.6 * s), (0, top)], snow, -1))
    return {"id": oid, "name": "Pine", "transform": {"position": [round(x, 3), round(y, 3), z]}, "children": parts}


def palm(oid, x, y, theme, scale=1.0, z=1.5, lean=0.8):
    """A palm: a bent trunk of segments and a crown of drooping fronds."""
    s = scale
    parts = []
    px, py = 0.0, 0.0
    for k in range(6):
        nx, ny = px + lean * 0.12 * s * (k + 1) / 3, py + 0.9 * s
        w = (0.22 - 0.02 * k) * s
        parts.append(polygon("%sSeg%d" % (oid, k), "Trunk", (0, 0), [(px - w, py), (px + w, py), (nx + w * 0.9, ny),
                                                                     (nx - w * 0.9, ny)],
                             "#7A5A3AFF" if k % 2 else "#6A4B2FFF", -1))
        px, py = nx, ny
    for k in range(6):
        a = math.pi * (0.1 + 0.8 * k / 5)
        dx, dy = math.cos(a) * 2.4 * s, math.sin(a) * 0.9 * s
        parts.append(polygon("%sFrond%d" % (oid, k), "Frond", (0, 0),
                             [(px, py + 0.15 * s), (px + dx * 0.5, py + dy + 0.35 * s), (px + dx, py + dy - 0.7 * s),
                              (px + dx * 0.45, py + dy * 0.4)], theme["tree"], -1))
    return {"id": oid, "name": "Palm", "transform": {"position": [round(x, 3), round(y, 3), z]}, "children": parts}


def vines(oid, x0, x1, y_top, rng, color="#2E7D32FF", leaf="#4CAF50FF"):
    """Vines hanging from a roof or branch, each a wavy line with a few leaves."""
    children = []
    x = x0 + 0.6
    k = 0
    while x < x1 - 0.4:
        length = 1.0 + 1.6 * rng.random()
        pts = [(x + 0.12 * math.sin(j * 1.7 + k), y_top - length * j / 6) for j in range(7)]
        children.append({"id": "%sLine%d" % (oid, k), "name": "Vine", "transform": {"position": [0, 0, 0]},
                         "components": [{"type": "LineStripRenderer", "points": rounded(pts), "width": 0.07,
                                         "color": color, "sortingOrder": 2}]})
        lx, ly = pts[-1]
        children.append(polygon("%sLeaf%d" % (oid, k), "Leaf", (0, 0),
                                [(lx, ly), (lx + 0.25, ly + 0.1), (lx + 0.05, ly + 0.35)], leaf, 2))
        x += 0.9 + 0.9 * rng.random()
        k += 1
    return {"id": oid, "name": "Vines", "transform": {"position": [0, 0, -0.1]}, "children": children}


def blossom_tree(oid, x, y, theme, scale=1.0, z=1.5):
    """A cherry tree: a forked dark trunk under clouds of blossom."""
    s = scale
    bark = "#4E342EFF"
    parts = [polygon(oid + "Trunk", "Trunk", (0, 0), [(-0.2 * s, 0), (0.2 * s, 0), (0.12 * s, 2.0 * s),
                                                      (-0.12 * s, 2.0 * s)], bark, -1),
             polygon(oid + "BranchL", "Branch", (0, 0), [(-0.1 * s, 1.6 * s), (0.05 * s, 1.8 * s), (-1.1 * s, 2.9 * s),
                                                         (-1.25 * s, 2.75 * s)], bark, -1),
             polygon(oid + "BranchR", "Branch", (0, 0), [(0.0, 1.7 * s), (0.12 * s, 1.5 * s), (1.2 * s, 2.6 * s),
                                                         (1.05 * s, 2.75 * s)], bark, -1)]
    for k, (cx, cy, r) in enumerate(((-1.2, 3.0, 0.9), (0.0, 3.4, 1.1), (1.2, 2.9, 0.9), (-0.6, 2.5, 0.7),
                                     (0.7, 2.4, 0.7))):
        parts.append({"id": "%sBloom%d" % (oid, k), "name": "Blossom",
                      "transform": {"position": [round(cx * s, 3), round(cy * s, 3), 0]},
                      "components": [{"type": "CircleRenderer", "radius": round(r * s, 3), "segments": 20,
                                      "color": theme["tree"] if k % 2 == 0 else "#F48FB1FF", "sortingOrder": -1}]})
    return {"id": oid, "name": "BlossomTree", "transform": {"position": [round(x, 3), round(y, 3), z]},
            "children": parts}


def petals(x0, x1, rng, count=160):
    """Blossom petals hanging in the air between the track and the near hills."""
    out = []
    for k in range(count):
        x = rng.uniform(x0 - 20, x1 + 20)
        y = rng.uniform(-4, 14)
        r = rng.choice((0.1, 0.13, 0.17))
        out.append(polygon("petal%d" % k, "Petal", (x, y), [(0, 0), (r * 1.4, r * 0.5), (r * 0.6, r * 1.2)],
                           rng.choice(("#F8BBD0FF", "#FCE4ECFF", "#F48FB1FF")), -3, z=rng.uniform(2.0, 10.0)))
    return out


def torii(oid, x, y, scale=1.0, z=2.5):
    """A red gate of two posts and two beams, standing behind the track."""
    s = scale
    red, dark = "#C62828FF", "#3E2723FF"
    parts = [polygon(oid + "PostL", "Post", (0, 0), [(-1.9 * s, 0), (-1.55 * s, 0), (-1.6 * s, 4.2 * s),
                                                     (-1.85 * s, 4.2 * s)], red, -1),
             polygon(oid + "PostR", "Post", (0, 0), [(1.55 * s, 0), (1.9 * s, 0), (1.85 * s, 4.2 * s),
                                                     (1.6 * s, 4.2 * s)], red, -1),
             polygon(oid + "Tie", "Beam", (0, 0), [(-2.3 * s, 3.3 * s), (2.3 * s, 3.3 * s), (2.3 * s, 3.65 * s),
                                                   (-2.3 * s, 3.65 * s)], red, -1),
             polygon(oid + "Top", "Beam", (0, 0), [(-2.9 * s, 4.2 * s), (2.9 * s, 4.2 * s), (3.2 * s, 4.75 * s),
                                                   (-3.2 * s, 4.75 * s)], dark, -1)]
    return {"id": oid, "name": "Torii", "transform": {"position": [round(x, 3), round(y, 3), z]}, "children": parts}


def koi(oid, x0, x1, y, rng):
    """A few carp in a pond."""
    fish = []
    for k in range(max(1, int((x1 - x0) / 5))):
        fx = rng.uniform(x0 + 1.0, x1 - 1.0)
        fy = y - rng.uniform(0.3, 1.2)
        d = rng.choice((-1, 1))
        fish.append(polygon("%s%d" % (oid, k), "Koi", (fx, fy),
                            [(-0.5 * d, 0), (0, 0.18), (0.45 * d, 0), (0.7 * d, 0.2), (0.7 * d, -0.2), (0.45 * d, 0),
                             (0, -0.18)], rng.choice(("#FF7043FF", "#FFFFFFFF", "#FFB74DFF")), 3, z=-0.3))
    return fish


def mountain(oid, x, y, width, height, color, cap, z=50.0):
    """A far cone with a snow cap."""
    cap_y = height * 0.72
    cap_w = width * 0.5 * (1 - 0.72)
    return [polygon(oid, "Mountain", (x, y), [(-width / 2, 0), (0, height), (width / 2, 0)], color, -9, z=z),
            polygon(oid + "Cap", "SnowCap", (x, y), [(-cap_w, cap_y), (0, height), (cap_w, cap_y), (cap_w * 0.4, cap_y - 1.2),
                                                     (0, cap_y - 0.3), (-cap_w * 0.5, cap_y - 1.4)], cap, -9,
                    z=z - 0.1)]


def lily_pads(oid, x0, x1, y, rng):
    pads = []
    x = x0 + 1.0
    k = 0
    while x < x1 - 1.0:
        r = 0.45 + 0.25 * rng.random()
        pts = [(x + r * math.cos(a) * 1.4, y + r * math.sin(a) * 0.35) for a in
               (2 * math.pi * j / 10 for j in range(10)) if not 0.1 < a < 0.5]
        pads.append(polygon("%s%d" % (oid, k), "LilyPad", (0, 0), pts, "#5DBB63FF", 3))
        x += 2.2 + 2.5 * rng.random()
        k += 1
    return {"id": oid, "name": "LilyPads", "transform": {"position": [0, 0, -0.25]}, "children": pads}


def lantern(oid, x, y):
    """A quarry lamp on a post, with a soft halo."""
    post = polygon(oid + "Post", "Post", (0, 0), [(-0.07, 0), (0.07, 0), (0.07, 3.0), (-0.07, 3.0)], "#5A5F73FF", 0)
    arm = polygon(oid + "Arm", "Arm", (0, 0), [(0, 2.9), (0.7, 2.9), (0.7, 3.0), (0, 3.0)], "#5A5F73FF", 0)
    halo = {"id": oid + "Halo", "name": "Halo", "transform": {"position": [0.7, 2.6, 0]}, "components": [
        {"type": "CircleRenderer", "radius": 1.1, "segments": 28, "color": "#FFE08A30", "sortingOrder": 0}]}
    lamp = {"id": oid + "Lamp", "name": "Lamp", "transform": {"position": [0.7, 2.7, 0]}, "components": [
        {"type": "CircleRenderer", "radius": 0.2, "segments": 16, "color": "#FFE9A8FF", "sortingOrder": 0}]}
    return {"id": oid, "name": "Lantern", "transform": {"position": [round(x, 3), round(y, 3), 0.8]},
            "children": [post, arm, halo, lamp]}


def crystals(oid, x, y, scale, colors=("#7DF9FFFF", "#B388FFFF", "#5CFFC8FF")):
    """A cluster of glowing crystal spikes leaning out from one foot."""
    s = scale
    spikes = []
    for k, (lean, height, width) in enumerate(((-0.5, 1.6, 0.35), (0.1, 2.4, 0.45), (0.6, 1.3, 0.3),
                                                (-0.15, 1.0, 0.28))):
        tip = (lean * s, height * s)
        spikes.append(polygon("%sSpike%d" % (oid, k), "Crystal", (0, 0),
                              [(-width * s + lean * 0.2 * s, 0), (width * s + lean * 0.2 * s, 0),
                               (tip[0] + width * 0.3 * s, tip[1] - 0.4 * s), tip, (tip[0] - width * 0.3 * s,
                                                                                   tip[1] - 0.4 * s)],
                              colors[k % len(colors)], -1, "#FFFFFF80"))
    return {"id": oid, "name": "Crystals", "transform": {"position": [round(x, 3), round(y, 3), 0.6]},
            "children": spikes}


def alien_plant(oid, x, y, theme, scale=1.0, z=1.5):
    """A tall stalk that curls over into a glowing bulb."""
    s = scale
    stalk = [(0.5 * s * math.sin(t * 2.2) * t, 3.6 * s * t) for t in (j / 10 for j in range(11))]
    bx, by = stalk[-1]
    line = {"id": oid + "Stalk", "name": "Stalk", "transform": {"position": [0, 0, 0]}, "components": [
        {"type": "LineStripRenderer", "points": rounded(stalk), "width": 0.16 * s, "color": theme["tree"],
         "sortingOrder": -1}]}
    bulb = {"id": oid + "Bulb", "name": "Bulb", "transform": {"position": [round(bx, 3), round(by, 3), 0]},
            "components": [{"type": "CircleRenderer", "radius": 0.45 * s, "segments": 20, "color": "#FFE45CFF",
                            "outlineColor": "#FF9F1CFF", "outlineWidth": 0.08, "sortingOrder": -1}]}
    return {"id": oid, "name": "AlienPlant", "transform": {"position": [round(x, 3), round(y, 3), z]},
            "children": [line, bulb]}


# --- skies -------------------------------------------------------------------------------


def hills(theme, x0, x1, seed, far_height=6.0, jagged=0.0):
    far, near = [], []
    x = x0 - 60
    k = 0
    while x < x1 + 120:
        spike = jagged * (1.0 if k % 2 else -0.6)
        far.append((x, far_height + 5 * math.sin(0.045 * x + seed) + 2 * math.sin(0.13 * x + 2 * seed) + spike))
        near.append((x, 2 + 3 * math.sin(0.07 * x + 3 * seed) + 1.2 * math.sin(0.21 * x + seed)))
        x += 6
        k += 1
    return [strip("farHills", "FarHills", far, theme["far"], theme["far"], -25, 40, -8),
            strip("nearHills", "NearHills", near, theme["near"], theme["near"], -25, 18, -6)]


def clouds(theme, x0, x1, seed, height=18.0):
    return cloud_row(x0, x1, seed, height=height, color=theme["cloud"])


def crescent(radius, bite_center, bite_radius, steps=96):
    """The outline of a disc with a disc bitten out of it."""
    bx, by = bite_center
    a0 = math.atan2(by, bx)
    outer = [(radius * math.cos(a0 + 2 * math.pi * i / steps), radius * math.sin(a0 + 2 * math.pi * i / steps))
             for i in range(steps + 1)]
    outer = [q for q in outer if math.hypot(q[0] - bx, q[1] - by) > bite_radius]
    inner = [(bx + bite_radius * math.cos(a0 + math.pi + 2 * math.pi * i / steps),
              by + bite_radius * math.sin(a0 + math.pi + 2 * math.pi * i / steps)) for i in range(-steps // 2, steps // 2)]
    inner = [q for q in inner if math.hypot(q[0], q[1]) < radius]
    if math.dist(inner[0], outer[-1]) > math.dist(inner[-1], outer[-1]):
        inner.reverse()
    return outer + inner


def night_sky(theme, x0, x1, seed):
    """A dark gradient, a crescent moon and a field of stars far behind the hills."""
    rng = random.Random(seed)
    objects = sky(theme, x0, x1) + stars(x0, x1, rng, 150, (4, 48), 60.0, "nightStar")
    mx = (x0 + x1) / 2
    objects.append(polygon("nightMoon", "Moon", (mx, 30), crescent(5.0, (2.2, 1.2), 4.6), "#F4F1DCFF", -18, z=70.0))
    return objects + hills(theme, x0, x1, seed) + clouds(theme, x0, x1, seed, 22.0)


def stars(x0, x1, rng, count=150, y_range=(4, 48), z=60.0, prefix="star"):
    out = []
    for k in range(count):
        x = rng.uniform(x0 - 90, x1 + 90)
        y = rng.uniform(*y_range)
        r = rng.choice((0.12, 0.16, 0.22))
        color = rng.choice(("#FFFFFFFF", "#FFF6D5FF", "#CFE0FFFF"))
        out.append(polygon("%s%d" % (prefix, k), "Star", (x, y), [(0, r * 2.2), (r * 0.6, 0), (0, -r * 2.2),
                                                                 (-r * 0.6, 0)], color, -19, z=z))
    return out


def spring_sky(theme, x0, x1, seed):
    """A soft spring sky, a snow-capped cone on the horizon and lavender ranges."""
    mx = (x0 + x1) / 2 + 30
    return (sky(theme, x0, x1) + mountain("farCone", mx, -20, 110, 46, "#A99BC9FF", "#FFFFFFFF")
            + hills(theme, x0, x1, seed) + clouds(theme, x0, x1, seed))


def alien_sky(theme, x0, x1, seed):
    """A violet dusk on another world: a ringed planet, two small moons and stars."""
    rng = random.Random(seed)
    objects = sky(theme, x0, x1) + stars(x0, x1, rng, 90, (18, 50), 60.0, "alienStar")
    cx = (x0 + x1) / 2 - 10
    objects.append({"id": "ringedPlanet", "name": "Planet", "transform": {"position": [round(cx, 3), 28, 70.0]},
                    "components": [{"type": "CircleRenderer", "radius": 9.0, "segments": 56, "color": "#F29E6BFF",
                                    "outlineColor": "#FFD0A8FF", "outlineWidth": 0.5, "sortingOrder": -18}]})
    ring = [(math.cos(a) * 16, math.sin(a) * 3.2) for a in (2 * math.pi * j / 40 for j in range(40))]
    inner = [(math.cos(a) * 11.5, math.sin(a) * 2.1) for a in (2 * math.pi * j / 40 for j in range(40, -1, -1))]
    objects.append(polygon("planetRing", "Ring", (cx, 28), ring + [ring[0]] + inner, "#FFE3C2B0", -17, z=69.9))
    for k, (dx, dy, r) in enumerate(((60, 12, 2.2), (-70, 18, 1.4))):
        objects.append({"id": "smallMoon%d" % k, "name": "Moon", "transform": {"position": [round(cx + dx, 3), dy, 72.0]},
                        "components": [{"type": "CircleRenderer", "radius": r, "segments": 28, "color": "#CFC3E8FF",
                                        "sortingOrder": -18}]})
    return objects + hills(theme, x0, x1, seed, 5.0, 2.0) + clouds(theme, x0, x1, seed, 24.0)


def day_sky(theme, x0, x1, seed, far_height=6.0, jagged=0.0):
    return sky(theme, x0, x1) + hills(theme, x0, x1, seed, far_height, jagged) + clouds(theme, x0, x1, seed)


# --- obstacles ---------------------------------------------------------------------------


def stairs(p, count, rise, run):
    """Steps of `rise` (negative: down) each followed by `run` metres of flat."""
    for _ in range(count):
        p.drop(-rise)
        p.flat(run)


def kicker(p, length, height, back=None):
    """A ramp up and its back wall down by `back` (its whole height by default)."""
    p.slope(length, height)
    p.drop(height if back is None else back)
    return p.end[0]


def double_jump(p, first, island, second):
    """A kicker, a pit of (width, depth), an island as long as `island`, a second kicker and
    pit. The first kicker is low: taken at full speed the bike comes down on the island,
    and the second one, steeper, throws it over the far pit. Returns both pits as from
    `pit` and the island's ends."""
    p.slope(6.0, 1.0)
    a = pit(p, *first)
    island_x = (p.end[0], p.end[0] + island)
    p.flat(island)
    p.slope(5.0, 1.6)
    b = pit(p, *second)
    return a, island_x, b


def pit(p, width, depth):
    """A pit with straight walls; the far rim is at the near rim's level. Returns (x0, x1, floor)."""
    x0 = p.end[0]
    p.drop(depth).flat(width)
    x1 = p.end[0]
    floor = p.end[1]
    p.drop(-depth)
    return x0, x1, floor


# --- tracks ------------------------------------------------------------------------------


def _ground(p, theme):
    """The track's ground, filled well below its lowest point so no edge of the fill shows."""
    return ground("ground", "Ground", p.points, theme, base_y=min(y for _, y in p.points) - 30.0)


def _decorate(objects, p, theme, finish_x, trees, rocks, tree_maker):
    objects.append(start_flag(p))
    for i, x in enumerate(trees):
        objects.append(tree_maker("tree%d" % i, x, p.y_at(x) - 0.05, 0.8 + 0.2 * (i % 3)))
    for i, x in enumerate(rocks):
        s = 0.6 + 0.2 * (i % 3)
        objects.append(polygon("rock%d" % i, "Rock", (x, p.y_at(x) - 0.1),
                               [(-0.9 * s, 0), (-0.6 * s, 0.6 * s), (0.1 * s, 0.9 * s), (0.8 * s, 0.5 * s),
                                (1.0 * s, 0)], theme["rock"], -1, z=0.6))
    objects.append(finish_line(finish_x, p.y_at(finish_x)))


def moonlit_quarry():
    """Moonlit quarry: steps up, a cave roof over a kicker (brake), steps down, a double jump, tall steps
    and a steep climb with a ledge on top."""
    theme = NIGHT
    p = Profile(-30.0, 0.0).flat(55)
    stairs(p, 5, 0.5, 4.5)
    p.flat(22)
    sign_cave = p.end[0] - 8
    cave_kicker = p.end[0]
    kick_end = kicker(p, 7.0, 1.4)
    top = p.end[1]
    p.flat(34)
    cave = (kick_end + 1.5, kick_end + 19.0)
    stairs(p, 3, -1.4, 5.5)
    p.flat(18)
    sign_jump = p.end[0] - 6
    (a0, a1, a_floor), _, (b0, b1, b_floor) = double_jump(p, (9.0, 5.0), 16.0, (13.0, 6.5))
    p.flat(25).hill(20, 1.2).flat(20)
    stairs(p, 3, 1.2, 14.0)
    p.flat(20)
    climb = p.end[0]
    p.slope(7.0, 5.5).flat(2.0).drop(-0.5).flat(10).ease(16, -6.0)
    p.flat(30)
    finish_x = p.end[0] - 10
    p.runout(finish_x)

    objects = [_ground(p, theme)]
    objects += night_sky(theme, -30, finish_x + 40, 1.3)
    objects.append(warning_sign("signClimb", climb - 7, p.y_at(climb - 7)))
    objects.append(roof("caveRoof", cave[0], cave[1], top + CAVE_HEADROOM, theme))
    objects.append(pillar("cavePillar", cave[1] - 1.0, top - 0.2, top + CAVE_HEADROOM + 0.3, theme))
    objects.append(warning_sign("signCave", sign_cave, p.y_at(sign_cave)))
    objects.append(warning_sign("signJump", sign_jump, p.y_at(sign_jump)))
    for i, x in enumerate([-6, 36, sign_cave - 4, cave[1] + 3, sign_jump - 8, b1 + 4, finish_x - 6]):
        objects.append(lantern("lantern%d" % i, x, p.y_at(x) - 0.05))
    objects.append(pool("pitWaterA", a0, a1, a_floor, a_floor + 2.5, theme))
    objects.append(pool("pitWaterB", b0, b1, b_floor, b_floor + 3.0, theme))
    _decorate(objects, p, theme, finish_x, [-14, 12, 40, cave_kicker - 14, cave[1] + 8, finish_x - 18, finish_x + 14],
              [25, 90, cave[1] + 20, b1 + 12], lambda oid, x, y, s: pine(oid, x, y, theme["tree"], None, s))
    return objects


def sinking_bridge(objects, p, width, depth, theme, speed=4, plank="#8D6E63FF", line="#4E342EFF", oid="bridge"):
    """A pit spanned by a bridge that slides away once the bike has crossed it (MovePass)."""
    x0, x1, floor = pit(p, width, depth)
    rim = p.end[1]
    planks = [polygon("%sPlank%d" % (oid, i), "Plank", (0, 0), [(x, rim - 0.35), (x + 1.1, rim - 0.35), (x + 1.1, rim),
                                                                (x, rim)], plank, 1, line)
              for i, x in enumerate(range(int(x0), int(x1)))]
    objects.append({"id": oid, "name": "Bridge", "layer": GROUND_LAYER, "tag": "Ground",
                    "transform": {"position": [0, 0, 0]},
                    "components": [{"type": "EdgeCollider2D", "points": rounded([(x0 - 0.5, rim), (x1 + 0.5, rim)]),
                                    "sharedMaterial": "asset:configs/GroundMaterial"}],
                    "children": planks})
    objects.append(trigger(oid + "MovePass", "MovePass", x1 + 3.0, rim + 1.0, (1.0, 8.0), [{
        "type": "MovePass", "passroad": "@" + oid, "speed": speed}]))
    objects.append(pool(oid + "Water", x0, x1, floor, floor + depth * 0.55, theme))
    return x0, x1, floor


def channel_hill(objects, p, width, depth, height, theme, oid="hill"):
    """A channel crossed by a hill whose collision is switched on just before it and off after it."""
    rim = p.end[1]
    start = p.end[0] - 8.0
    x0, x1, floor = pit(p, width, depth)
    length = (x1 + 8.0) - start
    hill = Profile(start, rim).hill(length, height, 24)
    mid = start + length / 2
    far_side = Profile(mid, hill.y_at(mid)).ease(length / 2, rim - hill.y_at(mid), 12)
    arch = hill.points + [(x, y - 1.4) for x, y in reversed(hill.points)]
    art = polygon(oid + "Art", "Hill", (0, 0), arch, theme["dirt"], 1, theme["grass"])
    objects += switched_hill(oid, ("HillCollider", "HillColliderFarSide"), hill.points, far_side.points, art, theme,
                             (start - 6, rim + 1.0), (start + length + 6, rim + 1.0),
                             (oid + "ChangePoint", oid + "ChangePointTwo"))
    objects.append(pool(oid + "Water", x0, x1, floor, floor + depth * 0.6, theme))
    return x0, x1, floor


def cliff_into_tunnel(objects, p, drop, fall, length, clearance, theme, oid="tunnel", thick=2.5):
    """A cliff onto a downhill that runs into a tunnel: taken too fast, the rider meets the tunnel's face.
    The rock over the tunnel is `thick` and stays below the cliff's top, so from the edge the
    drop reads as a drop with no far side to jump to."""
    edge = p.end[0]
    p.drop(drop)
    ramp_top = p.end
    p.ease(length, -fall, 16)
    ramp = Profile(ramp_top[0], ramp_top[1]).ease(length, -fall, 16)
    mouth = edge + length * 0.5
    under = []
    x = mouth
    while x <= edge + length + 12:
        under.append((x, (ramp.y_at(x) if x <= ramp_top[0] + length else ramp_top[1] - fall) + clearance))
        x += 2.0
    top = max(y for _, y in under) + thick
    pts = [(mouth, top)] + under + [(under[-1][0], top)]
    objects.append(solid(oid, "Tunnel", list(reversed(pts)), theme["roof"], theme["roofLine"]))
    return edge, mouth, under[-1][0], under


def swamp_run():
    """Swamp run: a sinking bridge, a hill over a channel, a cliff into a tunnel, a steep climb with a ledge."""
    theme = JUNGLE
    rng = random.Random(14)
    objects = []
    p = Profile(-30.0, 0.0).flat(70)
    br0, br1, _ = sinking_bridge(objects, p, 22.0, 4.0, theme)
    p.flat(12)
    roots = p.end[0]
    stairs(p, 4, 0.5, 4.5)
    p.flat(10).hill(18, 1.2).flat(22)
    h0, h1, _ = channel_hill(objects, p, 18.0, 5.0, 3.5, theme)
    p.flat(40)
    sign_cliff = p.end[0] - 9
    edge, mouth, tunnel_end, under = cliff_into_tunnel(objects, p, 4.2, 6.3, 26.0, 2.75, theme)
    p.flat(30)
    climb = p.end[0]
    p.slope(6.5, 7.5).flat(2.0).drop(-0.7).flat(12)
    p.ease(14, -5.0).flat(16)
    stairs(p, 3, -1.2, 5.0)
    p.flat(34)
    finish_x = p.end[0] - 10
    p.runout(finish_x)

    objects.insert(0, _ground(p, theme))
    objects += day_sky(theme, -30, finish_x + 40, 4.1, 9.0)
    objects.append(warning_sign("signRoots", roots - 6, p.y_at(roots - 6)))
    objects.append(vines("tunnelVines", mouth + 0.5, tunnel_end - 0.5, under[0][1] + 0.6, rng))
    objects.append(lily_pads("bridgePads", br0, br1, -4.0 + 4.0 * 0.55, rng))
    objects.append(lily_pads("hillPads", h0, h1, -5.0 + 5.0 * 0.6, rng))
    objects.append(warning_sign("signCliff", sign_cliff, p.y_at(sign_cliff)))
    objects.append(warning_sign("signClimb", climb - 8, p.y_at(climb - 8)))
    _decorate(objects, p, theme, finish_x, [-16, 8, 35, br1 + 6, h0 - 14, h1 + 12, edge - 4, tunnel_end + 14,
                                             climb + 12, finish_x - 20, finish_x + 12],
              [20, br1 + 12, tunnel_end + 6], lambda oid, x, y, s: palm(oid, x, y, theme, s, lean=0.6 + 0.3 * (x % 2)))
    return objects


def cherry_hills():
    """Cherry hills: a lacquered bridge, a double jump over koi ponds under a stone roof, stone steps,
    a climb under an overhang."""
    theme = SAKURA
    rng = random.Random(15)
    objects = []
    p = Profile(-30.0, 0.0).flat(60)
    stairs(p, 3, -1.0, 6.0)
    p.flat(14)
    br0, br1, _ = sinking_bridge(objects, p, 18.0, 5.0, theme, 5, "#C62828FF", "#3E2723FF", "redBridge")
    p.flat(24).hill(22, 1.5).flat(28)
    sign_jump = p.end[0] - 7
    (a0, a1, a_floor), island, (b0, b1, b_floor) = double_jump(p, (10.0, 6.0), 15.0, (15.0, 7.0))
    rim = p.end[1]
    p.flat(30)
    stairs(p, 4, 0.6, 4.5)
    p.flat(14)
    sign_climb = p.end[0] - 6
    p.slope(8.0, 8.0)
    crest = p.end
    p.flat(24)
    edge, mouth, gate_end, gate_under = cliff_into_tunnel(objects, p, 4.2, 5.5, 32.0, 2.86, theme, "stoneGate", 2.0)
    p.flat(40)
    finish_x = p.end[0] - 10
    p.runout(finish_x)

    objects.insert(0, _ground(p, theme))
    objects += spring_sky(theme, -30, finish_x + 40, 5.3)
    objects += petals(-30, finish_x + 40, rng)
    stone_under = rim + 5.6
    objects.append(roof("stoneRoof", a0 - 2.0, b0 + 4.0, stone_under, theme, 2.5))
    objects.append(vines("stoneRoofWisteria", a0 - 1.5, b0 + 3.5, stone_under + 0.3, rng, "#6D4C41FF", "#B39DDBFF"))
    objects.append(pillar("stoneRoofPillar", (island[0] + island[1]) / 2, rim - 0.1, stone_under + 1.0, theme, 1.2))
    overhang_under = crest[1] + 3.6
    objects.append(roof("overhang", crest[0] + 2.5, crest[0] + 16.0, overhang_under, theme, 2.0))
    objects.append(vines("overhangWisteria", crest[0] + 3.0, crest[0] + 15.5, overhang_under + 0.3, rng, "#6D4C41FF",
                         "#B39DDBFF"))
    objects.append(pool("pondA", a0, a1, a_floor, a_floor + 2.0, theme))
    objects.append(pool("pondB", b0, b1, b_floor, b_floor + 2.0, theme))
    objects += koi("koiA", a0, a1, a_floor + 2.0, rng) + koi("koiB", b0, b1, b_floor + 2.0, rng)
    objects.append(torii("startGate", 12.0, p.y_at(12.0)))
    objects.append(torii("finishGate", finish_x + 16.0, p.y_at(finish_x + 16.0), 1.2))
    objects.append(warning_sign("signJump", sign_jump, p.y_at(sign_jump)))
    objects.append(warning_sign("signClimb", sign_climb, p.y_at(sign_climb)))
    objects.append(warning_sign("signGate", edge - 9, p.y_at(edge - 9)))
    objects.append(vines("stoneGateWisteria", mouth + 0.5, gate_end - 0.5, gate_under[0][1] + 0.3, rng, "#6D4C41FF",
                         "#B39DDBFF"))
    _decorate(objects, p, theme, finish_x, [-15, 30, 46, br1 + 8, br1 + 30, b1 + 10, crest[0] + 20, finish_x - 16,
                                             finish_x + 30],
              [22, br0 - 6, b1 + 22], lambda oid, x, y, s: blossom_tree(oid, x, y, theme, s))
    return objects


def acid_moon():
    """Acid moon: crystal steps, acid to jump twice, a hill over an acid channel, a cliff into a cave,
    a steep climb with a ledge, a bridge that sinks away behind the bike and a kicker under a shelf."""
    theme = ALIEN
    objects = []
    p = Profile(-30.0, 0.0).flat(55)
    stairs(p, 3, 0.5, 6.0)
    p.flat(16)
    sign_jump = p.end[0] - 7
    (a0, a1, a_floor), _, (b0, b1, b_floor) = double_jump(p, (9.0, 5.0), 14.0, (15.0, 6.0))
    p.flat(20)
    h0, h1, h_floor = channel_hill(objects, p, 16.0, 5.0, 3.2, theme, "acidHill")
    p.flat(34)
    sign_cliff = p.end[0] - 9
    edge, mouth, tube_end, under = cliff_into_tunnel(objects, p, 4.2, 6.0, 26.0, 3.0, theme, "acidCave")
    p.flat(20)
    climb = p.end[0]
    p.slope(6.5, 7.5).flat(2.0).drop(-1.1).flat(10)
    br0, br1, _ = sinking_bridge(objects, p, 16.0, 5.0, theme, 4, "#5E4B8BFF", "#C06CFFFF", "acidBridge")
    p.flat(18)
    sign_shelf = p.end[0] - 8
    kick_end = kicker(p, 7.0, 1.6)
    shelf_floor = p.end[1]
    p.flat(20).ease(12, -3.0).flat(24)
    finish_x = p.end[0] - 10
    p.runout(finish_x)

    objects.insert(0, _ground(p, theme))
    objects += alien_sky(theme, -30, finish_x + 40, 6.7)
    objects.append(pool("acidA", a0, a1, a_floor, a_floor + 2.0, theme))
    objects.append(pool("acidB", b0, b1, b_floor, b_floor + 2.2, theme))
    objects.append(warning_sign("signJump", sign_jump, p.y_at(sign_jump)))
    objects.append(warning_sign("signCliff", sign_cliff, p.y_at(sign_cliff)))
    objects.append(warning_sign("signClimb", climb - 8, p.y_at(climb - 8)))
    objects.append(warning_sign("signShelf", sign_shelf, p.y_at(sign_shelf)))
    objects.append(roof("rockShelf", kick_end + 1.5, kick_end + 17.0, shelf_floor + 6.2, theme))
    objects.append(pillar("rockShelfPillar", kick_end + 16.0, shelf_floor - 0.2, shelf_floor + 6.5, theme))
    objects.append(start_flag(p))
    for i, x in enumerate([-14, 14, 44, b1 + 8, h1 + 10, tube_end + 8, climb + 14, finish_x - 18, finish_x + 12]):
        objects.append(crystals("crystals%d" % i, x, p.y_at(x) - 0.1, 0.7 + 0.25 * (i % 3)))
    for i, x in enumerate([-22, 4, 30, a0 - 10, h0 - 12, edge - 6, br1 + 8, kick_end + 24, finish_x + 20]):
        objects.append(alien_plant("alienPlant%d" % i, x, p.y_at(x) - 0.05, theme, 0.8 + 0.2 * (i % 3)))
    objects.append(finish_line(finish_x, p.y_at(finish_x)))
    return objects


