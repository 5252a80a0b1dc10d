#!/usr/bin/env python3
"""Writes content/scenes/Main Menu.json, the menu's sprites (content/sprites/Menu*.png) and the playable
characters' models of the player in content/scenes/Gameplay.json (the rest of that scene is left as it is).

    python3 tools/main_menu_scene.py

The characters' looks live here once, so the model on the menu's turntable and the one in play always match.
Character 0 is the Player template's own "Model"; the play scene adds "Model 1" to "Model 4" beside it.

The menu is laid out for a 1280x720 reference screen that scales with the screen's height, so a wide phone
(2340x1080) gets the same layout with more room at the sides. Panels, by the index the menu opens them with:
0 home, 1 characters, 2 play modes, 3 settings, 4 how to play, 8 loading (5 to 7 are unused).
"""
import json
import os

from ui_json import WHITE, call, image, obj, rect, text, write_png

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

INK = [0.07, 0.08, 0.11, 1]
CARD = [0.09, 0.11, 0.16, 0.88]
ORANGE = [1.0, 0.62, 0.12, 1]
GREEN = [0.22, 0.72, 0.36, 1]
PURPLE = [0.52, 0.33, 0.85, 1]
SLATE = [0.2, 0.24, 0.32, 1]
DIM = [0.72, 0.76, 0.84, 1]
GOLD = [1.0, 0.82, 0.2, 1]

MENU = "#menu:MainMenuControllerStack"
SELECTION = "#menu:PlayerSelectionController"
SETTINGS = "#menu:SettingsController"
PRIVACY = "#privacy:TarnixPrivacyObjectSpawner"

# The five playable characters: name, price, stats (health, energy, power, speed) and look. Each differs in
# build and clothing from the others and from the city's people (blue-grey civilians, navy officers, red
# enemies).
CHARACTERS = [
    # Must match the Player template's "Model".
    {"name": "ROOK", "price": 0, "specs": [0.5, 0.5, 0.45, 0.55],
     "look": {"bodyColor": [0.2, 0.3, 0.7, 1], "legColor": [0.13, 0.13, 0.15, 1],
              "sleeveColor": [0.2, 0.3, 0.7, 1]}, "scale": [1, 1, 1]},
    {"name": "VIPER", "price": 500, "specs": [0.4, 0.8, 0.5, 0.85],
     "look": {"bodyColor": [0.1, 0.62, 0.38, 1], "legColor": [0.08, 0.08, 0.09, 1],
              "sleeveColor": [0.1, 0.62, 0.38, 1], "skinColor": [0.55, 0.38, 0.26, 1], "bulk": 0.85},
     "scale": [0.97, 1.02, 0.97]},
    {"name": "TANK", "price": 1200, "specs": [0.95, 0.4, 0.9, 0.3],
     "look": {"bodyColor": [0.36, 0.38, 0.22, 1], "legColor": [0.42, 0.3, 0.18, 1],
              "skinColor": [0.74, 0.55, 0.42, 1], "bulk": 1.35}, "scale": [1.08, 1.05, 1.08]},
    {"name": "GHOST", "price": 2000, "specs": [0.6, 0.7, 0.75, 0.75],
     "look": {"bodyColor": [0.12, 0.12, 0.14, 1], "legColor": [0.12, 0.12, 0.14, 1],
              "sleeveColor": [0.12, 0.12, 0.14, 1], "headColor": [0.2, 0.2, 0.22, 1],
              "skinColor": [0.8, 0.62, 0.5, 1]}, "scale": [1, 1, 1]},
    {"name": "NOVA", "price": 3500, "specs": [0.75, 0.9, 0.8, 0.9],
     "look": {"bodyColor": [0.92, 0.2, 0.62, 1], "legColor": [0.93, 0.9, 0.86, 1],
              "skinColor": [0.95, 0.78, 0.64, 1], "headColor": [0.98, 0.86, 0.2, 1], "bulk": 0.95},
     "scale": [0.96, 0.97, 0.96]},
]


def fill():
    return rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])


def at(anchor, pos, size, pivot=None):
    return rect(anchor, anchor, pivot or anchor, pos, size)


def label(name, value, size, placement, color=WHITE, align="middleCenter", bold=False, oid=None):
    return obj(name, [placement, text(value, size, color, align, bold)], oid=oid)


