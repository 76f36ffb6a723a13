#!/usr/bin/env python3
"""Writes the older game's content: content/prefabs/legacy_runner.json, content/scenes/legacy.json
and the boss's animations (content/animations/legacy_boss.json and its clips).

The older runner wears the current runner's body (content/prefabs/runner.json) on the ragdoll
bones of content/prefabs/ragdoll_rig.json, under a rigid body that PlayerMovementOld drives. The
scene is long and regular (coins, platforms, their trigger volumes), so it is generated here;
edit the values below and run the script again.

Scene layout along +z: start at 0, coin rows and blocks to the finish line at FINISH_Z, the boss
BOSS_GAP beyond it on the finish platforms, which run PLATFORMS x 4 units on. The bindings:
  - a trigger volume BOSS_ALERT units before the finish: GameManager.BossFight (the boss gets ready);
  - the finish line (tag "Finish") stops the runner; its animator then leaves Run for Punch,
    whose clip events call PlayerAttack.FadeOut, PlayerAttack.OnePunch and PlayerAttack.ResetTime;
  - every platform's trigger volume: GameManager.PlatformColorSwap(that platform) when the boss
    flies over it;
  - a trigger volume where the shortest flight lands: PlayerMovementOld.Win (the level-complete
    panel half a second later);
  - every block's guard volume, a little narrower than the block and reaching out in front of it:
    PlayerMovementOld.Dead, PlayerMovementOld.Disable (the runner's body stops moving itself) and
    UiHandler.ShowLevelGameOver.

Usage: python3 scripts/generators/make_legacy_content.py [ROOT]   (standard library only; ROOT: see output_root.py)
"""
import json

import output_root
# Platform ramps along the finish, as the current finish track has them.
from make_finish_prefab import ACTIVE_GRADIENT, PLATFORM_GRADIENT

PREFABS = output_root.REPOSITORY / "content" / "prefabs"

# ---- the runner --------------------------------------------------------------------------

RUNNER_MASS = 60
CAPSULE = {"center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}
FIRE, FIRE_GLOW = "#FF5A1F", "#FFD23F"


def runner_prefab():
    body = json.loads((PREFABS / "runner.json").read_text())["objects"]
    rig = {o["id"]: o for o in json.loads((PREFABS / "ragdoll_rig.json").read_text())["objects"]}
    objects = [
        {"id": "runner", "name": "Legacy Runner", "tag": "Player", "layer": "Character",
         "comment": "Driven by PlayerMovementOld through its rigid body (a high angular drag keeps it from tumbling); the model below carries the animator and the ragdoll.",
         "components": [
             {"type": "RigidBody", "mass": RUNNER_MASS, "angularDrag": 50},
             {"type": "CapsuleCollider", **CAPSULE},
             {"type": "PlayerMovementOld", "rb": "runner", "anim": "model", "bar": "bar", "sideSpeed": 6,
              "forwardSpeed": 3}]},
        {"id": "model", "name": "Model", "parent": "runner",
         "comment": "Animator, ragdoll root and the punch: clip events reach PlayerAttack and Footsteps here.",
         "components": [
             {"type": "Animator", "controller": "animations/legacy_runner.json"},
             {"type": "Footsteps"},
             {"type": "RigidBody", "mass": 1, "isKinematic": True, "useGravity": False},
             {"type": "RagdollHandler"},
             {"type": "PlayerAttack", "punchFx": "punchFx"}]},
    ]
    parents = {o["id"]: o.get("parent") for o in body}

    def in_body(o):
        # The skeleton and its meshes only: the current game's bars, effects and dragons stay behind.
        if any(c["type"] == "ParticleSystem" for c in o.get("components", [])):
            return False
        node = o["id"]
        while node and node != "Hips":
            node = parents.get(node)
        return node == "Hips"

    for o in filter(in_body, body):
        o = dict(o)
        if o.get("parent") == "runner":
            o["parent"] = "model"
        bone = rig.get(o["id"])
        if bone:
            o["layer"] = "Ragdoll"
            o["components"] = bone["components"]
        objects.append(o)
    objects += [
        {"id": "bar", "name": "Bar", "parent": "runner",
         "transform": {"position": [0, 2.35, 0], "scale": [0.9, 0.14, 0.05]},  # a flat slab above the head
         "comment": "The runner's power bar, hidden at the finish and on death.",
         "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": [{"color": "#2B2B35"}]}]},
        {"id": "barFill", "name": "Bar Fill", "parent": "bar", "transform": {"position": [-0.1, 0, -0.02], "scale": [0.75, 0.6, 1.2]},
         "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": [{"color": FIRE, "emission": "#7A2A0E"}]}]},
        {"id": "punchFx", "name": "Punch Fx", "parent": "model", "transform": {"position": [0.25, 1.35, 0.9]},
         "components": [
             {"type": "ParticleSystem", "duration": 0.4, "looping": False, "playOnAwake": False,
              "startLifetime": [0.3, 0.6], "startSpeed": [4, 9], "startSize": [0.12, 0.3],
              "startColor": {"random": [FIRE_GLOW, FIRE]}, "rateOverTime": 0, "bursts": [{"time": 0, "count": 40}],
              "shape": "Sphere", "radius": 0.2, "colorOverLifetime": {"alphas": [[1, 0], [1, 0.6], [0, 1]]}},
             {"type": "ParticleRenderer"}]},
    ]
    return {"comment": "Generated by scripts/generators/make_legacy_content.py: the older game's runner.", "objects": objects}


