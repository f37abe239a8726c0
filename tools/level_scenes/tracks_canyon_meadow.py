"""Tracks of the first skills past holding the accelerator, one skill a track.

Canyon rim: braking before a drop; prairie ledges: popping the front up a step; arch gap: a
kicker over a pit; autumn ridges: leaning forward on a steep climb; meadow medley: all of
them with a hill whose collision comes and goes and a bridge that sinks away. Two themes of their own live here: a red-rock
canyon with mesas and a spring prairie with fences and flowers.
"""

import math

from themes import AUTUMN, DESERT, GRASSLAND, scatter_rocks, scatter_trees, start_flag
from track import (GROUND_LAYER, Profile, backdrop, bend, cloud, far_side, finish_line, ground, moving_road, polygon,
                   rounded, sky, strip, switched_hill)

CANYON = {"dirt": "#9C4A2FFF", "grass": "#D9895BFF", "tree": "#5E7D3AFF", "rock": "#7A3B26FF",
          "far": "#E6C2AAFF", "near": "#D69A7AFF", "sky": ("#2F6FB0", "#F7D9B0"),
          "band": "#E0AA8CFF", "shade": "#83391FFF"}
PRAIRIE = {"dirt": "#7A5A3CFF", "grass": "#8BC34AFF", "tree": "#558B2FFF", "rock": "#9E9E9EFF",
           "far": "#B3D4E8FF", "near": "#A5D67AFF", "sky": ("#4F9BE0", "#E6F5FF"),
           "fence": "#A1774FFF", "flowers": ("#F48FB1FF", "#FFF176FF", "#FFFFFFFF", "#CE93D8FF")}


# ---- props ----

def mesa_outline(x0, width, height, base_y, step=0.0):
    """A flat-topped butte: steep sides, a ledge part way up when `step` is set."""
    w, h = width, height
    pts = [(x0, base_y), (x0 + 0.12 * w, base_y + 0.55 * h)]
    if step:
        pts += [(x0 + 0.12 * w + step, base_y + 0.55 * h), (x0 + 0.2 * w, base_y + h)]
    else:
        pts.append((x0 + 0.18 * w, base_y + h))
    pts += [(x0 + 0.82 * w, base_y + h), (x0 + 0.9 * w, base_y + 0.6 * h), (x0 + w, base_y)]
    return pts


def mesa_backdrop(theme, x0, x1, seed):
    """Canyon sky with two rows of mesas at depth and a few clouds."""
    objects = sky(theme, x0, x1)
    rows = [("farMesa", theme["far"], 45.0, -8, 34.0, 14.0, 0.0), ("nearMesa", theme["near"], 20.0, -6, 22.0, 7.0, 1.7)]
    for name, color, z, order, spacing, tall, phase in rows:
        x = x0 - 80 + phase * 7
        k = 0
        while x < x1 + 120:
            wobble = math.sin(0.9 * k + seed + phase)
            width = spacing * (0.55 + 0.25 * (wobble + 1))
            height = tall * (0.7 + 0.3 * math.cos(1.3 * k + seed))
            pts = mesa_outline(x, width, height, -25.0 + 25.0, step=2.0 if k % 3 == 1 else 0.0)
            objects.append(polygon("%s%d" % (name, k), "Mesa", (0, 0), [(px, py) for px, py in pts] +
                                   [(x + width, -25.0), (x, -25.0)], color, order, z=z))
            # a darker band of strata across each mesa
            band_y = 0.55 * height
            objects.append(polygon("%sBand%d" % (name, k), "Strata", (0, 0),
                                   [(x + 0.13 * width, band_y - 0.6), (x + 0.89 * width, band_y - 0.6),
                                    (x + 0.9 * width, band_y), (x + 0.12 * width, band_y)],
                                   theme["band"] if name == "nearMesa" else theme["near"], order, z=z))
            x += spacing * (1.0 + 0.4 * (k % 2))
            k += 1
    k = 0
    cx = x0 + 10
    while cx < x1 + 60:
        objects.append(cloud("cloud%d" % k, cx, 22 + 3 * math.sin(cx * 0.31 + seed), 34 + 6 * (k % 2), 0.8))
        cx += 55 + 15 * (k % 2)
        k += 1
    return objects


