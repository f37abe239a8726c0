"""Track building: a ground profile made of pieces, decoration, triggers and the finish.

Every track starts on flat ground at the origin, where the level template puts the
bike; x grows toward the finish. World units are metres.
"""

import math

GROUND_LAYER = 9


class Profile:
    """A ground line built left to right."""

    def __init__(self, start_x=-30.0, y=0.0):
        self.points = [(start_x, y)]

    @property
    def end(self):
        return self.points[-1]

    def to(self, x, y):
        self.points.append((x, y))
        return self

    def flat(self, length):
        x, y = self.end
        return self.to(x + length, y)

    def slope(self, length, rise):
        x, y = self.end
        return self.to(x + length, y + rise)

    def hill(self, length, height, steps=16):
        """A smooth bump (or dip, with a negative height) of the given length."""
        x0, y0 = self.end
        for i in range(1, steps + 1):
            t = i / steps
            self.to(x0 + length * t, y0 + height * (1 - math.cos(2 * math.pi * t)) / 2)
        return self

    def ease(self, length, rise, steps=12):
        """A smooth change of level (S curve)."""
        x0, y0 = self.end
        for i in range(1, steps + 1):
            t = i / steps
            self.to(x0 + length * t, y0 + rise * (1 - math.cos(math.pi * t)) / 2)
        return self

    def drop(self, depth):
        """A vertical step down (or up, with a negative depth)."""
        x, y = self.end
        return self.to(x + 0.05, y - depth)

    def runout(self, past_x, length=90.0, wall=12.0):
        """Flat ground well past `past_x` and a wall, so a bike that crossed the finish stays on the track."""
        x, y = self.end
        if x < past_x + length:
            self.flat(past_x + length - x)
        return self.drop(-wall)

    def y_at(self, x):
        pts = self.points
        for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
            if xa <= x <= xb and xb > xa:
                return ya + (yb - ya) * (x - xa) / (xb - xa)
        return pts[-1][1] if x > pts[-1][0] else pts[0][1]


def bend(p, from_deg, to_deg, radius, steps=10):
    """A circular bend of the ground from one slope angle to another (a crest when the angle falls)."""
    x, y = p.end
    for i in range(1, steps + 1):
        a0 = math.radians(from_deg + (to_deg - from_deg) * (i - 1) / steps)
        a1 = math.radians(from_deg + (to_deg - from_deg) * i / steps)
        length = radius * abs(a1 - a0)
        mid = (a0 + a1) / 2
        x += length * math.cos(mid)
        y += length * math.sin(mid)
        p.to(x, y)
    return p


def rounded(points):
    return [[round(x, 3), round(y, 3)] for x, y in points]


def ground(oid, name, points, theme, base_y=-14.0, active=True, visible=True, z=0.0):
    components = [{"type": "EdgeCollider2D", "points": rounded(points), "sharedMaterial": "asset:configs/GroundMaterial"}]
    if visible:
        components.append({"type": "FilledStripRenderer", "points": rounded(points), "baseY": base_y,
                           "color": theme["dirt"], "lineColor": theme["grass"], "lineWidth": 0.3, "sortingOrder": 0})
    o = {"id": oid, "name": name, "layer": GROUND_LAYER, "tag": "Ground",
         "transform": {"position": [0, 0, z]}, "components": components}
    if not active:
        o["active"] = False
    return o


def strip(oid, name, points, color, line, base_y, z, order=-2):
    """Scenery drawn behind the track (no collider)."""
    return {"id": oid, "name": name, "transform": {"position": [0, 0, z]}, "components": [
        {"type": "FilledStripRenderer", "points": rounded(points), "baseY": base_y, "color": color,
         "lineColor": line, "lineWidth": 0.2, "sortingOrder": order}]}


def polygon(oid, name, pos, points, color, order=-1, outline=None, z=0.0):
    c = {"type": "PolygonRenderer", "color": color, "sortingOrder": order, "points": rounded(points)}
    if outline:
        c["outlineColor"] = outline
        c["outlineWidth"] = 0.05
    return {"id": oid, "name": name, "transform": {"position": [round(pos[0], 3), round(pos[1], 3), z]},
            "components": [c]}


