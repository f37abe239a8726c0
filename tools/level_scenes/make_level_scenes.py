#!/usr/bin/env python3
"""Writes the level templates and their scene list, the tracks, the loading and menu scenes, the bike looks of
the BikeAndCharacter prefab and the guide materials, and the game's bike roster header.

    tools/level_scenes/make_level_scenes.py [ASSETS_DIR [ROSTER_HEADER]]

The files under assets/ and game/state/bike_roster.h (the default ROSTER_HEADER) are made by
this script; change them here and run it again.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bikes  # noqa: E402
import hazards  # noqa: E402
import loading  # noqa: E402
import menu  # noqa: E402
import sights  # noqa: E402
import template  # noqa: E402
import tracks  # noqa: E402


def write(path, document, compact=False):
    """Writes a scene file; a compact one (one object per line) loads faster."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        if compact:
            f.write('{"objects": [\n')
            f.write(",\n".join(json.dumps(o, ensure_ascii=False, separators=(",", ":"))
                                for o in document["objects"]))
            f.write("\n]}\n")
        else:
            json.dump(document, f, ensure_ascii=False, indent=1)
            f.write("\n")


def level_scenes():
    """The scene list's record: which levels take the template with the one-minute panel (a track asks for
    it with `long_panel = True` on its function)."""
    long_levels = [n for n, build in enumerate(tracks.TRACKS, start=1) if getattr(build, "long_panel", False)]
    return {"type": "LevelScenes", "levelTemplate": "scenes/Level", "longTemplate": "scenes/LevelLong",
            "longLevels": long_levels}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
    roster_header = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "..", "game", "state",
                                                                        "bike_roster.h")
    with open(roster_header, "w", encoding="utf-8") as f:
        f.write(bikes.roster_header())
    write(os.path.join(assets, "scenes", "Level.json"), template.level_template())
    write(os.path.join(assets, "scenes", "LevelLong.json"), template.level_template(long_panel=True))
    write(os.path.join(assets, "configs", "LevelScenes.json"), level_scenes())
    write(os.path.join(assets, "scenes", "Main.json"), menu.main_scene(len(tracks.TRACKS)), compact=True)
    write(os.path.join(assets, "scenes", "Loading.json"), loading.loading_scene(len(tracks.TRACKS)))
    bikes.update_prefab(os.path.join(assets, "prefabs", "BikeAndCharacter.json"))
    for name, material in template.materials().items():
        write(os.path.join(assets, name + ".json"), material)
    for number, build in enumerate(tracks.TRACKS, start=1):
        objects = build()
        write(os.path.join(assets, "tracks", "%02d.json" % number), {"objects": hazards.with_hazards(objects)})
        write(os.path.join(assets, "tracks", "%02d.sights" % number), sights.sights(objects))
    print("wrote the level templates, %d tracks, the loading and menu scenes and the bike looks and roster" % len(tracks.TRACKS))


if __name__ == "__main__":
    main()
