#!/usr/bin/env python3
"""Writes the start-up screens of the services layer: the splash scene, the splash screen and privacy dialog
templates (portrait and landscape), the analytics SDK's object and the splash logo picture.

    python3 tools/make_services_content.py      # from the repository root; rewrites the files below

The output is committed; edit this script and run it again rather than editing the JSON by hand, so the four
dialogs stay alike.
"""
import json
import os

import ui_json
from ui_json import call, obj, rect, text, write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


FILL = rect((0, 0), (1, 1), size=(0, 0))


def image(color, raycast=True):
    return ui_json.image(color, raycast=raycast)


# --- splash screen -----------------------------------------------------------------------------------------

def splash(portrait):
    bar_width = 620 if portrait else 1100
    logo = (800, 320) if portrait else (1000, 400)
    return obj("Splash Screen", [
        FILL,
        {"type": "TarnixSplashScreenData", "LoadingBar": "#bar:Slider", "ProgressFillBar": "#fill:Image",
         "ProgressBGBar": "#bar:Image", "ProgressBarText": "#barText:Text", "Background": "#background:Image",
         "Logo": "#logo:Image"},
    ], [
        obj("Background", [FILL, image((1, 1, 1, 1))], oid="background"),
        obj("Logo", [rect(pos=(0, 150 if portrait else 110), size=logo), image((1, 1, 1, 1), False)], oid="logo"),
        obj("Loading Bar", [
            rect((0.5, 0), pivot=(0.5, 0), pos=(0, 260 if portrait else 190), size=(bar_width, 48)),
            image((0, 0, 0, 1), False),
            {"type": "Slider", "interactable": False, "fillRect": "#fill:RectTransform"},
        ], [
            obj("Fill", [rect((0, 0), (0, 1), pivot=(0, 0.5), size=(0, 0)), image((0, 0.36, 0.75, 1), False)],
                oid="fill"),
            obj("Text", [FILL, text("Loading...", 28)], oid="barText"),
        ], oid="bar"),
        obj("Tagline", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 120 if portrait else 90), size=(1000, 50)),
                        text("Tap-to-drive city action", 30, (0.55, 0.58, 0.65, 1))]),
    ], oid="self")


# --- privacy dialogs ---------------------------------------------------------------------------------------

BODY = ("Gridlock is free to play because it shows ads and counts how it is played. With your consent, our "
        "ad and analytics partners may use data from this device to choose the ads you see and to measure "
        "play. You can change your choice at any time from the menu.")


