"""The hardest tracks, every skill of the set on one track after another.

The refinery: a long run through a refinery on the one-minute clock: an acid gap, slag ledges, a
drop into a culvert under a slag heap (brake first) and a jump over the acid at its
mouth, a switched hill, a climb under a duct, a sinking walkway and a jump onto a shelf
under a gantry. The moon: crater jumps, moon-rock ledges, a jump under a rock arch, a ledge
down onto a terrace over a crater (slow down first) and a crater rim whose collision
comes and goes. A city at night: a container yard (a loading ramp, stacks to lean
up, an alley to jump), a roof edge over a street under a low overpass, a lift deck that
slides away and a crane ramp under a billboard. The glacier, the last level: a glacier under the aurora: ice
steps, a step down into an ice cave (brake first), a jump under an ice arch, a switched
snow bridge, a sinking ice bridge, a climb under a cornice and a ledge down onto an ice
shelf over a crevasse (brake first), tighter.

Four themes of their own live here (REFINERY, MOON, CITY, GLACIER) with their props:
glowing acid pools, cooling towers and chimneys, drums and pipes, craters, a lander and
the earth in a starry sky, lit office blocks and street lamps, ice spikes, snowy pines
and aurora bands.
"""

import math

from track import (GROUND_LAYER, Profile, far_side, finish_line, flag, ground, moving_road, polygon, rounded, sky,
                   strip, switched_hill)

REFINERY = {"dirt": "#2E2B28FF", "grass": "#C0712FFF", "tree": "#3B3A2AFF", "rock": "#5C5650FF",
            "far": "#75715FFF", "near": "#4A4B44FF", "ridge": "#7E7C6CFF", "sky": ("#1D2620", "#C9B35A"),
            "acid": ("#3FD42BFF", "#9BFF4AFF", "#E9FFB0FF"), "glow": "#7CFF3A33"}
MOON = {"dirt": "#6E6E78FF", "grass": "#B8B8C4FF", "tree": "#8A8A96FF", "rock": "#55555FFF",
        "far": "#2A2A36FF", "near": "#3A3A46FF", "sky": ("#02030A", "#1C2340"),
        "crater": "#4B4B55FF", "rim": "#9A9AA6FF"}
CITY = {"dirt": "#5A5F70FF", "grass": "#8E99A8FF", "tree": "#1E2230FF", "rock": "#454B5AFF",
        "far": "#232842FF", "near": "#161A2CFF", "sky": ("#070A1F", "#4B3B72"),
        "window": ("#FFE08AFF", "#FFC94DFF", "#9AD0FFFF"), "lamp": "#FFE9A8FF"}
GLACIER = {"dirt": "#4F6F94FF", "grass": "#F4FAFFFF", "tree": "#2F5D50FF", "rock": "#7F9DBBFF",
           "far": "#9FB8D6FF", "near": "#7094BAFF", "sky": ("#061433", "#2D5E7E"),
           "ice": "#BFE6FFCC", "aurora": ("#3DFFB055", "#5BE7FF44", "#B388FF33")}


# Ledge faces: steep, but a bike leaning forward with the throttle on rides up them (a sheer face of more than
# a metre stops the bike dead, and only a bike pinned upright against it got up).
LEDGE_FACE = 60

# ---- shapes ----

def solid(oid, name, outline, theme, z=0.0, color=None, line=None):
    """Ground as a closed shape (a roof, a ledge), filled, with an edge collider all round it."""
    return {"id": oid, "name": name, "layer": GROUND_LAYER, "tag": "Ground", "transform": {"position": [0, 0, z]},
            "components": [{"type": "EdgeCollider2D", "points": rounded(outline + outline[:1]),
                            "sharedMaterial": "asset:configs/GroundMaterial"},
                           {"type": "PolygonRenderer", "color": color or theme["dirt"], "sortingOrder": 0,
                            "points": rounded(outline), "outlineColor": line or theme["grass"],
                            "outlineWidth": 0.15}]}


def circle(oid, name, x, y, radius, color, order=-1, z=0.0, segments=28):
    return {"id": oid, "name": name, "transform": {"position": [round(x, 3), round(y, 3), z]},
            "components": [{"type": "CircleRenderer", "radius": round(radius, 3), "color": color,
                            "sortingOrder": order, "segments": segments}]}


def pillar(oid, profile, x, width, top_y, color, z=2.0):
    """A column behind the track from the ground up to a roof, so the roof is seen to stand on something."""
    base = min(profile.y_at(x - width / 2), profile.y_at(x + width / 2)) - 0.5
    return polygon(oid, "Pillar", (0, 0), [(x - width / 2, base), (x + width / 2, base), (x + width * 0.4, top_y),
                                           (x - width * 0.4, top_y)], color, -1, z=z)


