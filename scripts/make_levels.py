#!/usr/bin/env python3
"""Writes the menu, the ten race levels and the build manifest.

    scripts/make_levels.py            writes assets/scenes/*.json and assets/build.json
    scripts/make_levels.py --check    exits 1 when the files on disk differ from what it would write

Every level is the same kind of loop in the x-y plane, drawn with boxes:

    y=5   <---- upper floor (gaps to double-jump) ----   |shaft|
          |                                              |     |
    y=0   turn right | finish | turn right | start --->  | pad |wall

Runners start just past the finish facing right, run along the ground to
the launch pad at the right end, are thrown up the shaft beside the right
wall, wall-jump off it onto the upper floor and run left. The upper floor
has gaps: a runner that misses a jump falls back to the ground, is turned
right again before it can reach the finish, and has to go round the shaft
once more. At the left end the upper floor simply ends; runners drop to the
ground, are turned right and cross the finish: one crossing per loop.

Tuning (60 frames per second; the runner adds gravity once per frame):
world gravity -9.81 and gravityMultiplyier 0.1 give -0.981 u/s per frame,
about 58.9 u/s^2. jumpForce 13.5 rises about 1.55 units in 0.23 s, so a
double jump at the apex reaches about 3.1 units and carries a runner at
moveSpeed 6 about 3.4 units further: gaps up to 3.2 units need both jumps,
gaps below 1.8 one. A launch (30 u/s) rises about 7.6 units, past the upper
floor at 5. A wall jump off the shaft wall at about 6 units clears the
upper floor's edge. scripts/make_levels.py and the headless tests measure it.

Only the Python standard library; the output depends on nothing but this file.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(os.path.dirname(HERE), "assets")

LEVEL_COUNT = 10

# Runner tuning, shared by every level (see the module comment).
GRAVITY = [0.0, -9.81, 0.0]
MOVE_SPEED = 6.0
JUMP_FORCE = 13.5
GRAVITY_MULTIPLIER = 0.1

UPPER_Y = 5.0          # top of the upper floor
UPPER_THICKNESS = 0.5
SHAFT_WIDTH = 2.2      # from the upper floor's right end to the right wall
DEPTH = 2.0            # every course box is this deep along z; runners run at z = 0
TRIGGER_LENGTH = 1.5   # along the run: more than one frame's travel at any speed here

PLATFORM_MATERIALS = [
    "materials/platform_coral.json",
    "materials/platform_mint.json",
    "materials/platform_sand.json",
    "materials/platform_slate.json",
    "materials/line_gold.json",
    "materials/line_plum.json",
    "materials/line_teal.json",
    "materials/line_white.json",
]
BACKGROUND_MATERIALS = [
    "materials/background_dusk.json",
    "materials/background_lilac.json",
    "materials/background_meadow.json",
    "materials/background_sky.json",
]
# The bottom banner ad is a 56-pixel strip along the canvas's lower edge: the
# jump control's lower edge stays this far up, clear of the strip. It sits in
# the lower right corner, where it also stays clear of the game-over panel's
# controls in the middle.
JUMP_CONTROL_BOTTOM = 56 + 16

AMBIENCE = ["sounds/ambience1.wav", "sounds/ambience2.wav", "sounds/ambience3.wav"]
READY_SOUND = "sounds/ready.wav"
GO_SOUND = "sounds/go.wav"


def r(value):
    """Rounds so that the files hold short, stable numbers."""
    value = round(float(value), 3)
    return 0.0 if value == 0 else value


def vec(*values):
    return [r(v) for v in values]


def button(name, label, target, component, operation, x, y, width=200, height=48, anchor=(0.5, 0.5)):
    return {
        "name": name,
        "components": [{
            "type": "UIButton", "label": label,
            "anchorX": anchor[0], "anchorY": anchor[1], "offsetX": x, "offsetY": y,
            "width": width, "height": height,
            "onClick": {"target": target, "component": component, "operation": operation},
        }],
    }


# The centre of the screen: the menu's column stays in the middle at any aspect.
MIDDLE = (0.5, 0.5)


def watch_replay_button(x, y, width, height=42):
    """The game-over panel's "Watch replay": a request the window answers by
    showing the race just run; a headless run leaves it unanswered."""
    entry = button("WatchReplay", "Watch replay", None, "ReplayControl", "Watch", x, y, width=width,
                   height=height, anchor=(0.0, 0.0))
    del entry["components"][0]["onClick"]["target"]  # the control on the button's own object
    entry["components"].insert(0, {"type": "ReplayControl"})
    return entry


def label(name, text, x, y, width=300, height=40, anchor=(0.5, 0.0), scale=1.0, obj_id=None, align="left"):
    entry = {
        "name": name,
        "components": [{
            "type": "UILabel", "text": text, "anchorX": anchor[0], "anchorY": anchor[1],
            "offsetX": x, "offsetY": y, "width": width, "height": height, "fontScale": scale,
        }],
    }
    if align != "left":
        entry["components"][0]["alignment"] = align
    if obj_id:
        entry = {"id": obj_id, **entry}
    return entry


# ---------------------------------------------------------------- levels


class Level:
    """The numbers that make one level harder than the one before."""

    def __init__(self, number):
        self.number = number
        i = number - 1
        self.length = 30.0 + 1.5 * i                # x of the right wall's inner face
        self.computer_runners = 5 + (4 * i) // 9    # 5 on level 1 up to 9 on level 10
        self.gap_count = 1 + i // 2                 # 1 to 5 gaps on the upper floor
        self.gap_width = 2.2 + 0.1 * i              # 2.2 to 3.1: past one jump's reach
        # A runner clears a gap only when both rolls succeed, and each missed
        # gap costs a whole trip round the ground floor: five gaps at about
        # 0.92 x 0.89 still leave a clean loop for about one runner in three.
        self.first_jump = 99 - i                    # chance at the edge of a gap: 99 to 90
        self.second_jump = 98 - (10 * i) // 9       # chance over the gap: 98 to 88
        self.shaft_jump = 98 - 2 * i                # wall jump in the shaft (a miss retries): 98 to 80
        self.hop_jump = 30 + 2 * i                  # harmless hops on the ground


def box(name, x0, x1, y0, y1, z_depth=DEPTH, collider=True, mesh="box"):
    """A course box spanning [x0, x1] x [y0, y1], centred on z = 0."""
    size = vec(x1 - x0, y1 - y0, z_depth)
    components = []
    if collider:
        components.append({"type": "BoxCollider", "size": size})
    components.append({"type": "MeshRenderer", "mesh": mesh, "size": size})
    return {"name": name, "position": vec((x0 + x1) / 2, (y0 + y1) / 2, 0.0), "components": components}


def trigger_box(x0, x1, y0, y1):
    """Collider fields for a trigger volume whose object stands at ((x0+x1)/2, y0)."""
    return {"type": "BoxCollider", "size": vec(x1 - x0, y1 - y0, DEPTH),
            "center": vec(0.0, (y1 - y0) / 2, 0.0), "isTrigger": True}


def jump_trigger(name, x0, x1, y0, y1, probability):
    return {
        "name": name, "template": "templates/jump_trigger.json",
        "position": vec((x0 + x1) / 2, y0, 0.0),
        "components": [trigger_box(x0, x1, y0, y1), {"type": "JumpTrigger", "probability": probability}],
    }


def direction_trigger(name, x0, x1, y0, y1, direction):
    return {
        "name": name, "template": "templates/direction_trigger.json",
        "position": vec((x0 + x1) / 2, y0, 0.0),
        "components": [trigger_box(x0, x1, y0, y1), {"type": "DirectionTrigger", "direction": direction}],
    }


def gap_positions(level):
    """Right edges of the upper floor's gaps, spread evenly between the shaft and x = 12."""
    right = level.length - SHAFT_WIDTH - 4.0
    left = 13.0
    count = level.gap_count
    if count == 1:
        return [r((left + right) / 2 + level.gap_width / 2)]
    step = (right - left) / (count - 1)
    return [r(right - k * step) for k in range(count)]


