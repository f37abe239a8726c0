"""The menu scene "Main": main panel, bike carousel and shop, level selection, settings,
coin reward, message boxes and the input cover."""

import math

import bikes
import navigation
from ui import STRETCH, button, call, image, label, node, rect, services_canvas, text, title, video_messages, HIDDEN_Y

MAIN = "@mainPanel:MainPanel"
SELECT = "@selectPanel:SelectPanel"
SETTINGS = "@setPanel:SetPanel"
REWARD = "@rewardPanel:RewardPanel"
SNAP = "@carouselContent:ScrollRectSnapController"

GOLD = "#F5C542"
CARD = "#1B2638F2"

# Carousel geometry. The snap controller centres element i at content x -615 - i * CELL
# and rests the content at y 265; with the viewport's pivot at (615 / CELL, 0) and the
# content anchored at its left middle with zero width, the content's local position
# is exactly that when element i sits in the middle of the scroll view.
CELL = 410
CELL_HEIGHT = 530
CAROUSEL_Y = -320
UNFOCUSED = 0.7


def screen(oid, name, component, card_size, children):
    """A screen whose full-screen dimmed background slides in, with a card on it."""
    card = node(oid + "Card", "Card", rect((0, 0), card_size),
                [image(CARD, cornerRadius=48, outlineColor=GOLD, outlineWidth=6)], children)
    bk = node(oid + "Bk", "bk", rect((0, HIDDEN_Y), (1920, 1080)), [image([0, 0, 0, 0.65])], [card])
    component = dict(component, bk="@" + oid + "Bk")
    return node(oid, name, dict(STRETCH), [component], [bk])


def coin_icon(oid, pos, size):
    return node(oid, "CoinIcon", rect(pos, (size, size)),
                [image(GOLD, shape="Circle", outlineColor="#B8860B", outlineWidth=size * 0.08, raycastTarget=False)])


# --- main panel -----------------------------------------------------------------------

def coins():
    return node("coinRow", "Coins", rect((-50, -50), (420, 110), [1, 1], pivot=[1, 1]), [
        image("#00000088", cornerRadius=55)], [
        coin_icon("coinIcon", (-160, 0), 72),
        node("coinTxt", "CoinTxt", rect((0, 0), (220, 90)), [text("0", 56, "#FFFFFF", "MiddleLeft", True)]),
        button("coinReward", "CoinRewardButton", (160, 0), (90, 90), "+", [call(MAIN, "AddCoin")], "#F39C12",
               caption_size=64),
    ])


def shackle_points(steps=12):
    """A padlock's shackle: an arch with two legs, as fractions of its square."""
    outer, inner = 0.5, 0.3
    arc = [(0.5 + outer * math.cos(math.pi * i / steps), 0.5 + outer * math.sin(math.pi * i / steps))
           for i in range(steps + 1)]
    back = [(0.5 + inner * math.cos(math.pi * i / steps), 0.5 + inner * math.sin(math.pi * i / steps))
            for i in range(steps, -1, -1)]
    points = [(1.0, 0.0)] + arc + [(0.0, 0.0), (0.2, 0.0)] + back + [(0.8, 0.0)]
    return [[round(x, 4), round(y, 4)] for x, y in points]


def padlock(oid, pos, size):
    return node(oid, "Lock", rect(pos, (size, size)), None, [
        node(oid + "Shackle", "Shackle", rect((0, size * 0.2), (size * 0.56, size * 0.56)),
             [image("#D0D6E0", shape="Polygon", points=shackle_points(), raycastTarget=False)]),
        node(oid + "Body", "Body", rect((0, -size * 0.18), (size * 0.8, size * 0.56)),
             [image("#D0D6E0", cornerRadius=size * 0.1, raycastTarget=False)]),
        node(oid + "Hole", "Hole", rect((0, -size * 0.16), (size * 0.14, size * 0.22)),
             [image("#2A3040", cornerRadius=size * 0.05, raycastTarget=False)]),
    ])


