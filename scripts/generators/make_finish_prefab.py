#!/usr/bin/env python3
"""Writes content/prefabs/finish.json: the finish area's finale part.

The finish track and the brick wall are long, regular lists of objects, so they are generated
here rather than written by hand; edit the values below and run the script again.

Layout (the prefab's local z; the level places the prefab's origin on its finish line):
  z 0   the finish line, z 2 the finish point (the "Finish" trigger's object: the runner glides
        there), z 12 the boss;
  z 12  "Finale": the boss's start, parent of the finish track and of the wall, so the wall's
        71..477 and the boss's flight of 88..494 stay 17 units apart for every total power.

Usage: python3 scripts/generators/make_finish_prefab.py [ROOT]   (standard library only; ROOT: see output_root.py)
"""
import json

import output_root

SEGMENTS = 135            # 4 units each: the track runs 540 units on from the boss
SEGMENT_LENGTH = 4.0
# Coins: a won level pays BASE_COINS times the multiplier of the segment the boss comes to rest
# on. The multiplier rises by one every MULTIPLIER_GROUP segments (48 units), x1 at the boss's
# start to x12 at the far end: a flight at no power ends in the x2 stretch, one at full power in
# the x10 and x11 stretches. Each stretch starts with a line across the track and its label.
BASE_COINS = 10
MULTIPLIER_GROUP = 12
LABEL_TEXT, LABEL_PLATE, LABEL_LINE = "#FFFFFF", "#0B0F24A8", "#FFFFFFE0"
BRICK_COLUMNS, BRICK_ROWS, BRICK = 8, 5, 0.8
WALL_CENTRE_Y = BRICK_ROWS * BRICK / 2  # the blast centre sits in the middle of the wall

# Cool to hot along the track through a pale middle, so no stretch turns muddy: resting tiles in
# deep tones, lit tiles in their glow.
PLATFORM_GRADIENT = {"colors": [["#1F6FB0", 0], ["#2FA8C8", 0.2], ["#C9D6CF", 0.42], ["#E8B83A", 0.58],
                                ["#E0521C", 0.78], ["#B01E34", 1]]}
ACTIVE_GRADIENT = {"colors": [["#7FE7FF", 0], ["#B8F5FF", 0.2], ["#FFFFFF", 0.42], ["#FFE36E", 0.58],
                              ["#FF9A52", 0.78], ["#FF5A6E", 1]]}

EDGE_STONE = "#B3A48E"
TRACK_STONE = "#E9E1D3"
BRICK_COLOURS = ["#D7263D", TRACK_STONE]
LABEL_BOARD = "#6B3FA0"
CHECK_LIGHT, CHECK_DARK, RAIL = "#F7F4EE", "#2B2B35", "#8C7B6B"
LABEL_LETTERS = "#FFD23F"


def obj(id_, parent=None, position=None, components=None, rotation=None, scale=None, transform=None, **extra):
    o = {"id": id_}
    o.update(extra)
    if parent:
        o["parent"] = parent
    if transform is None:
        transform = {k: v for k, v in (("position", position), ("rotation", rotation), ("scale", scale)) if v is not None}
    if transform:
        o["transform"] = transform
    if components:
        o["components"] = components
    return o


def renderer(mesh, *colours, emission=None):
    materials = [{"color": c} for c in colours]
    if emission:
        materials[-1]["emission"] = emission
    return {"type": "MeshRenderer", "mesh": mesh, "materials": materials}


BOSS = "#6B3FA0"
BOSS_DARK = "#45246E"
BOSS_LIGHT = "#8E62C8"
BOSS_HORN = "#F2E6C9"
BOSS_GOLD = "#FFD23F"
BOSS_EYES = "#FFE36E"
CAMERA_FOLLOWING_BOSS = [0, 16, -26]  # more than the 17 units from the wall to the landing point behind it
BOSS_RAGDOLL_MASS = 4  # times the runner rig's bone masses: a heavy body that shoulders bricks aside


