"""The bike roster and the riders: one entry per bike (name, price, look), drawn three ways.

ROSTER below is the one list of bikes. Ids run from 1 (owned from the start) to
len(ROSTER); the shop sells the rest. The game reads the count from game/state/bike_roster.h,
which make_level_scenes.py writes from ROSTER (roster_header()); the names and prices reach it
through the menu scene's shop cells, the looks through the prefab and the menu.

Each look is a list of parts in the bike body's local space (metres, the frame of the
BikeAndCharacter prefab: wheels at (-0.85, -0.45) and (0.85, -0.45), radius 0.4), plus
a wheel style and the rider's suit and helmet colours. From it this module makes

  - the look objects skin1..skinN under the prefab's bike (world shapes, a WheelLook
    that restyles the physics wheels), and the prefab's SkinManager colours;
  - the menu's preview models (the same shapes with wheels and a seated rider);
  - the carousel pictures (one BikePicture widget each).
"""

import json
import math
import os

WHEEL_RADIUS = 0.4
WHEELS = ((-0.85, -0.45), (0.85, -0.45))
FORK = ((0.6, 0.62), (0.85, -0.45))
SWING_ARM = [[-0.05, -0.18], [-0.05, -0.06], [-0.9, -0.4], [-0.9, -0.5]]

def poly(points, color, outline=None, width=0.035):
    return {"kind": "poly", "points": points, "color": color, "outline": outline, "width": width}


def line(points, color, width):
    return {"kind": "line", "points": points, "color": color, "width": width}


def circle(center, radius, color, outline=None, width=0.03):
    return {"kind": "circle", "center": center, "radius": radius, "color": color, "outline": outline, "width": width}


INK = "#1A1A1AFF"
STEEL = "#8D929BFF"
ENGINE = [[-0.28, -0.32], [0.22, -0.32], [0.3, -0.05], [0.05, 0.08], [-0.3, 0.02]]


def classic():
    return {
        "parts": [
            line([[-0.55, 0.3], [-0.1, -0.3], [0.55, 0.55]], "#2B2B2BFF", 0.07),
            poly(ENGINE, "#6E737BFF", INK),
            poly([[-0.2, 0.28], [0.05, 0.5], [0.42, 0.55], [0.55, 0.4], [0.35, 0.22], [-0.1, 0.18]], "#D83A2EFF", INK),
            poly([[-0.05, 0.43], [0.38, 0.48], [0.42, 0.4], [0.0, 0.36]], "#F5F5F5FF"),
            poly([[-0.85, 0.28], [-0.2, 0.3], [-0.15, 0.4], [-0.8, 0.4]], "#3A2A20FF", INK),
            poly([[-1.0, 0.28], [-0.8, 0.28], [-0.85, 0.4], [-1.02, 0.36]], "#D83A2EFF", INK),
            poly([[0.62, -0.02], [1.1, -0.02], [1.18, -0.12], [0.6, -0.1]], "#D83A2EFF", INK),
            line([[-0.2, -0.25], [-0.95, -0.15]], "#B8BCC4FF", 0.08),
        ],
        "wheel": {"color": "#26272BFF", "outline": "#0E0E10FF", "outlineWidth": 0.06, "spokes": 6,
                  "spokeColor": "#B8BCC4FF", "spokeWidth": 0.035},
        "suit": "#2F6FB3FF", "helmet": "#F2C230FF",
    }