def button(name, caption, placement, color, clicks, oid=None, size=28, caption_color=WHITE, sprite=None,
           children=None, caption_id=None, active=None):
    kids = [label("Label", caption, size, fill(), caption_color, bold=True, oid=caption_id)]
    return obj(name, [placement, image(color, sprite), {"type": "Button", "onClick": clicks}],
               kids + (children or []), oid=oid, active=active)


def back_button():
    back = button("Back", "BACK", at([0, 0], [32, 28], [200, 64]), SLATE,
                  [call(MENU, "RemoveLastPanelFormStack")], size=24)
    back["components"].append({"type": "PadBack"})  # a pad's B goes back too
    return back


def header(value):
    return label("Title", value, 40, at([0.5, 1], [0, -30], [900, 56]), WHITE, bold=True)


def panel(name, oid, children, shade=None):
    comps = [fill()]
    if shade:
        comps.append(image(shade, raycast=False))
    return obj(name, comps, children, oid=oid, active=False)


def home_panel():
    buttons = [
        ("Play", "PLAY", ORANGE, INK, 88, 40, [call(MENU, "AddPanelToStackAndLoad", 2)]),
        ("Characters", "CHARACTERS", SLATE, WHITE, 70, 28, [call(MENU, "AddPanelToStackAndLoad", 1)]),
        ("Settings", "SETTINGS", SLATE, WHITE, 70, 28, [call(MENU, "AddPanelToStackAndLoad", 3)]),
        ("How To Play", "HOW TO PLAY", SLATE, WHITE, 70, 28, [call(MENU, "AddPanelToStackAndLoad", 4)]),
    ]
    kids = [
        obj("Shade", [rect([0, 0], [0, 1], [0, 0.5], [0, 0], [520, 0]), image([0.04, 0.05, 0.08, 0.72], raycast=False)]),
        label("Title", "GRIDLOCK", 84, at([0, 1], [56, -70], [600, 100]), ORANGE, "middleLeft", True),
        label("Subtitle", "CITY ACTION", 26, at([0, 1], [60, -160], [600, 36]), DIM, "middleLeft", True),
    ]
    y = -240
    for name, caption, color, ink, height, size, clicks in buttons:
        kids.append(button(name, caption, at([0, 1], [56, y], [400, height]), color, clicks, oid="home" + name.replace(" ", ""),
                           size=size, caption_color=ink))
        y -= height + 18
    kids.append(label("Hint", "Pick a character, then hit the streets.", 20, at([0, 0], [60, 30], [460, 30]), DIM,
                      "middleLeft"))
    return panel("Home", "homePanel", kids)


def stat_row(index, caption, y):
    return obj("Stat " + caption.title(), [at([0, 1], [24, y], [312, 44])], [
        label("Label", caption, 20, at([0, 0.5], [0, 0], [110, 30]), DIM, "middleLeft", True),
        obj("Track", [rect([0, 0.5], [1, 0.5], [0, 0.5], [118, 0], [-118, 18]), image([0.2, 0.22, 0.28, 1], raycast=False)], [
            obj("Fill", [fill(), image(ORANGE, raycast=False, imageType="filled")], oid="statFill%d" % index)
        ]),
    ])