# The boss's rig: the runner's ragdoll rig at twice its size (bone places, collider sizes and
# joint limits as the runner's; masses BOSS_RAGDOLL_MASS times). Its own +z faces the runner.
# name, parent, place, collider, joint (connected to the parent bone: axis, swing, twist), mass
BOSS_BONES = [
    ("Hips", None, [0, 2.0, 0], {"type": "BoxCollider", "size": [0.64, 0.44, 0.4]}, None, 10),
    ("Spine", "Hips", [0, 0.22, 0], {"type": "BoxCollider", "center": [0, 0.44, 0], "size": [0.72, 0.84, 0.4]},
     ([0, 1, 0], 25, 15), 12),
    ("Head", "Spine", [0, 0.94, 0], {"type": "SphereCollider", "center": [0, 0.2, 0], "radius": 0.22},
     ([0, 1, 0], 30, 40), 4),
    ("UpperArm.L", "Spine", [-0.5, 0.8, 0], {"type": "CapsuleCollider", "center": [0, -0.3, 0], "radius": 0.1, "height": 0.6},
     ([0, -1, 0], 80, 30), 2),
    ("LowerArm.L", "UpperArm.L", [0, -0.6, 0], {"type": "CapsuleCollider", "center": [0, -0.3, 0], "radius": 0.09, "height": 0.6},
     ([0, -1, 0], 60, 20), 1.5),
    ("UpperArm.R", "Spine", [0.5, 0.8, 0], {"type": "CapsuleCollider", "center": [0, -0.3, 0], "radius": 0.1, "height": 0.6},
     ([0, -1, 0], 80, 30), 2),
    ("LowerArm.R", "UpperArm.R", [0, -0.6, 0], {"type": "CapsuleCollider", "center": [0, -0.3, 0], "radius": 0.09, "height": 0.6},
     ([0, -1, 0], 60, 20), 1.5),
    ("UpperLeg.L", "Hips", [-0.2, -0.12, 0], {"type": "CapsuleCollider", "center": [0, -0.44, 0], "radius": 0.14, "height": 0.9},
     ([0, -1, 0], 50, 15), 7),
    ("LowerLeg.L", "UpperLeg.L", [0, -0.9, 0], {"type": "CapsuleCollider", "center": [0, -0.46, 0], "radius": 0.12, "height": 0.92},
     ([0, -1, 0], 45, 10), 4),
    ("UpperLeg.R", "Hips", [0.2, -0.12, 0], {"type": "CapsuleCollider", "center": [0, -0.44, 0], "radius": 0.14, "height": 0.9},
     ([0, -1, 0], 50, 15), 7),
    ("LowerLeg.R", "UpperLeg.R", [0, -0.9, 0], {"type": "CapsuleCollider", "center": [0, -0.46, 0], "radius": 0.12, "height": 0.92},
     ([0, -1, 0], 45, 10), 4),
]


def bone_id(name):
    return "boss" + name.replace(".", "")


def part(objects, bone, name, mesh, position, scale, colour, rotation=None, emission=None):
    objects.append(obj(f"{bone_id(bone)}{name.replace(' ', '').replace('.', '')}", bone_id(bone), position,
                       name=name, rotation=rotation, scale=scale, components=[renderer(mesh, colour, emission=emission)]))