def bike_cell(n):
    oid = "bike%d" % n
    owned = n == 1
    unlocked = node(oid + "Unlocked", "Unlocked", rect((0, -30), (300, 300)), None,
                    [bikes.picture(oid + "Picture", n, 300)], active=owned)
    locked = node(oid + "Locked", "Locked", rect((0, -30), (300, 300)), None, [
        bikes.picture(oid + "Shadow", n, 300, silhouette="#4A5878FF"),
        padlock(oid + "Padlock", (0, 40), 110),
        node(oid + "Price", "Price", rect((0, -90), (300, 60)), [image("#00000088", cornerRadius=30)], [
            coin_icon(oid + "PriceCoin", (-95, 0), 44),
            node(oid + "PriceTxt", "PriceTxt", rect((30, 0), (200, 56)),
                 [text(str(bikes.ROSTER[n - 1]["price"]), 40, GOLD, "MiddleLeft", True)]),
        ]),
    ], active=not owned)
    frame = node(oid + "Frame", "Frame", rect((0, 0), (404, 424)),
                 [image(GOLD, cornerRadius=44, raycastTarget=False)], active=False)
    card = node(oid + "Card", "Card", rect((0, 0), (384, 404)),
                [image("#22304AF2", cornerRadius=36, outlineColor="#FFFFFF40", outlineWidth=3)])
    name = label(oid + "Name", bikes.ROSTER[n - 1]["name"], 38, "#FFFFFF", rect((0, 162), (360, 56)), bold=True)
    grid = {"type": "BikeGrid", "bikeId": n, "price": bikes.ROSTER[n - 1]["price"], "lockBikeImg": "@" + oid + "Locked",
            "unlockBikeImg": "@" + oid + "Unlocked", "buyBtn": "@buy", "starBtn": "@ride",
            "RewardPanel": "@rewardPanel", "trySkinBtn": "@trySkin", "buytxt": "@buyTxt"}
    cell_rect = rect((0, 0), (CELL, CELL_HEIGHT))
    cell_rect["scale"] = [UNFOCUSED, UNFOCUSED, 1]  # the carousel scales the element in focus and its neighbours
    return node(oid, "Bike%dButton" % n, cell_rect, [
        {"type": "Button", "onClick": [call("@%s:BikeGrid" % oid, "ChoseBike")]},
        grid,
    ], [frame, card, name, unlocked, locked])


def arrow(oid, name, x, points, method):
    return node(oid, name, rect((x, CAROUSEL_Y), (120, 150)), [
        image("#FFFFFF", shape="Polygon", points=points, outlineColor="#1B2638", outlineWidth=6),
        {"type": "Button", "onClick": [call(SNAP, method)]},
    ])


def carousel():
    content = node("carouselContent", "Content",
                   {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "anchoredPosition": [0, 0],
                    "sizeDelta": [0, CELL_HEIGHT]},
                   [{"type": "GridLayoutGroup", "cellSize": [CELL, CELL_HEIGHT]},
                    {"type": "ScrollRectSnapController", "cellSizeX": CELL, "cellSizeY": CELL_HEIGHT, "spacing": 0,
                     "lerpingSpeed": 0.2, "focusedElementScale": 1.0, "unfocusedElementsScale": UNFOCUSED,
                     "horizontalList": True, "useButtons": True, "backwardButton": "@carouselLeft",
                     "forwardButton": "@carouselRight", "useIndicators": True, "indicatorStart": "@indicatorStart",
                     "indicatorEnd": "@indicatorEnd"}],
                   [bike_cell(n) for n in bikes.BIKE_IDS])
    viewport = node("carouselViewport", "Viewport",
                    {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
                     "pivot": [615.0 / CELL, 0]}, None, [content])
    view = node("bikeScroll", "BikeScroll", rect((0, CAROUSEL_Y), (CELL, CELL_HEIGHT)), [
        {"type": "ScrollRect", "content": "@carouselContent", "viewport": "@carouselViewport", "horizontal": True,
         "vertical": False, "movementType": "Unrestricted", "inertia": True, "decelerationRate": 0.135},
    ], [viewport])
    # Only the element in focus and its neighbours are on show; the arrows sit outside.
    clip = node("carouselClip", "CarouselClip", rect((0, CAROUSEL_Y), (1180, 600)), [{"type": "RectMask2D"}],
                [view])
    view["rect"]["anchoredPosition"] = [0, 0]
    return [
        clip,
        arrow("carouselLeft", "CarouselLeftButton", -680, [[0, 0.5], [1, 1], [1, 0]], "BackwardButtonPressed"),
        arrow("carouselRight", "CarouselRightButton", 680, [[0, 0], [0, 1], [1, 0.5]], "ForwardButtonPressed"),
        label("indicatorStart", "第一辆 First", 34, "#FFFFFFAA", rect((-680, CAROUSEL_Y - 120), (300, 50))),
        label("indicatorEnd", "最后一辆 Last", 34, "#FFFFFFAA", rect((680, CAROUSEL_Y - 120), (300, 50))),
    ]