# ---- the scene ---------------------------------------------------------------------------

FINISH_Z = 150.0          # the finish line
BOSS_GAP = 2.4            # finish line to the boss, within the runner's reach
BOSS_ALERT = 25.0         # the boss gets ready when the runner is this far from the finish
PLATFORMS = 32            # finish platforms of 4 units beyond the finish line
PLATFORM_LENGTH = 4.0
WIN_FLIGHT = 80.0         # the shortest boss flight (88 units) passes this far beyond the boss
RUNNER_FORWARD_SPEED = 8.0
RUNNER_SIDE_SPEED = 6.0
STONE_EDGE, STONE = "#B3A48E", "#E9E1D3"
STEEL, STEEL_DARK, ACCENT, BOSS_PURPLE = "#5B6270", "#3A3F4A", "#D7263D", "#6B3FA0"
GOLD, GOLD_DARK = "#FFD23F", "#C8901A"
PANEL = [0.05, 0.07, 0.15, 0.72]
SHADOW = "#0B0F24B0"

# Coin rows: (z of the first coin, x, coins); spaced 2 units along z.
COIN_ROWS = [(12, 0, 5), (28, -2.5, 5), (46, 2.5, 4), (58, 0, 5), (78, -2.5, 5), (92, 2.5, 4), (110, 0, 5), (130, 2.5, 5)]
# Blocks: (z, x, width); each leaves a way past.
BLOCKS = [(38, -2.0, 4), (66, 2.0, 4), (86, -2.0, 4), (104, 2.5, 3), (122, -1.5, 5)]


def cube(id_, parent, position, scale, color, name=None, rotation=None, extra=()):
    o = {"id": id_, "name": name or id_, "parent": parent, "transform": {"position": position, "scale": scale},
         "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": [{"color": color}]}, *extra]}
    if rotation:
        o["transform"]["rotation"] = rotation
    return o


def call(target, method, argument=None):
    c = {"target": target, "method": method}
    if argument:
        c["argument"] = argument
    return c


def heading(id_, name):
    return {"id": id_, "name": name, "comment": "A heading of the object list; objects placed under it move to the top level.",
            "components": [{"type": "Spliter", "textColor": "#FFFFFF", "backgroundColor": "#3A3F4B"}]}


def rect(anchor=(0.5, 0.5), position=(0, 0), size=(100, 100), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                "anchoredPosition": list(position), "sizeDelta": list(size)}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(position), "sizeDelta": list(size)}


def text(id_, parent, value, font, transform, color="#FFFFFF", name=None, align="MiddleCenter"):
    return {"id": id_, "name": name or id_, "parent": parent, "transform": transform,
            "components": [{"type": "Text", "text": value, "fontSize": font, "alignment": align, "color": color,
                            "raycastTarget": False}]}


def shadowed(id_, parent, value, font, position, size, color="#FFFFFF", name=None):
    """A static label with a dark copy just below it, readable over the sky and the track."""
    return [text(id_ + "Shadow", parent, value, font, rect(position=(position[0] + 3, position[1] - 4), size=size), SHADOW,
                 name=(name or id_) + " Shadow"),
            text(id_, parent, value, font, rect(position=position, size=size), color, name=name)]