def boss_looks(objects):
    """Primitives on the bones: a hulking body with a barrel chest, horns, glowing eyes and big fists."""
    part(objects, "Hips", "Pelvis", "cube", [0, -0.05, 0], [0.95, 0.5, 0.65], BOSS_DARK)
    part(objects, "Hips", "Belt", "cube", [0, 0.16, 0], [1.05, 0.16, 0.72], BOSS_GOLD)
    part(objects, "Hips", "Buckle", "cube", [0, 0.16, 0.37], [0.3, 0.24, 0.06], BOSS_DARK)
    part(objects, "Spine", "Chest", "sphere", [0, 0.55, 0], [1.55, 1.25, 1.0], BOSS)
    part(objects, "Spine", "Belly", "sphere", [0, 0.3, 0.16], [1.05, 0.8, 0.75], BOSS_LIGHT)
    part(objects, "Spine", "Collar", "cube", [0, 0.98, -0.05], [0.9, 0.2, 0.6], BOSS_DARK)
    part(objects, "Head", "Skull", "sphere", [0, 0.22, 0], [0.66, 0.62, 0.62], BOSS)
    part(objects, "Head", "Jaw", "cube", [0, 0.04, 0.1], [0.58, 0.24, 0.46], BOSS_DARK)
    part(objects, "Head", "Brow", "cube", [0, 0.36, 0.27], [0.56, 0.09, 0.12], BOSS_DARK, rotation=[12, 0, 0])
    for side, tag in ((-1, "L"), (1, "R")):
        part(objects, "Head", f"Eye.{tag}", "cube", [side * 0.13, 0.27, 0.29], [0.15, 0.06, 0.04], BOSS_EYES,
             rotation=[0, 0, side * -14], emission="#FFB400")
        part(objects, "Head", f"Horn.{tag}", "cone", [side * 0.27, 0.5, 0], [0.2, 0.55, 0.2], BOSS_HORN,
             rotation=[0, 0, side * -32])
        part(objects, "Head", f"Tusk.{tag}", "cone", [side * 0.16, 0.17, 0.32], [0.07, 0.14, 0.07], BOSS_HORN)
        arm = f"UpperArm.{tag}"
        part(objects, arm, "Shoulder", "sphere", [side * 0.05, -0.02, 0], [0.7, 0.6, 0.7], BOSS_DARK)
        part(objects, arm, "Spike", "cone", [side * 0.1, 0.3, 0], [0.2, 0.36, 0.2], BOSS_HORN,
             rotation=[0, 0, side * -20])
        part(objects, arm, "Upper Arm", "capsule", [0, -0.32, 0], [0.42, 0.3, 0.42], BOSS)
        fore = f"LowerArm.{tag}"
        part(objects, fore, "Forearm", "capsule", [0, -0.26, 0], [0.46, 0.28, 0.46], BOSS)
        part(objects, fore, "Cuff", "cylinder", [0, -0.46, 0], [0.5, 0.06, 0.5], BOSS_GOLD)
        part(objects, fore, "Fist", "sphere", [0, -0.72, 0.02], [0.66, 0.62, 0.66], BOSS_LIGHT)
        part(objects, fore, "Knuckles", "cube", [0, -0.78, 0.24], [0.5, 0.2, 0.2], BOSS_DARK)
        leg = f"UpperLeg.{tag}"
        part(objects, leg, "Thigh", "capsule", [0, -0.42, 0], [0.5, 0.44, 0.5], BOSS_DARK)
        shin = f"LowerLeg.{tag}"
        part(objects, shin, "Shin", "capsule", [0, -0.42, 0], [0.42, 0.42, 0.42], BOSS)
        part(objects, shin, "Foot", "cube", [0, -0.86, 0.14], [0.5, 0.22, 0.78], BOSS_DARK)