def shop_buttons():
    buy_caption = node("buyRow", "Price", rect((0, 0), (340, 110)), None, [
        coin_icon("buyCoin", (-110, 0), 60),
        node("buyTxt", "BuyTxt", rect((40, 0), (220, 90)), [text("0", 56, "#FFFFFF", "MiddleLeft", True)]),
    ])
    buy = button("buy", "BuyButton", (-420, -40), (360, 110), "", [call(MAIN, "Buy")], "#E67E22",
                 extra_children=[buy_caption], active=False)
    buy["children"] = [c for c in buy["children"] if c["id"] != "buyLabel"]
    return [
        buy,
        button("trySkin", "TrySkinButton", (420, -40), (360, 110), "▶ 免费试骑 Try", [call(MAIN, "TrySkin")],
               "#8E44AD", caption_size=44, active=False),
        button("ride", "RideButton", (0, -40), (360, 110), "骑这辆 Ride", [call(MAIN, "StartGame")], "#27AE60",
               caption_size=50),
    ]


def main_panel():
    bk = node("mainBk", "bk", rect((0, HIDDEN_Y), (1920, 1080)), [image("#00000000", raycastTarget=False)], [
        node("titleBar", "TitleBar", rect((-600, 430), (640, 160)), [
            image("#1E2A44E6", cornerRadius=50, outlineColor=GOLD, outlineWidth=6)], [
            label("titleText", "<color=#F5C542><b>摩托车大冒险</b></color>\n<size=40>Moto Adventure</size>", 64),
        ]),
        coins(),
        # One row under the title: the band along the left edge below it is where the
        # more-games widget is placed (top 400 and top 500 at scale 0.8).
        button("settings", "SettingsButton", (-758, 262), (300, 110), "设置 Settings", [call(MAIN, "SetBtnClick")],
               "#2E86DE", caption_size=42),
        button("levels", "LevelsButton", (-442, 262), (300, 110), "关卡 Levels",
               [call(MAIN, "HideAd"), call(SELECT, "Show")], "#2E86DE", caption_size=42),
        button("start", "StartButton", (720, 310), (400, 140), "开始 Start ▶", [call(MAIN, "StartGame")],
               "#27AE60", caption_size=58),
        node("shopFrames", "ShopFrames", rect((0, 0), (10, 10)),
             [{"type": "FrameManager", "frameList": ["@bike%dFrame" % n for n in bikes.BIKE_IDS]},
              {"type": "BikeCarouselFocus", "carousel": SNAP, "bikeCells": ["@bike%d:BikeGrid" % n for n in bikes.BIKE_IDS]}]),
    ] + shop_buttons() + carousel())
    return node("mainPanel", "MainPanel", dict(STRETCH), [{
        "type": "MainPanel", "RewardPanel": "@rewardPanel", "SetPanel": "@setPanel", "cointxt": "@coinTxt",
        "bikeGridList": ["@bike%d:BikeGrid" % n for n in bikes.SHOP_IDS], "bk": "@mainBk", "cover": "@cover",
        "buyBtn": "@buy", "trySkinBtn": "@trySkin", "starBtn": "@ride",
        "watchVideoSuccessMsg": "@successMsg", "watchVideoFailMsg": "@failMsg",
    }], [bk])


# --- level selection ------------------------------------------------------------------