def characters_panel():
    kids = [header("CHOOSE YOUR CHARACTER")]
    y = -110
    for i, c in enumerate(CHARACTERS):
        swatch = obj("Swatch", [at([0, 0.5], [16, 0], [36, 36], [0, 0.5]), image(c["look"]["bodyColor"], raycast=False)])
        price = "OWNED" if i == 0 else "%d" % c["price"]
        kids.append(obj("Character %d" % i, [at([0, 1], [32, y], [300, 86]), image(WHITE, "sprite:MenuSlot"),
                                              {"type": "Button", "onClick": [call(SELECTION, "SelectPlayer", i)]}],
                        [swatch,
                         label("Name", c["name"], 28, at([0, 0.5], [66, 12], [220, 36], [0, 0.5]), WHITE, "middleLeft", True),
                         label("Price", price, 18, at([0, 0.5], [66, -18], [220, 26], [0, 0.5]), GOLD, "middleLeft")],
                        oid="character%d" % i))
        y -= 100
    card = [label("Stats", "STATS", 24, at([0.5, 1], [0, -14], [300, 34]), WHITE, bold=True)]
    for index, caption in enumerate(["HEALTH", "ENERGY", "POWER", "SPEED"]):
        card.append(stat_row(index, caption, -56 - 50 * index))
    card += [
        button("Play", "PLAY", at([0.5, 0], [0, 24], [312, 76]), GREEN, [call(SELECTION, "LoadGameplay")],
               oid="characterPlay", size=34),
        button("Buy", "BUY", at([0.5, 0], [0, 24], [312, 76]), ORANGE, [call(SELECTION, "BuyPlayer")],
               oid="characterBuy", size=30, caption_color=INK, active=False, children=[
                   obj("Coin", [at([0, 0.5], [20, 0], [34, 34], [0, 0.5]), image(WHITE, "sprite:MenuCoin", raycast=False)]),
                   label("Price", "0", 28, at([1, 0.5], [-20, 0], [120, 40], [1, 0.5]), INK, "middleRight", True,
                         oid="characterPrice"),
               ]),
        obj("Not Enough Cash", [at([0.5, 0], [0, 176], [312, 40]), image([0.75, 0.16, 0.14, 1], raycast=False)],
            [label("Label", "NOT ENOUGH COINS", 20, fill(), WHITE, bold=True)], oid="notEnoughCash", active=False),
        obj("Ad Not Completed", [at([0.5, 0], [0, 176], [312, 40]), image([0.75, 0.16, 0.14, 1], raycast=False)],
            [label("Label", "NO REWARD: AD NOT FINISHED", 18, fill(), WHITE, bold=True)], oid="adNotCompleted",
            active=False),
        # The rewarded ad itself covers the screen while it plays; its reward unlocks the character.
        button("Watch Ad", "WATCH AD TO UNLOCK", at([0.5, 0], [0, 112], [312, 56]), PURPLE,
               [call(SELECTION, "WatchAd")], oid="characterAd", size=22, active=False),
    ]
    kids.append(obj("Details", [rect([1, 0], [1, 1], [1, 0.5], [-32, -20], [360, -160]), image(CARD, raycast=False)], card))
    kids.append(back_button())
    return panel("Characters", "charactersPanel", kids)


def modes_panel():
    card = obj("Story", [at([0.5, 0.5], [0, 0], [600, 380]), image(CARD, raycast=False),
                         {"type": "SavedLevelText", "label": "#savedLevel:Text"}], [
        label("Name", "STORY MISSIONS", 36, at([0.5, 1], [0, -36], [560, 50]), ORANGE, bold=True),
        label("Level", "MISSION 1", 26, at([0.5, 1], [0, -84], [560, 36]), GOLD, bold=True, oid="savedLevel"),
        label("About", "Steal cars, clear gangs and shake off the police, one mission after another.", 22,
              at([0.5, 1], [0, -124], [500, 90]), DIM, "upperCenter"),
        button("Start", "START", at([0.5, 0], [0, 32], [320, 76]), GREEN, [call(MENU, "StartLoading")],
               oid="modeStart", size=34),
    ])
    return panel("Modes", "modesPanel", [header("PLAY"), card, back_button()], shade=[0.04, 0.05, 0.08, 0.8])


# The settings panel's tabs, in the order of SettingsController's panels; they share the card's width.
SETTINGS_TABS = ["GAME", "AUDIO", "LOOK", "ACCESS", "DISPLAY"]


def tab_bar(selected):
    tabs = []
    step = 600 / len(SETTINGS_TABS)
    for i, caption in enumerate(SETTINGS_TABS):
        color = ORANGE if i == selected else SLATE
        ink = INK if i == selected else WHITE
        x = -300 + step * (i + 0.5)
        tabs.append(button("Tab " + caption.title(), caption, at([0.5, 1], [x, -24], [step - 12, 56]), color,
                           [call(SETTINGS, "ShowPanel", i)], oid="settingsTab%d%d" % (selected, i), size=20,
                           caption_color=ink))
    return tabs