def cactus(oid, x, y, scale=1.0, color="#4E7D3AFF", z=1.2):
    """A saguaro: a trunk with an arm on each side."""
    s = scale
    trunk = polygon(oid + "Trunk", "Trunk", (0, 0), [(-0.22 * s, 0), (0.22 * s, 0), (0.22 * s, 2.6 * s),
                                                   (0, 2.8 * s), (-0.22 * s, 2.6 * s)], color, -1)
    left = polygon(oid + "Left", "Arm", (0, 0), [(-0.2 * s, 1.0 * s), (-0.75 * s, 1.0 * s), (-0.75 * s, 1.9 * s),
                                               (-0.58 * s, 2.0 * s), (-0.45 * s, 1.9 * s), (-0.45 * s, 1.3 * s),
                                               (-0.2 * s, 1.3 * s)], color, -1)
    right = polygon(oid + "Right", "Arm", (0, 0), [(0.2 * s, 1.4 * s), (0.7 * s, 1.4 * s), (0.7 * s, 2.2 * s),
                                                 (0.55 * s, 2.3 * s), (0.42 * s, 2.2 * s), (0.42 * s, 1.65 * s),
                                                 (0.2 * s, 1.65 * s)], color, -1)
    return {"id": oid, "name": "Cactus", "transform": {"position": [round(x, 3), round(y, 3), z]},
            "children": [trunk, left, right]}


def boulder(oid, x, y, theme, scale=1.0, z=0.8):
    """A rounded red boulder with a shaded underside."""
    s = scale
    body = [(math.cos(a) * 1.1 * s, 0.75 * s + math.sin(a) * 0.75 * s)
            for a in [math.pi * i / 8 for i in range(0, 9)]]
    shade = [(-1.0 * s, 0.05), (1.0 * s, 0.05), (0.8 * s, 0.35 * s), (-0.8 * s, 0.35 * s)]
    return {"id": oid, "name": "Boulder", "transform": {"position": [round(x, 3), round(y, 3), z]}, "children": [
        polygon(oid + "Body", "Body", (0, 0), [(-1.1 * s, 0.05)] + body[::-1][1:] + [(1.1 * s, 0.05)], theme["rock"],
                -1),
        polygon(oid + "Shade", "Shade", (0, 0), shade, theme["shade"], -1)]}


def fence(oid, profile, x0, x1, color, spacing=2.5, z=1.0):
    """Wooden posts with two rails following the ground, behind the track."""
    parts = []
    n = max(1, int((x1 - x0) / spacing))
    xs = [x0 + i * (x1 - x0) / n for i in range(n + 1)]
    for i, x in enumerate(xs):
        y = profile.y_at(x)
        parts.append(polygon("%sPost%d" % (oid, i), "Post", (0, 0),
                             [(x - 0.08, y - 0.1), (x + 0.08, y - 0.1), (x + 0.08, y + 1.1), (x, y + 1.2),
                              (x - 0.08, y + 1.1)], color, -1))
    for i, (xa, xb) in enumerate(zip(xs, xs[1:])):
        ya, yb = profile.y_at(xa), profile.y_at(xb)
        for r, h in enumerate((0.45, 0.9)):
            parts.append(polygon("%sRail%d_%d" % (oid, i, r), "Rail", (0, 0),
                                 [(xa, ya + h - 0.05), (xb, yb + h - 0.05), (xb, yb + h + 0.05), (xa, ya + h + 0.05)],
                                 color, -1))
    return {"id": oid, "name": "Fence", "transform": {"position": [0, 0, z]}, "children": parts}