def level_cell(n, pos):
    oid = "level%d" % n
    stars = []
    for i, x in enumerate((-55, 0, 55)):
        stars.append(node(oid + "StarSlot%d" % i, "StarSlot", rect((x, -55), (50, 50)),
                          [image("#FFFFFF33", shape="Star", raycastTarget=False)]))
    lit = []
    for i, x in enumerate((-55, 0, 55)):
        star_rect = rect((x, -55), (54, 54))
        star_rect["scale"] = [0.3, 0.3, 1]  # StarLight grows it when the cell shows it
        lit.append(node(oid + "Star%d" % i, "Star", star_rect, [
            image(GOLD, shape="Star", outlineColor="#8A6D00", outlineWidth=3, raycastTarget=False),
            {"type": "StarLight"}], active=False))
    frame = node(oid + "Frame", "Frame", rect((0, 0), (226, 226)), [image(GOLD, cornerRadius=44, raycastTarget=False)],
                 active=False)
    cell_button = node(oid + "Button", "Level%dButton" % n, rect((0, 0), (200, 200)), [
        image("#2E86DE", cornerRadius=36, outlineColor="#FFFFFF66", outlineWidth=4),
        {"type": "Button", "onClick": [call(SELECT, "LoadScene", n)], "pressedColor": [0.75, 0.75, 0.75, 1]},
    ], [label(oid + "Number", str(n), 84, "#FFFFFF", rect((0, 25), (200, 110)), bold=True)] + stars + lit + [
        node(oid + "Best", "BestTime", rect((0, -84), (190, 26)),
             [text("", 24, "#FFE9A8", "MiddleCenter", True), {"type": "BestTimeText", "text": "@%sBest:Text" % oid,
                                                              "level": n}])])
    # Opaque, so the cell's own number and stars do not show through above the padlock;
    # the number is written again under it.
    lock = node(oid + "Lock", "Locked", rect((0, 0), (200, 200)),
                [image("#18223A", cornerRadius=36, outlineColor="#FFFFFF33", outlineWidth=4, raycastTarget=False)],
                [padlock(oid + "Padlock", (0, 22), 96),
                 label(oid + "LockedNumber", str(n), 44, "#8A96B0", rect((0, -60), (200, 60)), bold=True)],
                active=False)
    fields = {"selfLevel": n, "starList": ["@%sStar%d" % (oid, i) for i in range(3)], "lightFrame": "@" + oid + "Frame"}
    if n == 1:
        grid = dict(fields, type="LevelGridOne")
    else:
        grid = dict(fields, type="LevelGrid", levelBtn="@%sButton:Button" % oid, unlockImg="@" + oid + "Lock")
    return node(oid, "LevelCell", rect(pos, (230, 230)), [grid], [frame, cell_button, lock])


def watch_button(pos):
    # Watches the best run of the level last played (the one the start buttons load).
    b = button("levelsWatch", "WatchButton", pos, (240, 100), "▶ Watch", [call("@levelsWatch:WatchLauncher", "Watch")],
               "#2E86DE", caption_size=40)
    b["components"].append({"type": "WatchLauncher", "level": 0})
    return b


