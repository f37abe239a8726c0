"""The menu scene "Main"."""

from ui import STRETCH, button, call, image, label, node, rect, text


def main_scene():
    coins = node("coinRow", "Coins", rect((-60, -60), (360, 110), [1, 1], pivot=[1, 1]), [
        image("#00000088", cornerRadius=55)], [
        node("coinIcon", "CoinIcon", rect((-120, 0), (72, 72)),
             [image("#F5C542", shape="Circle", outlineColor="#B8860B", outlineWidth=6, raycastTarget=False)]),
        node("coinTxt", "CoinTxt", rect((50, 0), (220, 90)), [text("0", 56, "#FFFFFF", "MiddleLeft", True)]),
    ])
    panel = node("mainPanel", "MainPanel", dict(STRETCH), [{"type": "MainPanel", "cointxt": "@coinTxt"}], [
        node("titleBar", "TitleBar", rect((0, 250), (1300, 220)), [
            image("#1E2A44E6", cornerRadius=60, outlineColor="#F5C542", outlineWidth=8)], [
            label("titleText", "<color=#F5C542><b>摩托车大冒险</b></color>\n<size=56>Moto Adventure</size>", 84),
        ]),
        coins,
        button("start", "StartButton", (0, -180), (560, 170), "开始游戏  Start",
               [call("@mainPanel:MainPanel", "StartGame")], "#27AE60", caption_size=64),
    ])
    ground = {"id": "ground", "name": "Ground", "components": [{
        "type": "FilledStripRenderer", "baseY": -14, "color": "#6B4E2EFF", "lineColor": "#4CAF50FF",
        "lineWidth": 0.3, "points": [[-40, -3], [-20, -2.4], [-8, -3.4], [4, -2.2], [16, -3.1], [40, -2.6]]}]}
    return {"objects": [
        {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1, -12]},
         "components": [{"type": "Camera", "fieldOfView": 60, "backgroundColor": "#8FC9F0"}]},
        ground,
        {"id": "events", "name": "EventSystem", "components": [{"type": "EventSystem"}]},
        node("menuCanvas", "MenuCanvas", {}, [{"type": "Canvas"}], [panel]),
    ]}