def course(level):
    """Platforms, lines, background and every trigger volume of one level."""
    length = level.length
    upper_right = length - SHAFT_WIDTH
    upper_left = 3.0

    platforms = [
        box("Ground", -3.0, length + 1.0, -1.0, 0.0),
        box("LeftWall", -3.0, -2.0, 0.0, 10.0),
        box("RightWall", length, length + 1.0, 0.0, 12.0),
    ]
    # The upper floor, cut by its gaps (walking left, each gap's right edge first).
    edges = gap_positions(level)
    pieces = []
    x_right = upper_right
    for edge in edges:
        pieces.append((edge, x_right))
        x_right = edge - level.gap_width
    pieces.append((upper_left, x_right))
    for k, (x0, x1) in enumerate(reversed(pieces)):
        platforms.append(box("Upper%d" % (k + 1), x0, x1, UPPER_Y - UPPER_THICKNESS, UPPER_Y))

    # Trim in front of the course: drawn only, out of the runners' plane.
    lines = [box("GroundTrim", -3.0, length + 1.0, -0.15, 0.0, z_depth=0.2, collider=False)]
    for k, (x0, x1) in enumerate(reversed(pieces)):
        lines.append(box("UpperTrim%d" % (k + 1), x0, x1, UPPER_Y - 0.15, UPPER_Y, z_depth=0.2, collider=False))
    for item in lines:
        item["position"][2] = -(DEPTH / 2 + 0.1)

    background = [box("Backdrop", -12.0, length + 10.0, -8.0, 20.0, z_depth=0.2, collider=False,
                      mesh="background")]
    background[0]["position"][2] = 4.0

    triggers = []
    # Dropping off the upper floor's left end, runners are turned back toward the finish.
    triggers.append(direction_trigger("TurnAtLeftEnd", -2.0, 2.5, 0.0, 3.0, "right"))
    finish = {
        "id": "finish", "name": "Finish", "tag": "Finish", "position": vec(5.75, 0.0, 0.0),
        "components": [trigger_box(5.0, 6.5, 0.0, 4.0)],
        "children": [{"name": "FinishBanner", "position": vec(0.0, 4.0, 0.0),
                      "components": [{"type": "MeshRenderer", "mesh": "box", "size": vec(0.3, 0.3, DEPTH),
                                      "material": "materials/line_gold.json"}]}],
    }
    triggers.append(finish)
    # A runner that fell through a gap lands facing left: it is turned here,
    # before the finish, so that missing a jump never shortens the loop.
    triggers.append(direction_trigger("TurnBeforeFinish", 8.0, 9.5, 0.0, 3.0, "right"))

    # Hops on the ground: harmless, the upper floor is far above.
    hop_x = 14.0
    while hop_x < length - 6.0:
        triggers.append(jump_trigger("Hop%d" % int(hop_x), hop_x, hop_x + TRIGGER_LENGTH, 0.0, 3.0,
                                     level.hop_jump))
        hop_x += 9.0

    # The launch pad against the right wall and the wall jump high in the shaft.
    # The wall-jump volume starts high enough that a launched runner is
    # already against the wall (sliding) when it enters, so the jump turns it.
    triggers.append({"name": "LaunchPad", "template": "templates/launch_pad.json",
                     "position": vec(length - 0.7, 0.0, 0.0)})
    triggers.append(jump_trigger("WallJump", length - 1.2, length, UPPER_Y + 1.7, UPPER_Y + 4.7,
                                 level.shaft_jump))

    # Each gap: a jump at its edge and a second one over it.
    for k, edge in enumerate(edges):
        triggers.append(jump_trigger("GapEdge%d" % (k + 1), edge - 0.5, edge + 1.0, UPPER_Y, UPPER_Y + 3.0,
                                     level.first_jump))
        triggers.append(jump_trigger("GapMid%d" % (k + 1), edge - 1.9, edge - 0.4, UPPER_Y, UPPER_Y + 3.0,
                                     level.second_jump))

    groups = [
        {"name": "Platforms", "components": [{"type": "RandomMaterial", "meshType": "platforms"}],
         "children": platforms},
        {"name": "Lines", "components": [{"type": "RandomMaterial", "meshType": "lines"}], "children": lines},
        {"name": "Background", "components": [{"type": "RandomMaterial", "meshType": "background"}],
         "children": background},
        {"name": "Triggers", "children": triggers},
    ]
    return groups


