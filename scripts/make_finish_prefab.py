#!/usr/bin/env python3
"""Writes content/prefabs/finish.json: the finish area's finale part.

The finish track and the brick wall are long, regular lists of objects, so they are generated
here rather than written by hand; edit the values below and run the script again.

Layout (the prefab's local z; the level places the prefab's origin on its finish line):
  z 0   the finish line, z 2 the finish point (the "Finish" trigger's object: the runner glides
        there), z 12 the boss;
  z 12  "Finale": the boss's start, parent of the finish track and of the wall, so the wall's
        71..477 and the boss's flight of 88..494 stay 17 units apart for every total power.
"""
import json
import pathlib

SEGMENTS = 135            # 4 units each: the track runs 540 units on from the boss
SEGMENT_LENGTH = 4.0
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


def obj(id_, parent=None, position=None, components=None, rotation=None, scale=None, **extra):
    o = {"id": id_}
    o.update(extra)
    if parent:
        o["parent"] = parent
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
             "colorGradient": ACTIVE_GRADIENT, "startPosZ": first, "endPosZ": last}]))
    for i, id_ in enumerate(ids):
        objects.append(obj(id_, "track", [0, 0, SEGMENT_LENGTH * (i + 0.5)], name=f"Segment {i:03d}", components=[
            renderer("finish_segment", EDGE_STONE, TRACK_STONE),
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0], "size": [8, 1, SEGMENT_LENGTH]},
            {"type": "FinishSegment"}]))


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


def wall(objects):
    objects.append(obj("wall", "finale", [0, WALL_CENTRE_Y, 71], name="Wall", comment=(
        "The finale moves it along local z from 71 to 477; the blast centre is its origin, mid-wall."),
        components=[
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [8, 6, 1.2]},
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
    for side, x in (("L", -4.3), ("R", 4.3)):
        objects.append(obj(f"finishPost{side}", "finishLine", [x, 2.1, 0], name=f"Post {side}",
                           scale=[0.3, 4.2, 0.3], components=[renderer("cube", RAIL)]))
    for row in range(2):
        for column in range(18):
            dark = (row + column) % 2 == 0
            objects.append(obj(f"banner{row}{column:02d}", "finishLine", [-4.25 + 0.5 * column, 4.45 - 0.5 * row, 0],
                               name="Banner", scale=[0.5, 0.5, 0.12],
                               components=[renderer("cube", CHECK_DARK if dark else CHECK_LIGHT)]))
    objects.append(obj("finishTrigger", "finish", [0, 0, 2], name="Finish Point", tag="Finish", components=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, -2], "size": [8, 2, 0.4]}]))


def main():
    objects = [obj("finish", name="Finish", comment=(
        "Origin on the finish line. Others add here: the finish line (tag \"Finish\") at local z 0, "
        "the finish point at z 2, and the boss at z 12 facing the runner (rotation y 180)."))]
    objects.append(obj("finale", "finish", [0, 0, 12], name="Finale", comment=(
        "The boss's start position: the wall and the finish track are measured from here.")))
    finish_line(objects)
    track(objects)
    wall(objects)
    lines = ",\n  ".join(json.dumps(o, separators=(", ", ": ")) for o in objects)
    text = ('{\n "comment": "Generated by scripts/make_finish_prefab.py: the finish track and the brick wall.",\n'
            ' "objects": [\n  ' + lines + "\n ]\n}\n")
    out = pathlib.Path(__file__).resolve().parent.parent / "content" / "prefabs" / "finish.json"
    out.parent.mkdir(exist_ok=True)
    out.write_text(text)


if __name__ == "__main__":
    main()