def dirt():
    return {
        "parts": [
            line([[-0.6, 0.35], [-0.05, -0.25], [0.6, 0.6]], "#E8E8E8FF", 0.06),
            poly([[-0.2, -0.3], [0.15, -0.3], [0.22, -0.06], [-0.22, -0.02]], "#555A60FF", INK),
            poly([[-0.15, 0.3], [0.05, 0.62], [0.4, 0.62], [0.45, 0.42], [0.15, 0.25]], "#F39C12FF", INK),
            poly([[-1.05, 0.42], [-0.15, 0.45], [-0.1, 0.52], [-1.0, 0.5]], "#1A1A1AFF"),
            poly([[-1.15, 0.38], [-0.7, 0.45], [-0.75, 0.55], [-1.2, 0.5]], "#F39C12FF", INK),
            poly([[0.55, 0.38], [1.25, 0.25], [1.2, 0.18], [0.6, 0.28]], "#F39C12FF", INK),
            poly([[0.0, 0.45], [0.3, 0.5], [0.3, 0.44], [0.02, 0.38]], "#1A1A1AFF"),
            line([[-0.1, -0.2], [-0.5, 0.2], [-1.0, 0.3]], "#9A9EA6FF", 0.07),
        ],
        "wheel": {"color": "#1C1C1EFF", "outline": "#3A3A3AFF", "outlineWidth": 0.11, "spokes": 3,
                  "spokeColor": "#F39C12FF", "spokeWidth": 0.09},
        "suit": "#E67E22FF", "helmet": "#FFFFFFFF",
    }


def cafe():
    return {
        "parts": [
            line([[-0.7, 0.2], [-0.15, -0.28], [0.58, 0.5]], "#1E1E1EFF", 0.07),
            poly(ENGINE, "#B0B4BBFF", INK),
            poly([[-0.35, 0.22], [-0.1, 0.42], [0.45, 0.45], [0.6, 0.3], [0.3, 0.16], [-0.2, 0.12]], "#1E8449FF", INK),
            poly([[-0.15, 0.33], [0.45, 0.36], [0.5, 0.3], [-0.1, 0.27]], "#F1C40FFF"),
            poly([[-0.85, 0.22], [-0.35, 0.22], [-0.35, 0.3], [-0.8, 0.3]], "#5D4037FF", INK),
            poly([[-1.05, 0.2], [-0.85, 0.2], [-0.85, 0.42], [-0.98, 0.38]], "#1E8449FF", INK),
            poly([[0.6, 0.5], [0.85, 0.55], [0.9, 0.3], [0.65, 0.28]], "#1E8449FF", INK),
            line([[-0.15, -0.28], [-1.05, -0.05]], "#D0D3D8FF", 0.07),
        ],
        "wheel": {"color": "#2B2B2BFF", "outline": "#101010FF", "outlineWidth": 0.05, "spokes": 10,
                  "spokeColor": "#D0D3D8FF", "spokeWidth": 0.02},
        "suit": "#1B4F32FF", "helmet": "#F1C40FFF",
    }


def cruiser():
    return {
        "parts": [
            line([[-0.7, 0.1], [-0.2, -0.3], [0.75, 0.7]], "#3B1F4AFF", 0.08),
            poly([[-0.35, -0.35], [0.25, -0.35], [0.3, 0.0], [-0.05, 0.12], [-0.35, 0.05]], "#8E949CFF", INK),
            poly([[-0.25, 0.2], [0.0, 0.55], [0.3, 0.58], [0.48, 0.42], [0.3, 0.22]], "#8E44ADFF", INK),
            poly([[0.0, 0.45], [0.28, 0.5], [0.35, 0.42], [0.05, 0.36]], "#F5F5F5FF"),
            poly([[-0.8, 0.1], [-0.3, 0.12], [-0.2, 0.28], [-0.55, 0.3], [-0.85, 0.22]], "#2C1A12FF", INK),
            poly([[-1.25, 0.05], [-0.85, 0.12], [-0.85, 0.28], [-1.15, 0.22]], "#8E44ADFF", INK),
            line([[0.75, 0.7], [0.55, 0.95]], STEEL, 0.05),
            line([[-0.2, -0.3], [-1.2, -0.25]], "#E0E0E0FF", 0.1),
        ],
        "wheel": {"color": "#202022FF", "outline": "#0A0A0AFF", "outlineWidth": 0.08, "spokes": 16,
                  "spokeColor": "#E0E0E0FF", "spokeWidth": 0.015},
        "suit": "#4A235AFF", "helmet": "#1C1C1CFF",
    }