def flower_patch(oid, profile, x0, x1, colors, count=9, z=0.3):
    """Little five-petal flowers on short stems along the ground."""
    parts = []
    for i in range(count):
        x = x0 + (x1 - x0) * (i + 0.5) / count + 0.3 * math.sin(7.1 * i)
        y = profile.y_at(x) + 0.25 + 0.12 * (i % 3)
        parts.append(polygon("%sStem%d" % (oid, i), "Stem", (0, 0),
                             [(x - 0.025, y - 0.3), (x + 0.025, y - 0.3), (x + 0.025, y), (x - 0.025, y)],
                             "#4C8C2BFF", 1))
        petals = []
        for k in range(10):
            a = math.pi * k / 5 + 0.3 * i
            r = 0.16 if k % 2 == 0 else 0.07
            petals.append((x + r * math.cos(a), y + r * math.sin(a)))
        parts.append(polygon("%sBloom%d" % (oid, i), "Bloom", (0, 0), petals, colors[i % len(colors)], 1))
    return {"id": oid, "name": "Flowers", "transform": {"position": [0, 0, z]}, "children": parts}


def barn(oid, x, y, z=8.0):
    """A red barn far off on the prairie."""
    return {"id": oid, "name": "Barn", "transform": {"position": [round(x, 3), round(y, 3), z]}, "children": [
        polygon(oid + "Wall", "Wall", (0, 0), [(-3, 0), (3, 0), (3, 3.2), (0, 5.2), (-3, 3.2)], "#B23A2EFF", -4),
        polygon(oid + "Door", "Door", (0, 0), [(-0.9, 0), (0.9, 0), (0.9, 2.2), (-0.9, 2.2)], "#F2E6D0FF", -4),
        polygon(oid + "Roof", "Roof", (0, 0), [(-3.3, 3.1), (0, 5.5), (3.3, 3.1), (3.3, 3.5), (0, 5.9), (-3.3, 3.5)],
                "#5D4037FF", -4)]}


def prairie_backdrop(theme, x0, x1, seed):
    """Spring sky, soft far hills and near meadows, with barns in the distance."""
    objects = backdrop(theme, x0, x1, seed)
    bx = x0 + 40
    k = 0
    while bx < x1:
        objects.append(barn("barn%d" % k, bx, 3.0 + 2 * math.sin(0.07 * bx + 3 * seed), 18.0))
        bx += 110
        k += 1
    return objects


def solid_ground(oid, name, outline, theme, z=0.0):
    """Ground as a closed shape (an arch, a block) drawn filled, with an edge collider around it."""
    return {"id": oid, "name": name, "layer": GROUND_LAYER, "tag": "Ground", "transform": {"position": [0, 0, z]},
            "components": [{"type": "EdgeCollider2D", "points": rounded(outline + outline[:1]),
                            "sharedMaterial": "asset:configs/GroundMaterial"},
                           {"type": "PolygonRenderer", "color": theme["dirt"], "sortingOrder": 0,
                            "points": rounded(outline), "outlineColor": theme["grass"], "outlineWidth": 0.15}]}


def sign(oid, x, y, color="#F1C40FFF", z=0.4):
    """A warning sign on a post: a diamond with a stripe."""
    return {"id": oid, "name": "Sign", "transform": {"position": [round(x, 3), round(y, 3), z]}, "children": [
        polygon(oid + "Post", "Post", (0, 0), [(-0.05, 0), (0.05, 0), (0.05, 1.5), (-0.05, 1.5)], "#6D6D6DFF", 1),
        polygon(oid + "Board", "Board", (0, 0), [(0, 1.2), (0.45, 1.65), (0, 2.1), (-0.45, 1.65)], color, 1,
                "#222222FF"),
        polygon(oid + "Mark", "Mark", (0, 0), [(-0.04, 1.5), (0.04, 1.5), (0.04, 1.85), (-0.04, 1.85)], "#222222FF",
                1)]}


def ledge_stones(oid, profile, x):
    """The face of a step up at `x`, laid in courses of stone a bit more than a third of it high."""
    lo, hi = profile.y_at(x - 0.5), profile.y_at(x + 0.5)
    courses = max(2, round((hi - lo) / 0.42))
    out = []
    for k in range(courses):
        y0 = lo + (hi - lo) * k / courses
        y1 = lo + (hi - lo) * (k + 1) / courses
        off = 0.25 * (k % 2)
        out.append(polygon("%s_%d" % (oid, k), "Stone", (0, 0), [(x - 0.1 + off, y0), (x + 0.9 + off, y0),
                                                                (x + 0.9 + off, y1 - 0.03), (x - 0.1 + off, y1 - 0.03)],
                           "#B0A8A0FF", 1, "#6F6862FF", z=-0.05))
    return out