def choice_row(name, title, y, captions, clicks, marker_ids):
    kids = [label("Label", title, 22, at([0, 1], [0, 0], [560, 30], [0, 1]), DIM, "middleLeft", True)]
    for i, caption in enumerate(captions):
        marker = obj("Selected", [rect([0, 0], [1, 0], [0.5, 0], [0, -12], [0, 6]), image(ORANGE, raycast=False)],
                     oid=marker_ids[i], active=False)
        kids.append(button(caption.title(), caption, at([0, 1], [180 * i, -40], [168, 60], [0, 1]), SLATE,
                           clicks(i), oid=name + caption.title(), size=22, children=[marker]))
    return obj(name, [at([0.5, 1], [0, y], [560, 120], [0.5, 1])], kids)


def game_settings():
    controls = obj("Controls", [at([0.5, 1], [0, -110], [560, 150], [0.5, 1])], [
        label("Label", "DRIVING CONTROLS", 22, at([0, 1], [0, 0], [560, 30], [0, 1]), DIM, "middleLeft", True),
        button("Change", "BUTTONS", at([0, 1], [0, -40], [540, 60], [0, 1]), SLATE, [call(SETTINGS, "ChangeBtnControls")],
               oid="controlsButton", size=26, caption_id="controlsText"),
    ] + [obj("Scheme %d" % i, [at([0, 1], [180 * i, -112], [168, 30], [0, 1])], [
        label("Label", caption, 16, fill(), DIM),
        obj("Selected", [rect([0, 0], [1, 0], [0.5, 0], [0, 0], [0, 5]), image(ORANGE, raycast=False)],
            oid="scheme%d" % i, active=False),
    ]) for i, caption in enumerate(["BUTTONS", "TILT", "WHEEL"])])
    graphics = choice_row("Graphics", "GRAPHICS", -290, ["LOW", "MEDIUM", "HIGH"],
                          lambda i: [call(SETTINGS, "SelectGraphics", i)], ["graphics%d" % i for i in range(3)])
    # The consent given on the first start can be reviewed here: the services' menu dialog opens over the menu.
    privacy = button("Privacy", "PRIVACY SETTINGS", at([0.5, 1], [-10, -428], [540, 60], [0.5, 1]), SLATE,
                     [call(PRIVACY, "ShowPrivacyUI")], oid="privacyButton", size=24)
    return obj("Game", [fill()], tab_bar(0) + [controls, graphics, privacy], oid="settingsGame", active=False)


def volume_row(name, title, y, slider_id, toggle_id, text_id, set_op, toggle_op):
    return obj(name, [at([0.5, 1], [0, y], [560, 110], [0.5, 1])], [
        label("Label", title, 22, at([0, 1], [0, 0], [300, 30], [0, 1]), DIM, "middleLeft", True),
        obj("Slider", [at([0, 1], [0, -48], [380, 44], [0, 1]), image([0, 0, 0, 0]),
                       {"type": "Slider", "onValueChanged": [call(SETTINGS, set_op)], "trackColor": [0.2, 0.22, 0.28, 1],
                        "fillColor": ORANGE, "handleColor": WHITE, "handleWidth": 22}], oid=slider_id),
        button("Toggle", "ON", at([1, 1], [0, -42], [140, 56], [1, 1]), SLATE, [call(SETTINGS, toggle_op)],
               oid=toggle_id, size=24, caption_id=text_id),
    ])


def audio_settings():
    rows = [volume_row("Music", "MUSIC", -110, "musicSlider", "musicToggle", "musicText", "SetMusicVolume",
                       "ChangeBtnMusic"),
            volume_row("Sound", "SOUND", -250, "soundSlider", "soundToggle", "soundText", "SetSoundVolume",
                       "ChangeBtnSound")]
    return obj("Audio", [fill()], tab_bar(1) + rows, oid="settingsAudio", active=False)


def button_row(controller, name, title, y, caption, operation, text_id, size=22, label_width=360,
               button_width=180):
    """A settings row: its title on the left, a button on the right whose caption shows the value and whose
    press calls `operation` on `controller`."""
    return obj(name, [at([0.5, 1], [0, y], [560, 80], [0.5, 1])], [
        label("Label", title, 22, at([0, 1], [0, -20], [label_width, 56], [0, 1]), DIM, "middleLeft", True),
        button("Change", caption, at([1, 1], [0, -20], [button_width, 56], [1, 1]), SLATE,
               [call(controller, operation)], oid=text_id.replace("Text", "Button"), size=size, caption_id=text_id),
    ])


