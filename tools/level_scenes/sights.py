"""What a rider must see in time: the far side of every gap and the landing of every drop.

Read from the main ground line of a track: a sheer step down of a metre or more is the lip of a drop; when
the ground climbs back to about the lip's height within 30 m, it was a gap and its far rim must be seen,
otherwise the foot of the drop (a few metres on) must be. The camera test replays each level and checks that
the point is on screen when the bike is 0.3 s short of the lip. Written beside the track as NN.sights.
"""

DROP = 1.0       # a step down at least this deep is a lip
GAP_REACH = 30.0  # a far rim this close makes it a gap
LANDING = 3.0    # a drop's landing: this far past the foot


def _ground(objects):
    return next(o for o in objects if o.get("id") == "ground")["components"][0]["points"]


def _other_lines(objects):
    """Segments of every collision line but the main ground's (bridges, switched hills, blocks)."""
    segs = []
    stack = list(objects)
    while stack:
        o = stack.pop()
        stack += o.get("children", [])
        if o.get("id") == "ground":
            continue
        for c in o.get("components", []):
            if c["type"] == "EdgeCollider2D":
                pts = c["points"]
                segs += [(tuple(a), tuple(b)) for a, b in zip(pts, pts[1:])]
    return segs


def _bridged(segs, x, y):
    """Whether another line runs over x at about the height y (a bridge, a hill over the pit)."""
    for (xa, ya), (xb, yb) in segs:
        lo, hi = min(xa, xb), max(xa, xb)
        if lo <= x <= hi and hi > lo:
            yy = ya + (yb - ya) * (x - xa) / (xb - xa)
            if yy > y - 1.5:
                return True
    return False


def sights(objects):
    pts = [tuple(p) for p in _ground(objects)]
    others = _other_lines(objects)
    out = []
    for i in range(len(pts) - 1):
        (xa, ya), (xb, yb) = pts[i], pts[i + 1]
        if xb - xa > 0.11 or ya - yb < DROP or _bridged(others, xa + 1.0, ya):
            continue
        far = None
        for j in range(i + 1, len(pts) - 1):
            (xc, yc), (xd, yd) = pts[j], pts[j + 1]
            if xc - xa > GAP_REACH:
                break
            if xd - xc <= 0.11 and yc - yd >= DROP:
                break  # another step down first: this one lands on the ground between them
            if xd - xc <= 0.11 and yd - yc >= DROP and yd >= ya - 1.5:
                far = (xd + 1.0, yd)
                break
        if far is not None:
            out.append({"kind": "gap", "lip": [xa, ya], "see": [round(far[0], 3), round(far[1], 3)]})
        else:
            see = (xb + LANDING, yb)
            # Another line over the pit (a heap the change points switch on): the bike lands on that.
            over = [q for seg in others for q in seg if xa + 0.5 < q[0] < xa + 12.0 and yb + 1.0 < q[1] < ya]
            if over:
                see = min(over)
            out.append({"kind": "drop", "lip": [xa, ya], "see": [round(see[0], 3), round(see[1], 3)]})
    return {"checks": out}
