"""Helpers that build scene-file objects for UI trees (canvas units, 1920 x 1080)."""

CENTER = [0.5, 0.5]
STRETCH = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}

# A screen's background slides between these local positions.
SHOWN_Y = 1
HIDDEN_Y = -1100


def rect(pos=(0, 0), size=(100, 100), anchor=CENTER, pivot=None):
    r = {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot is not None:
        r["pivot"] = list(pivot)
    return r


def node(oid, name, rect_=None, components=None, children=None, active=True):
    o = {"id": oid, "name": name, "rect": rect_ if rect_ is not None else dict(STRETCH)}
    if not active:
        o["active"] = False
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


# The services layer puts its native-ad views, toasts and parentless widgets on the
# scene's object named "Canvas"; this one draws above the game's own canvas, so they
# show over every screen. Without graphics of its own it takes no touch.
SERVICES_CANVAS_SORTING_ORDER = 10


def services_canvas():
    return node("servicesCanvas", "Canvas", {}, [{"type": "Canvas", "sortingOrder": SERVICES_CANVAS_SORTING_ORDER}])


def image(color, **fields):
    c = {"type": "Image", "color": color}
    c.update(fields)
    return c


def text(value, size=48, color="#FFFFFF", align="MiddleCenter", bold=False, raycast=False):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align}
    if bold:
        c["bold"] = True
    if not raycast:
        c["raycastTarget"] = False
    return c


def label(oid, value, size=48, color="#FFFFFF", rect_=None, align="MiddleCenter", bold=False):
    return node(oid, "Label", rect_, [text(value, size, color, align, bold)])


def call(target, method, arg=None):
    b = {"target": target, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def button(oid, name, pos, size, caption, on_click, color="#2E86DE", anchor=CENTER, caption_size=48,
           extra_children=None, active=True):
    """A rounded button with a caption; `on_click` is a list of bindings."""
    return node(oid, name, rect(pos, size, anchor), [
        image(color, cornerRadius=min(size) * 0.3, outlineColor="#FFFFFF66", outlineWidth=4),
        {"type": "Button", "onClick": on_click, "pressedColor": [0.75, 0.75, 0.75, 1]},
    ], [label(oid + "Label", caption, caption_size, bold=True)] + (extra_children or []), active)


def panel_bk(oid, size, color="#1B2638F2", children=None):
    """The sliding background of a screen, parked below the screen."""
    return node(oid, "bk", rect((0, HIDDEN_Y), size),
                [image(color, cornerRadius=48, outlineColor="#F5C542", outlineWidth=6)], children)


def title(oid, value, y, size=84, color="#F5C542"):
    return label(oid, value, size, color, rect((0, y), (1000, 120)), bold=True)


def message(oid, name, caption, color):
    """A box with a caption and an OK button over a dimmed screen (a MsgShow), hidden."""
    box = node(oid + "Box", "Box", rect((0, 0), (900, 360)), [
        image("#1B2638F8", cornerRadius=40, outlineColor=color, outlineWidth=6),
    ], [
        label(oid + "Text", caption, 50, "#FFFFFF", rect((0, 60), (820, 160))),
        button(oid + "Close", "MessageCloseButton", (0, -100), (300, 100), "好的 OK",
               [call("@" + oid + ":MsgShow", "Close")], color, caption_size=44),
    ])
    return node(oid, name, dict(STRETCH), [image("#00000066"), {"type": "MsgShow"}], [box], active=False)


def video_messages():
    """The two boxes that tell how a rewarded video went (successMsg, failMsg)."""
    return [
        message("successMsg", "WatchVideoSuccessMsg", "观看成功，奖励已发放\nReward received", "#27AE60"),
        message("failMsg", "WatchVideoFailMsg", "视频暂时无法播放\nNo video right now", "#E74C3C"),
    ]
