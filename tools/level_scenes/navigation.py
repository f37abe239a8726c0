"""Keyboard and controller navigation of the menu and level screens.

Each screen the keys work as one is a NavigationScope on the object that shows it (for a sliding screen,
the object that slides): the button focused first, and what Escape (or a controller's B) does there. The
ride's control panel is a scope that leaves the arrows and Space to riding; Escape on it pauses. Escape in
the main menu opens the quit box."""

from ui import STRETCH, button, call, image, label, node, rect


def scope(default=None, cancel=None, on_cancel=None, takes_keys=True):
    c = {"type": "NavigationScope"}
    if not takes_keys:
        c["takesKeys"] = False
    if default:
        c["defaultButton"] = "@%s:Button" % default
    if cancel:
        c["cancelButton"] = "@%s:Button" % cancel
    if on_cancel:
        c["onCancel"] = on_cancel
    return c


def message_scopes():
    return {oid: scope(default=oid + "Close", cancel=oid + "Close") for oid in ("successMsg", "failMsg")}


LEVEL_SCOPES = dict({
    "inputPanel": scope(cancel="pause", takes_keys=False),
    "pauseBk": scope(default="resume", cancel="resume"),
    "winBk": scope(default="next"),
    "loseBk": scope(default="continue"),
    "timeOverBk": scope(default="moreTime"),
    "rewardBk": scope(default="rewardVideo", cancel="rewardClose"),
}, **message_scopes())

MENU_SCOPES = dict({
    "mainBk": scope(default="start", on_cancel=[call("@quitBox:QuitBox", "Show")]),
    "selectPanelBk": scope(cancel="levelsClose"),
    "setPanelBk": scope(default="setClose", cancel="setClose"),
    "rewardPanelBk": scope(default="rewardVideo", cancel="rewardClose"),
    "quitBox": scope(default="quitNo", cancel="quitNo"),
}, **message_scopes())


def add_scopes(root, scopes):
    """Puts each scope on the object of its id under `root`; every id must be there."""
    missing = set(scopes)

    def visit(o):
        if o.get("id") in scopes:
            o.setdefault("components", []).append(scopes[o["id"]])
            missing.discard(o["id"])
        for child in o.get("children", []):
            visit(child)

    visit(root)
    if missing:
        raise ValueError("no object for the navigation scopes of " + ", ".join(sorted(missing)))


def quit_box(card_color, edge_color):
    """Asks whether to leave the game; QuitYesButton quits, QuitNoButton (or Escape) stays."""
    box = node("quitBoxCard", "Box", rect((0, 0), (900, 380)), [
        image(card_color, cornerRadius=40, outlineColor=edge_color, outlineWidth=6),
    ], [
        label("quitText", "退出游戏？\nQuit the game?", 56, "#FFFFFF", rect((0, 70), (820, 170))),
        button("quitYes", "QuitYesButton", (-180, -110), (300, 100), "退出 Quit",
               [call("@quitBox:QuitBox", "Quit")], "#E74C3C", caption_size=44),
        button("quitNo", "QuitNoButton", (180, -110), (300, 100), "取消 Cancel",
               [call("@quitBox:QuitBox", "Close")], "#27AE60", caption_size=44),
    ])
    return node("quitBox", "QuitBox", dict(STRETCH), [image("#00000099"), {"type": "QuitBox"}], [box], active=False)