def privacy(start, portrait):
    policy = "StartPrivacyPolicy" if start else "MenuPrivacyPolicy"
    me = "#self:" + policy
    w, h = (900, 1180) if portrait else (1320, 720)
    body_h = 420 if portrait else 200
    children = [
        obj("Title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(w - 120, 80)),
                      text("Privacy Policy" if start else "Privacy Settings", 56, (0, 0, 0, 1))], oid="title"),
        obj("Body", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -150), size=(w - 140, body_h)),
                     text(BODY, 32, (0, 0, 0, 1), "upperLeft")], oid="body"),
        obj("Consent", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 330 if portrait else 250), size=(w - 140, 80))], [
            obj("Label", [rect((0, 0.5), pivot=(0, 0.5), size=(w - 360, 80)),
                          text("Personalised ads and analytics", 32, (0, 0, 0, 1), "middleLeft")]),
            obj("Switch", [rect((1, 0.5), pivot=(1, 0.5), size=(170, 76)), image((0.62, 0.62, 0.66, 1)),
                           {"type": "Button", "onClick": [call(me, "ToggleConsent", True)]}], [
                obj("Off", [FILL, text("OFF", 30, (1, 1, 1, 1))]),
                obj("On", [FILL, image((0.2, 0.66, 0.3, 1)),
                           {"type": "Button", "onClick": [call(me, "ToggleConsent", False)]}], [
                    obj("Label", [FILL, text("ON", 30, (1, 1, 1, 1))]),
                ], oid="consentOn"),
            ]),
        ]),
        obj("Link", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 200 if portrait else 160), size=(640, 64)),
                     image((1, 1, 1, 0)), {"type": "Button", "onClick": [call(me, "OpenPrivacyPolicy")]}], [
            obj("Label", [FILL, text("Read the full privacy policy", 32, (0, 0.17, 0.75, 1))], oid="linkText"),
        ]),
        obj("Accept", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 50), size=(480, 96)), image((0.27, 0.75, 0.34, 1)),
                       {"type": "Button", "onClick": [call(me, "AcceptStartPolicy") if start
                                                      else call(me, "CloseMenuPolicy", True)]}], [
            obj("Label", [FILL, text("Accept" if start else "Save", 40, (0.88, 0.88, 0.88, 1))], oid="acceptText"),
        ], oid="accept"),
    ]
    data = {"type": "TarnixPrivacyDialogData", "Background": "#dialog:Image", "AcceptButton": "#accept:Image",
            "AcceptButtonText": "#acceptText:Text", "LinkButtonText": "#linkText:Text",
            "TitleText": "#title:Text", "BodyText": "#body:Text"}
    if not start:
        children.append(obj("Close", [rect((1, 1), pivot=(1, 1), pos=(-24, -24), size=(84, 84)),
                                      image((1, 1, 1, 1)),
                                      {"type": "Button", "onClick": [call(me, "CloseMenuPolicy", False)]}], [
            obj("Label", [FILL, text("X", 44, (0.2, 0.2, 0.2, 1))]),
        ], oid="close"))
        data["CloseButton"] = "#close:Image"
    return obj("Privacy " + ("Start" if start else "Menu") + (" Portrait" if portrait else " Landscape"), [
        FILL,
        {"type": policy, "PolicyPanel": "#panel", "PolicyEnabledButton": "#consentOn"},
        data,
    ], [
        obj("Panel", [FILL, image((0, 0, 0, 0.55))], [
            obj("Dialog", [rect(size=(w, h)), image((0.85, 0.65, 0.13, 1))], children, oid="dialog"),
        ], oid="panel", active=False),
    ], oid="self")


# --- pieces for other scenes' canvases -------------------------------------------------------------------

# The menu places these under its canvas: the privacy dialog spawner (a settings button calls its ShowPrivacyUI)
# and the splash cover that comes up for 5 s before an app-open ad.
def menu_privacy_spawner():
    return obj("Privacy", [FILL, {"type": "TarnixPrivacyObjectSpawner",
                                  "PortraitStartUI": "template:PrivacyStartPortrait",
                                  "LandscapeStartUI": "template:PrivacyStartLandscape",
                                  "PortraitMenuUI": "template:PrivacyMenuPortrait",
                                  "LandscapeMenuUI": "template:PrivacyMenuLandscape"}], oid="self")


def splash_cover():
    return obj("Splash Cover", [FILL, {"type": "TarnixSplashScreenManager",
                                       "SplashScreenPortraitTemplate": "template:TarnixSplashPortrait",
                                       "SplashScreenLandscapeTemplate": "template:TarnixSplashLandscape"}],
               oid="self")


# --- the splash scene --------------------------------------------------------------------------------------