def sport():
    return {
        "parts": [
            poly([[-0.3, -0.32], [0.25, -0.32], [0.3, -0.05], [-0.3, 0.0]], "#40444AFF", INK),
            poly([[-0.3, 0.0], [0.05, 0.2], [0.4, 0.55], [0.72, 0.62], [0.95, 0.25], [0.7, -0.15], [0.2, -0.3],
                  [-0.15, -0.2]], "#2E86DEFF", INK),
            poly([[0.1, 0.05], [0.65, 0.45], [0.78, 0.2], [0.45, -0.05]], "#F5F5F5FF"),
            poly([[0.45, 0.55], [0.72, 0.62], [0.68, 0.75], [0.5, 0.68]], "#A9D6F5CC", INK, 0.02),
            poly([[-0.9, 0.42], [-0.3, 0.3], [-0.05, 0.32], [-0.3, 0.42], [-1.1, 0.55]], "#2E86DEFF", INK),
            poly([[-0.6, 0.38], [-0.15, 0.33], [-0.2, 0.4]], "#1A1A1AFF"),
            line([[-0.15, -0.28], [-0.75, 0.1]], "#505050FF", 0.09),
        ],
        "wheel": {"color": "#1E1E22FF", "outline": "#0A0A0AFF", "outlineWidth": 0.05, "spokes": 5,
                  "spokeColor": "#2E86DEFF", "spokeWidth": 0.06},
        "suit": "#1F4E8CFF", "helmet": "#E74C3CFF",
    }


def rally():
    return {
        "parts": [
            line([[-0.6, 0.3], [-0.05, -0.28], [0.6, 0.6]], "#333333FF", 0.07),
            poly([[-0.25, -0.32], [0.2, -0.32], [0.26, -0.04], [-0.26, 0.0]], "#5E6168FF", INK),
            poly([[-0.25, 0.2], [-0.25, 0.55], [0.45, 0.6], [0.55, 0.25], [0.2, 0.12]], "#F4D03FFF", INK),
            poly([[-0.2, 0.42], [0.5, 0.46], [0.52, 0.36], [-0.2, 0.33]], "#1A1A1AFF"),
            poly([[0.55, 0.35], [0.85, 0.55], [0.85, 0.95], [0.68, 0.9], [0.55, 0.6]], "#F4D03FFF", INK),
            poly([[-1.05, 0.4], [-0.25, 0.42], [-0.25, 0.52], [-1.0, 0.5]], "#1A1A1AFF"),
            poly([[-1.1, 0.2], [-0.6, 0.2], [-0.6, 0.4], [-1.1, 0.4]], "#7F6A3AFF", INK),
            line([[-0.05, -0.25], [-0.55, 0.05], [-0.95, 0.15]], "#8A8A8AFF", 0.08),
        ],
        "wheel": {"color": "#2A2A2AFF", "outline": "#111111FF", "outlineWidth": 0.09, "spokes": 4,
                  "spokeColor": "#F4D03FFF", "spokeWidth": 0.07},
        "suit": "#1A1A1AFF", "helmet": "#F4D03FFF",
    }