def image(id_, parent, transform, color, sprite=None, name=None, active=True, extra=()):
    c = {"type": "Image", "color": color, "raycastTarget": False}
    if sprite:
        c["sprite"] = sprite
    o = {"id": id_, "name": name or id_, "parent": parent, "transform": transform, "components": [c, *extra]}
    if not active:
        o["active"] = False
    return o


def world():
    objs = [
        heading("managersHeading", "----- MANAGERS -----"),
        {"id": "gameManager", "name": "GameManager", "parent": "managersHeading",
         "comment": "Tints the finish platforms; starts the boss's attack.",
         "components": [{"type": "GameManager", "boros": "bossModel",
                         "meshRenderer": [f"platform{i:02d}" for i in range(PLATFORMS)],
                         "platformGradient": PLATFORM_GRADIENT, "colorGradient": ACTIVE_GRADIENT,
                         "startPosZ": FINISH_Z + PLATFORM_LENGTH / 2,
                         "endPosZ": FINISH_Z + PLATFORM_LENGTH / 2 + (PLATFORMS - 1) * PLATFORM_LENGTH}]},
        {"id": "score", "name": "Score", "parent": "managersHeading",
         "components": [{"type": "LegacyScore", "runner": "runner", "startZ": 0, "finishZ": FINISH_Z}]},
        {"id": "cameraRig", "name": "CameraRig", "components": [
            {"type": "CameraController", "cameraFollow": "cameraHolder", "cameraShake": "camera", "cameraFx": "camera"}]},
        {"id": "cameraHolder", "name": "CameraHolder", "parent": "cameraRig",
         "transform": {"position": [0, 6.5, -8.5], "rotation": [22, 0, 0]},
         "components": [{"type": "CameraFollow", "target": "runner", "parentObject": "cameraRig", "smoothSpeed": 8,
                         "offset": [0, 6.5, -8.5], "clamp": [1.5, 0, 0]}]},
        {"id": "camera", "name": "Camera", "parent": "cameraHolder", "tag": "MainCamera",
         "components": [
             {"type": "Camera", "fieldOfView": 60, "farClipPlane": 400, "skyTopColor": "#1B3A78", "skyHorizonColor": "#F6C99A"},
             {"type": "CameraShake", "shakeDuration": 0.3, "shakeAmount": 0.25},
             {"type": "CameraConstantWidth"},
             {"type": "CameraFx"}]},
        {"id": "sun", "name": "Directional Light", "transform": {"rotation": [50, -30, 0]},
         "components": [{"type": "Light", "color": "#FFF4E0", "intensity": 0.75, "skyColor": "#8FA6CC",
                         "groundColor": "#6E5A4A", "ambientIntensity": 0.6}]},
        {"id": "fog", "name": "Fog", "components": [{"type": "Fog", "color": "#F6C99A", "startDistance": 40, "endDistance": 180}]},
        {"id": "runner", "prefab": "prefabs/legacy_runner.json",
         "overrides": {"PlayerMovementOld": {"isRun": True, "forwardSpeed": RUNNER_FORWARD_SPEED,
                                             "sideSpeed": RUNNER_SIDE_SPEED, "fadeIn": "flash"},
                       "Model:PlayerAttack": {"fadeIn": "flash", "boss": "boss"}}},
        heading("trackHeading", "----- TRACK -----"),
    ]
    for i in range(int(FINISH_Z // 10) + 1):
        objs.append({"id": f"segment{i:02d}", "name": f"Track {i:02d}", "prefab": "prefabs/track_segment.json",
                     "parent": "trackHeading", "transform": {"position": [0, 0, -5 + 10 * i]}})
    objs.append(heading("coinsHeading", "----- COINS -----"))
    n = 0
    for z0, x, count in COIN_ROWS:
        for k in range(count):
            objs += coin(f"coin{n:02d}", "coinsHeading", [x, 0, z0 + 2 * k])
            n += 1
    objs.append(heading("blocksHeading", "----- BLOCKS -----"))
    for i, (z, x, width) in enumerate(BLOCKS):
        objs += block(f"block{i}", "blocksHeading", [x, 0, z], width)
    objs += finish()
    return objs


def coin(id_, parent, position):
    return [
        {"id": id_, "name": "Coin", "parent": parent, "transform": {"position": position},
         "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [1.2, 1.6, 1.2]},
                        {"type": "LegacyCoin", "score": "score"}]},
        {"id": id_ + "Spin", "name": "Spin", "parent": id_, "transform": {"position": [0, 1, 0]},
         "components": [{"type": "ObjectRotateControl", "_isLoop": True, "_rotateValue": [0, 360, 0], "_rotateSpeed": 1.5}]},
        {"id": id_ + "Face", "name": "Face", "parent": id_ + "Spin", "transform": {"rotation": [90, 0, 0], "scale": [0.72, 0.08, 0.72]},
         "components": [{"type": "MeshRenderer", "mesh": "cylinder", "materials": [{"color": GOLD, "emission": "#7A5A08"}]}]},
        {"id": id_ + "Rim", "name": "Rim", "parent": id_ + "Spin", "transform": {"rotation": [90, 0, 0], "scale": [0.86, 0.86, 0.86]},
         "components": [{"type": "MeshRenderer", "mesh": "torus", "materials": [{"color": GOLD_DARK, "emission": "#4A3404"}]}]},
    ]


def block(id_, parent, position, width):
    """A steel block the runner cannot pass through; touching its guard volume kills the runner."""
    return [
        {"id": id_, "name": "Block", "parent": parent, "transform": {"position": position},
         "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 0.8, -0.15], "size": [width - 0.2, 1.6, 1.3]},
                        {"type": "TriggerEvent", "tag": "Player",
                         "onEnter": [call("runner", "PlayerMovementOld.Dead"), call("runner", "PlayerMovementOld.Disable"),
                                     call("hud", "UiHandler.ShowLevelGameOver")]}]},
        cube(id_ + "Body", id_, [0, 0.8, 0], [width, 1.6, 1], STEEL, name="Body", extra=[{"type": "BoxCollider", "size": [1, 1, 1]}]),
        cube(id_ + "Cap", id_, [0, 1.63, 0], [width + 0.06, 0.08, 1.06], STEEL_DARK, name="Cap"),
        *[cube(f"{id_}Stripe{k}", id_, [-width / 2 + 0.5 + k, 0.8, -0.51], [0.3, 1.7, 0.02], ACCENT, name="Stripe",
               rotation=[0, 0, 35]) for k in range(int(width))],
    ]