def tree(oid, x, y, theme, scale=1.0, z=1.5):
    s = scale
    trunk = polygon(oid + "Trunk", "Trunk", (0, 0), [(-0.15 * s, 0), (0.15 * s, 0), (0.12 * s, 1.6 * s),
                                                    (-0.12 * s, 1.6 * s)], "#6E4B2AFF", -1)
    crown = polygon(oid + "Crown", "Crown", (0, 0), [(-1.1 * s, 1.2 * s), (1.1 * s, 1.2 * s), (0, 4.2 * s)],
                    theme["tree"], -1)
    return {"id": oid, "name": "Tree", "transform": {"position": [round(x, 3), round(y, 3), z]},
            "children": [trunk, crown]}


def rock(oid, x, y, theme, scale=1.0, z=0.6):
    s = scale
    return polygon(oid, "Rock", (x, y), [(-0.9 * s, 0), (-0.6 * s, 0.6 * s), (0.1 * s, 0.9 * s), (0.8 * s, 0.5 * s),
                                        (1.0 * s, 0)], theme["rock"], -1, z=z)


def cloud(oid, x, y, z=25.0, scale=1.0):
    s = scale
    pts = []
    for i in range(13):
        a = math.pi * i / 12
        r = (1.0 + 0.35 * math.sin(3 * a)) * s
        pts.append((math.cos(a) * 3.2 * r, math.sin(a) * 1.3 * r))
    return polygon(oid, "Cloud", (x, y), pts, "#FFFFFFD9", -5, z=z)


def flag(oid, x, y, color, text_color="#FFFFFFFF"):
    pole = polygon(oid + "Pole", "Pole", (0, 0), [(-0.06, 0), (0.06, 0), (0.06, 3.2), (-0.06, 3.2)], "#DDDDDDFF", 1)
    cloth = polygon(oid + "Cloth", "Cloth", (0, 0), [(0.06, 3.2), (1.4, 2.85), (0.06, 2.5)], color, 1)
    return {"id": oid, "name": "Flag", "transform": {"position": [round(x, 3), round(y, 3), 0.2]},
            "children": [pole, cloth]}


def trigger(oid, name, x, y, size, components, layer=0):
    return {"id": oid, "name": name, "layer": layer, "transform": {"position": [round(x, 3), round(y, 3), 0]},
            "components": [{"type": "BoxCollider2D", "size": list(size), "isTrigger": True}] + components}


def finish_line(x, y, height=8.0):
    """The finish: a checkered banner between two posts over a trigger as tall as a jump."""
    squares = []
    cell = 0.5
    for row in range(2):
        for col in range(8):
            color = "#1A1A1AFF" if (row + col) % 2 == 0 else "#FFFFFFFF"
            x0 = -2.0 + col * cell
            y0 = 4.0 + row * cell
            squares.append(polygon("finishCell%d_%d" % (row, col), "Cell", (0, 0),
                                   [(x0, y0), (x0 + cell, y0), (x0 + cell, y0 + cell), (x0, y0 + cell)], color, 2))
    posts = [polygon("finishPost%d" % i, "Post", (0, 0), [(px - 0.1, 0), (px + 0.1, 0), (px + 0.1, 5.0),
                                                          (px - 0.1, 5.0)], "#C0392BFF", 2)
             for i, px in enumerate((-2.1, 2.1))]
    line = polygon("finishStripe", "Line", (0, 0), [(-0.15, -0.05), (0.15, -0.05), (0.15, 0.12), (-0.15, 0.12)],
                   "#FFFFFFFF", 3)
    return {"id": "finish", "name": "Finish", "transform": {"position": [round(x, 3), round(y, 3), 0]},
            "components": [{"type": "BoxCollider2D", "size": [1.0, height], "offset": [0, height / 2],
                            "isTrigger": True}, {"type": "Finish"}],
            "children": [{"id": "finishArt", "name": "Art", "transform": {"position": [0, 0, 0.5]},
                          "children": posts + squares + [line]}]}