def gold():
    return {
        "parts": [
            poly([[-0.3, -0.34], [0.3, -0.34], [0.3, -0.05], [-0.3, 0.0]], "#3A3A3AFF", INK),
            poly([[-0.45, -0.05], [-0.1, 0.25], [0.35, 0.5], [0.7, 0.65], [1.0, 0.35], [0.8, -0.2], [0.25, -0.35],
                  [-0.3, -0.3]], "#D4AC0DFF", "#7D6608FF"),
            poly([[-0.2, 0.05], [0.6, 0.5], [0.85, 0.3], [0.2, -0.1]], "#FFFFFFFF"),
            poly([[-0.3, -0.05], [0.5, 0.3], [0.55, 0.22], [-0.25, -0.12]], "#E74C3CFF"),
            poly([[0.48, 0.6], [0.7, 0.65], [0.66, 0.8], [0.5, 0.72]], "#F9E79FCC", INK, 0.02),
            poly([[-1.2, 0.5], [-0.45, 0.28], [-0.1, 0.3], [-0.4, 0.45]], "#D4AC0DFF", "#7D6608FF"),
            poly([[-0.7, 0.42], [-0.2, 0.32], [-0.25, 0.4]], "#1A1A1AFF"),
        ],
        "wheel": {"color": "#B7950BFF", "outline": "#1A1A1AFF", "outlineWidth": 0.1, "spokes": 0,
                  "spokeColor": "#1A1A1AFF", "spokeWidth": 0.02},
        "suit": "#FDFEFEFF", "helmet": "#D4AC0DFF",
    }


def bike(name, price, look):
    return {"name": name, "price": price, "look": look}


# The bikes by id (1 first). Prices rise with the bike; bike 2 costs what one coin video pays.
ROSTER = [
    bike("经典 Classic", 0, classic()),
    bike("越野 Dirt", 2000, dirt()),
    bike("咖啡 Cafe", 4000, cafe()),
    bike("巡航 Cruiser", 6000, cruiser()),
    bike("跑车 Sport", 9000, sport()),
    bike("拉力 Rally", 12000, rally()),
    bike("黄金 Gold", 16000, gold()),
]
BIKE_IDS = range(1, len(ROSTER) + 1)
SHOP_IDS = BIKE_IDS[1:]  # bike 1 is owned from the start; the shop sells these


def look_of(n):
    return ROSTER[n - 1]["look"]

# The rider's seated pose (from the prefab's ragdoll), root space = bike space.
RIDER = [
    ("upperLeg", (0.025, 0.59), -10.081, (0.2795, 0.085), "suit", 6),
    ("lowerLeg", (0.15, 0.325), -113.962, (0.2912, 0.075), "suit", 6),
    ("torso", (-0.1, 1.02), -14.381, (0.18, 0.4526), "suit", 7),
    ("upperArm", (0.13, 1.17), -45.0, (0.2511, 0.065), "suit", 8),
    ("lowerArm", (0.415, 0.9), -41.634, (0.2136, 0.055), "suit", 8),
]
HEAD = ((0.02, 1.62), 0.2)
VISOR = [[0.02, 0.02], [0.19, 0.05], [0.17, -0.07], [0.03, -0.06]]


def box(center, degrees, half):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    out = []
    for x, y in ((-half[0], -half[1]), (half[0], -half[1]), (half[0], half[1]), (-half[0], half[1])):
        out.append([round(center[0] + x * c - y * s, 4), round(center[1] + x * s + y * c, 4)])
    return out


# --- world shapes -------------------------------------------------------------------

def world_part(oid, part, order, layer):
    if part["kind"] == "poly":
        c = {"type": "PolygonRenderer", "color": part["color"], "sortingOrder": order, "points": part["points"]}
        if part["outline"]:
            c.update(outlineColor=part["outline"], outlineWidth=part["width"])
    elif part["kind"] == "line":
        c = {"type": "LineStripRenderer", "color": part["color"], "sortingOrder": order, "points": part["points"],
             "width": part["width"]}
    else:
        c = {"type": "CircleRenderer", "color": part["color"], "sortingOrder": order, "radius": part["radius"],
             "offset": part["center"]}
    return {"id": oid, "name": "Part", "layer": layer, "components": [c]}


def wheel_renderer(style, order=3):
    return {"type": "CircleRenderer", "radius": WHEEL_RADIUS, "color": style["color"],
            "outlineColor": style["outline"], "outlineWidth": style["outlineWidth"], "spokeCount": style["spokes"],
            "spokeColor": style["spokeColor"], "spokeWidth": style["spokeWidth"], "sortingOrder": order}