def runners(level):
    """The human runner first, then the computer runners behind it, all facing right."""
    movement = {"type": "CharacterMovement", "moveSpeed": MOVE_SPEED, "jumpForce": JUMP_FORCE,
                "movingRight": True, "gravityMultiplyier": GRAVITY_MULTIPLIER}
    refill = {"component": "CharacterMovement", "operation": "UpdateJumpCount"}
    out = [{
        "id": "player", "name": "Player", "tag": "Player", "template": "templates/runner.json",
        "position": vec(11.0 + 0.8 * level.computer_runners, 0.5, 0.0), "yaw": 90,
        "components": [
            movement,
            {"type": "Animator", "events": [
                {"parameter": "Air", "value": False, "call": refill,
                 "comment": "landing gives the player both jumps back"},
                {"parameter": "Slide", "value": True, "call": refill,
                 "comment": "so does touching a wall, which lets wall jumps chain"},
            ]},
            {"type": "Player"},
            {"type": "RewardLook", "look": "materials/runner_gold.json"},
        ],
    }]
    for k in range(level.computer_runners):
        out.append({
            "name": "Runner%d" % (k + 2), "template": "templates/runner.json",
            "position": vec(11.0 + 0.8 * k, 0.5, 0.0), "yaw": 90,
            "components": [movement, {"type": "AICharacterController"},
                           {"type": "RandomCharacter", "characterData": "data/characters.json"}],
        })
    return out


