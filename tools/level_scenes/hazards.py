"""Deadly areas: a trigger over every pool of lava, water or acid, and one under the whole level.

A track draws its pools as objects named "Pool" (a filled polygon) or "AcidPool" (a group of them); the
trigger covers the pool from a little under its surface down past its floor, so a bike that dips in ends
its ride at once. The area under the level catches a bike that leaves the ground for good.
"""

POOL_NAMES = ("Pool", "AcidPool")
# How far under the drawn surface the area starts: the bike is seen to touch the liquid.
SURFACE_DEPTH = 0.25
# The area under the level starts this far under the lowest ground.
BELOW_GROUND = 4.0


def _points(obj):
    """Every polygon and edge point of an object and its children (positions are all at the origin)."""
    out = []
    if obj.get("name") == "Glow":  # the haze over acid is air
        return out
    for c in obj.get("components", []):
        if c["type"] in ("PolygonRenderer", "EdgeCollider2D"):
            out += [tuple(p) for p in c["points"]]
    for child in obj.get("children", []):
        out += _points(child)
    return out


def _walk(objects):
    for o in objects:
        yield o
        yield from _walk(o.get("children", []))


def deadly_area(oid, x0, x1, y_bottom, y_top):
    return {"id": oid, "name": "DeadlyArea", "transform": {"position": [round((x0 + x1) / 2, 3),
                                                                     round((y_bottom + y_top) / 2, 3), 0]},
            "components": [{"type": "BoxCollider2D", "size": [round(x1 - x0, 3), round(y_top - y_bottom, 3)],
                            "isTrigger": True}, {"type": "DeadlyArea"}]}


def ground_points(objects):
    pts = []
    for o in _walk(objects):
        for c in o.get("components", []):
            if c["type"] == "EdgeCollider2D":
                pts += [tuple(p) for p in c["points"]]
    return pts


def with_hazards(objects):
    """The track's objects followed by its deadly areas."""
    areas = []
    for o in _walk(objects):
        if o.get("name") not in POOL_NAMES:
            continue
        pts = _points(o)
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        areas.append(deadly_area(o["id"] + "Deadly", min(xs), max(xs), min(ys) - 1.0, max(ys) - SURFACE_DEPTH))
    ground = ground_points(objects)
    xs = [p[0] for p in ground]
    low = min(p[1] for p in ground) - BELOW_GROUND
    areas.append(deadly_area("outOfLevel", min(xs) - 80.0, max(xs) + 80.0, low - 30.0, low))
    return objects + areas
