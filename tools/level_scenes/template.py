"""The level template: everything a level scene has besides its track."""

import navigation
from ui import (HIDDEN_Y, STRETCH, button, call, image, label, node, panel_bk, rect, services_canvas, text, title,
                video_messages)

UI = "@levelUi:UIManager"
# Every screen's way home is the pause screen's: it unfreezes, drops a bike trial and opens the menu.
HOME = [call("@pauseScreen:StopPanel", "HomeBtn")]
LOWER_LEFT = [0, 0]
LOWER_RIGHT = [1, 0]
TOP = [0.5, 1]
TOP_RIGHT = [1, 1]

CONTROL_SIZE = 230

# The follow camera of the levels: ahead of the bike and backing off with speed so that the view reaches more
# than 1.2 s of travel ahead at every speed up to 25 m/s (the view is 1.03 times as wide as it is deep on each
# side), level with the bike so that the foot of a drop shows below it.
CAMERA = {"Offset": [6.0, 1.0, -10.0], "SpeedZoomOffset": [0.0, 9.0], "SpeedZoomMinMaxVelocity": [0.0, 13.0]}


def control(oid, name, move, pos, anchor, glyph, color, guide=None):
    """A hold-to-act control: the press sets a control flag while held."""
    speed_up = {"type": "SpeedUpBtn", "moveEnum": move}
    if guide:
        speed_up["guidePanel"] = guide
    return node(oid, name, rect(pos, (CONTROL_SIZE, CONTROL_SIZE), anchor), [
        image(color, shape="Circle", outlineColor="#FFFFFFCC", outlineWidth=8),
        {"type": "Button", "onClick": [], "pressedColor": [0.6, 0.6, 0.6, 1]},
        speed_up,
    ], [label(oid + "Glyph", glyph, 110, bold=True)])


def input_panel(long_panel=False):
    panel_type = "InputPanelSevenTeen" if long_panel else "InputPanel"
    seconds = 60 if long_panel else 40
    clock = node("clock", "Countdown", rect((0, -70), (360, 120), TOP), [
        image("#00000088", cornerRadius=60),
    ], [
        node("secondTxt", "SecondTxt", rect((-65, 0), (220, 110)), [text("%d:" % seconds, 88, "#FFFFFF", "MiddleRight", True)]),
        node("msecondTxt", "MsecondTxt", rect((105, -6), (100, 90)), [text("99", 56, "#F5C542", "MiddleLeft", True)]),
    ])
    pause = node("pause", "PauseButton", rect((-90, -90), (130, 130), TOP_RIGHT), [
        image("#00000088", shape="Circle", outlineColor="#FFFFFFCC", outlineWidth=6),
        {"type": "Button", "onClick": [call("@inputPanel:" + panel_type, "StopBtnClick")]},
    ], [label("pauseGlyph", "II", 64, bold=True)])
    controls = [
        control("ccw", "RotateCCWButton", 3, (170, 170), LOWER_LEFT, "↺", "#3498DB88"),
        control("cw", "RotateCWButton", 2, (440, 170), LOWER_LEFT, "↻", "#3498DB88"),
        control("brake", "BrakeButton", 0, (-440, 170), LOWER_RIGHT, "◀", "#E74C3C88"),
        control("accelerate", "AccelerateButton", 1, (-170, 170), LOWER_RIGHT, "▶", "#2ECC7188",
                guide="@guidePanel"),
    ]
    return node("inputPanel", "InputPanel", dict(STRETCH), [{
        "type": panel_type, "stopPanel": "@pauseScreen", "secondTxt": "@secondTxt", "msecondTxt": "@msecondTxt",
    }, {
        # Ridden with keys or a controller, the buttons let the track show through.
        "type": "ControlButtonsFade", "buttons": ["@ccw", "@cw", "@brake", "@accelerate"],
        "guides": ["@guidePanel", "@guidePanelCW"],
    }], [clock, pause] + controls)