def page_hint(value):
    """One line of help at the foot of a settings page."""
    return label("Hint", value, 16, at([0.5, 0], [0, 10], [600, 24], [0.5, 0]), DIM)


def look_row(name, title, y, caption, operation, text_id):
    return button_row(SETTINGS, name, title, y, caption, operation, text_id, size=24)


def look_settings():
    rows = [look_row("Touch Sensitivity", "TOUCH LOOK SPEED", -100, "1x", "ChangeTouchSensitivity", "lookTouchText"),
            look_row("Pad Sensitivity", "PAD LOOK SPEED", -180, "1x", "ChangePadSensitivity", "lookPadText"),
            look_row("Invert", "INVERT VERTICAL LOOK", -260, "OFF", "ChangeInvertLook", "lookInvertText"),
            look_row("Aim Mode", "AIM BUTTON", -340, "TOGGLE", "ChangeAimMode", "lookAimText"),
            rumble_row()]
    return obj("Look", [fill()], tab_bar(2) + rows, oid="settingsLook", active=False)


def rumble_row():
    """The pad's rumble switch (on until the player switches it off), last on the LOOK tab."""
    return look_row("Rumble", "PAD RUMBLE", -420, "ON", "ChangeRumble", "lookRumbleText")


def rumble_fields():
    """The settings controller's side of the rumble row."""
    return {"rumbleTxt": "#lookRumbleText:Text"}


ACCESS = "#settingsAccess:AccessSettingsController"


def access_settings():
    """Left-handed controls, the touch layout's reset, slow motion, the colour-blind HUD and the HUD's text
    size. Its controller sits on the page itself, so it shows the saved values when the page first opens."""
    def row(name, title, y, caption, operation, text_id):
        return button_row(ACCESS, name, title, y, caption, operation, text_id)
    rows = [row("Left Handed", "LEFT-HANDED CONTROLS", -92, "OFF", "ChangeLeftHanded", "accessLeftHandedText"),
            row("Touch Layout", "TOUCH LAYOUT", -166, "DEFAULT", "ResetTouchLayout", "accessLayoutText"),
            row("Slow Motion", "SLOW MOTION", -240, "ON", "ChangeSlowMotion", "accessSlowMotionText"),
            row("Colour Blind", "COLOUR-BLIND HUD", -314, "OFF", "ChangeColourBlind", "accessColourBlindText"),
            row("Text Size", "HUD TEXT SIZE", -388, "NORMAL", "ChangeTextSize", "accessTextSizeText")]
    hint = page_hint("Move and resize the controls in play: pause, SETTINGS, TOUCH LAYOUT.")
    controller = {"type": "AccessSettingsController", "leftHandedTxt": "#accessLeftHandedText:Text",
                  "layoutTxt": "#accessLayoutText:Text", "slowMotionTxt": "#accessSlowMotionText:Text",
                  "colourBlindTxt": "#accessColourBlindText:Text", "textSizeTxt": "#accessTextSizeText:Text"}
    return obj("Access", [fill(), controller], tab_bar(3) + rows + [hint], oid="settingsAccess", active=False)


DISPLAY = "#settingsDisplay:DisplaySettingsController"


def display_settings():
    """The window: its mode, resolution, frame-rate cap and vsync. Its controller sits on the page itself and
    shows what the window does now (the command line's --windowed and --size hold for one run, unsaved)."""
    def row(name, title, y, caption, operation, text_id):
        return button_row(DISPLAY, name, title, y, caption, operation, text_id, label_width=320, button_width=220)
    rows = [row("Window Mode", "WINDOW", -92, "BORDERLESS", "ChangeWindowMode", "displayModeText"),
            row("Resolution", "RESOLUTION", -166, "DESKTOP", "ChangeResolution", "displayResolutionText"),
            row("Frame Rate", "FRAME RATE CAP", -240, "OFF", "ChangeFrameRateCap", "displayFrameRateText"),
            row("VSync", "VSYNC", -314, "ON", "ChangeVSync", "displayVSyncText")]
    hint = page_hint("BORDERLESS covers the desktop. Graphics level: GAME tab.")
    controller = {"type": "DisplaySettingsController", "modeTxt": "#displayModeText:Text",
                  "resolutionTxt": "#displayResolutionText:Text", "frameRateTxt": "#displayFrameRateText:Text",
                  "vsyncTxt": "#displayVSyncText:Text"}
    return obj("Display", [fill(), controller], tab_bar(4) + rows + [hint], oid="settingsDisplay", active=False)