def race_controls():
    """Match controller, referee, looks, sounds, countdown and camera."""
    countdown_marks = [
        {"clip": "Countdown", "time": float(step),
         "call": {"component": "CounSounds", "operation": "PlaySound", "argument": step}}
        for step in (1, 2, 3, 4)
    ]
    # What the player sees while the countdown sounds: the numbers, then "GO!".
    for time, text in ((0.0, "Ready"), (1.0, "3"), (2.0, "2"), (3.0, "1"), (4.0, "GO!"), (4.45, "")):
        countdown_marks.append({"clip": "Countdown", "time": time,
                                "call": {"component": "UILabel", "operation": "SetText", "argument": text}})
    return [
        {"name": "GameManager", "components": [
            {"type": "GameManager", "wonEffect": "templates/win_effect.json"},
            {"type": "PlaceManager"},
        ]},
        {"name": "Looks", "components": [
            {"type": "RandomMaterialManager", "platformMaterials": PLATFORM_MATERIALS,
             "backgroundMaterials": BACKGROUND_MATERIALS},
        ]},
        {"name": "Ambience", "components": [
            {"type": "AudioSource", "volume": 0.4, "group": "ambience"},
            {"type": "RandomSound", "clips": AMBIENCE},
        ]},
        {"name": "Countdown",
         "comment": "The race starts 4 s after load: ready at 1, 2 and 3 s, go at 4 s. High on the screen, above the runners and their You tag.",
         "components": [
             {"type": "AudioSource"},
             {"type": "CounSounds", "ready": READY_SOUND, "go": GO_SOUND},
             {"type": "UILabel", "text": "", "anchorX": 0.5, "anchorY": 0.07, "offsetX": -150.0,
              "width": 300.0, "height": 90.0, "fontScale": 3.0, "color": [1.0, 0.95, 0.6, 1.0]},
             {"type": "Animator", "clips": [{"name": "Countdown", "length": 4.5, "playOnStart": True}],
              "events": countdown_marks},
             {"type": "RaceBriefing", "courseLabel": "courseLine", "goalLabel": "goalLine"},
         ],
         "children": [
             {"id": "courseLine", "name": "CourseLine", "components": [
                 {"type": "UILabel", "text": "", "anchorX": 0.5, "anchorY": 0.07, "offsetX": -300.0,
                  "offsetY": 88.0, "width": 600.0, "height": 44.0, "fontScale": 1.2, "alignment": "center",
                  "color": [1.0, 1.0, 1.0, 1.0]}]},
             {"id": "goalLine", "name": "GoalLine", "components": [
                 {"type": "UILabel", "text": "", "anchorX": 0.5, "anchorY": 0.07, "offsetX": -380.0,
                  "offsetY": 130.0, "width": 760.0, "height": 44.0, "fontScale": 1.0, "alignment": "center",
                  "color": [1.0, 0.95, 0.6, 1.0]}]},
         ]},
        {"name": "CameraRig", "components": [
            {"type": "FollowCamera", "target": "player", "offset": vec(0.0, 3.0, -14.0)},
            {"type": "CameraController", "playerWonCamera": vec(0.0, 2.0, -4.0)},
        ]},
    ]