def level_number():
    return node("levelBadge", "LevelBadge", rect((40, -40), (350, 110), [0, 1], pivot=[0, 1]), [
        image("#00000088", cornerRadius=55),
    ], [
        label("levelWord", "关卡 Level", 40, "#F5C542", rect((-50, 0), (220, 100)), bold=True),
        node("levelTxt", "LevelTxt", rect((105, 0), (120, 100)), [text("1", 72, "#FFFFFF", "MiddleCenter", True)]),
    ])


def coin_row(oid, y):
    return node(oid + "Row", "Coins", rect((0, y), (420, 90)), [image("#00000066", cornerRadius=45)], [
        node(oid + "Icon", "CoinIcon", rect((-160, 0), (64, 64)),
             [image("#F5C542", shape="Circle", outlineColor="#B8860B", outlineWidth=6, raycastTarget=False)]),
        node(oid, "CoinTxt", rect((40, 0), (300, 80)), [text("0", 52, "#FFFFFF", "MiddleLeft", True)]),
    ])


def star(oid, x, lit):
    color = "#F5C542" if lit else "#FFFFFF33"
    return node(oid, "Star", rect((x, 0), (150, 150)),
                [image(color, shape="Star", outlineColor="#8A6D00", outlineWidth=6, raycastTarget=False)],
                active=not lit)


def reward_line(oid, caption, y):
    return node(oid + "Line", "RewardLine", rect((0, y), (700, 80)), None, [
        label(oid + "Caption", caption, 46, "#DDE6F0", rect((-150, 0), (400, 80)), "MiddleLeft"),
        node(oid, oid[0].upper() + oid[1:], rect((200, 0), (260, 80)), [text("0", 56, "#FFFFFF", "MiddleRight", True)]),
    ])


def watch_button(oid, pos, size, level):
    b = button(oid, "WatchButton", pos, size, "▶ Watch", [call("@%s:WatchLauncher" % oid, "Watch")], "#2E86DE",
               caption_size=40)
    b["components"].append({"type": "WatchLauncher", "level": level})
    return b


def watch_panel():
    """The watch screen's bar: pause, -5 s, +5 s, speed, back, and the time line."""
    bar = node("watchBar", "WatchBar", rect((0, 90), (1500, 150), (0.5, 0)), [
        image("#1B2638D8", cornerRadius=40, outlineColor="#F5C542", outlineWidth=4),
    ], [
        button("watchBack5", "WatchBack5Button", (-560, 0), (160, 100), "-5s", [call("@watchPanel:WatchPanel", "Back5")],
               caption_size=44),
        button("watchPause", "WatchPauseButton", (-380, 0), (160, 100), "II", [call("@watchPanel:WatchPanel",
                                                                                 "TogglePause")], caption_size=44),
        button("watchForward5", "WatchForward5Button", (-200, 0), (160, 100), "+5s",
               [call("@watchPanel:WatchPanel", "Forward5")], caption_size=44),
        button("watchSpeed", "WatchSpeedButton", (-20, 0), (160, 100), "x0.5/1/2",
               [call("@watchPanel:WatchPanel", "NextSpeed")], "#8E44AD", caption_size=30),
        node("watchStatus", "WatchStatus", rect((300, 0), (420, 100)), [text("", 40, "#FFFFFF", "MiddleCenter", True)]),
        button("watchBackBtn", "WatchBackButton", (610, 0), (220, 100), "返回 Back",
               [call("@watchPanel:WatchPanel", "Back")], "#7F8C8D", caption_size=40),
    ], active=False)
    return node("watchPanel", "WatchPanel", dict(STRETCH), [
        {"type": "WatchPanel", "statusText": "@watchStatus:Text", "bar": "@watchBar"}], [bar])