def scene():
    return {"objects": [
        obj("TarnixSDK", [
            {"type": "TarnixEventManager"},
            {"type": "TarnixSDK"},
            {"type": "TarnixAdManager"},
            {"type": "TarnixAnalyticsManager", "analyticsObject": "template:AnalyticsSdk"},
            {"type": "TarnixCMPManager"},
        ], oid="sdk"),
        {"name": "Main Camera", "tag": "MainCamera",
         "components": [{"type": "Camera", "backgroundColor": [0.08, 0.1, 0.14]}]},
        obj("Canvas", [{"type": "Canvas", "referenceResolution": [1920, 1080]}, {"type": "RectTransform"}], [
            obj("Splash", [FILL, {"type": "TarnixSplashScreenManager",
                                  "SplashScreenPortraitTemplate": "template:TarnixSplashPortrait",
                                  "SplashScreenLandscapeTemplate": "template:TarnixSplashLandscape",
                                  "NextSceneIndex": 1}], oid="splash"),
            obj("Privacy", [FILL, {"type": "TarnixPrivacyObjectSpawner",
                                   "PortraitStartUI": "template:PrivacyStartPortrait",
                                   "LandscapeStartUI": "template:PrivacyStartLandscape",
                                   "PortraitMenuUI": "template:PrivacyMenuPortrait",
                                   "LandscapeMenuUI": "template:PrivacyMenuLandscape"}], oid="privacy"),
        ]),
    ]}


# --- the logo ----------------------------------------------------------------------------------------------

GLYPHS = {  # 5 x 7, '#' set
    "G": [" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ### "],
    "R": ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    "I": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"],
    "D": ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    "L": ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    "O": [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "C": [" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "],
    "K": ["#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"],
}


def logo_png(path):
    w, h = 1000, 400
    px = [[(0, 0, 0, 0)] * w for _ in range(h)]  # top row first

    def box(x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(h, y1)):
            row = px[y]
            for x in range(max(0, x0), min(w, x1)):
                row[x] = c

    # Skyline behind the word.
    heights = [120, 170, 90, 210, 140, 250, 110, 190, 150, 230, 100, 175, 130, 205, 95]
    bw = w // len(heights)
    for i, bh in enumerate(heights):
        box(i * bw + 6, 250 - bh, (i + 1) * bw - 6, 250, (0.24, 0.28, 0.36, 1))
        for wy in range(250 - bh + 14, 240, 26):
            for wx in range(i * bw + 16, (i + 1) * bw - 20, 22):
                if (wx + wy + i) % 3:
                    box(wx, wy, wx + 10, wy + 12, (0.98, 0.83, 0.35, 1))
    # The road and its stripe.
    box(0, 250, w, 400, (0.14, 0.15, 0.18, 1))
    for x in range(20, w, 120):
        box(x, 378, x + 70, 388, (0.98, 0.8, 0.2, 1))
    # The word, in blocks of 14 px with a dark shadow.
    word, cell = "GRIDLOCK", 14
    total = len(word) * 6 * cell - cell
    x0, y0 = (w - total) // 2, 262
    for shadow, colour in ((5, (0.02, 0.02, 0.03, 1)), (0, (1, 0.78, 0.12, 1))):
        for n, ch in enumerate(word):
            for gy, line in enumerate(GLYPHS[ch]):
                for gx, mark in enumerate(line):
                    if mark == "#":
                        x = x0 + (n * 6 + gx) * cell + shadow
                        y = y0 + gy * cell + shadow - 60
                        box(x, y, x + cell, y + cell, colour)

    write_png(path, w, h, [bytes(int(round(v * 255)) for p in row for v in p) for row in px])


def write(rel, doc):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")


def main():
    write("templates/TarnixSplashLandscape.json", splash(False))
    write("templates/TarnixSplashPortrait.json", splash(True))
    for start in (True, False):
        for portrait in (True, False):
            name = "Privacy" + ("Start" if start else "Menu") + ("Portrait" if portrait else "Landscape")
            write("templates/" + name + ".json", privacy(start, portrait))
    write("templates/TarnixPrivacySpawner.json", menu_privacy_spawner())
    write("templates/TarnixSplashCover.json", splash_cover())
    write("templates/AnalyticsSdk.json", obj("AnalyticsSdk", [{"type": "AnalyticsSdkSettings", "build": "1.0"}]))
    write("scenes/Tarnix_SplashScreen.json", scene())
    os.makedirs(os.path.join(ROOT, "sprites"), exist_ok=True)
    logo_png(os.path.join(ROOT, "sprites", "GridlockLogo.png"))


if __name__ == "__main__":
    main()