def boss(objects):
    """The boss at z 12 facing the runner. Only the main collider (on the root) carries the tag
    "Boss"; the rig's bones below "Rig" lie on the "Ragdoll" layer and stay kinematic with their
    colliders off until the crash. The main collider covers the boss's front half (chest and
    fists, towards the runner), so it stays clear of the first finish segment until it flies."""
    objects.append(obj("boss", "finish", [0, 0, 12], name="Boss", tag="Boss", rotation=[0, 180, 0], comment=(
        "Knocked along world +z by the dragon; the main collider sweeps the wall's bricks and the finish "
        "segments while the tween carries it. The camera follows it high and far behind: it comes to rest "
        "26 units short of the landing point, 9 short of the wall, and sees the wall below the horizon "
        "from 80 units away."),
        components=[
            {"type": "RigidBody", "mass": 1, "isKinematic": True, "useGravity": False},
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.8, 0.65], "size": [2.6, 3.6, 1.2]},
            {"type": "Animator", "controller": "animations/boss.json"},
            {"type": "Boss", "anim": "boss", "ragdoll": "bossRig", "mainCollider": "boss", "windLines": "bossWind",
             "cameraOffset": CAMERA_FOLLOWING_BOSS, "finishTrack": "track"}]))
    objects.append(obj("bossRig", "boss", [0, 0, 0], name="Rig", layer="Ragdoll", components=[
        {"type": "RigidBody", "mass": 1, "isKinematic": True, "useGravity": False},
        {"type": "RagdollHandler"}]))
    for name, parent, place, collider, joint, mass in BOSS_BONES:
        components = [{"type": "RigidBody", "mass": mass * BOSS_RAGDOLL_MASS, "isKinematic": True, "drag": 0.1,
                       "angularDrag": 0.5}, collider]
        if joint is None:
            components.append({"type": "FixedJoint", "connectedBody": None})
        else:
            axis, swing, twist = joint
            components.append({"type": "ConeTwistJoint", "connectedBody": bone_id(parent), "anchor": [0, 0, 0],
                               "axis": axis, "swingLimit": swing, "twistLimit": twist})
        components.append({"type": "BodyParts", "downwardF": [0, -10, 0]})
        objects.append(obj(bone_id(name), bone_id(parent) if parent else "bossRig", place, name=name,
                           layer="Ragdoll", components=components))
    boss_looks(objects)
    objects.append(obj("bossWind", "boss", [0, 1.8, -4], name="Wind Lines", comment=(
        "Speed streaks rushing past the flying boss towards the camera (its local +z faces back up the track)."),
        components=[{
            "type": "ParticleSystem", "playOnAwake": False, "startLifetime": [0.18, 0.32], "startSpeed": [38, 55],
            "startSize": [0.06, 0.14], "startColor": "#FFFFFFD0", "rateOverTime": 160, "shape": "Box",
            "boxSize": [7, 5, 1], "simulationSpace": "Local", "maxParticles": 120,
            "colorOverLifetime": {"alphas": [[0, 0], [1, 0.15], [1, 0.6], [0, 1]]}},
            {"type": "ParticleRenderer"},
            # the streaks start with the launch, so they carry its whoosh
            {"type": "FeedbackOnPlay", "cue": {"sound": "launch", "haptic": "Medium"}}]))



def track(objects):
    first = 12 + SEGMENT_LENGTH / 2
    last = first + SEGMENT_LENGTH * (SEGMENTS - 1)
    ids = [f"segment{i:03d}" for i in range(SEGMENTS)]
    objects.append(obj("track", "finale", [0, 0, 0], name="Finish Track", comment=(
        "startPosZ and endPosZ are world z: with the prefab at z 0 they are the first and last segment "
        "centres; a level that places the finish at z L overrides them with L + 14 and L + 550."),
        components=[
            {"type": "BoxCollider", "center": [0, -0.5, SEGMENT_LENGTH * SEGMENTS / 2],
             "size": [8, 1, SEGMENT_LENGTH * SEGMENTS]},
            {"type": "FinishMain", "finishSegments": ids, "platformGradient": PLATFORM_GRADIENT,
             "colorGradient": ACTIVE_GRADIENT, "startPosZ": first, "endPosZ": last, "baseCoins": BASE_COINS}]))
    objects.append(obj("ground", "track", [0, 0, 0], name="Ground", tag="Ground", comment=(
        "A thin trigger on the track's surface: the boss's falling bones stop being pulled down once they touch it."),
        components=[{"type": "BoxCollider", "isTrigger": True, "center": [0, 0.1, SEGMENT_LENGTH * SEGMENTS / 2],
                     "size": [8, 0.4, SEGMENT_LENGTH * SEGMENTS]}]))
    for i, id_ in enumerate(ids):
        objects.append(obj(id_, "track", [0, 0, SEGMENT_LENGTH * (i + 0.5)], name=f"Segment {i:03d}", components=[
            renderer("finish_segment", EDGE_STONE, TRACK_STONE),
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0], "size": [8, 1, SEGMENT_LENGTH]},
            {"type": "FinishSegment", "multiplier": multiplier(i)}]))
    for group in range(0, SEGMENTS, MULTIPLIER_GROUP):
        multiplier_label(objects, group)


def multiplier(segment):
    return segment // MULTIPLIER_GROUP + 1