def win_screen():
    stars = [star("starSlot%d" % i, x, False) for i, x in enumerate((-190, 0, 190))]
    stars += [star("star%d" % i, x, True) for i, x in enumerate((-190, 0, 190))]
    bk = panel_bk("winBk", (1100, 900), children=[
        title("winTitle", "胜利!  YOU WIN", 370),
        node("starRow", "Stars", rect((0, 220), (600, 160)), None, stars),
        reward_line("leveltxt", "关卡奖励 Level", 100),
        reward_line("timetxt", "时间奖励 Time", 20),
        reward_line("sumtxt", "总计 Total", -60),
        coin_row("winCoin", -160),
        watch_button("winWatch", (420, 370), (200, 90), 0),
        node("winBest", "BestTime", rect((0, -232), (800, 50)),
             [text("", 40, "#FFE9A8", "MiddleCenter", True), {"type": "BestTimeText", "text": "@winBest:Text"}]),
        button("doubleCoin", "DoubleCoinButton", (-380, -320), (300, 120), "▶ 双倍 x2",
               [call("@winScreen:FinishPanel", "DoubleCoin")], "#8E44AD", caption_size=44),
        button("winRestart", "RestartButton", (-155, -320), (120, 120), "↺",
               [call(UI, "Restart")], "#E67E22", caption_size=64),
        button("winHome", "HomeButton", (55, -320), (270, 120), "主页 Home", HOME, "#7F8C8D", caption_size=42),
        button("next", "NextButton", (370, -320), (330, 120), "下一关 Next ▶",
               [call(UI, "NextLevel")], "#27AE60", caption_size=42, active=False),
        button("winCoinReward", "CoinRewardButton", (430, -160), (120, 90), "+",
               [call("@winScreen:FinishPanel", "RewardBtn")], "#F39C12", caption_size=64),
    ])
    return node("winScreen", "WinScreen", dict(STRETCH), [{
        "type": "FinishPanel", "cointxt": "@winCoin", "rewardPanel": "@rewardPanel",
        "starList": ["@star0", "@star1", "@star2"], "timetxt": "@timetxt", "leveltxt": "@leveltxt",
        "sumtxt": "@sumtxt", "bk": "@winBk", "coverPanel": "@cover", "countTime": 0.5,
        "watchVideoSuccessMsg": "@successMsg", "watchVideoFailMsg": "@failMsg", "nextBtn": "@next",
    }], [bk])


def win_banner():
    banner = node("winBanner", "Banner", rect((1, 1100), (1200, 260)), [
        image("#27AE60F2", cornerRadius=60, outlineColor="#FFFFFF", outlineWidth=8),
    ], [label("winBannerText", "过关!  LEVEL COMPLETE", 96, bold=True)])
    return node("winAni", "WinAnimation", dict(STRETCH), [{
        "type": "WinAni", "bk": "@winBanner", "finishPanel": "@winScreen", "losePanel": "@loseScreen",
    }], [banner])


def lose_animation():
    burst = node("failImg", "FailImg", rect((0, 60), (760, 760)), [
        image([0.86, 0.2, 0.16, 0.0], shape="Star", starPoints=12, starInnerRatio=0.7, raycastTarget=False),
    ])
    return node("loseAni", "LoseAnimation", dict(STRETCH), [{
        "type": "LoseAni", "failImg": "@failImg", "gameOverPanel": "@loseScreen:GameOverPanel",
    }], [burst, label("loseAniText", "摔车了!  CRASH!", 110, "#FFFFFF", rect((0, 60), (1000, 200)), bold=True)],
        active=False)


def lose_screen():
    bk = panel_bk("loseBk", (1100, 800), children=[
        title("loseTitle", "失败  FAILED", 300, color="#E74C3C"),
        label("loseHint", "看视频从这里继续 Watch a video to ride on", 42, "#DDE6F0", rect((0, 170), (1000, 80))),
        coin_row("loseCoin", 40),
        button("continue", "ContinueButton", (0, -110), (600, 130), "▶ 继续 Continue",
               [call(UI, "Continue")], "#8E44AD", caption_size=52),
        button("loseRestart", "RestartButton", (-310, -280), (280, 110), "重来 Retry",
               [call(UI, "Restart")], "#E67E22", caption_size=44),
        button("loseHome", "HomeButton", (0, -280), (280, 110), "主页 Home", HOME, "#7F8C8D", caption_size=44),
        button("loseCoinReward", "CoinRewardButton", (310, -280), (280, 110), "金币 Coins",
               [call("@loseScreen:GameOverPanel", "RewardBtn")], "#F39C12", caption_size=44),
    ])
    return node("loseScreen", "LoseScreen", dict(STRETCH), [{
        "type": "GameOverPanel", "cointxt": "@loseCoin", "rewardPanel": "@rewardPanel",
        "finishPanel": "@winScreen", "bk": "@loseBk", "coverPanel": "@cover",
    }], [bk])