def wheel_look(style, wheels):
    return {"type": "WheelLook", "wheels": wheels, "color": style["color"], "outlineColor": style["outline"],
            "outlineWidth": style["outlineWidth"], "spokeCount": style["spokes"], "spokeColor": style["spokeColor"],
            "spokeWidth": style["spokeWidth"]}


def skin_object(n, layer=8, wheels=None):
    """Look n (an id of BIKE_IDS) as an inactive object of world shapes."""
    look = look_of(n)
    children = [world_part("skin%dPart%d" % (n, i), part, 4 if i < 2 else 5, layer)
                for i, part in enumerate(look["parts"])]
    components = [wheel_look(look["wheel"], wheels)] if wheels else []
    return {"id": "skin%d" % n, "name": "Skin%d" % n, "layer": layer, "active": False, "components": components,
            "children": children}


def update_prefab(path):
    """Rewrites the looks and the rider colours of the BikeAndCharacter prefab."""
    with open(path, encoding="utf-8") as f:
        prefab = json.load(f)
    root = prefab["objects"][0]
    bike = next(c for c in root["children"] if c["id"] == "bike")
    rest = [c for c in bike["children"] if not c["id"].startswith("skin")]
    bike["children"] = [skin_object(n, wheels=["@backWheel:CircleRenderer", "@frontWheel:CircleRenderer"])
                        for n in BIKE_IDS] + rest
    root["components"] = [c for c in root["components"] if c["type"] not in ("GameBikeManager", "SkinManager")]
    root["components"].append({
        "type": "SkinManager",
        "bikeSkin": ["@skin%d" % n for n in BIKE_IDS],
        "characterBody": [look_of(n)["suit"] for n in BIKE_IDS],
        "characterHead": [look_of(n)["helmet"] for n in BIKE_IDS],
        "headMesh": "@head:CircleRenderer",
        "bodyMesh": ["@%s:PolygonRenderer" % name for name, *_ in RIDER],
    })
    with open(path, "w", encoding="utf-8") as f:
        json.dump(prefab, f, ensure_ascii=False, indent=1)
        f.write("\n")


def roster_header():
    """The C++ header that gives the game the roster's count (game/state/bike_roster.h)."""
    names = "\n".join("//   %d %s, %d coins" % (n, ROSTER[n - 1]["name"], ROSTER[n - 1]["price"]) for n in BIKE_IDS)
    return """#pragma once

// The bike roster's count. Written by tools/level_scenes/make_level_scenes.py from ROSTER
// in tools/level_scenes/bikes.py, which holds each bike's name, price and look (they reach
// the game through the scene data); change the roster there and run the generator.
// The bikes by id:
%s

namespace BikeRoster {
// Bike ids run 1..kCount. Bike 1 is owned from the start; the shop sells the others.
inline constexpr int kCount = %d;
inline constexpr int kFirstForSale = 2;
inline constexpr int kForSale = kCount - kFirstForSale + 1;  // the shop's cells
constexpr bool isBike(int id) { return id >= 1 && id <= kCount; }
}  // namespace BikeRoster
""" % (names, len(ROSTER))