def sky(theme, x0, x1):
    """Bands of sky far behind everything, lighter toward the horizon."""
    bands = []
    top, horizon = theme["sky"]
    count = 12
    for i in range(count):
        t = i / (count - 1)
        color = "#" + "".join("%02X" % round(int(top[k:k + 2], 16) * (1 - t) + int(horizon[k:k + 2], 16) * t)
                              for k in (1, 3, 5)) + "FF"
        y_hi = 140 - i * 13
        y_lo = y_hi - 14 if i < count - 1 else -120
        bands.append(polygon("sky%d" % i, "Sky", (0, 0), [(x0 - 300, y_lo), (x1 + 300, y_lo), (x1 + 300, y_hi),
                                                        (x0 - 300, y_hi)], color, -20, z=90.0))
    return bands


def backdrop(theme, x0, x1, seed):
    """Sky, far hills and clouds, drawn behind the track at depth for parallax."""
    objects = sky(theme, x0, x1)
    far = []
    near = []
    x = x0 - 60
    i = 0
    while x < x1 + 120:
        far.append((x, 6 + 5 * math.sin(0.045 * x + seed) + 2 * math.sin(0.13 * x + 2 * seed)))
        near.append((x, 2 + 3 * math.sin(0.07 * x + 3 * seed) + 1.2 * math.sin(0.21 * x + seed)))
        x += 6
        i += 1
    objects.append(strip("farHills", "FarHills", far, theme["far"], theme["far"], -20, 40, -8))
    objects.append(strip("nearHills", "NearHills", near, theme["near"], theme["near"], -20, 18, -6))
    return objects + cloud_row(x0, x1, seed)


def cloud_row(x0, x1, seed, height=18, swing=4, depth=30, size=1.0, spacing=38, spacing_step=11, color=None):
    """Clouds from x0 to past x1 around `height`, at three depths for parallax, two sizes
    and three spacings in turn."""
    out = []
    k = 0
    cx = x0
    while cx < x1 + 60:
        c = cloud("cloud%d" % k, cx, height + swing * math.sin(cx * 0.37 + seed), depth + 8 * (k % 3),
                  size + 0.3 * (k % 2))
        if color is not None:
            c["components"][0]["color"] = color
        out.append(c)
        cx += spacing + spacing_step * (k % 3)
        k += 1
    return out


def far_side(hill, from_x, length, base_y=0.0, steps=12):
    """Collision for a hill's far side: an S curve from the hill at `from_x` down to `base_y`."""
    y = hill.y_at(from_x)
    return Profile(from_x, y).ease(length, base_y - y, steps).points


def switched_hill(oid, names, hill_points, far_points, art, theme, enter, leave,
                  trigger_ids=("changePoint", "changePointTwo")):
    """A hill whose collision a ChangePoint switches on as the bike comes (its far side's own
    collision a moment later) and a ChangePointTwo switches off once the bike is past; `art`
    draws the hill all the time. `enter` and `leave` place the two triggers."""
    collider, far_collider = names
    return [
        ground(oid + "Collider", collider, hill_points, theme, active=False, visible=False),
        ground(oid + "ColliderPo", far_collider, far_points, theme, active=False, visible=False),
        art,
        trigger(trigger_ids[0], "ChangePoint", enter[0], enter[1], (1.0, 8.0), [{
            "type": "ChangePoint", "collider2DGeneratorHill": "@%sCollider" % oid,
            "collider2DGeneratorPo": "@%sColliderPo" % oid}]),
        trigger(trigger_ids[1], "ChangePointTwo", leave[0], leave[1], (1.0, 8.0), [{
            "type": "ChangePointTwo", "collider2DGeneratorHill": "@%sCollider" % oid}]),
    ]


def moving_road(oid, name, line, parts, speed, trigger_at):
    """A stretch of road (`line`, drawn by its `parts`) that a MovePass starts sliding away
    once the bike reaches `trigger_at`."""
    road = {"id": oid, "name": name, "layer": GROUND_LAYER, "tag": "Ground", "transform": {"position": [0, 0, 0]},
            "components": [{"type": "EdgeCollider2D", "points": line,
                            "sharedMaterial": "asset:configs/GroundMaterial"}],
            "children": parts}
    return [road, trigger("movePass", "MovePass", trigger_at[0], trigger_at[1], (1.0, 8.0), [{
        "type": "MovePass", "passroad": "@" + oid, "speed": speed}])]