def rock_slab(oid, name, x0, x1, road_y, top, theme):
    """A slab of rock over the road below a rim drop, its underside 3.3 m over the road (`road_y`), resting on
    pillars behind the track. Its front edge is a wedge above the height of the bike, so what a bike flown off
    the rim at full speed meets first is the rider's head; one that braked lands before it and rides under."""
    under = road_y + 3.3
    outline = [(x0, under + 1.9), (x0 + 5, under - 0.1), (x1 - 2, under - 0.25), (x1, under), (x1 + 1.5, top - 2),
               (x1 - 1, top), (x0 + 2, top + 0.3), (x0 - 1.0, top - 1.5)]
    return solid_ground(oid, name, outline, theme)


# ---- levels ----

# The canyon rim's drop and the arch's front past its foot: a bike that rolls off the rim after braking lands
# before the arch, one flown off at full speed meets its front wedge head first.
RIM_DROP = 4.0
ARCH_AFTER = 7.5


def canyon_rim():
    """Canyon rim: the road drops off a mesa just before a low rock arch; brake, or fly into the arch."""
    theme = CANYON
    p = Profile(-30.0, 0.0).flat(55).hill(24, 1.0).flat(14)
    p.ease(34, 4.0).flat(30)
    cliff_x = p.end[0]
    p.drop(RIM_DROP)
    p.flat(ARCH_AFTER)
    arch_x0 = p.end[0]
    p.flat(22)
    arch_x1 = p.end[0]
    p.flat(18).hill(28, 1.4).flat(30)
    finish_x = p.end[0]
    p.runout(finish_x)

    top = 11.0
    objects = [ground("ground", "Ground", p.points, theme)]
    objects.append(rock_slab("arch", "RockArch", arch_x0, arch_x1, 0.0, top, theme))
    for i, (x0, x1) in enumerate(((arch_x0 - 1.5, arch_x0 + 2.5), (arch_x1 - 1, arch_x1 + 3))):
        objects.append(polygon("archPillar%d" % i, "ArchPillar", (0, 0), [(x0, -4), (x1, -4), (x1 - 0.8, top - 1),
                                                                         (x0 + 0.6, top - 1)], theme["shade"], -1,
                               z=3.0))
    objects.append(polygon("archBand", "Strata", (0, 0), [(arch_x0 - 0.3, 6.3), (arch_x1 + 0.8, 6.3),
                                                          (arch_x1 + 1.0, 7.0), (arch_x0 - 0.6, 7.0)],
                           theme["band"], 1, z=-0.1))
    objects += mesa_backdrop(theme, -30, finish_x + 40, 0.8)
    objects.append(start_flag(p))
    objects.append(sign("dropSign", cliff_x - 14, p.y_at(cliff_x - 14)))
    objects += [cactus("cactus%d" % i, x, p.y_at(x) - 0.05, 0.8 + 0.2 * (i % 3))
                for i, x in enumerate([-14, 12, 44, 70, cliff_x - 6, arch_x1 + 8, arch_x1 + 40, finish_x + 10])]
    objects += [boulder("boulder%d" % i, x, p.y_at(x) - 0.1, theme, 0.6 + 0.25 * (i % 2))
                for i, x in enumerate([25, 96, cliff_x + 3, arch_x1 + 25, finish_x - 12])]
    objects.append(finish_line(finish_x, p.y_at(finish_x)))
    return objects


# The prairie ledges' treads: short enough that a bike meets the next face a little under top speed, where
# its front comes up quickly when lifted (at the speed limit it rises slowly and a bike stands against a face).
TREAD = 20.0