def settings_panel():
    card = obj("Card", [at([0.5, 0.5], [0, -14], [640, 520]), image(CARD, raycast=False)],
               [game_settings(), audio_settings(), look_settings(), access_settings(), display_settings()])
    return panel("Settings", "settingsPanel", [header("SETTINGS"), card, back_button()], shade=[0.04, 0.05, 0.08, 0.8])


def how_to_play_panel():
    lines = ("Left thumbstick (or W A S D): walk; push it far to run.\n"
             "Drag on the right half of the screen: look around.\n"
             "Fire, aim, jump, reload and weapon buttons on the right.\n"
             "Walk up to a car and press Get in; drive with the controls chosen in the settings.\n"
             "Pick up the cash that fallen people drop and spend it on new characters.")
    paragraph = text(lines, 24, WHITE, "upperLeft")
    paragraph["lineSpacing"] = 1.35
    card = obj("Card", [at([0.5, 0.5], [0, -10], [820, 360]), image(CARD, raycast=False)], [
        obj("Text", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-60, -60]), paragraph])])
    return panel("How To Play", "howToPlayPanel", [header("HOW TO PLAY"), card, back_button()],
                 shade=[0.04, 0.05, 0.08, 0.8])


def loading_panel():
    return panel("Loading", "loadingPanel", [
        label("Title", "GRIDLOCK", 72, at([0.5, 0.5], [0, 110], [800, 90]), ORANGE, bold=True),
        label("Label", "LOADING THE CITY...", 28, at([0.5, 0.5], [0, 0], [800, 40]), WHITE, bold=True),
        obj("Bar", [at([0.5, 0.5], [0, -60], [720, 26]), image([0, 0, 0, 0], raycast=False),
                    {"type": "Slider", "interactable": False, "trackColor": [0.2, 0.22, 0.28, 1], "fillColor": ORANGE,
                     "handleColor": [0, 0, 0, 0], "handleWidth": 0}], oid="loadingBar"),
        label("Tip", "Tip: officers give up the chase once you are far enough away.", 20,
              at([0.5, 0], [0, 60], [900, 30]), DIM),
    ], shade=INK)


def canvas():
    coins = obj("Coins", [at([1, 1], [-32, -24], [220, 60]), image(CARD, raycast=False)], [
        obj("Coin", [at([0, 0.5], [14, 0], [36, 36], [0, 0.5]), image(WHITE, "sprite:MenuCoin", raycast=False)]),
        label("Amount", "0", 30, at([1, 0.5], [-16, 0], [150, 44], [1, 0.5]), GOLD, "middleRight", True, oid="coinsText"),
    ], oid="coins")
    ad_cover = obj("Ad Cover", [fill(), image([0, 0, 0, 0.9])], [
        label("Label", "LOADING AD...", 36, at([0.5, 0.5], [0, 0], [600, 60]), WHITE, bold=True)],
        oid="adCover", active=False)
    # Panels first; the coin counter sits above every panel but the loading one; the ad cover above all.
    return obj("Canvas", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1}, fill()],
               [home_panel(), characters_panel(), modes_panel(), settings_panel(), how_to_play_panel(), coins,
                loading_panel(), ad_cover], oid="canvas")


def services_canvas():
    """The services' pieces over the menu, on a canvas of their own laid out like the splash scene's (1920x1080,
    their templates' reference): the privacy dialog spawner that the settings' PRIVACY SETTINGS button opens,
    and the splash cover shown for 5 s before an app-open ad when the game comes back from the background."""
    return obj("Services Canvas", [{"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1,
                                    "sortOrder": 10}, fill()], [
        {"template": "TarnixSplashCover", "id": "splashCover"},
        {"template": "TarnixPrivacySpawner", "id": "privacy"},
    ], oid="servicesCanvas")