def finish():
    objs = [heading("finishHeading", "----- FINISH -----")]
    objs.append({"id": "bossAlert", "name": "Boss Alert", "parent": "finishHeading",
                 "comment": "The boss gets ready as the runner comes near.",
                 "transform": {"position": [0, 1.5, FINISH_Z - BOSS_ALERT]},
                 "components": [{"type": "BoxCollider", "isTrigger": True, "size": [8, 3, 0.5]},
                                {"type": "TriggerEvent", "tag": "Player", "onEnter": [call("gameManager", "GameManager.BossFight")]}]})
    objs.append({"id": "finishLine", "name": "Finish Line", "tag": "Finish", "parent": "finishHeading",
                 "transform": {"position": [0, 0, FINISH_Z]},
                 "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0], "size": [8, 3, 0.5]}]})
    for i in range(8):
        for row in range(2):
            dark = (i + row) % 2 == 0
            objs.append(cube(f"check{i}{row}", "finishLine", [-3.5 + i, 0.02, -0.25 + 0.5 * row], [1, 0.04, 0.5],
                             "#23262E" if dark else "#F4F1EA", name="Check"))
    objs.append({"id": "finishGround", "name": "Finish Ground", "parent": "finishHeading",
                 "transform": {"position": [0, -0.3, FINISH_Z + PLATFORMS * PLATFORM_LENGTH / 2]},
                 "components": [{"type": "BoxCollider", "size": [8, 0.6, PLATFORMS * PLATFORM_LENGTH]}]})
    for i in range(PLATFORMS):
        z = FINISH_Z + PLATFORM_LENGTH / 2 + i * PLATFORM_LENGTH
        pid = f"platform{i:02d}"
        objs.append({"id": pid, "name": f"Platform {i:02d}", "parent": "finishHeading", "transform": {"position": [0, 0, z]},
                     "components": [
                         {"type": "MeshRenderer", "mesh": "finish_segment", "materials": [{"color": STONE_EDGE}, {"color": STONE}]},
                         {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0], "size": [8, 1, PLATFORM_LENGTH]},
                         {"type": "TriggerEvent", "tag": "Boss", "onEnter": [call("gameManager", "GameManager.PlatformColorSwap", pid)]}]})
    boss_z = FINISH_Z + BOSS_GAP
    objs.append({"id": "winLine", "name": "Win Line", "parent": "finishHeading",
                 "comment": "Where the shortest flight of the boss has carried it: the level is won.",
                 "transform": {"position": [0, 1.5, boss_z + WIN_FLIGHT]},
                 "components": [{"type": "BoxCollider", "isTrigger": True, "size": [8, 3, 1]},
                                {"type": "TriggerEvent", "tag": "Boss", "onEnter": [call("runner", "PlayerMovementOld.Win")]}]})
    objs += boss([0, 0, boss_z])
    return objs


def boss(position):
    """About twice the runner's size, facing it; the Body child is what its animations move."""
    return [
        {"id": "boss", "name": "Boss", "parent": "finishHeading", "tag": "Boss",
         "transform": {"position": position, "rotation": [0, 180, 0]},
         "components": [{"type": "RigidBody", "mass": 120, "isKinematic": True, "useGravity": False},
                        {"type": "BoxCollider", "center": [0, 1.8, 0], "size": [1.8, 3.6, 1.2]},
                        {"type": "RagdollHandler"},
                        {"type": "Boss", "anim": "bossModel", "ragdoll": "boss", "mainCollider": "boss", "windLines": "windLines",
                         "cameraOffset": [0, 5, -9]}]},
        {"id": "bossModel", "name": "Model", "parent": "boss",
         "components": [{"type": "Animator", "controller": "animations/legacy_boss.json"}]},
        {"id": "bossBody", "name": "Body", "parent": "bossModel"},
        {"id": "bossTorso", "name": "Torso", "parent": "bossBody", "transform": {"position": [0, 1.9, 0], "scale": [1.5, 1.3, 1.0]},
         "components": [{"type": "MeshRenderer", "mesh": "capsule", "materials": [{"color": BOSS_PURPLE}]}]},
        {"id": "bossBelly", "name": "Belly", "parent": "bossBody", "transform": {"position": [0, 1.7, 0.32], "scale": [0.9, 0.9, 0.5]},
         "components": [{"type": "MeshRenderer", "mesh": "sphere", "materials": [{"color": "#8E64C4"}]}]},
        {"id": "bossHead", "name": "Head", "parent": "bossBody", "transform": {"position": [0, 3.25, 0], "scale": 0.8},
         "components": [{"type": "MeshRenderer", "mesh": "sphere", "materials": [{"color": BOSS_PURPLE}]}]},
        *[cube(f"bossHorn{s}", "bossBody", [0.3 * (1 if s == "R" else -1), 3.7, 0], [0.14, 0.4, 0.14], "#F4F1EA", name=f"Horn.{s}",
               rotation=[0, 0, -20 if s == "R" else 20]) for s in "LR"],
        *[{"id": f"bossEye{s}", "name": f"Eye.{s}", "parent": "bossBody",
           "transform": {"position": [0.17 * (1 if s == "R" else -1), 3.32, 0.34], "scale": 0.16},
           "components": [{"type": "MeshRenderer", "mesh": "sphere", "materials": [{"color": "#FFD23F", "emission": "#A06010"}]}]}
          for s in "LR"],
        *[cube(f"bossArm{s}", "bossBody", [1.0 * (1 if s == "R" else -1), 2.0, 0.1], [0.45, 1.3, 0.45], "#5A3288", name=f"Arm.{s}",
               rotation=[0, 0, 12 if s == "R" else -12]) for s in "LR"],
        *[cube(f"bossFist{s}", "bossBody", [1.12 * (1 if s == "R" else -1), 1.25, 0.15], [0.55, 0.5, 0.55], "#3F2266", name=f"Fist.{s}")
          for s in "LR"],
        *[cube(f"bossLeg{s}", "bossBody", [0.42 * (1 if s == "R" else -1), 0.5, 0], [0.5, 1.0, 0.55], "#4A2A78", name=f"Leg.{s}")
          for s in "LR"],
        {"id": "windLines", "name": "Wind Lines", "parent": "boss", "transform": {"position": [0, 1.8, -1.5]},
         "components": [{"type": "ParticleSystem", "duration": 1, "looping": True, "playOnAwake": False,
                         "startLifetime": [0.2, 0.4], "startSpeed": [10, 16], "startSize": [0.05, 0.12],
                         "startColor": {"random": ["#FFFFFF", "#7FE7FF"]}, "rateOverTime": 60,
                         "shape": "Sphere", "radius": 1.5},
                        {"type": "ParticleRenderer"}]},
    ]


def hud():
    objs = [heading("uiHeading", "----- UI -----"),
            {"id": "hud", "name": "HUD", "transform": {"type": "RectTransform"},
             "components": [
                 {"type": "Canvas", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0},
                 {"type": "UiHandler", "progressBarFG": "barFill", "textCoins": "coins", "textCoinsLevelCompleted": "coinGain",
                  "textOther": "otherText", "buttonRetry": "retry", "panelLevelCompleted": "levelComplete",
                  "panelStart": "startPanel", "panelLevelGameOver": "gameOver", "panelCoins": "coinPanel",
                  "panelCoinsLevelCompleted": "coinGainLine", "panelProgressBar": "progressBar", "panelTextLevel": "levelPanel",
                  "pickUpFeedbackImageTemplate": {"prefab": "prefabs/legacy_coin_feedback.json"}}]}]
    # The flash overlay behind the HUD's panels.
    objs.append(image("flash", "hud", rect(size=(900, 1500)), [1, 0.96, 0.85, 0.45], sprite="builtin/circle", name="Flash",
                      active=False, extra=[{"type": "Animator", "controller": "animations/legacy_fade.json"}]))
    # Top row: retry, coins, distance; under it the level badge and the progress bar.
    objs.append({"id": "retry", "name": "Retry", "parent": "hud", "transform": rect(position=(-290, 575), size=(120, 76)),
                 "components": [{"type": "Image", "sprite": "builtin/rounded", "color": "#D7263D"}, {"type": "Button"}]})
    objs.append(text("retryLabel", "retry", "RETRY", 30, rect(stretch=True, size=(0, 0)), name="Retry Label"))
    objs.append(image("coinPanel", "hud", rect(position=(-95, 575), size=(220, 76)), PANEL, sprite="builtin/rounded", name="Coin Panel"))
    objs.append(image("coinIcon", "coinPanel", rect(anchor=(0, 0.5), position=(42, 0), size=(52, 52)), GOLD, sprite="builtin/circle",
                      name="Coin Icon"))
    objs.append(image("coinIconInner", "coinIcon", rect(size=(30, 30)), GOLD_DARK, sprite="builtin/circle", name="Coin Icon Inner"))
    objs.append(text("coins", "coinPanel", "0", 46, rect(anchor=(1, 0.5), pivot=(1, 0.5), position=(-22, 0), size=(130, 70)),
                     name="Coins", align="MiddleRight"))
    objs.append(text("otherText", "hud", "150 m", 44, rect(position=(215, 575), size=(220, 76)), name="Other Text", align="MiddleRight"))
    objs.append(image("levelPanel", "hud", rect(position=(0, 478), size=(250, 66)), "#FF5A1F", sprite="builtin/rounded",
                      name="Level Panel"))
    objs.append(text("levelLabel", "levelPanel", "LEVEL 1", 40, rect(stretch=True, size=(0, 0)), name="Level Label"))
    objs.append(image("progressBar", "hud", rect(position=(0, 405), size=(480, 30)), PANEL, sprite="builtin/rounded",
                      name="Progress Bar"))
    objs.append({"id": "barFill", "name": "Progress Fill", "parent": "progressBar", "transform": rect(stretch=True, size=(-10, -10)),
                 "components": [{"type": "Image", "color": GOLD, "imageType": "Filled", "fillMethod": "Horizontal",
                                 "fillOrigin": 0, "fillAmount": 0, "raycastTarget": False}]})
    # The start panel, shown for three seconds.
    objs.append(image("startPanel", "hud", rect(position=(0, -430), size=(600, 230)), PANEL, sprite="builtin/rounded",
                      name="Start Panel", active=False))
    objs += shadowed("startTitle", "startPanel", "BEAT THE BOSS!", 60, (0, 45), (580, 90))
    objs += shadowed("startHint", "startPanel", "\u2190  STEER  \u2192", 44, (0, -50), (580, 70), color="#7FE7FF")
    # Level complete and game over.
    objs.append(image("levelComplete", "hud", rect(position=(0, 0), size=(620, 420)), PANEL, sprite="builtin/rounded",
                      name="Level Complete", active=False))
    objs += shadowed("completeTitle", "levelComplete", "LEVEL COMPLETE", 64, (0, 120), (600, 100), color=GOLD)
    objs.append({"id": "coinGainLine", "name": "Coin Gain Line", "parent": "levelComplete", "transform": rect(position=(0, 5), size=(300, 90))})
    objs.append(image("gainIcon", "coinGainLine", rect(anchor=(0, 0.5), position=(45, 0), size=(64, 64)), GOLD, sprite="builtin/circle",
                      name="Gain Icon"))
    objs.append(image("gainIconInner", "gainIcon", rect(size=(36, 36)), GOLD_DARK, sprite="builtin/circle", name="Gain Icon Inner"))
    objs.append(text("coinGain", "coinGainLine", "+0", 64, rect(anchor=(1, 0.5), pivot=(1, 0.5), position=(0, 0), size=(200, 90)),
                     name="Coin Gain", align="MiddleRight"))
    objs += shadowed("completeHint", "levelComplete", "RETRY TO RUN AGAIN", 34, (0, -120), (600, 60))
    objs.append(image("gameOver", "hud", rect(position=(0, 0), size=(620, 320)), PANEL, sprite="builtin/rounded",
                      name="Game Over", active=False))
    objs += shadowed("gameOverTitle", "gameOver", "GAME OVER", 72, (0, 50), (600, 110), color="#FF5A6E")
    objs += shadowed("gameOverHint", "gameOver", "RETRY TO RUN AGAIN", 34, (0, -70), (600, 60))
    return objs


def feedback_prefab():
    return {"comment": "Generated by scripts/generators/make_legacy_content.py: the coin that flies to the older HUD's coin panel.",
            "objects": [
                {"id": "coin", "name": "Coin Feedback", "transform": rect(size=(56, 56)),
                 "components": [{"type": "Image", "sprite": "builtin/circle", "color": GOLD, "raycastTarget": False}]},
                {"id": "inner", "name": "Inner", "parent": "coin", "transform": rect(size=(32, 32)),
                 "components": [{"type": "Image", "sprite": "builtin/circle", "color": GOLD_DARK, "raycastTarget": False}]}]}


def legacy_scene():
    return {"comment": "Generated by scripts/generators/make_legacy_content.py: the older game as it played, on its own, with its HUD "
                       "(element-run --scene legacy).",
            "objects": world() + hud()}


def boss_controller():
    """The older boss idles, punches on its Attack trigger and floats once knocked away."""
    return {"parameters": [{"name": "Attack", "type": "trigger"}],
            "defaultState": "Idle",
            "states": [{"name": "Idle", "clip": "animations/clips/legacy_boss_idle.json"},
                       {"name": "Attack", "clip": "animations/clips/legacy_boss_attack.json"},
                       {"name": "Floating", "clip": "animations/clips/legacy_boss_floating.json"}],
            "transitions": [{"from": "Idle", "to": "Attack", "duration": 0.1, "conditions": [{"parameter": "Attack"}]}]}


def boss_idle_clip():
    """Breathing: the model's Body (the only part it moves, see boss()) bobs and swells a little."""
    return {"length": 2.4, "loop": True, "tracks": [
        {"path": "Body", "position": [[0, 0, 0, 0], [1.2, 0, -0.08, 0], [2.4, 0, 0, 0]],
         "rotation": [[0, 0, 0, -2], [1.2, 0, 0, 2], [2.4, 0, 0, -2]],
         "scale": [[0, 1, 1, 1], [1.2, 1.03, 0.97, 1.03], [2.4, 1, 1, 1]]}]}


def boss_floating_clip():
    """Knocked away: the Body rises and tumbles slowly about its upright axis."""
    return {"length": 2.0, "loop": True, "tracks": [
        {"path": "Body", "position": [[0, 0, 0.7, 0], [1.0, 0, 1.0, 0], [2.0, 0, 0.7, 0]],
         "rotation": [[0, 0, 0, 8], [0.5, -90, 0, 0], [1.0, -180, 0, -8], [1.5, -270, 0, 0], [2.0, -360, 0, 8]]}]}


def main():
    root = output_root.parse(__doc__)

    def write(relative, data):
        output_root.target(root, "content/" + relative).write_text(json.dumps(data, indent=1) + "\n")

    write("prefabs/legacy_runner.json", runner_prefab())
    write("prefabs/legacy_coin_feedback.json", feedback_prefab())
    write("scenes/legacy.json", legacy_scene())
    write("animations/legacy_boss.json", boss_controller())
    write("animations/clips/legacy_boss_idle.json", boss_idle_clip())
    write("animations/clips/legacy_boss_floating.json", boss_floating_clip())


if __name__ == "__main__":
    main()
