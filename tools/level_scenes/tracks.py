"""The shipped tracks, in level order. Each function returns the track's objects.

Levels 1 to 3, the tutorials, are here; the later tracks come from modules of their own, grouped
by what they share, and take their numbers from TRACKS below.
"""

from themes import AUTUMN, DESERT, GRASSLAND, scatter_rocks, scatter_trees, start_flag
from track import (Profile, backdrop, far_side, finish_line, ground, moving_road, polygon, strip,
                   switched_hill, trigger)
from tracks_canyon_meadow import arch_gap, autumn_ridges, canyon_rim, meadow_medley, prairie_ledges
from tracks_city_moon_glacier import city_at_night, glacier, moon_craters, refinery_run
from tracks_moon_swamp_cherry import acid_moon, cherry_hills, moonlit_quarry, swamp_run
from tracks_snow_sea_lava import boardwalk, lava_fields, quarry, snow_pass

def level_one():
    """Rolling meadow: holding the accelerator is all it takes."""
    theme = GRASSLAND
    p = Profile(-30.0, 0.0).flat(50).hill(24, 1.2).flat(14).hill(30, 2.0).flat(12).ease(18, 2.5).flat(20)
    p.hill(28, 1.5).flat(16).ease(16, -2.5).flat(34)
    finish_x = 212.0
    p.runout(finish_x)
    objects = [ground("ground", "Ground", p.points, theme)]
    objects += backdrop(theme, -30, 250, 0.3)
    objects.append(start_flag(p))
    objects += scatter_trees(p, [-12, 8, 33, 61, 90, 121, 150, 180, 198, 230], theme)
    objects += scatter_rocks(p, [16, 70, 140, 186], theme)
    objects.append(finish_line(finish_x, p.y_at(finish_x)))
    objects.append({"id": "levelOneGuide", "name": "LevelOneGuide", "components": [{
        "type": "LevelOneInputPanel", "BrakingBtn": "@brake", "RotatingCCWBtn": "@ccw", "RotatingCWBtn": "@cw",
        "GuidePanel": "@guidePanel"}]})
    return objects


def level_two():
    """Desert kicker: a guide stop before the jump teaches leaning forward in the air."""
    theme = DESERT
    p = Profile(-30.0, 0.0).flat(60).hill(26, 1.0).flat(20)
    kicker_start = p.end[0]
    p.slope(10, 3.6)             # the kicker, about 20 degrees
    p.to(p.end[0] + 0.05, 0.0)   # its back wall
    p.flat(26)                   # the gap floor
    p.ease(14, 1.5).flat(30).hill(26, 1.6).flat(40)
    finish_x = kicker_start + 140.0
    p.runout(finish_x)
    objects = [ground("ground", "Ground", p.points, theme)]
    objects += backdrop(theme, -30, finish_x + 40, 1.7)
    objects.append(start_flag(p))
    objects += scatter_rocks(p, [-14, 20, 48, kicker_start + 30, kicker_start + 75, kicker_start + 110], theme)
    objects += scatter_trees(p, [5, 58, kicker_start + 60, kicker_start + 125], theme, "cactus")
    objects.append(trigger("guidePoint", "GuidePoint", kicker_start - 4.0, 1.0, (1.0, 8.0),
                           [{"type": "GuidePoint", "GuidePanel": "@guidePanelCW"}]))
    objects.append(finish_line(finish_x, p.y_at(finish_x)))
    return objects


def level_three():
    """Autumn forest: the hill's collision comes and goes, and a bridge sinks away behind the bike."""
    theme = AUTUMN
    p = Profile(-30.0, 0.0).flat(70)
    hill_start = p.end[0]
    p.flat(40)
    hill_end = p.end[0]
    p.flat(20)
    bridge_start = p.end[0]
    p.drop(5.0)
    p.flat(24)
    bridge_end = p.end[0]
    p.drop(-5.0)
    p.flat(40).hill(30, 1.6).flat(40)
    finish_x = bridge_end + 90.0
    p.runout(finish_x)

    hill = Profile(hill_start, 0.0).hill(40, 4.0, 24)
    objects = [ground("ground", "Ground", p.points, theme)]
    objects += switched_hill("hill", ("HillCollider", "HillColliderFarSide"), hill.points,
                             far_side(hill, hill_start + 20, 20),
                             strip("hillArt", "Hill", hill.points, theme["dirt"], theme["grass"], -14, 0, 1), theme,
                             (hill_start - 6, 1.0), (hill_end + 6, 1.0))

    bridge = [(bridge_start - 0.5, 0.0), (bridge_end + 0.5, 0.0)]
    bridge_planks = [polygon("plank%d" % i, "Plank", (0, 0),
                             [(x, -0.35), (x + 1.1, -0.35), (x + 1.1, 0.0), (x, 0.0)], "#8D6E63FF", 1,
                             "#4E342EFF") for i, x in enumerate(range(int(bridge_start), int(bridge_end), 1))]
    objects += moving_road("bridge", "Bridge", [list(pt) for pt in bridge], bridge_planks, 4, (bridge_end + 3.0, 1.0))

    objects += backdrop(theme, -30, finish_x + 40, 2.9)
    objects.append(start_flag(p))
    objects += scatter_trees(p, [-15, 10, 30, 52, hill_end + 10, bridge_end + 12, bridge_end + 40, finish_x - 15,
                                 finish_x + 12], theme)
    objects += scatter_rocks(p, [22, bridge_start + 4, bridge_end + 26], theme)
    objects.append(finish_line(finish_x, p.y_at(finish_x)))
    return objects


# After the tutorials, easiest first as `test_rider --difficulty` measures them (the share of
# its riders that win falls, and no level is easier than the one two before it); the
# refinery keeps 17, the one-minute clock of its control panel, and the glacier stays the
# last level.
TRACKS = [level_one, level_two, level_three,
          prairie_ledges, autumn_ridges, moonlit_quarry, canyon_rim, meadow_medley,   # 4-8
          arch_gap, boardwalk, quarry, moon_craters, cherry_hills,                     # 9-13
          acid_moon, swamp_run, snow_pass, refinery_run, lava_fields,                  # 14-18
          city_at_night, glacier]                                                      # 19-20