def rect_points(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def pit(profile, width, depth):
    """A pit with sheer walls: in on one side, out at the same height on the other."""
    x, y = profile.end
    profile.to(x + 0.05, y - depth)
    profile.flat(width - 0.1)
    profile.to(profile.end[0] + 0.05, y)
    return x, x + width, y - depth


def kicker(profile, length, rise, steps=8):
    """A ramp that steepens toward its lip."""
    x0, y0 = profile.end
    for i in range(1, steps + 1):
        t = i / steps
        profile.to(x0 + length * t, y0 + rise * t * t)
    return profile.end


def stairs(profile, count, height, run, face=90):
    """Ledges up, each `height` high and `run` long, their faces `face` degrees steep; returns their x."""
    xs = []
    for _ in range(count):
        xs.append(profile.end[0])
        if face >= 89:
            profile.drop(-height)
        else:
            profile.slope(height / math.tan(math.radians(face)), height)
        profile.flat(run)
    return xs


# ---- refinery ----

def acid_pool(oid, x0, x1, floor_y, surface_y, theme, z=0.3):
    """A pool of glowing acid filling a pit from its floor to `surface_y`: a bright skin, bubbles, a haze above."""
    deep, skin, white = theme["acid"]
    w = x1 - x0
    y = surface_y
    crust = [(x0 + w * t, y + 0.18 * math.sin(11 * t + x0)) for t in [i / 10 for i in range(11)]]
    children = [
        polygon(oid + "Deep", "Acid", (0, 0), [(x0, floor_y)] + crust + [(x1, floor_y)], deep, 1),
        polygon(oid + "Band", "Acid", (0, 0), [(x0 + 0.3, y - 0.45), (x1 - 0.3, y - 0.45), (x1 - 0.6, y - 0.2),
                                               (x0 + 0.6, y - 0.2)], skin, 1),
        polygon(oid + "Glow", "Glow", (0, 0), rect_points(x0, y, x1, y + 3.0), theme["glow"], 2),
    ]
    for i in range(max(1, int(w // 4))):
        bx = x0 + (i + 0.5) * w / max(1, int(w // 4))
        children.append(circle(oid + "Bubble%d" % i, "Bubble", bx, y - 0.05, 0.18 + 0.08 * (i % 2), white, 2))
    return {"id": oid, "name": "AcidPool", "transform": {"position": [0, 0, z]}, "children": children}


def cooling_tower(oid, x, w, h, color, z):
    """A cooling tower's waisted outline."""
    pts = [(x, -25), (x + w, -25), (x + 0.82 * w, 0.55 * h), (x + 0.88 * w, h), (x + 0.12 * w, h),
           (x + 0.18 * w, 0.55 * h)]
    return polygon(oid, "CoolingTower", (0, 0), pts, color, -8, z=z)


def refinery_backdrop(theme, x0, x1, seed):
    """A smoggy dusk: cooling towers and banded chimneys far off, tanks and pipe racks nearer, drifting smoke."""
    objects = sky(theme, x0, x1)
    k = 0
    x = x0 - 80
    while x < x1 + 130:
        if k % 3 == 1:
            w, h = 4.0, 30 + 6 * math.sin(k + seed)
            objects.append(polygon("chimney%d" % k, "Chimney", (0, 0), rect_points(x, -25, x + w, h), theme["far"],
                                   -8, z=48.0))
            for j in range(2):
                band = h - 3 - 5 * j
                objects.append(polygon("chimneyBand%d_%d" % (k, j), "Band", (0, 0),
                                       rect_points(x, band, x + w, band + 1.4), "#8E3B3BFF", -8, z=47.9))
            smoke_x, smoke_y = x + w / 2, h
        else:
            w, h = 26 + 8 * abs(math.sin(k * 1.7 + seed)), 20 + 6 * abs(math.cos(k * 2.3 + seed))
            objects.append(cooling_tower("tower%d" % k, x, w, h, theme["far"], 48.0))
            smoke_x, smoke_y = x + w / 2, h
        for j in range(3):
            objects.append(circle("smoke%d_%d" % (k, j), "Smoke", smoke_x + 3 * j, smoke_y + 2.5 + 4 * j,
                                  2.0 + 1.4 * j, "#B9B2A066", -8, z=47.8))
        x += w + 12 + 10 * abs(math.sin(k * 0.9 + seed))
        k += 1
    # Nearer: tanks on a low yard with pipe racks between them.
    yard = []
    x = x0 - 60
    k = 0
    while x < x1 + 120:
        if k % 2 == 0:
            r = 3.5 + 1.5 * abs(math.sin(k + seed))
            for i in range(7):
                a = math.pi * i / 6
                yard.append((x + r - r * math.cos(a), 2 + r * 0.8 + r * 0.35 * math.sin(a)))
            x += 2 * r
        else:
            yard += [(x, 3.2), (x + 8, 3.2)]
            x += 8
        k += 1
    objects.append(strip("tankYard", "TankYard", yard, theme["near"], theme["ridge"], -20, 18, -6))
    return objects


def barrel(oid, x, y, theme, scale=1.0, z=1.2):
    """A hazard drum: yellow with dark hoops."""
    s = scale
    body = polygon(oid + "Body", "Drum", (0, 0), rect_points(-0.45 * s, 0, 0.45 * s, 1.3 * s), "#E3B626FF", -1,
                   "#5A4A10FF")
    hoops = [polygon(oid + "Hoop%d" % i, "Hoop", (0, 0), rect_points(-0.45 * s, hy * s, 0.45 * s, (hy + 0.08) * s),
                     "#3A3020FF", -1) for i, hy in enumerate((0.35, 0.9))]
    mark = circle(oid + "Mark", "Mark", 0, 0.62 * s, 0.16 * s, theme["acid"][0], -1, segments=10)
    return {"id": oid, "name": "Drum", "transform": {"position": [round(x, 3), round(y, 3), z]},
            "children": [body] + hoops + [mark]}


def pipe_stand(oid, x, y, height, theme, z=1.6):
    """A pipe on two legs, with a valve wheel."""
    legs = [polygon(oid + "Leg%d" % i, "Leg", (0, 0), rect_points(dx - 0.08, 0, dx + 0.08, height), "#4A4540FF", -1)
            for i, dx in enumerate((-1.6, 1.6))]
    pipe = polygon(oid + "Pipe", "Pipe", (0, 0), rect_points(-2.4, height, 2.4, height + 0.5), theme["rock"], -1,
                   theme["grass"])
    valve = circle(oid + "Valve", "Valve", 0.6, height + 0.85, 0.3, "#8E3B3BFF", -1, segments=12)
    return {"id": oid, "name": "PipeStand", "transform": {"position": [round(x, 3), round(y, 3), z]},
            "children": legs + [pipe, valve]}


def warning_sign(oid, x, y, color="#F1C40FFF", z=0.4):
    post = polygon(oid + "Post", "Post", (0, 0), rect_points(-0.06, 0, 0.06, 1.6), "#555555FF", 1)
    board = polygon(oid + "Board", "Board", (0, 0), [(0, 1.4), (0.6, 2.0), (0, 2.6), (-0.6, 2.0)], color, 1,
                    "#222222FF")
    mark = polygon(oid + "Mark", "Mark", (0, 0), rect_points(-0.05, 1.8, 0.05, 2.3), "#222222FF", 1)
    return {"id": oid, "name": "Sign", "transform": {"position": [round(x, 3), round(y, 3), z]},
            "children": [post, board, mark]}


def refinery_run():
    """Refinery run, on the one-minute clock: the whole ride of the set in one long line over the acid."""
    theme = REFINERY
    p = Profile(-30.0, 0.0).flat(80)
    pools = []
    objects = []
    props = []

    # A first acid gap off a gentle kicker: holding on gets over it.
    kicker(p, 12, 2.4)
    pools.append(pit(p, 15, 6.0))
    p.flat(10).ease(16, -2.4).flat(26)

    # Slag ledges: lift the front onto each.
    ledges = stairs(p, 2, 1.2, 15, LEDGE_FACE)
    p.flat(8)

    # Up to the rim, then a drop into a culvert under a slag heap: brake, drop, ride under its roof.
    p.ease(30, 5.0, 16)
    rim_x, rim_y = p.end
    p.flat(18)
    cliff_x, cliff_y = p.end
    p.drop(4.5)
    p.flat(9.5)
    cave_floor = p.end[1]
    # The culvert's floor ends in a small kicker over the acid at its mouth: a bike that leaves the cliff
    # fast flies past the floor into the acid; one slowed to about 10 m/s lands on the floor and the run-up
    # takes it over. The slag heap hangs over the culvert well clear of a rider's head.
    roof_x0 = cliff_x + 8.0
    roof_x1 = p.end[0] + 2.0
    low = cliff_y + 4.2
    roof = [(roof_x0, low + 0.5), (roof_x0 + 0.6, low), (roof_x1 - 3, low - 0.1), (roof_x1, low + 0.4),
            (roof_x1 + 0.3, low + 2.0), (roof_x1 - 2, low + 5.0), (roof_x0 + 5, low + 6.0), (roof_x0, low + 3.0)]
    objects.append(solid("caveRoof", "SlagHeap", roof, theme, color="#3A3631FF", line=theme["grass"]))
    objects.append(pillar("caveRoofPillar", p, roof_x0 + 7.0, 3.0, low + 1.0, "#2A2724FF"))
    mouth_x, mouth_y = kicker(p, 6, 0.8)
    p.to(mouth_x + 0.05, mouth_y - 6.0)
    p.flat(11.9)
    p.to(p.end[0] + 0.05, cave_floor)
    pools.append((mouth_x, p.end[0], mouth_y - 6.0))
    p.flat(6).ease(16, -p.end[1]).flat(16)

    # The switched hill over an acid channel: its collision comes on at the change point.
    hill_start = p.end[0]
    p.flat(10)
    channel = pit(p, 16, 6.0)
    p.flat(10)
    hill_end = p.end[0]
    hill = Profile(hill_start, 0.0).hill(36, 3.2, 24)
    p.flat(24)

    # A long climb to a round crest under a duct: ridden fast the bike stays on the ground (a short steep
    # climb threw it over the duct), but one that bounces or wheelies meets the duct.
    p.ease(42, 8.0, 16)
    crest_x, crest_y = p.end
    p.flat(16)
    under_crest = crest_y + 2.8
    hang = [(crest_x - 4, under_crest + 2.5), (crest_x - 1, under_crest), (crest_x + 12, under_crest - 0.1),
            (crest_x + 15, under_crest + 1.2), (crest_x + 14, under_crest + 5), (crest_x + 2, under_crest + 6)]
    objects.append(solid("hangingRock", "Duct", hang, theme, color="#5C5650FF", line="#9A958CFF"))
    p.ease(20, -8.0).flat(14)
    objects.append(pillar("hangingRockPillar", p, crest_x + 12, 3.5, under_crest + 4, "#3A3631FF"))

    # A steel walkway over more acid that sinks away behind the bike.
    bridge_y = p.end[1]
    bridge_start = p.end[0]
    p.drop(5.0)
    p.flat(22)
    bridge_end = p.end[0]
    p.drop(-5.0)
    p.flat(24)

    # The last launch over the acid tank onto a shelf under a gantry.
    p.ease(16, 2.4).flat(16)
    launch_x, launch_y = kicker(p, 11, 1.6)
    lake = pit(p, 15, 7.0)
    shelf_x = p.end[0]
    p.flat(20)
    low = launch_y + 3.5
    gx = shelf_x + 5.0
    low_rock = [(gx - 2.0, low + 1.4), (gx, low), (shelf_x + 14, low - 0.1), (shelf_x + 17, low + 1.0),
                (shelf_x + 19, low + 6), (shelf_x + 7, low + 8), (gx - 3, low + 5)]
    objects.append(solid("lowRock", "Gantry", low_rock, theme, color="#4A4540FF", line="#E3B626FF"))
    p.ease(24, -p.end[1]).flat(30)
    objects.append(pillar("lowRockPillar", p, shelf_x + 16, 3.5, low + 4, "#3A3631FF"))
    finish_x = p.end[0]
    p.runout(finish_x)

    objects.insert(0, ground("ground", "Ground", p.points, theme))
    objects += switched_hill("hill", ("HillCollider", "HillColliderFarSide"), hill.points,
                             far_side(hill, hill_start + 18, 18),
                             strip("hillArt", "Hill", hill.points, theme["dirt"], theme["grass"], -14, 0, 1), theme,
                             (hill_start - 6, 1.0), (hill_end + 6, 1.0))

    planks = [polygon("plank%d" % i, "Slab", (0, 0), rect_points(x, bridge_y - 0.45, x + 1.9, bridge_y),
                      "#6A6A5EFF" if i % 2 else "#5C5650FF", 1, "#E3B626AA")
              for i, x in enumerate(range(int(bridge_start), int(bridge_end), 2))]
    objects += moving_road("bridge", "Bridge", [[bridge_start - 0.5, bridge_y], [bridge_end + 0.5, bridge_y]], planks,
                           4, (bridge_end + 3.0, bridge_y + 1.0))

    for i, (x0, x1, y) in enumerate(pools + [channel, lake, (bridge_start, bridge_end, bridge_y - 5.0)]):
        # The acid stands two metres under the pit's rim; a bike that falls short sinks into it.
        rim_y = p.y_at(x0 - 0.5)
        objects.append(acid_pool("acid%d" % i, x0 + 0.05, x1 - 0.05, y, rim_y - 2.0, theme))

    objects += refinery_backdrop(theme, -30, finish_x + 40, 0.7)
    objects.append(flag("startFlag", -3.0, 0.0, "#E3B626FF"))
    objects.append(warning_sign("ledgeSign", ledges[0] - 14, p.y_at(ledges[0] - 14)))
    objects.append(warning_sign("cliffSign", cliff_x - 10, cliff_y, "#9BFF4AFF"))
    for i, x in enumerate([-18, 20, 45, ledges[1] + 6, rim_x + 4, roof_x1 + 20, bridge_end + 14, finish_x - 16,
                           finish_x + 14]):
        props.append(barrel("drum%d" % i, x, p.y_at(x) - 0.05, theme, 0.8 + 0.2 * (i % 3)))
    for i, x in enumerate([8, 60, ledges[0] + 8, cliff_x - 4, hill_end + 10, launch_x - 20, finish_x + 30]):
        props.append(pipe_stand("pipe%d" % i, x, p.y_at(x) - 0.05, 1.6 + 0.5 * (i % 2), theme))
    objects += props
    objects.append(finish_line(finish_x, p.y_at(finish_x)))
    return objects


refinery_run.long_panel = True


# ---- moon ----

def moon_backdrop(theme, x0, x1, seed):
    """A black sky full of stars, the earth over the horizon, grey highlands at depth."""
    objects = sky(theme, x0, x1)
    k = 0
    x = x0 - 80
    while x < x1 + 140:
        y = 6 + 26 * abs(math.sin(k * 12.9898 + seed))
        objects.append(circle("skyStar%d" % k, "Star", x, y + 4, 0.12 + 0.1 * (k % 3), "#FFFFFFFF" if k % 4 else
                              "#CFE3FFFF", -19, z=80.0, segments=6))
        x += 7 + 5 * abs(math.sin(k * 78.233 + seed))
        k += 1
    earth_x = x0 + (x1 - x0) * 0.55
    objects.append(circle("earth", "Earth", earth_x, 30, 7.0, "#2F7FD8FF", -18, z=85.0, segments=40))
    objects.append(polygon("earthLand", "Land", (earth_x, 30), [(-4, 2), (-1, 5), (2, 3), (1, -1), (-2, -3),
                                                                (-5, -1)], "#4CAF50FF", -18, z=84.9))
    objects.append(polygon("earthCloud", "Cloud", (earth_x, 30), [(-6, -3), (0, -2.2), (5, -4), (2, -4.6),
                                                                  (-3, -4.4)], "#FFFFFFCC", -18, z=84.8))
    far = []
    near = []
    x = x0 - 60
    while x < x1 + 120:
        far.append((x, 5 + 4 * math.sin(0.03 * x + seed) + 1.5 * math.sin(0.11 * x)))
        near.append((x, 1.5 + 1.2 * math.sin(0.08 * x + 2 * seed) - 1.4 * max(0.0, math.sin(0.19 * x + seed))))
        x += 5
    objects.append(strip("farHighlands", "FarHighlands", far, theme["far"], theme["rim"], -20, 40, -8))
    objects.append(strip("nearPlains", "NearPlains", near, theme["near"], theme["rim"], -20, 18, -6))
    return objects


def crater_mark(oid, x, y, width, theme, z=0.4):
    """A small crater seen from the side: a dark dish with a bright rim, laid on the ground."""
    w = width
    rim = polygon(oid + "Rim", "Rim", (0, 0), [(-w / 2 - 0.4, 0), (-w / 2, 0.35), (w / 2, 0.35), (w / 2 + 0.4, 0)],
                  theme["rim"], -1)
    dish = polygon(oid + "Dish", "Dish", (0, 0), [(-w / 2 + 0.1, 0.3), (w / 2 - 0.1, 0.3), (w / 3, 0.05),
                                                 (-w / 3, 0.05)], theme["crater"], -1)
    return {"id": oid, "name": "Crater", "transform": {"position": [round(x, 3), round(y, 3), z]},
            "children": [rim, dish]}


def lander(oid, x, y, z=1.5):
    """A lunar lander on four legs: gold body, grey cabin, a flag beside it."""
    body = polygon(oid + "Body", "Body", (0, 0), rect_points(-1.1, 1.0, 1.1, 2.2), "#D4A437FF", -1, "#8A6D1FFF")
    cabin = polygon(oid + "Cabin", "Cabin", (0, 0), [(-0.8, 2.2), (0.8, 2.2), (0.6, 3.2), (-0.6, 3.2)], "#C8CCD4FF",
                    -1, "#70747CFF")
    legs = [polygon(oid + "Leg%d" % i, "Leg", (0, 0), [(sx * 1.0, 1.1), (sx * 1.15, 1.2), (sx * 1.8, 0.0),
                                                       (sx * 1.6, 0.0)], "#9EA3ABFF", -1)
            for i, sx in enumerate((-1, 1))]
    window = polygon(oid + "Window", "Window", (0, 0), rect_points(-0.3, 2.5, 0.3, 2.9), "#1B2A4AFF", -1)
    return {"id": oid, "name": "Lander", "transform": {"position": [round(x, 3), round(y, 3), z]},
            "children": [body, cabin, window] + legs}


def moon_rock(oid, x, y, theme, scale=1.0, z=0.6):
    s = scale
    return polygon(oid, "MoonRock", (x, y), [(-1.0 * s, 0), (-0.7 * s, 0.5 * s), (-0.1 * s, 0.8 * s),
                                             (0.6 * s, 0.6 * s), (1.0 * s, 0)], theme["rock"], -1, theme["rim"], z=z)


def moon_craters():
    """The moon: jumps over sheer craters, one through a gap in a rock arch, moon-rock ledges, a ledge down
    onto a terrace to take slowly and a crater rim whose collision comes and goes."""
    theme = MOON
    p = Profile(-30.0, 0.0).flat(70)
    objects = []
    craters = []

    # A crater off a kicker, holding on is enough.
    kicker(p, 10, 2.0)
    craters.append(pit(p, 13, 7.0))
    p.flat(8).ease(12, -2.0).flat(14)

    # Two moon-rock ledges.
    ledges = stairs(p, 2, 1.75, 13, LEDGE_FACE)
    p.flat(16)

    # The arch: a kicker over a wide crater whose far side has a rock arch low over the landing.
    # At full speed the rider's head meets the arch; a little slower the bike lands under it.
    arch_kick = p.end[0]
    lip_x, lip_y = kicker(p, 10, 1.2)
    craters.append(pit(p, 14, 8.0))
    land_x = p.end[0]
    p.flat(22)
    under = lip_y + 4.0
    arch = [(land_x - 2.0, under + 1.4), (land_x, under), (land_x + 16, under - 0.1), (land_x + 19, under + 1.0),
            (land_x + 21, under + 7), (land_x + 8, under + 8.5), (land_x - 3, under + 6)]
    objects.append(solid("arch", "RockArch", arch, theme, color="#5E5E68FF", line=theme["rim"]))
    objects.append(pillar("archPillar", p, land_x + 17, 3.5, under + 4, "#4A4A54FF"))

    # Off a ledge into a crater field: slow down first, or the bike flies past the terrace below into the
    # crater; from the terrace a run-up and a small kicker take it over, down onto the crater's far rim.
    p.flat(24)
    terrace_x = p.end[0]
    p.drop(lip_y)
    p.flat(12)
    kick_x, kick_y = kicker(p, 6, 1.2)
    p.to(kick_x + 0.05, kick_y - 6.0)
    p.flat(16.4)
    p.to(p.end[0] + 0.05, 0.0)
    craters.append((kick_x, p.end[0], kick_y - 6.0))
    p.flat(14)

    # The switched rim: a crater bridged by a rim of rock whose collision comes on at the change point.
    rim_start = p.end[0]
    p.flat(8)
    craters.append(pit(p, 18, 7.0))
    p.flat(8)
    rim_end = p.end[0]
    rim = Profile(rim_start, 0.0).hill(34, 2.6, 24)
    p.flat(30)
    finish_x = p.end[0]
    p.runout(finish_x)

    objects.insert(0, ground("ground", "Ground", p.points, theme))
    objects += switched_hill("rim", ("RimCollider", "RimColliderFarSide"), rim.points,
                             far_side(rim, rim_start + 17, 17),
                             strip("rimArt", "CraterRim", rim.points, theme["dirt"], theme["grass"], -14, 0, 1), theme,
                             (rim_start - 6, 1.0), (rim_end + 6, 1.0))
    for i, (x0, x1, y) in enumerate(craters):
        objects.append(polygon("craterFloor%d" % i, "CraterFloor", (0, 0), rect_points(x0 + 0.05, y, x1 - 0.05,
                                                                                        y + 0.3), theme["crater"], 1))

    objects += moon_backdrop(theme, -30, finish_x + 40, 1.3)
    # The earth's glow settles on the first frames of the level.
    objects.append({"id": "earthGlow", "name": "EarthGlow", "transform": {"position": [0, 0, 0]},
                    "components": [{"type": "CheckFrame"}]})
    objects.append(flag("startFlag", -3.0, 0.0, "#FFFFFFFF"))
    objects.append(lander("lander", -16, 0.0))
    objects.append(warning_sign("archSign", arch_kick - 16, p.y_at(arch_kick - 16), "#F1C40FFF"))
    objects.append(warning_sign("terraceSign", terrace_x - 6, p.y_at(terrace_x - 6)))
    for i, x in enumerate([12, 40, ledges[0] + 6, ledges[1] + 8, land_x + 30, finish_x - 12]):
        objects.append(crater_mark("mark%d" % i, x, p.y_at(x), 2.0 + 0.8 * (i % 3), theme))
    for i, x in enumerate([-8, 26, 58, ledges[1] - 4, rim_end + 12, finish_x + 10]):
        objects.append(moon_rock("moonRock%d" % i, x, p.y_at(x) - 0.1, theme, 0.6 + 0.25 * (i % 3)))
    objects.append(finish_line(finish_x, p.y_at(finish_x)))
    return objects


# ---- city at night ----

def city_backdrop(theme, x0, x1, seed):
    """A night sky with a moon, far towers in haze and nearer blocks with lit windows."""
    objects = sky(theme, x0, x1)
    objects.append(circle("nightMoon", "Moon", x0 + (x1 - x0) * 0.4, 32, 4.0, "#F4F1DEFF", -18, z=85.0, segments=36))
    lit = theme["window"]
    rows = [("farTower", theme["far"], 46.0, -8, 9.0, 30.0, 0), ("nearBlock", theme["near"], 22.0, -6, 12.0, 16.0, 1)]
    for name, color, z, order, spacing, tall, row in rows:
        x = x0 - 90 + 4 * row
        k = 0
        while x < x1 + 130:
            w = spacing * (0.7 + 0.5 * abs(math.sin(k * 2.1 + seed + row)))
            h = tall * (0.45 + 0.55 * abs(math.sin(k * 1.3 + 2 * seed + row)))
            block = [(x, -20), (x + w, -20), (x + w, h), (x, h)]
            if k % 3 == 0:
                block = [(x, -20), (x + w, -20), (x + w, h), (x + w / 2, h + 3), (x, h)]
            objects.append(polygon("%s%d" % (name, k), "Building", (0, 0), block, color, order, z=z))
            if row == 1:
                for j in range(int(h // 3)):
                    if (j + k) % 3 == 2:
                        continue
                    wy = h - 2.0 - 3 * j
                    objects.append(polygon("%sWin%d_%d" % (name, k, j), "Windows", (0, 0),
                                           rect_points(x + 0.8, wy, x + w - 0.8, wy + 0.7), lit[(j + k) % 3], order,
                                           z=z - 0.1))
            else:
                objects.append(polygon("%sLight%d" % (name, k), "Beacon", (0, 0),
                                       rect_points(x + w / 2 - 0.4, h - 0.8, x + w / 2 + 0.4, h), "#FF4D4DFF", order,
                                       z=z - 0.1))
            x += w + 1.5 + 3 * abs(math.sin(k * 0.7 + seed))
            k += 1
    return objects


def street_lamp(oid, x, y, theme, z=0.8):
    pole = polygon(oid + "Pole", "Pole", (0, 0), rect_points(-0.07, 0, 0.07, 4.2), "#3C4252FF", -1)
    arm = polygon(oid + "Arm", "Arm", (0, 0), rect_points(-0.07, 4.1, 0.9, 4.25), "#3C4252FF", -1)
    head = polygon(oid + "Head", "Lamp", (0, 0), [(0.5, 4.1), (1.2, 4.1), (1.0, 3.9), (0.7, 3.9)], theme["lamp"], -1)
    glow = polygon(oid + "Glow", "Glow", (0, 0), [(0.7, 3.9), (1.0, 3.9), (2.2, 0.0), (-0.5, 0.0)], "#FFE9A822", -1)
    return {"id": oid, "name": "StreetLamp", "transform": {"position": [round(x, 3), round(y, 3), z]},
            "children": [glow, pole, arm, head]}


def crate(oid, x0, x1, top, color="#00000033", z=0.0):
    """A stack of shipping containers seen side on, from the street up to `top`: ribbed, one container a
    tier, drawn over the ground it makes."""
    children = []
    tiers = max(1, round(top / 1.2))
    for t in range(tiers):
        y0 = top * t / tiers
        y1 = top * (t + 1) / tiers
        children.append(polygon("%sSeam%d" % (oid, t), "Seam", (0, 0),
                                rect_points(x0 + 0.2, y1 - 0.12, x1 - 0.2, y1 - 0.04), color, 1))
        for i in range(int((x1 - x0) // 1.5)):
            rx = x0 + 0.6 + i * 1.5
            children.append(polygon("%sRib%d_%d" % (oid, t, i), "Rib", (0, 0),
                                    rect_points(rx, y0 + 0.15, rx + 0.15, y1 - 0.2), color, 1))
    return {"id": oid, "name": "Container", "transform": {"position": [0, 0, z]}, "children": children}


def city_at_night():
    """A city at night: a container yard to climb and jump, a roof edge over the street under a low overpass,
    a lift deck that slides away and a crane ramp onto a roof under a billboard."""
    theme = CITY
    p = Profile(-30.0, 0.0).flat(64)
    objects = []

    # A container yard: a loading ramp onto the first stack, a lean up onto a taller one, a jump over the
    # alley between two stacks and a lean up onto the last, level with the roof beyond.
    yard_x = p.end[0]
    p.slope(5.0, 2.2)
    stacks = [(p.end[0], p.end[0] + 9.0, 2.2)]
    p.flat(9)
    stairs(p, 1, 1.4, 9, LEDGE_FACE)
    stacks.append((stacks[0][1] + 0.8, p.end[0], 3.6))
    pit(p, 6, 3.6)
    stacks.append((p.end[0], p.end[0] + 8.0, 3.6))
    p.flat(8)
    stairs(p, 1, 1.5, 18, LEDGE_FACE)

    # The roof edge: the street is 5 m below, under an overpass whose deck is just over a rider's head.
    edge_x, edge_y = p.end
    p.drop(5.0)
    p.flat(34)
    street_y = edge_y - 5.0
    deck_x0 = edge_x + 3.5
    deck_x1 = edge_x + 26.0
    deck_y = edge_y + 1.5
    deck = [(deck_x0, deck_y + 0.3), (deck_x0 + 0.6, deck_y), (deck_x1, deck_y), (deck_x1, deck_y + 1.6),
            (deck_x0 - 0.2, deck_y + 1.6)]
    objects.append(solid("overpass", "Overpass", deck, theme, color="#3A4050FF", line="#9AA5B8FF"))
    objects.append(polygon("overpassRail", "Rail", (0, 0), rect_points(deck_x0, deck_y + 1.6, deck_x1, deck_y + 2.3),
                           "#5A6478FF", 1))
    for i, px in enumerate((deck_x0 + 7, deck_x1 - 3)):
        objects.append(polygon("pillar%d" % i, "Pillar", (0, 0), rect_points(px - 0.5, street_y, px + 0.5, deck_y),
                               "#2A2F3CFF", -1, z=2.0))
    p.ease(12, 0.5).flat(10)

    # The lift deck over a sunken yard: it slides away once the bike is across.
    lift_start = p.end[0]
    lift_y = p.end[1]
    p.drop(6.0)
    p.flat(20)
    lift_end = p.end[0]
    p.drop(-6.0)
    p.flat(20)

    # The crane ramp: up and over a gap between roofs, onto a roof with a billboard hung low over it.
    ramp_x = p.end[0]
    lip_x, lip_y = kicker(p, 11, 1.2)
    pit(p, 12, 9.0)
    land_x = p.end[0]
    p.flat(26)
    bill_y = lip_y + 4.0
    board = [(land_x - 1.0, bill_y + 0.4), (land_x, bill_y), (land_x + 12, bill_y), (land_x + 12, bill_y + 3.2),
             (land_x - 1.0, bill_y + 3.2)]
    objects.append(solid("billboard", "Billboard", board, theme, color="#1B2A4AFF", line="#FF4FD8FF"))
    for i, px in enumerate((land_x + 2, land_x + 10)):
        objects.append(polygon("billboardPost%d" % i, "Post", (0, 0), rect_points(px - 0.15, bill_y - 6, px + 0.15,
                                                                                  bill_y), "#3C4252FF", -1, z=2.0))
    objects.append(polygon("billboardText", "Ad", (0, 0), rect_points(land_x + 1.5, bill_y + 1.0, land_x + 10.5,
                                                                      bill_y + 2.2), "#FF4FD8AA", 1))
    p.ease(14, -p.end[1]).flat(20)
    finish_x = p.end[0]
    p.runout(finish_x)

    objects.insert(0, ground("ground", "Ground", p.points, theme))
    planks = [polygon("liftPlate%d" % i, "Plate", (0, 0), rect_points(x, lift_y - 0.4, x + 1.9, lift_y),
                      "#6B7385FF" if i % 2 else "#596173FF", 1, "#FFD54FAA")
              for i, x in enumerate(range(int(lift_start), int(lift_end), 2))]
    objects += moving_road("liftDeck", "LiftDeck", [[lift_start - 0.5, lift_y], [lift_end + 0.5, lift_y]], planks, 5,
                           (lift_end + 3.0, lift_y + 1.0))
    for i, (x0, x1, top) in enumerate(stacks):
        objects.append(crate("container%d" % i, x0, x1, top))

    objects += city_backdrop(theme, -30, finish_x + 40, 2.4)
    objects.append(flag("startFlag", -3.0, 0.0, "#FF4FD8FF"))
    objects.append(warning_sign("edgeSign", edge_x - 10, edge_y))
    objects.append(warning_sign("rampSign", ramp_x - 14, p.y_at(ramp_x - 14), "#FF4FD8FF"))
    for i, x in enumerate([-20, 8, yard_x - 6, stacks[2][1] + 6, deck_x1 + 8, lift_end + 10, land_x + 20, finish_x - 8,
                           finish_x + 16]):
        objects.append(street_lamp("lamp%d" % i, x, p.y_at(x), theme))
    objects.append(finish_line(finish_x, p.y_at(finish_x)))
    return objects


# ---- glacier ----

def glacier_backdrop(theme, x0, x1, seed):
    """A polar night: aurora curtains, far ice peaks and a nearer snowfield at depth."""
    objects = sky(theme, x0, x1)
    for band, color in enumerate(theme["aurora"]):
        pts_top = []
        pts_bottom = []
        x = x0 - 120
        while x < x1 + 160:
            wave = math.sin(0.02 * x + seed + band) * 5 + math.sin(0.07 * x + 2 * band) * 2
            pts_top.append((x, 38 + 4 * band + wave))
            pts_bottom.append((x, 27 + 4 * band + wave * 0.6))
            x += 12
        objects.append(polygon("aurora%d" % band, "Aurora", (0, 0), pts_top + pts_bottom[::-1], color, -19,
                               z=80.0 - band))
    k = 0
    x = x0 - 80
    while x < x1 + 140:
        w = 30 + 12 * abs(math.sin(k * 1.9 + seed))
        h = 16 + 10 * abs(math.sin(k * 2.7 + seed))
        objects.append(polygon("icePeak%d" % k, "Peak", (0, 0), [(x, -20), (x + w * 0.45, h), (x + w, -20)],
                               theme["far"], -8, z=45.0))
        objects.append(polygon("icePeakSnow%d" % k, "Snow", (0, 0), [(x + w * 0.3, h * 0.62), (x + w * 0.45, h),
                                                                    (x + w * 0.62, h * 0.6)], "#F4FAFFFF", -8,
                               z=44.9))
        x += w * 0.75
        k += 1
    near = []
    x = x0 - 60
    while x < x1 + 120:
        near.append((x, 2 + 2 * math.sin(0.05 * x + seed) + 0.8 * math.sin(0.17 * x)))
        x += 6
    objects.append(strip("snowfield", "Snowfield", near, theme["near"], "#DCEBFAFF", -20, 18, -6))
    return objects


def ice_spike(oid, x, y, theme, scale=1.0, z=0.8):
    s = scale
    shards = [polygon(oid + "Shard%d" % i, "Shard", (0, 0), [(dx - 0.35 * s, 0), (dx + 0.35 * s, 0),
                                                           (dx + 0.1 * s, h * s)], theme["ice"], -1, "#FFFFFFAA")
              for i, (dx, h) in enumerate(((-0.5 * s, 1.6), (0.0, 2.6), (0.55 * s, 1.2)))]
    return {"id": oid, "name": "IceSpike", "transform": {"position": [round(x, 3), round(y, 3), z]},
            "children": shards}


def snowy_pine(oid, x, y, theme, scale=1.0, z=1.5):
    s = scale
    trunk = polygon(oid + "Trunk", "Trunk", (0, 0), rect_points(-0.12 * s, 0, 0.12 * s, 1.0 * s), "#4A3424FF", -1)
    tiers = []
    for i in range(3):
        b = (0.8 + 1.1 * i) * s
        half = (1.3 - 0.3 * i) * s
        tiers.append(polygon(oid + "Tier%d" % i, "Needles", (0, 0), [(-half, b), (half, b), (0, b + 1.6 * s)],
                             theme["tree"], -1))
        cap = [(-half * 0.45, b + 0.9 * s), (half * 0.45, b + 0.9 * s), (0, b + 1.6 * s)]
        tiers.append(polygon(oid + "Snow%d" % i, "Snow", (0, 0), cap, "#F4FAFFFF", -1))
    return {"id": oid, "name": "SnowyPine", "transform": {"position": [round(x, 3), round(y, 3), z]},
            "children": [trunk] + tiers}


def glacier():
    """The glacier, the last level: ice steps, a step down into an ice cave, a jump under an ice arch, a
    switched snow bridge over a crevasse, a sinking ice bridge, a climb under a cornice and the glacier's
    snout down onto an ice shelf, with a kicker over one more crevasse to the finish."""
    theme = GLACIER
    p = Profile(-30.0, 0.0).flat(52)
    objects = []
    crevasses = []

    # Ice steps.
    steps = stairs(p, 2, 1.1, 17)
    p.flat(20)

    # The ice cave: a step down into a cave whose ice comes down a little past where a slow bike lands; a
    # bike that leaves the step fast is still in the air there and flies into it.
    edge_x, edge_y = p.end
    p.drop(4.0)
    p.ease(12, -2.0)
    p.flat(14)
    lip_x0 = edge_x + 9.0
    low = edge_y - 2.0
    lip = [(lip_x0, low + 0.5), (lip_x0 + 0.6, low), (lip_x0 + 12, low - 0.1), (lip_x0 + 14, low + 0.4),
           (lip_x0 + 14.3, edge_y + 4), (lip_x0 + 10, edge_y + 9), (lip_x0 + 3, edge_y + 10), (lip_x0, edge_y + 6)]
    objects.append(solid("iceLip", "IceCave", lip, theme, color="#7FB2DDFF", line="#E8F6FFFF"))
    p.ease(20, 3.0).flat(12)

    # A jump over a crevasse that lands under an ice arch: ease off or meet it head first.
    jump_x = p.end[0]
    jlip_x, jlip_y = kicker(p, 10, 1.2)
    crevasses.append(pit(p, 13, 8.0))
    land_x = p.end[0]
    p.flat(18)
    under = jlip_y + 3.7
    arch = [(land_x - 2.0, under + 1.4), (land_x, under), (land_x + 13, under - 0.1), (land_x + 16, under + 1.0),
            (land_x + 18, under + 6), (land_x + 6, under + 7.5), (land_x - 3, under + 5)]
    objects.append(solid("iceArch", "IceArch", arch, theme, color="#8CC4EBFF", line="#FFFFFFFF"))
    p.ease(12, -p.end[1]).flat(6)
    objects.append(pillar("iceArchPillar", p, land_x + 15, 3.5, under + 4, "#6F9FC8FF"))

    # A snow bridge over a crevasse: its collision comes on at the change point.
    bridge_start = p.end[0]
    p.flat(8)
    crevasses.append(pit(p, 16, 8.0))
    p.flat(8)
    bridge_end = p.end[0]
    snow = Profile(bridge_start, 0.0).hill(32, 2.4, 24)
    p.flat(8)

    # An ice bridge that sinks away once crossed.
    ice_start = p.end[0]
    p.drop(6.0)
    p.flat(18)
    ice_end = p.end[0]
    p.drop(-6.0)
    p.flat(12)

    # Up a long ice climb to a round crest under a cornice: ridden fast the bike stays on the ground (a short
    # steep climb threw it over the cornice), but one that bounces or wheelies meets the cornice.
    p.ease(40, 7.5, 16)
    crest_x, crest_y = p.end
    p.flat(14)
    under_crest = crest_y + 2.8
    cornice = [(crest_x - 4, under_crest + 2.5), (crest_x - 1, under_crest), (crest_x + 11, under_crest - 0.1),
               (crest_x + 14, under_crest + 1.2), (crest_x + 13, under_crest + 4.5), (crest_x + 2, under_crest + 5.5)]
    objects.append(solid("cornice", "Cornice", cornice, theme, color="#A9D6F5FF", line="#FFFFFFFF"))
    objects.append(pillar("cornicePillar", p, crest_x + 12, 3.0, under_crest + 3.5, "#6F9FC8FF"))
    p.flat(14)

    # Off the glacier's snout onto an ice shelf: slow down first, or the bike flies past the shelf into the
    # crevasse beyond it; from the shelf a run-up and a small kicker take it over, down onto the far rim.
    snout_x = p.end[0]
    p.drop(crest_y - 2.5)
    p.flat(13)
    kick_x, kick_y = kicker(p, 6, 1.0)
    p.to(kick_x + 0.05, kick_y - 7.0)
    p.flat(14.9)
    p.to(p.end[0] + 0.05, 2.5)
    crevasses.append((kick_x, p.end[0], kick_y - 7.0))
    p.ease(12, -2.5).flat(14)
    finish_x = p.end[0]
    p.runout(finish_x)

    objects.insert(0, ground("ground", "Ground", p.points, theme))
    objects += switched_hill("snow", ("SnowBridgeCollider", "SnowBridgeColliderFarSide"), snow.points,
                             far_side(snow, bridge_start + 16, 16),
                             strip("snowArt", "SnowBridge", snow.points, "#DCEBFAFF", "#FFFFFFFF", -8, 0, 1), theme,
                             (bridge_start - 6, 1.0), (bridge_end + 6, 1.0))
    slabs = [polygon("iceSlab%d" % i, "IceSlab", (0, 0), rect_points(x, -0.4, x + 1.9, 0.0),
                     "#A9D6F5FF" if i % 2 else "#8CC4EBFF", 1, "#FFFFFFAA")
             for i, x in enumerate(range(int(ice_start), int(ice_end), 2))]
    objects += moving_road("iceBridge", "IceBridge", [[ice_start - 0.5, 0.0], [ice_end + 0.5, 0.0]], slabs, 4,
                           (ice_end + 3.0, 1.0))
    for i, (x0, x1, y) in enumerate(crevasses + [(ice_start, ice_end, -6.0)]):
        objects.append(polygon("crevasseIce%d" % i, "CrevasseIce", (0, 0), [(x0 + 0.05, y), (x1 - 0.05, y),
                                                                            (x1 - 0.05, y + 1.2), (x0 + 0.05, y + 0.4)],
                               "#2B5A86FF", 1))

    objects += glacier_backdrop(theme, -30, finish_x + 40, 3.1)
    # The aurora settles on the first frames of the level.
    objects.append({"id": "auroraSettle", "name": "AuroraSettle", "transform": {"position": [0, 0, 0]},
                    "components": [{"type": "CheckFrame"}]})
    objects.append(flag("startFlag", -3.0, 0.0, "#5BE7FFFF"))
    objects.append(warning_sign("caveSign", edge_x - 9, edge_y, "#5BE7FFFF"))
    objects.append(warning_sign("archSign", jump_x - 14, p.y_at(jump_x - 14)))
    objects.append(warning_sign("snoutSign", snout_x - 6, p.y_at(snout_x - 6), "#5BE7FFFF"))
    for i, x in enumerate([-20, 6, 30, steps[1] + 6, land_x + 22, ice_end + 8, finish_x + 12]):
        objects.append(snowy_pine("pine%d" % i, x, p.y_at(x) - 0.05, theme, 0.8 + 0.2 * (i % 3)))
    for i, x in enumerate([-10, 18, 44, edge_x + 16, bridge_end + 3, finish_x - 10]):
        objects.append(ice_spike("spike%d" % i, x, p.y_at(x) - 0.05, theme, 0.7 + 0.25 * (i % 3)))
    objects.append(finish_line(finish_x, p.y_at(finish_x)))
    return objects