def hud():
    """Roster, move hints, leaderboard inside the game-over panel, its three controls, and the jump control."""
    panel = {
        "id": "gameover", "template": "templates/game_over_panel.json",
        "children": [
            {"id": "board", "name": "LeaderBoard",
             "components": [{"type": "UIList", "offsetX": 20, "offsetY": 226, "width": 380, "height": 246,
                             "spacing": 1}]},
            watch_replay_button(20, 480, width=380),
            button("NextRace", "Next race", "hud", "RandomLevel", "LoadRandomLevel", 20, 530, width=185,
                   anchor=(0.0, 0.0)),
            button("ToMenu", "Back to menu", "hud", "LevelLoader", "Reload", 215, 530, width=185,
                   anchor=(0.0, 0.0)),
        ],
    }
    # Bottom centre, above the banner strip and left of the jump control: the
    # camera keeps the player's runner in the middle and above, never here.
    hint_panel = {
        "id": "hintPanel", "name": "HintPanel", "active": False,
        "components": [{"type": "UIImage", "anchorX": 0.5, "anchorY": 1.0, "offsetX": -340,
                        "offsetY": -JUMP_CONTROL_BOTTOM - 66, "width": 680, "height": 60,
                        "color": [0.05, 0.05, 0.08, 0.8]}],
        "children": [
            {"id": "hintText", "name": "HintText",
             "components": [{"type": "UILabel", "text": "", "offsetX": 10, "width": 660, "height": 60,
                             "alignment": "center", "color": [1.0, 0.92, 0.55, 1.0]}]},
        ],
    }
    # What the player uses while racing: hidden with the roster when the
    # match ends, so the result panel has the screen's right side to itself.
    racing = {
        "id": "racing", "name": "RacingControls",
        "children": [
            {"id": "roster", "name": "Roster",
             "components": [{"type": "UIList", "anchorX": 0.0, "anchorY": 0.0, "offsetX": 12, "offsetY": 12,
                             "width": 180, "height": 260, "spacing": 1}]},
            button("JumpControl", "Jump", "player", "CharacterMovement", "Jump", -236, -JUMP_CONTROL_BOTTOM - 72,
                   width=220, height=72, anchor=(1.0, 1.0)),
            {"id": "lapLine", "name": "LapLine", "components": [
                {"type": "UILabel", "text": "", "anchorX": 0.5, "anchorY": 0.0, "offsetX": -150, "offsetY": 12,
                 "width": 300, "height": 44, "fontScale": 1.1, "alignment": "center",
                 "color": [1.0, 1.0, 1.0, 1.0]}]},
            {"id": "callOut", "name": "CallOut", "components": [
                {"type": "UILabel", "text": "", "anchorX": 0.5, "anchorY": 0.0, "offsetX": -360, "offsetY": 64,
                 "width": 720, "height": 56, "fontScale": 1.5, "alignment": "center",
                 "color": [1.0, 0.85, 0.35, 1.0]}]},
        ],
    }
    return [{
        "id": "hud", "name": "HUD",
        "components": [
            {"type": "UI_Manager", "leaderBoard": "board", "leaderPanelTemplate": "templates/leader_row.json",
             "gameOverPanel": "gameover", "playersInfo": "racing"},
            {"type": "UI_PlayersInfo", "infoPanel": "roster", "infoTemplate": "templates/roster_row.json"},
            {"type": "RaceHints", "label": "hintText", "panel": "hintPanel"},
            {"type": "RaceStatus", "lapLabel": "lapLine", "callOut": "callOut"},
            {"type": "RandomLevel"},
            {"type": "LevelLoader"},
        ],
        "children": [racing, hint_panel, panel],
    }]