def prairie_ledges():
    """Prairie ledges: three stone steps up; lift the front wheel onto each or stall standing against it."""
    theme = PRAIRIE
    p = Profile(-30.0, 0.0).flat(50).hill(20, 0.8).flat(10)
    steps = []
    # The driven back wheel walks the bike up a lower face by itself; against these one that only
    # accelerates ends standing on its back wheel (surely so at the last), while one that lifts its
    # front at speed gets up.
    for height, run in ((1.0, TREAD), (1.15, TREAD), (1.3, 34)):
        steps.append(p.end[0])
        p.drop(-height)
        p.flat(run)
    p.ease(18, -p.end[1] + 0.8).flat(20).hill(22, 1.0).flat(24)
    finish_x = p.end[0]
    p.runout(finish_x)

    objects = [ground("ground", "Ground", p.points, theme)]
    for i, x in enumerate(steps):
        objects += ledge_stones("ledge%d" % i, p, x)
    objects += prairie_backdrop(theme, -30, finish_x + 40, 2.2)
    objects.append(start_flag(p))
    objects.append(fence("fenceA", p, -25, 18, theme["fence"]))
    objects.append(fence("fenceB", p, steps[2] + 3, steps[2] + 27, theme["fence"]))
    objects.append(fence("fenceC", p, finish_x - 40, finish_x + 30, theme["fence"]))
    for i, x in enumerate([5, 42, steps[0] + 8, steps[1] + 10, steps[2] + 30, finish_x - 20]):
        objects.append(flower_patch("flowers%d" % i, p, x, x + 7, theme["flowers"]))
    objects += scatter_trees(p, [-10, 30, 75, steps[1] + 20, steps[2] + 40, finish_x + 15], theme)
    objects += scatter_rocks(p, [18, steps[0] + 18, steps[2] + 33], theme)
    objects.append(finish_line(finish_x, p.y_at(finish_x)))
    return objects


ARCH_ROOM = 5.8
SLAB_AFTER = 7.25


def arch_gap():
    """Arch gap: a kicker over a pit under a sandstone arch, then a ledge to roll off under a slab; too slow
    falls short of the pit, too fast off the ledge meets the slab."""
    theme = DESERT
    p = Profile(-30.0, 0.0).flat(85)
    kick_x = p.end[0]
    for i in range(1, 11):  # a kicker steepening to 20 degrees at its lip
        ang = math.radians(4 + 16 * i / 10)
        x, y = p.end
        p.to(x + 0.8 * math.cos(ang), y + 0.8 * math.sin(ang))
    lip_x, lip_y = p.end
    p.to(lip_x + 0.05, -7.0)  # the pit
    p.flat(11)
    p.to(p.end[0] + 0.05, lip_y)  # its far wall, as high as the lip
    p.flat(1.5).slope(9, -lip_y - 1.0).ease(8, 1.0).flat(30)  # landing downslope
    ledge_x = p.end[0]
    p.drop(RIM_DROP)  # off the ledge, as on the canyon rim, with a sandstone slab over the road below
    p.flat(SLAB_AFTER)
    slab_x0 = p.end[0]
    p.flat(18)
    slab_x1 = p.end[0]
    p.flat(34)
    finish_x = p.end[0]
    p.runout(finish_x)

    under = lip_y + ARCH_ROOM  # the arch's underside, with room over a bike taken off the lip at speed
    arch = [(lip_x - 4, under + 1.6), (lip_x - 1, under + 0.2), (lip_x + 4, under), (lip_x + 18, under),
            (lip_x + 23, under + 0.3), (lip_x + 26, under + 1.8), (lip_x + 26, under + 3.6), (lip_x + 11, under + 3.0),
            (lip_x - 4, under + 3.4)]
    objects = [ground("ground", "Ground", p.points, theme)]
    sandstone = dict(theme, dirt="#B5652FFF", grass="#E3A15CFF")
    objects.append(solid_ground("arch", "SandstoneArch", arch, sandstone))
    objects.append(rock_slab("slab", "SandstoneSlab", slab_x0, slab_x1, -RIM_DROP, 7.0, sandstone))
    for i, (x0, x1) in enumerate(((slab_x0 - 1.5, slab_x0 + 2.5), (slab_x1 - 1, slab_x1 + 3))):
        objects.append(polygon("slabLeg%d" % i, "SlabLeg", (0, 0), [(x0, -RIM_DROP - 8), (x1, -RIM_DROP - 8),
                                                                   (x1 - 0.8, 6.0), (x0 + 0.6, 6.0)], "#9C5527FF", -1,
                               z=3.0))
    for i, (x0, x1, top) in enumerate(((lip_x - 9, lip_x - 2.5, under + 2.0), (lip_x + 22, lip_x + 29, under + 2.0))):
        base = p.y_at((x0 + x1) / 2) - 1.0
        objects.append(polygon("archLeg%d" % i, "ArchLeg", (0, 0), [(x0, base - 8), (x1, base - 8), (x1 - 1.2, top),
                                                                   (x0 + 1.2, top)], "#9C5527FF", -1, z=2.5))
    objects += backdrop(theme, -30, finish_x + 40, 4.1)
    objects.append(start_flag(p))
    objects.append(sign("gapSign", kick_x - 18, p.y_at(kick_x - 18), "#E67E22FF"))
    objects.append(sign("dropSign", ledge_x - 12, p.y_at(ledge_x - 12)))
    objects += [cactus("cactus%d" % i, x, p.y_at(x) - 0.05, 0.7 + 0.25 * (i % 3), theme["tree"])
                for i, x in enumerate([-12, 20, 50, lip_x + 34, lip_x + 52, finish_x - 10])]
    objects += scatter_rocks(p, [8, 38, kick_x - 6, lip_x + 45, finish_x + 14], theme)
    objects.append(finish_line(finish_x, p.y_at(finish_x)))
    return objects