def time_over_screen():
    bk = panel_bk("timeOverBk", (1000, 700), children=[
        title("timeOverTitle", "时间到  TIME'S UP", 240, color="#F5C542"),
        label("timeOverHint", "看视频再骑30秒 Watch a video for 30 s more", 42, "#DDE6F0", rect((0, 110), (1000, 80))),
        button("moreTime", "MoreTimeButton", (0, -50), (600, 130), "▶ +30s",
               [call("@timeOverScreen:TimeOverPanel", "WatchVideoToContinue")], "#8E44AD", caption_size=60),
        button("timeOverRestart", "RestartButton", (-170, -220), (300, 110), "重来 Retry",
               [call(UI, "Restart")], "#E67E22", caption_size=44),
        button("timeOverHome", "HomeButton", (170, -220), (300, 110), "主页 Home", HOME, "#7F8C8D",
               caption_size=44),
    ])
    return node("timeOverScreen", "TimeOverScreen", dict(STRETCH), [{
        "type": "TimeOverPanel", "uiManager": UI, "bk": "@timeOverBk",
        "watchVideoFailMsg": "@failMsg", "watchVideoSuccessMsg": "@successMsg",
    }], [bk])


def switch(oid, name, pos, caption, method, banned_id):
    mark = node(banned_id, "Off", rect((0, 0), (150, 14)), [
        image("#E74C3C", raycastTarget=False, cornerRadius=7),
    ], active=False)
    mark["rect"]["rotation"] = 45
    return node(oid, name, rect(pos, (190, 190)), [
        image("#2E86DE", shape="Circle", outlineColor="#FFFFFF", outlineWidth=6),
        {"type": "Button", "onClick": [call("@pauseScreen:StopPanel", method)]},
    ], [label(oid + "Label", caption, 44, bold=True), mark])


def pause_screen():
    # The ride stays in view but dimmed behind the card, as the menu's screens dim the menu.
    card = node("pauseCard", "Card", rect((0, 0), (1000, 760)),
                [image("#1B2638F2", cornerRadius=48, outlineColor="#F5C542", outlineWidth=6)], [
        title("pauseTitle", "暂停  PAUSED", 270),
        switch("music", "MusicButton", (-130, 90), "音乐\nMusic", "MusicBtnClick", "musicBanned"),
        switch("sound", "SoundButton", (130, 90), "音效\nSound", "SoundBtnClick", "soundBanned"),
        button("resume", "ResumeButton", (0, -110), (520, 120), "▶ 继续 Resume",
               [call("@pauseScreen:StopPanel", "Close")], "#27AE60", caption_size=50),
        button("pauseRestart", "RestartButton", (-150, -260), (260, 110), "重来 Retry",
               [call(UI, "Restart")], "#E67E22", caption_size=42),
        button("home", "HomeButton", (150, -260), (260, 110), "主页 Home", HOME, "#7F8C8D", caption_size=42),
    ])
    bk = node("pauseBk", "bk", rect((0, HIDDEN_Y), (1920, 1080)), [image([0, 0, 0, 0.55])], [card])
    return node("pauseScreen", "PauseScreen", dict(STRETCH), [{
        "type": "StopPanel", "soundBanned": "@soundBanned", "musicBanned": "@musicBanned", "bk": "@pauseBk",
    }], [bk])


def reward_panel():
    bk = panel_bk("rewardBk", (900, 700), children=[
        title("rewardTitle", "免费金币  FREE COINS", 240),
        node("rewardCoinIcon", "CoinIcon", rect((0, 80), (160, 160)),
             [image("#F5C542", shape="Circle", outlineColor="#B8860B", outlineWidth=10, raycastTarget=False)],
             [label("rewardAmount", "+2000", 44, "#6B4E00", bold=True)]),
        button("rewardVideo", "RewardVideoButton", (0, -110), (520, 120), "▶ 看视频 Watch",
               [call("@rewardPanel:RewardPanel", "RewardCoin")], "#8E44AD", caption_size=48),
        button("rewardClose", "RewardCloseButton", (0, -260), (300, 100), "关闭 Close",
               [call("@rewardPanel:RewardPanel", "Close")], "#7F8C8D", caption_size=42),
    ])
    return node("rewardPanel", "CoinRewardPanel", dict(STRETCH), [{
        "type": "RewardPanel", "bk": "@rewardBk", "watchVideoSuccessMsg": "@successMsg",
        "watchVideoFailMsg": "@failMsg", "mainPanel": "@levelCanvas",
    }], [bk])