def multiplier_label(objects, segment):
    """Painted on the track where a stretch begins: a line across it and "x<n>" beyond the line,
    lying flat and reading from the camera behind the flying boss (the canvas's top edge points
    down the track). Stretched twice along the track, as road markings are, because the camera
    sees the track at a low angle."""
    n = multiplier(segment)
    id_ = f"multiplier{n:02d}"
    objects.append(obj(id_, "track", None, name=f"Multiplier x{n}", comment=(
        "A world-space canvas lying on the track (0.01 units per canvas unit across, 0.02 along), its "
        "bottom edge on the stretch's first line."), transform={
            "type": "RectTransform", "position": [0, 0.03, SEGMENT_LENGTH * segment], "rotation": [90, 0, 0],
            "scale": [0.01, 0.02, 0.01], "pivot": [0.5, 0], "sizeDelta": [760, 420]},
        components=[{"type": "Canvas", "renderMode": "WorldSpace"}]))
    objects.append(obj(f"{id_}Line", id_, None, name="Line", transform={
        "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
        "anchoredPosition": [0, 0], "sizeDelta": [0, 24]},
        components=[{"type": "Image", "color": LABEL_LINE, "raycastTarget": False}]))
    # On a dark plate, so the white figures read on the pale and the deep tiles alike.
    objects.append(obj(f"{id_}Plate", id_, None, name="Plate", transform={
        "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
        "anchoredPosition": [0, 60], "sizeDelta": [560 if n >= 10 else 420, 330]},
        components=[{"type": "Image", "color": LABEL_PLATE, "sprite": "sprites/panel.png", "imageType": "Sliced",
                     "border": [32, 32, 32, 32], "raycastTarget": False}]))
    objects.append(obj(f"{id_}Text", id_, None, name="Text", transform={
        "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
        "anchoredPosition": [0, 70], "sizeDelta": [600, 310]},
        components=[{"type": "Text", "text": f"x{n}", "fontSize": 280, "alignment": "MiddleCenter",
                     "color": LABEL_TEXT, "raycastTarget": False}]))


def label(objects):
    """A plaque above the wall reading HIT, built from boxes."""
    objects.append(obj("label", "wall", [0, WALL_CENTRE_Y + 1.4, 0], name="Label"))
    objects.append(obj("labelBoard", "label", [0, 0, 0.1], name="Board",
                       scale=[4.4, 1.8, 0.2], components=[renderer("cube", LABEL_BOARD)]))
    strokes = [  # x, y, width, height
        (-1.55, 0, 0.26, 1.2), (-0.85, 0, 0.26, 1.2), (-1.2, 0, 0.6, 0.24),  # H
        (0, 0, 0.26, 1.2),                                                 # I
        (1.2, 0.47, 1.0, 0.26), (1.2, -0.12, 0.26, 0.96),                  # T
    ]
    for n, (x, y, w, h) in enumerate(strokes):
        objects.append(obj(f"labelStroke{n}", "label", [x, y, -0.05], name=f"Stroke {n}",
                           scale=[w, h, 0.2],
                           components=[renderer("cube", LABEL_LETTERS, emission="#5A3A00")]))


# The wall's own trigger lies behind the bricks, further than the flying boss travels between
# two physics steps (2.6 units at its fastest crash): the boss has touched the bricks in its
# path, which knocks them on down the track, before the wall hears of it and the boss goes limp,
# switching off the one collider the bricks know it by.
WALL_TRIGGER_BEHIND = 2.9