def preview_model(n, position, scale):
    """Bike n with wheels, fork, swing arm and a seated rider, for the menu's world preview."""
    look = look_of(n)
    sid = "preview%d" % n
    kids = [world_part(sid + "Part%d" % i, part, 4 if i < 2 else 5, 0) for i, part in enumerate(look["parts"])]
    kids.append({"id": sid + "Arm", "name": "BikeBack", "components": [
        {"type": "PolygonRenderer", "color": "#5A5E66FF", "outlineColor": INK, "outlineWidth": 0.03,
         "sortingOrder": 5, "points": SWING_ARM}]})
    kids.append({"id": sid + "Fork", "name": "Fork", "components": [
        {"type": "LineStripRenderer", "points": [list(p) for p in FORK], "width": 0.08, "color": STEEL,
         "sortingOrder": 5}]})
    for i, (x, y) in enumerate(WHEELS):
        kids.append({"id": sid + "Wheel%d" % i, "name": "Wheel", "transform": {"position": [x, y, 0]},
                     "components": [wheel_renderer(look["wheel"])]})
    for name, center, degrees, half, _, order in RIDER:
        kids.append({"id": sid + name, "name": name, "components": [
            {"type": "PolygonRenderer", "color": look["suit"], "outlineColor": INK, "outlineWidth": 0.03,
             "sortingOrder": order, "points": box(center, degrees, half)}]})
    kids.append({"id": sid + "Head", "name": "Head", "transform": {"position": [HEAD[0][0], HEAD[0][1], 0]},
                 "components": [{"type": "CircleRenderer", "radius": HEAD[1], "color": look["helmet"],
                                 "outlineColor": INK, "outlineWidth": 0.035, "sortingOrder": 9},
                                {"type": "PolygonRenderer", "points": VISOR, "color": "#202A36FF",
                                 "sortingOrder": 10}]})
    return {"id": sid, "name": "Bike%dPreview" % n, "active": False,
            "transform": {"position": list(position), "scale": [scale, scale, 1]}, "children": kids}


# --- UI pictures ----------------------------------------------------------------------

# The part of bike space a picture shows: x -1.4..1.4, y -0.95..1.9 (wheels to helmet).
BOX_MIN = (-1.4, -0.95)
BOX_SIZE = (2.8, 2.85)


def picture_shapes(n):
    """Bike n and its rider as BikePicture shapes, back to front."""
    look = look_of(n)
    style = look["wheel"]
    shapes = []
    for (x, y) in WHEELS:
        shapes.append({"circle": [x, y], "radius": WHEEL_RADIUS, "color": style["color"],
                       "outline": style["outline"], "outlineWidth": style["outlineWidth"],
                       "spokes": style["spokes"], "spokeColor": style["spokeColor"], "spokeWidth": style["spokeWidth"]})
        shapes.append({"circle": [x, y], "radius": 0.07, "color": "#B8BCC4FF"})
    shapes.append({"polygon": SWING_ARM, "color": "#5A5E66FF", "outline": INK, "outlineWidth": 0.03})
    shapes.append({"line": [list(p) for p in FORK], "width": 0.08, "color": STEEL})
    for part in look["parts"]:
        if part["kind"] == "poly":
            shape = {"polygon": part["points"], "color": part["color"]}
            if part["outline"]:
                shape.update(outline=part["outline"], outlineWidth=part["width"])
        else:
            shape = {"line": part["points"], "width": part["width"], "color": part["color"]}
        shapes.append(shape)
    for name, center, degrees, half, _, _ in RIDER:
        shapes.append({"polygon": box(center, degrees, half), "color": look["suit"], "outline": INK,
                       "outlineWidth": 0.03})
    shapes.append({"circle": list(HEAD[0]), "radius": HEAD[1], "color": look["helmet"], "outline": INK,
                   "outlineWidth": 0.035})
    shapes.append({"polygon": [[HEAD[0][0] + x, HEAD[0][1] + y] for x, y in VISOR], "color": "#202A36FF"})
    return shapes


def picture(oid, n, width, silhouette=None):
    """Bike n and its rider in a rectangle `width` wide (height to match)."""
    height = round(BOX_SIZE[1] * width / BOX_SIZE[0], 1)
    component = {"type": "BikePicture", "boxMin": list(BOX_MIN), "boxSize": list(BOX_SIZE), "shapes": picture_shapes(n)}
    if silhouette:
        component["silhouette"] = silhouette
    return {"id": oid, "name": "Picture", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                                 "anchoredPosition": [0, 0], "sizeDelta": [width, height]},
            "components": [component]}


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    update_prefab(os.path.join(here, "..", "..", "assets", "prefabs", "BikeAndCharacter.json"))