def menu_root():
    ref = lambda oid, t=None: "#" + oid + (":" + t if t else "")
    panels = [ref("homePanel"), ref("charactersPanel"), ref("modesPanel"), ref("settingsPanel"),
              ref("howToPlayPanel"), None, None, None, ref("loadingPanel")]
    return obj("Menu", [
        {"type": "MainMenuControllerStack", "panels": panels, "totalCoinsText": ref("coinsText", "Text"),
         "loadingSlider": ref("loadingBar", "Slider"), "loadingSpeed": 2.5, "loadingAdScreen": ref("adCover")},
        {"type": "PlayerSelectionController", "totalPlayers": len(CHARACTERS),
         "playerPrices": [c["price"] for c in CHARACTERS],
         "playerButtons": [ref("character%d" % i, "Button") for i in range(len(CHARACTERS))],
         "skins": [ref("model%d" % i) for i in range(len(CHARACTERS))],
         "selectedSprite": "sprite:MenuSlotSelected", "defaultSprite": "sprite:MenuSlot",
         "playButton": ref("characterPlay"), "buyButton": ref("characterBuy"), "adButton": ref("characterAd"),
         "priceText": ref("characterPrice", "Text"),
         "playerSpecs": [dict(zip(["health", "energy", "power", "speed"], c["specs"])) for c in CHARACTERS],
         "playerSpecsFillBars": [ref("statFill%d" % i, "Image") for i in range(4)],
         "notEnoughCashNotice": ref("notEnoughCash"), "adNotCompletedNotice": ref("adNotCompleted")},
        {"type": "SettingsController", "panels": [ref("settingsGame"), ref("settingsAudio"), ref("settingsLook"),
                                                ref("settingsAccess"), ref("settingsDisplay")],
         "controlsSelected": [ref("scheme%d" % i) for i in range(3)], "controlsTxt": ref("controlsText", "Text"),
         "graphicsSelected": [ref("graphics%d" % i) for i in range(3)],
         "musicSource": "#sounds/Music:AudioSource", "mainSource": "#sounds:AudioSource",
         "musicTxt": ref("musicText", "Text"), "sound": [ref("clickPlayer", "AudioSource")],
         "soundTxt": ref("soundText", "Text"), "musicSlider": ref("musicSlider", "Slider"),
         "soundSlider": ref("soundSlider", "Slider"),
         "touchSensitivityTxt": ref("lookTouchText", "Text"), "padSensitivityTxt": ref("lookPadText", "Text"),
         "invertLookTxt": ref("lookInvertText", "Text"), "aimModeTxt": ref("lookAimText", "Text"),
         **rumble_fields()},
    ], oid="menu")


def stand():
    """The chosen character turning on its stand in front of the camera: beside the home panel's buttons and
    in the middle of the character panel; the other panels' shades dim it."""
    models = []
    for i, c in enumerate(CHARACTERS):
        look = {"type": "HumanoidRenderer"}
        look.update(c["look"])
        models.append({"name": "Model %d" % i, "id": "model%d" % i, "active": i == 0, "scale": c["scale"],
                       "components": [{"type": "Animator", "controller": "controller:Toolkit Walker"},
                                      {"type": "HumanoidPoser"}, look]})
    return [{"name": "Stand", "position": [0, 0.04, 0], "scale": [1.5, 0.04, 1.5],
             "components": [{"type": "MeshFilter", "mesh": "Cylinder"},
                            {"type": "MeshRenderer", "material": {"color": [0.95, 0.6, 0.15]}}]},
            {"name": "Turntable", "id": "turntable", "position": [0, 0.08, 0], "rotation": [0, 200, 0],
             "components": [{"type": "Turntable", "degreesPerSecond": 24}], "children": models}]