def guide_overlay(oid, name, target, material, hint, hint_pos):
    return node(oid, name, dict(STRETCH), [
        image([0, 0, 0, 0.7], material="asset:" + material),
        {"type": "CircleGuide"},
        {"type": "RectGuide"},
        {"type": "GuideController", "rectGuide": "@" + oid + ":RectGuide", "rectMat": "asset:materials/GuideRect",
         "circleMat": "asset:" + material, "guideType": 1},
        {"type": "GuidePanel", "canvas": "@levelCanvas:Canvas", "showBtn": target},
    ], [label(oid + "Hint", hint, 56, "#FFFFFF", rect(hint_pos, (1100, 200)), bold=True)], active=False)


def canvas(long_panel=False):
    children = [
        level_number(),
        input_panel(long_panel),
        # The guides mask the ride's controls only: every screen and box below draws over
        # them and takes the pointer first, so a time-over during the first ride's guide
        # still has working buttons.
        guide_overlay("guidePanel", "GuidePanel", "@accelerate", "materials/GuideCircleAccelerate",
                      "按住加速  Hold to ride", (300, -80)),
        guide_overlay("guidePanelCW", "GuidePanelCW", "@cw", "materials/GuideCircleRotate",
                      "按住前倾，平稳落地  Hold to lean forward", (0, 0)),
        win_banner(),
        lose_animation(),
        win_screen(),
        lose_screen(),
        time_over_screen(),
        pause_screen(),
        reward_panel(),
        *video_messages(),
        watch_panel(),
        node("cover", "InputCover", dict(STRETCH), [image([0, 0, 0, 0.01]), {"type": "CoverPanel"}], active=False),
    ]
    return node("levelCanvas", "LevelCanvas", {}, [
        {"type": "Canvas"},
        {"type": "UIManager", "loseAni": "@loseAni", "winAni": "@winAni", "inputPanel": "@inputPanel",
         "timeOverPanel": "@timeOverScreen", "leveltxt": "@levelTxt", "gameOverPanel": "@loseScreen",
         "watchVideoSuccessMsg": "@successMsg", "watchVideoFailMsg": "@failMsg"},
    ], children)


def level_template(long_panel=False):
    """The template of every level; `long_panel` gives its control panel a minute on the clock."""
    ui = canvas(long_panel)
    ui["id"] = "levelCanvas"
    navigation.add_scopes(ui, navigation.LEVEL_SCOPES)
    # The controller sits on the canvas; references name it as levelUi.
    ui_manager = node("levelUi", "UIManager", dict(STRETCH), [ui["components"].pop()])
    ui["children"].insert(0, ui_manager)
    return {"objects": [
        {"id": "events", "name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"id": "bike", "prefab": "prefabs/BikeAndCharacter", "name": "BikeAndCharacter",
         "transform": {"position": [0, 0.95, 0]}, "overrides": {"camera": {"components": {"Camera2DNew": CAMERA}}}},
        ui,
        services_canvas(),
    ]}


def materials():
    def circle():
        return {"type": "Material", "shader": "GuideMask", "hole": "Circle",
                "vectors": {"_Center": [0, 0, 0, 0]}, "floats": {"_Slider": 0}}
    return {
        "materials/GuideCircleAccelerate": circle(),
        "materials/GuideCircleRotate": circle(),
        "materials/GuideRect": {"type": "Material", "shader": "GuideMask", "hole": "Rect",
                                "vectors": {"_Center": [0, 0, 0, 0]}, "floats": {"_SliderX": 0, "_SliderY": 0}},
    }