def level_scene(level):
    return {
        "name": "Level %d" % level.number,
        "comment": "Written by scripts/make_levels.py; change the script, not this file.",
        "gravity": GRAVITY,
        "objects": race_controls() + hud() + course(level) + runners(level),
    }


# ---------------------------------------------------------------- menu


def menu_scene():
    # The panel's controls sit inside it with a margin all round: two answers,
    # then the two links, each row centred.
    consent_buttons = [
        button("Yes", "Yes, personalise", "consent", "gdprscene", "YesButtonPressed", -240, 120, width=230,
               height=52, anchor=(0.5, 0.0)),
        button("No", "No, thanks", "consent", "gdprscene", "NoButtonPressed", 10, 120, width=230, height=52,
               anchor=(0.5, 0.0)),
        button("PrivacyPolicy", "Privacy policy", "consent", "gdprscene", "PrivacyButtonPressed", -240, 196,
               width=230, height=44, anchor=(0.5, 0.0)),
        button("Terms", "Terms", "consent", "gdprscene", "TermsButtonPressed", 10, 196, width=230, height=44,
               anchor=(0.5, 0.0)),
    ]
    consent_panel = {
        "name": "ConsentPanel",
        "components": [{"type": "UIImage", "anchorX": 0.5, "anchorY": 0.5, "offsetX": -280, "offsetY": -140,
                        "width": 560, "height": 280, "color": [0.1, 0.11, 0.16, 1.0]}],
        "children": [
            label("Question", "May we show you personalised ads?", -250, 24, width=500, anchor=(0.5, 0.0)),
            label("Note", "You can change your answer later with the Privacy button.", -250, 70, width=500,
                  height=30, anchor=(0.5, 0.0), scale=0.65, obj_id="consentNote"),
        ] + consent_buttons,
    }
    return {
        "name": "Menu",
        "comment": "Written by scripts/make_levels.py; change the script, not this file.",
        "gravity": GRAVITY,
        "objects": [
            {"name": "Backdrop", "comment": "Deep blue behind the menu: white text on it reads at 17:1.",
             "components": [{"type": "UIImage", "width": 1280, "height": 720, "color": [0.07, 0.1, 0.19, 1.0]}]},
            {"name": "Services", "comment": "The ad facade; it keeps itself across scene loads.",
             "components": [{"type": "ServicesManager"}]},
            {"name": "AdsStart", "components": [{"type": "AdsInitializer"}]},
            {"id": "menu", "name": "Menu",
             "components": [
                 {"type": "UI_MenuProgressBar", "currentLevel": "current", "nextLevel": "next",
                  "playerName": "name", "progressBar": "bar", "gdpr": "consent"},
                 {"type": "UI_Transition", "anim": "fade", "lastLevel": LEVEL_COUNT},
                 {"type": "MenuRequests", "quitButton": "quit"},
             ],
             "children": [
                 label("Title", "LAPOUT", -300, -300, width=600, height=100, scale=2.5, align="center",
                       anchor=MIDDLE),
                 label("LevelCaption", "Level", -260, -160, width=120, anchor=MIDDLE),
                 label("CurrentLevel", "1", -140, -160, width=60, obj_id="current", anchor=MIDDLE),
                 label("NextLevel", "2", 220, -160, width=60, obj_id="next", anchor=MIDDLE),
                 {"name": "ProgressBack", "components": [{
                     "type": "UIImage", "anchorX": 0.5, "anchorY": 0.5, "offsetX": -70, "offsetY": -150,
                     "width": 280, "height": 20, "color": [0.24, 0.28, 0.4, 1.0]}]},
                 {"id": "bar", "name": "ProgressBar", "components": [{
                     "type": "UIImage", "anchorX": 0.5, "anchorY": 0.5, "offsetX": -70, "offsetY": -150,
                     "width": 280, "height": 20, "fillAmount": 0, "color": [0.3, 0.85, 0.4, 1.0]}]},
                 label("NameCaption", "Your name", -200, -94, width=280, height=30, scale=0.7, anchor=MIDDLE),
                 {"id": "name", "name": "NameField", "components": [{
                     "type": "UIInputField", "anchorX": 0.5, "anchorY": 0.5, "offsetX": -200, "offsetY": -60,
                     "width": 280, "height": 44, "placeholder": "Your name", "characterLimit": 16,
                     "onEndEdit": {"target": "menu", "component": "UI_MenuProgressBar",
                                   "operation": "SavePlayerName"},
                     "comment": "Enter, or leaving the field after typing (pressing Play), saves the name."}]},
                 button("SaveName", "Save", "menu", "UI_MenuProgressBar", "SavePlayerName", 90, -60, width=110,
                        height=44, anchor=MIDDLE),
                 button("Play", "Play", "menu", "UI_Transition", "LoadRandomLevel", -120, 60, width=240,
                        height=80, anchor=MIDDLE),
                 # Offered by a frontend that can close its window (MenuRequests),
                 # in the bottom corner opposite Privacy.
                 dict(button("Quit", "Quit", "menu", "MenuRequests", "Quit", 16, -128, width=156,
                             height=56, anchor=(0.0, 1.0)), id="quit", active=False),
                 {"name": "PrivacyControl", "components": [
                     {"type": "ConsentControl", "dialog": "consent", "answerLabel": "consentNote"},
                     # Above the banner strip, so a click on the banner never reaches it.
                     {"type": "UIButton", "label": "Privacy", "anchorX": 1.0, "anchorY": 1.0,
                      "offsetX": -156, "offsetY": -120, "width": 140, "height": 40,
                      "onClick": {"component": "ConsentControl", "operation": "ShowConsentDialog"}},
                 ]},
             ]},
            {"id": "consent", "name": "ConsentDialog", "active": False,
             "comment": "Shown by the menu while no consent answer is recorded, and by the privacy control. "
                        "It comes after the menu so that it draws over it; its dimmed backdrop covers the "
                        "menu's controls while the question is open.",
             "components": [
                 {"type": "gdprscene", "privacyPolicyUrl": "https://lapout.example/privacy"},
                 {"type": "UIImage", "width": 1280, "height": 720, "color": [0.0, 0.0, 0.0, 0.6]},
             ],
             "children": [consent_panel]},
            {"id": "fade", "name": "Fade",
             "comment": "Covers the screen while the Fade clip plays; clear otherwise.",
             "components": [
                 {"type": "UIImage", "width": 1280, "height": 720, "color": [0.0, 0.0, 0.0, 0.0]},
                 {"type": "Animator", "clips": [{"name": "Fade", "length": 0.66, "startTrigger": "Fade"}]},
             ]},
        ],
    }


# ---------------------------------------------------------------- output


def outputs():
    files = {"scenes/menu.json": menu_scene()}
    for n in range(1, LEVEL_COUNT + 1):
        files["scenes/level%02d.json" % n] = level_scene(Level(n))
    files["build.json"] = {"scenes": ["scenes/menu.json"] +
                           ["scenes/level%02d.json" % n for n in range(1, LEVEL_COUNT + 1)]}
    return {path: json.dumps(data, indent=1) + "\n" for path, data in files.items()}


def main(argv):
    check = "--check" in argv[1:]
    stale = []
    for path, text in outputs().items():
        full = os.path.join(ASSETS, path)
        if check:
            try:
                with open(full, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print(path)
    if stale:
        print("out of date: " + ", ".join(stale) + " (run scripts/make_levels.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