def world():
    def block(name, pos, size, color):
        return {"name": name, "position": pos, "scale": size,
                "components": [{"type": "MeshFilter", "mesh": "Box"},
                               {"type": "MeshRenderer", "material": {"color": color}}]}
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.05, -4.3], "rotation": [4, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 45, "backgroundColor": [0.98, 0.6, 0.38]}]},
        {"name": "Sun", "rotation": [35, -30, 0], "components": [{"type": "Light", "lightType": "Directional",
                                                                 "intensity": 1.1}]},
        {"name": "Ground", "scale": [12, 1, 12], "components": [
            {"type": "MeshFilter", "mesh": "Plane"}, {"type": "MeshRenderer", "material": {"color": [0.22, 0.23, 0.27]}}]},
    ]
    skyline = [(-9, 14, 3, 9, 3), (-5, 18, 4, 14, 3), (-1, 22, 3, 11, 3), (3, 17, 4, 16, 3), (7.5, 15, 3, 10, 3),
               (11, 20, 4, 13, 3), (-13, 20, 4, 12, 3)]
    for i, (x, z, w, h, d) in enumerate(skyline):
        objects.append(block("Building %d" % (i + 1), [x, h / 2, z], [w, h, d], [0.16 + 0.02 * (i % 3), 0.14, 0.22]))
    return objects + stand()


def scene():
    sounds = {"template": "GameplaySounds", "name": "Sounds", "id": "sounds"}
    click = {"name": "Click Player", "id": "clickPlayer",
             "components": [{"type": "AudioSource", "clip": "clip:Click", "playOnAwake": False}]}
    return {"objects": [{"name": "EventManager", "id": "board", "components": [{"type": "EventManager"}]},
                        sounds, click] + world() + [canvas(), services_canvas(), menu_root()]}


def png(path, width, height, pixel):
    write_png(path, width, height,
              [b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height)])


def rounded(width, height, radius, border, fill_rgb, border_rgb):
    def pixel(x, y):
        cx = min(max(x + 0.5, radius), width - radius)
        cy = min(max(y + 0.5, radius), height - radius)
        d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
        if d > radius:
            return (0, 0, 0, 0)
        edge = min(x, y, width - 1 - x, height - 1 - y)
        inside_border = d > radius - border if (cx != x + 0.5 or cy != y + 0.5) else edge < border
        return tuple(border_rgb if inside_border or edge < border else fill_rgb) + (255,)
    return pixel


def coin(size):
    def pixel(x, y):
        d = ((x + 0.5 - size / 2) ** 2 + (y + 0.5 - size / 2) ** 2) ** 0.5
        if d > size / 2:
            return (0, 0, 0, 0)
        if d > size / 2 - 4 or size / 2 - 13 < d < size / 2 - 10:
            return (214, 150, 20, 255)
        return (255, 208, 60, 255)
    return pixel


def gameplay_models():
    """The play scene's models of characters 1 and up, built like the Player template's own "Model"."""
    models = []
    for i, c in enumerate(CHARACTERS[1:], start=1):
        look = {"type": "HumanoidRenderer"}
        look.update(c["look"])
        models.append({"name": "Model %d" % i, "layer": "Player", "active": False, "scale": c["scale"], "components": [
            {"type": "Animator", "controller": "controller:Player"},
            {"type": "AnimationEventManager"},
            {"type": "HumanoidPoser", "rig": "#player/Arm Rig", "aimConstraint": "#player/Arm Rig:AimConstraint",
             "leftHandIK": "#player/Arm Rig:TwoBoneIKConstraint"},
            look]})
    return models


def update_gameplay():
    path = os.path.join(ROOT, "content", "scenes", "Gameplay.json")
    with open(path) as f:
        scene = json.load(f)
    ids = {o.get("id"): o for o in scene["objects"]}
    ids["player"]["children"] = gameplay_models()
    skins = ["#player/Model"] + ["#player/Model %d" % i for i in range(1, len(CHARACTERS))]
    for c in ids["skins"]["components"]:
        if c["type"] == "PlayerSkinsManager":
            c["skins"] = skins
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


def main():
    sprites = os.path.join(ROOT, "content", "sprites")
    os.makedirs(sprites, exist_ok=True)
    png(os.path.join(sprites, "MenuSlot.png"), 150, 43, rounded(150, 43, 8, 2, (36, 42, 58), (70, 80, 104)))
    png(os.path.join(sprites, "MenuSlotSelected.png"), 150, 43,
        rounded(150, 43, 8, 4, (62, 70, 96), (255, 160, 40)))
    png(os.path.join(sprites, "MenuCoin.png"), 48, 48, coin(48))
    with open(os.path.join(ROOT, "content", "scenes", "Main Menu.json"), "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")
    update_gameplay()


if __name__ == "__main__":
    main()