def select_panel(level_count):
    # The cells fill the grid area in as few rows as keep them largest, shrunk only when
    # they would not fit at full size.
    width, height, pitch = 1300.0, 560.0, 250.0

    def cell_scale(rows):
        per_row = -(-level_count // rows)
        return min(1.0, width / (per_row * pitch), height / (rows * pitch))

    rows = max(range(1, level_count + 1), key=lambda r: (round(cell_scale(r), 6), -r))
    per_row = -(-level_count // rows)
    scale = cell_scale(rows)
    cells = []
    for i in range(level_count):
        row, col = divmod(i, per_row)
        in_row = min(per_row, level_count - row * per_row)
        x = (col - (in_row - 1) / 2) * pitch * scale
        y = 15 + ((rows - 1) / 2 - row) * pitch * scale
        cell = level_cell(i + 1, (round(x, 1), round(y, 1)))
        if scale < 1.0:
            cell["rect"]["scale"] = [round(scale, 4), round(scale, 4), 1]
        cells.append(cell)
    return screen("selectPanel", "SelectPanel",
                  {"type": "SelectPanel", "bikeScroll": "@bikeScroll", "mainPanel": "@mainPanel"}, (1400, 860), [
                      title("selectTitle", "选择关卡  LEVELS", 340),
                      node("levelGrid", "LevelGrid", rect((0, -20), (1300, 640)), None, cells),
                      button("levelsClose", "LevelsCloseButton", (0, -350), (320, 100), "关闭 Close",
                             [call(SELECT, "Close")], "#7F8C8D", caption_size=42),
                      watch_button((330, -350)),
                  ])


# --- settings, reward, messages -------------------------------------------------------

def switch(oid, name, pos, caption, method, banned_id):
    mark = node(banned_id, "Off", rect((0, 0), (190, 18)), [image("#E74C3C", raycastTarget=False, cornerRadius=9)],
                active=False)
    mark["rect"]["rotation"] = 45
    return node(oid, name, rect(pos, (210, 210)), [
        image("#2E86DE", shape="Circle", outlineColor="#FFFFFF", outlineWidth=6),
        {"type": "Button", "onClick": [call(SETTINGS, method)]},
    ], [label(oid + "Label", caption, 46, bold=True), mark])


def ghost_switch(pos):
    # The ghosts' own switch: it keeps its state through the replay code, not SetPanel.
    sw = switch("ghosts", "GhostsButton", pos, "幽灵\nGhost", "Toggle", "ghostsBanned")
    sw["components"][1]["onClick"] = [call("@ghosts:GhostSwitch", "Toggle")]
    sw["components"].append({"type": "GhostSwitch", "offMark": "@ghostsBanned"})
    return sw


def set_panel():
    return screen("setPanel", "SetPanel", {
        "type": "SetPanel", "soundBanned": "@soundBanned", "musicBanned": "@musicBanned", "mainPanel": "@mainPanel",
    }, (900, 640), [
        title("setTitle", "设置  SETTINGS", 230),
        switch("music", "MusicButton", (-240, 20), "音乐\nMusic", "MusicBtnClick", "musicBanned"),
        switch("sound", "SoundButton", (0, 20), "音效\nSound", "SoundBtnClick", "soundBanned"),
        ghost_switch((240, 20)),
        button("setClose", "SettingsCloseButton", (0, -220), (320, 100), "关闭 Close", [call(SETTINGS, "Close")],
               "#7F8C8D", caption_size=42),
    ])


def reward_panel():
    return screen("rewardPanel", "CoinRewardPanel", {
        "type": "RewardPanel", "watchVideoSuccessMsg": "@successMsg", "watchVideoFailMsg": "@failMsg",
        "mainPanel": "@mainPanel",
    }, (900, 700), [
        title("rewardTitle", "免费金币  FREE COINS", 240),
        node("rewardCoin", "CoinIcon", rect((0, 70), (170, 170)),
             [image(GOLD, shape="Circle", outlineColor="#B8860B", outlineWidth=12, raycastTarget=False)],
             [label("rewardAmount", "+2000", 46, "#6B4E00", bold=True)]),
        button("rewardVideo", "RewardVideoButton", (0, -120), (520, 120), "▶ 看视频 Watch", [call(REWARD, "RewardCoin")],
               "#8E44AD", caption_size=48),
        button("rewardClose", "RewardCloseButton", (0, -265), (300, 100), "关闭 Close", [call(REWARD, "Close")],
               "#7F8C8D", caption_size=42),
    ])


# --- the scene ------------------------------------------------------------------------

PREVIEW_POSITION = (0.0, 3.1, 0.0)
PREVIEW_SCALE = 1.7


def main_scene(level_count):
    ground = {"id": "ground", "name": "Ground", "components": [{
        "type": "FilledStripRenderer", "baseY": -14, "color": "#6B4E2EFF", "lineColor": "#4CAF50FF",
        "lineWidth": 0.3, "points": [[-40, 0.2], [-16, 0.9], [-5, 1.62], [5, 1.62], [16, 0.8], [40, 0.1]]}]}
    hills = {"id": "hills", "name": "Hills", "transform": {"position": [0, 0, 8]}, "components": [{
        "type": "FilledStripRenderer", "baseY": -14, "color": "#5E8F4EFF", "lineColor": "#6FA35CFF",
        "lineWidth": 0.2, "sortingOrder": -2,
        "points": [[-60, 2.0], [-34, 6.5], [-18, 3.5], [-4, 7.5], [12, 4.0], [30, 8.0], [60, 3.0]]}]}
    preview = {"id": "bikePreview", "name": "BikePreview",
               "components": [{"type": "BikeManager", "bikeSkin": ["@preview%d" % n for n in bikes.BIKE_IDS]}],
               "children": [bikes.preview_model(n, (0, 0, 0), 1.0) for n in bikes.BIKE_IDS],
               "transform": {"position": list(PREVIEW_POSITION), "scale": [PREVIEW_SCALE, PREVIEW_SCALE, 1]}}
    canvas = node("menuCanvas", "MenuCanvas", {}, [{"type": "Canvas"}], [
        main_panel(),
        select_panel(level_count),
        set_panel(),
        reward_panel(),
        *video_messages(),
        navigation.quit_box(CARD, GOLD),
        node("cover", "InputCover", dict(STRETCH), [image([0, 0, 0, 0.01]), {"type": "CoverPanel"}], active=False),
    ])
    navigation.add_scopes(canvas, navigation.MENU_SCOPES)
    return {"objects": [
        {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1, -12]},
         "components": [{"type": "Camera", "fieldOfView": 60, "backgroundColor": "#8FC9F0"}]},
        hills,
        ground,
        preview,
        {"id": "events", "name": "EventSystem", "components": [{"type": "EventSystem"}]},
        canvas,
        services_canvas(),
    ]}
