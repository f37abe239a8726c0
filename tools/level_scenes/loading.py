"""The start-up scene "Loading": the objects that survive every scene load (game state,
sound manager, services facade) and the loading screen."""

from ui import STRETCH, image, node, rect, services_canvas, text

# The clip list by sound id; game/audio/sound_ids.h names the ids in this order.
CLIPS = ["00_bkmusic", "01_click", "02_countdown", "03_chime", "04_fail", "05_engine", "06_reward_step",
         "07_time_over", "08_level_won", "09_crash_thud", "10_crash_clank", "11_crash_smash", "12_flip",
         "13_in_the_air"]


def survivors(level_count):
    return [
        {"id": "gameState", "name": "GlobalValuesManager",
         "components": [{"type": "GlobalValuesManager", "MaxLevel": level_count}]},
        {"id": "music", "name": "MusicManager",
         "components": [{"type": "MusicManager", "clipList": ["asset:Audio/" + clip for clip in CLIPS]}]},
        {"id": "sdk", "name": "QmUtils", "components": [{
            "type": "QmUtils",
            "moreGamesWidgetPrefab": "asset:prefabs/MoreGameWidget",
            "privacyWidgetPrefab": "asset:prefabs/PrivacyWidget",
            "nativeBannerPrefab": "asset:prefabs/NativeBannerAd",
            "nativeIntersitialPrefab": "asset:prefabs/NativeIntersititialAd",
            "nativeIconPrefab": "asset:prefabs/NativeIconAd",
            "privacyNoticePrefab": "asset:prefabs/PrivacyNotice",
        }]},
    ]


def loading_wheel():
    """A motorbike wheel that turns while the game loads: tyre, three spokes, a hub and a
    valve on the rim, so the turning shows."""
    spokes = []
    for i, angle in enumerate((0, 60, 120)):
        spoke = node("loadingSpoke%d" % i, "Spoke", rect((0, 0), (66, 7)),
                     [image("#B8BCC4", raycastTarget=False, cornerRadius=3)])
        spoke["rect"]["rotation"] = angle
        spokes.append(spoke)
    return node("loadingWheel", "Wheel", rect((0, -10), (90, 90)), [
        image("#26272B", shape="Circle", outlineColor="#B8BCC4", outlineWidth=10, raycastTarget=False),
        {"type": "Spinner", "degreesPerSecond": -240},
    ], spokes + [
        node("loadingHub", "Hub", rect((0, 0), (20, 20)),
             [image("#F5C542", shape="Circle", raycastTarget=False)]),
        node("loadingValve", "Valve", rect((0, 33), (12, 12)),
             [image("#F5C542", shape="Circle", raycastTarget=False)]),
    ])


def loading_screen():
    bar = node("loadSlider", "LoadSlider", rect((-40, -120), (1000, 56)), [
        image("#0E1626", cornerRadius=28, outlineColor="#F5C54299", outlineWidth=4),
        {"type": "Slider", "interactable": False, "minValue": 0, "maxValue": 1, "value": 0, "fillRect": "@loadFill"},
    ], [
        node("loadFillArea", "FillArea", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-16, -16]}, None, [
            node("loadFill", "Fill", {"anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]},
                 [image("#F5C542", cornerRadius=20, raycastTarget=False)]),
        ]),
    ])
    percent = node("progressRow", "Progress", rect((560, -120), (160, 80)), None, [
        node("progressText", "ProgressText", rect((-20, 0), (120, 80)), [text("", 52, "#FFFFFF", "MiddleRight", True)]),
        # The sign in the digits' own font, size and colour: "50%" reads as one figure.
        node("percentSign", "PercentSign", rect((66, 0), (48, 80)), [text("%", 52, "#FFFFFF", "MiddleLeft", True)]),
    ])
    return node("loadingCanvas", "LoadingCanvas", {}, [{"type": "Canvas"}], [
        node("loadingBackground", "Background", dict(STRETCH), [image("#1E2A44", raycastTarget=False)]),
        node("loadingTitle", "Title", rect((0, 120), (1400, 160)),
             [text("<color=#F5C542><b>摩托车大冒险</b></color>  Moto Adventure", 72)]),
        loading_wheel(),
        bar,
        percent,
        node("loadingText", "LoadingText", rect((0, -210), (900, 80)), [text("加载中… Loading", 40, "#C8D2E6")]),
        node("loadPanel", "LoadPanel", rect((0, 0), (10, 10)), [{
            "type": "LoadPanel", "delayLoadPlayingScene": 3, "progressText": "@progressText",
            "loadSlider": "@loadSlider:Slider"}]),
    ])


def loading_scene(level_count):
    return {"objects": survivors(level_count) + [loading_screen(), services_canvas()]}