# The autumn ridges: 33 degree climbs that bend in and out of the slope over 25 and 30 m radii (a bike taken
# up at speed follows the ground over the top instead of being thrown off it), under roofs 4.5 m over the
# road from 8 m short of each crest; between the ridges a stone ledge, taken with the front lifted.
CLIMB = 33.0
FOOT_RADIUS = 25.0
CREST_RADIUS = 30.0
ROOF_CLEAR = 4.5
ROOF_BACK = 8.0
LEDGE = 1.05
LEDGE_RUN = 12.0


def autumn_ridges():
    """Autumn ridges: steep climbs into rock-roofed crests and a stone ledge between them; climb with the weight
    forward and keep the front down over the top, lift it onto the ledge."""
    theme = AUTUMN
    p = Profile(-30.0, 0.0).flat(50)
    climbs = []
    ledges = []
    for rise, up in ((10.0, CLIMB), (12.0, CLIMB)):
        x0 = p.end[0]
        lift = 1 - math.cos(math.radians(up))
        bend(p, 0, up, FOOT_RADIUS)
        p.slope((rise - (FOOT_RADIUS + CREST_RADIUS) * lift) / math.tan(math.radians(up)),
                rise - (FOOT_RADIUS + CREST_RADIUS) * lift)
        bend(p, up, 0, CREST_RADIUS)
        crest = p.end[0]
        p.flat(10)
        climbs.append((x0, crest))
        p.ease(24, -rise + 1.5, 16)
        p.flat(LEDGE_RUN)
        if not ledges:
            ledges.append(p.end[0])
            p.drop(-LEDGE)
        p.flat(24 - LEDGE_RUN)
    p.ease(12, -p.end[1]).flat(30)
    finish_x = p.end[0]
    p.runout(finish_x)

    objects = [ground("ground", "Ground", p.points, theme)]
    # Over each crest a roof of rock: a bike reared up or thrown off the top meets it head first.
    for i, (x0, crest) in enumerate(climbs):
        xa, xb = crest - ROOF_BACK, crest + 14
        under = [(xa + (xb - xa) * k / 24, p.y_at(xa + (xb - xa) * k / 24) + ROOF_CLEAR) for k in range(25)]
        top = max(y for _, y in under) + 5
        roof = [(xa - 1.5, under[0][1] + 1.2)] + under + [(xb + 1.5, under[-1][1] + 1.5), (xb + 1, top), (xa, top)]
        objects.append(solid_ground("roof%d" % i, "RockRoof", roof, dict(theme, dirt="#6D5A4EFF", grass="#8E7B6BFF")))
    for i, x in enumerate(ledges):
        objects += ledge_stones("ledge%d" % i, p, x)
    objects += backdrop(theme, -30, finish_x + 40, 5.3)
    objects.append(start_flag(p))
    objects += scatter_trees(p, [-14, 8, 30, climbs[0][1] + 30, climbs[1][0] - 8, climbs[1][1] + 32, finish_x - 14,
                                 finish_x + 12], theme)
    objects += scatter_rocks(p, [20, climbs[0][0] - 5, climbs[1][1] + 26, finish_x - 30], theme)
    objects.append(finish_line(finish_x, p.y_at(finish_x)))
    return objects


