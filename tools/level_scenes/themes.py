"""Track themes and the decoration every track scatters along its ground."""

from track import flag, rock, tree

GRASSLAND = {"dirt": "#6B4E2EFF", "grass": "#4CAF50FF", "tree": "#2E7D32FF", "rock": "#8D8D8DFF",
             "far": "#9CC3DBFF", "near": "#7FB069FF", "sky": ("#3A7BD5", "#BFE3F7")}
DESERT = {"dirt": "#B8834CFF", "grass": "#E8C07DFF", "tree": "#6B8E23FF", "rock": "#A0522DFF",
          "far": "#F3E2C4FF", "near": "#EDD3A1FF", "sky": ("#4A90C8", "#F6E3B4")}
AUTUMN = {"dirt": "#5D4037FF", "grass": "#D35400FF", "tree": "#E67E22FF", "rock": "#7B7B7BFF",
          "far": "#B7A6C9FF", "near": "#A1887FFF", "sky": ("#5B4A8B", "#F2B880")}


def start_flag(profile):
    return flag("startFlag", -3.0, profile.y_at(-3.0), "#2ECC71FF")


def scatter_trees(profile, xs, theme, prefix="tree"):
    out = []
    for i, x in enumerate(xs):
        out.append(tree("%s%d" % (prefix, i), x, profile.y_at(x) - 0.05, theme, 0.8 + 0.25 * (i % 3)))
    return out


def scatter_rocks(profile, xs, theme):
    return [rock("rock%d" % i, x, profile.y_at(x) - 0.1, theme, 0.6 + 0.2 * (i % 3)) for i, x in enumerate(xs)]