def wall(objects):
    objects.append(obj("wall", "finale", [0, WALL_CENTRE_Y, 71], name="Wall", comment=(
        "The finale moves it along local z from 71 to 477; the blast centre is its origin, mid-wall."),
        components=[
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, WALL_TRIGGER_BEHIND], "size": [8, 6, 1]},
            {"type": "Wall", "minZ": 71, "maxZ": 477, "wallFx": "impact", "windLines": "wind",
             "textWall": "label"}]))
    for row in range(BRICK_ROWS):
        for column in range(BRICK_COLUMNS):
            x = (column - (BRICK_COLUMNS - 1) / 2) * BRICK
            y = (row - (BRICK_ROWS - 1) / 2) * BRICK
            objects.append(obj(f"brick{row}{column}", "wall", [x, y, 0], name=f"Brick {row}-{column}",
                               scale=BRICK, components=[
                                   {"type": "RigidBody", "mass": 1, "isKinematic": True},
                                   {"type": "BoxCollider", "size": [0.97, 0.97, 0.97]},
                                   renderer("cube", BRICK_COLOURS[(row + column) % 2]),
                                   {"type": "Brick"}]))
    objects.append(obj("impact", "wall", [0, 0, -0.6], name="Impact", components=[{
        "type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 1,
        "startLifetime": [0.6, 1.3], "startSpeed": [6, 14], "startSize": [0.25, 0.6],
        "startColor": {"random": ["#FFD23F", "#FF5A1F"]}, "gravityModifier": 1.2, "rateOverTime": 0,
        "bursts": [{"time": 0, "count": 80}], "shape": "Sphere", "radius": 1.5, "simulationSpace": "World",
        "colorOverLifetime": {"alphas": [[1, 0], [1, 0.6], [0, 1]]},
        "sizeOverLifetime": {"linear": [0, 1, 1, 0.3]}}, {"type": "ParticleRenderer"}]))
    objects.append(obj("wind", "wall", [0, 0.4, -0.8], name="Wind", rotation=[0, 180, 0],
                       components=[{
                           "type": "ParticleSystem", "startLifetime": [0.8, 1.4], "startSpeed": [5, 8],
                           "startSize": [0.14, 0.28], "startColor": "#FFFFFFC0", "rateOverTime": 45,
                           "shape": "Box", "boxSize": [9, 5, 0.2], "simulationSpace": "World",
                           "colorOverLifetime": {"alphas": [[0, 0], [1, 0.2], [1, 0.7], [0, 1]]}},
                           {"type": "ParticleRenderer"}]))
    label(objects)


def finish_line(objects):
    """The checkered line across the track under a banner, and the trigger that ends the run.

    The trigger's object stands on the finish point (z 2), where the runner glides to; its box
    lies across the track on the line itself."""
    objects.append(obj("finishLine", "finish", [0, 0, 0], name="Finish Line"))
    for row in range(2):
        for column in range(16):
            dark = (row + column) % 2 == 1
            objects.append(obj(f"check{row}{column:02d}", "finishLine", [-3.75 + 0.5 * column, 0.01, -0.25 + 0.5 * row],
                               name="Check", scale=[0.5, 0.02, 0.5],
                               components=[renderer("cube", CHECK_DARK if dark else CHECK_LIGHT)]))
    # Short posts with checkered flags beside the track: nothing hangs over it, so the camera
    # behind the runner at the finish point keeps a clear view of the runner and the finale.
    for side, x, out in (("L", -4.45, -1), ("R", 4.45, 1)):
        objects.append(obj(f"finishPost{side}", "finishLine", [x, 1.3, 0], name=f"Post {side}",
                           scale=[0.22, 2.6, 0.22], components=[renderer("cube", RAIL)]))
        for row in range(2):
            for column in range(3):
                dark = (row + column) % 2 == 0
                objects.append(obj(f"flag{side}{row}{column}", "finishLine",
                                   [x + out * (0.25 + 0.3 * column), 2.45 - 0.3 * row, 0], name="Flag",
                                   scale=[0.3, 0.3, 0.05],
                                   components=[renderer("cube", CHECK_DARK if dark else CHECK_LIGHT)]))
    objects.append(obj("finishTrigger", "finish", [0, 0, 2], name="Finish Point", tag="Finish", components=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, -2], "size": [8, 2, 0.4]}]))


def main():
    root = output_root.parse(__doc__)
    objects = [obj("finish", name="Finish", comment="Origin on the finish line; the runner comes from -z.")]
    objects.append(obj("finale", "finish", [0, 0, 12], name="Finale", comment=(
        "The boss's start position: the wall and the finish track are measured from here.")))
    finish_line(objects)
    track(objects)
    wall(objects)
    boss(objects)
    lines = ",\n  ".join(json.dumps(o, separators=(", ", ": ")) for o in objects)
    text = ('{\n "comment": "Generated by scripts/generators/make_finish_prefab.py: the finish line, the finish track, '
            'the brick wall and the boss.",\n'
            ' "objects": [\n  ' + lines + "\n ]\n}\n")
    output_root.target(root, "content/prefabs/finish.json").write_text(text)


if __name__ == "__main__":
    main()