# The meadow's kerb, far enough past the switched hill for a run-up to lift the front onto it, and its cliff,
# deep enough that a rider brakes for it (the shelf past its foot stops one who does not).
KERB_RUN = 24.0
KERB = 1.35
CLIFF = 4.0


def meadow_medley():
    """Meadow medley: a hill that comes into being, a kerb, a sinking bridge over a gully and a drop."""
    theme = GRASSLAND
    p = Profile(-30.0, 0.0).flat(55)
    hill_start = p.end[0]
    p.flat(30)
    hill_end = p.end[0]
    p.flat(KERB_RUN)
    kerb_x = p.end[0]
    p.drop(-KERB)  # a ledge as on the prairie
    p.flat(18)
    bridge_start = p.end[0]
    p.drop(6.0)
    p.flat(22)
    bridge_end = p.end[0]
    p.drop(-6.0)
    p.flat(20)
    cliff_x = p.end[0]
    p.drop(CLIFF)
    floor_y = p.end[1]
    p.flat(30).hill(24, 1.2).flat(26)
    finish_x = p.end[0]
    p.runout(finish_x)

    hill = Profile(hill_start, 0.0).hill(30, 3.5, 24)
    objects = [ground("ground", "Ground", p.points, theme)]
    objects += switched_hill("hill", ("HillCollider", "HillColliderFarSide"), hill.points,
                             far_side(hill, hill_start + 15, 15),
                             strip("hillArt", "Hill", hill.points, theme["dirt"], theme["grass"], -14, 0, 1), theme,
                             (hill_start - 6, 1.0), (hill_end + 5, 1.0))

    deck_y = p.y_at(bridge_start - 1)
    bridge = [(bridge_start - 0.5, deck_y), (bridge_end + 0.5, deck_y)]
    planks = [polygon("plank%d" % i, "Plank", (0, 0), [(x, deck_y - 0.35), (x + 1.1, deck_y - 0.35), (x + 1.1, deck_y),
                                                       (x, deck_y)], "#8D6E63FF", 1, "#4E342EFF")
              for i, x in enumerate(range(int(bridge_start), int(bridge_end), 1))]
    objects += moving_road("bridge", "Bridge", rounded(bridge), planks, 4, (bridge_end + 3.0, deck_y + 1.0))

    # a rock shelf over the foot of the drop, as on the canyon rim: a bike that flies off the edge hits it
    under = floor_y + 3.3
    shelf = [(cliff_x + 7, under + 1.9), (cliff_x + 12, under), (cliff_x + 20, under - 0.2), (cliff_x + 22, under + 0.4),
             (cliff_x + 23, under + 7), (cliff_x + 9, under + 7.5), (cliff_x + 6, under + 5)]
    objects.append(solid_ground("shelf", "RockShelf", shelf, dict(theme, dirt="#7D7466FF", grass="#5E8C3AFF")))
    objects.append(polygon("shelfCliff", "Cliff", (0, 0), [(cliff_x + 18, floor_y - 0.5), (cliff_x + 25, floor_y - 0.5),
                                                           (cliff_x + 24, under + 6.5), (cliff_x + 20, under + 6)],
                           "#6B6357FF", -1, z=2.0))
    objects += backdrop(theme, -30, finish_x + 40, 6.6)
    objects.append(start_flag(p))
    objects.append(sign("dropSign", cliff_x - 12, p.y_at(cliff_x - 12)))
    objects += ledge_stones("ledge", p, kerb_x)
    objects += scatter_trees(p, [-15, 12, 40, hill_end + 3, bridge_end + 10, cliff_x + 20, finish_x - 16,
                                 finish_x + 12], theme)
    objects += scatter_rocks(p, [25, kerb_x + 8, bridge_start + 6, cliff_x + 35], theme)
    objects.append(finish_line(finish_x, p.y_at(finish_x)))
    return objects


