#!/usr/bin/env python3
"""Writes content/scenes/level1.json .. level12.json and content/build.json.

Each level is described below as a short list of placements along the track (z in units from
the runner's start; lanes at x = -3, -1.5, 0, 1.5, 3). The script turns them into prefab
instances: the runner at the origin, track segments from z = -10 to the finish area, the ground's
trigger volume, pickups, portal pairs, obstacles with their overrides, and the finish prefab with
its finish line at z = L. Edit the descriptions and run the script again.

Obstacle reach (what each placement blocks, for a runner 0.7 units wide):
  block(x)                 a 3-unit block; at 0 it blocks the middle three lanes, at +-2.5 the two
                           lanes on its side, two at +-2.5 leave the middle lane open
  blade(x)                 spins in place, 1.7 units round: at 0 the middle three lanes
  blade(x, to=x2)          spins while sliding from x to x2 and back
  pendulum()               swings 18 degrees either way over the middle three lanes
  saw(side)                runs across the left or right half (the middle lane included)
  saw(side, reach=x)       runs from the rail on that side to x
  saw_gate()               two short saws from the rails, the middle lane open between them

Usage: python3 scripts/generators/make_levels.py [ROOT]   (standard library only; ROOT: see output_root.py)
"""
import json

import output_root

SEGMENT_LENGTH = 10
TRACK_START = -10
FINALE_OFFSET = 12          # the finish prefab's own track starts 12 units beyond its finish line
FINISH_TRACK_START = 14     # its first and last segment centres, from the finish line
FINISH_TRACK_END = 550
PICKUP_SPACING = 2
MIN_CLEAR_TRACK = 12        # of obstacle-free track before every obstacle
FOG = {"type": "Fog", "color": "#F6C99A", "startDistance": 35, "endDistance": 170}

# Sweep half-depths along z, for the clear-track rule.
DEPTH = {"block": 0.5, "blade": 1.75, "pendulum": 0.7, "saw": 0.85}


# ---- placements --------------------------------------------------------------------------

def fire(x, z, n=5, dx=0.0):
    """A row of n Fire pickups from (x, z) along the track, each dx further across."""
    return [("pickup", "fire", x + i * dx, z + i * PICKUP_SPACING) for i in range(n)]


def water(x, z, n=5, dx=0.0):
    return [("pickup", "water", x + i * dx, z + i * PICKUP_SPACING) for i in range(n)]


def across(z, **lanes):
    """Pickups side by side across the track: across(60, fire=[-3, -1.5], water=[1.5, 3])."""
    return [("pickup", kind, x, z) for kind, xs in lanes.items() for x in xs]


def portals(z, fire_side="left"):
    return [("portals", fire_side, 0, z)]


def block(x, z):
    return [("block", None, x, z)]


def blade(x, z, to=None, slide=2.4, spin=1.1):
    return [("blade", {"to": to, "slide": slide, "spin": spin}, x, z)]


def pendulum(z, angle=18, swing=1.2):
    return [("pendulum", {"angle": angle, "swing": swing}, 0, z)]


def saw(side, z, reach=0.0, travel=1.8):
    return [("saw", {"side": side, "reach": reach, "travel": travel}, 0, z)]


def saw_gate(z, travel=1.0):
    """Two short saws from the rails, one behind the other, leaving the middle lane open."""
    return saw("left", z, reach=-1.5, travel=travel) + saw("right", z + 1.5, reach=1.5, travel=travel)


# ---- the levels ----------------------------------------------------------------------------

A, B, C, D, E = -3.0, -1.5, 0.0, 1.5, 3.0


def level(number, idea, length, path, *placements):
    items = [p for group in placements for p in group]
    return {"number": number, "idea": idea, "length": length, "path": path, "items": items}


LEVELS = [
    level(1, "steering and gains: rows of both elements to steer into, one portal pair, no obstacle", 308,
          "any: e.g. the Fire rows (left, then middle) and the Fire gate",
          fire(B, 20), water(D, 40),
          fire(A, 60, 4), water(E, 60, 4),
          across(84, fire=[A, B], water=[D, E]),
          fire(C, 100, 6),
          portals(130),
          water(B, 150), fire(D, 150),
          fire(D, 176, 5, dx=-0.75), water(E, 200, 4),
          water(C, 228, 5), fire(A, 228, 5),
          across(252, water=[A, B], fire=[D, E]),
          fire(E, 266, 5), water(B, 266, 5),
          ),
    level(2, "the first fixed block: blocks in the middle, at the sides and in pairs with a gap", 318,
          "Fire on the left past the first block, through the gaps, then the Fire gate",
          fire(C, 18, 4),
          fire(A, 34, 5), water(E, 34, 5), block(C, 46),
          fire(C, 68, 5), block(-2.35, 84), block(2.35, 84), fire(C, 84, 3),
          portals(112),
          fire(D, 130, 5), block(-2.75, 144),
          fire(B, 158, 5), block(2.75, 172),
          fire(A, 188, 5), water(E, 188, 5), block(C, 200),
          fire(C, 220, 4), block(-2.5, 232), block(2.5, 232),
          portals(256, "right"),
          water(B, 266, 4), fire(E, 270, 5), block(-2.0, 284),
          fire(C, 296, 4),
          ),
    level(3, "spinning blades: in place, then sliding across", 338,
          "Fire round the blades on the free side shown by the rows",
          fire(C, 18, 4),
          fire(A, 32, 7), water(E, 32, 5), blade(C, 46),
          fire(D, 64, 5), blade(-2.5, 78),
          portals(100),
          water(B, 112, 3), fire(E, 120, 5), blade(-3, 134, to=-1.2),
          fire(E, 148, 3), fire(B, 156, 3), block(0.25, 172), fire(A, 162, 6),
          fire(B, 186, 4), blade(3, 200, to=0.8),
          fire(A, 214, 4), water(E, 214, 4), blade(C, 228, spin=0.9),
          portals(248),
          fire(E, 262, 5), blade(-2.5, 276, to=0, slide=2.0),
          fire(C, 292, 4), blade(-3, 306), blade(3, 306), fire(C, 312, 3),
          ),
    level(4, "pendulums: heavy bobs swinging over the middle, with the edges open", 348,
          "Fire along the edges under the pendulums, the middle lane through the block gap",
          fire(C, 18, 4),
          fire(A, 30, 6), water(E, 30, 6), pendulum(46),
          fire(C, 70, 5), block(-2.25, 84), block(2.25, 84),
          fire(E, 100, 6), water(A, 104, 4), pendulum(114),
          portals(136),
          fire(A, 150, 6), pendulum(164, swing=0.9),
          fire(C, 182, 3), fire(D, 188, 4), blade(-2.0, 196),
          fire(E, 212, 5), pendulum(226),
          portals(248, "right"),
          fire(E, 262, 5), water(A, 262, 5), pendulum(276, swing=0.9),
          fire(D, 292, 6), block(-2.5, 304),
          fire(E, 312, 6), pendulum(324, swing=0.9),
          ),
    level(5, "saws: blades running across half the track or less, and a saw gate", 358,
          "Fire on the side each saw leaves free, through the middle of the saw gate",
          fire(C, 18, 4),
          fire(E, 30, 6), water(A, 34, 4), saw("left", 46, reach=-0.75, travel=1.2),
          fire(B, 64, 6), saw("right", 80, travel=1.0),
          portals(102),
          fire(B, 112, 5), water(D, 112, 5), saw("right", 126, reach=0.75, travel=1.0),
          fire(C, 142, 5), saw("left", 156, reach=-0.75, travel=1.0),
          fire(C, 166, 6), pendulum(186, swing=1.1),
          water(C, 200, 3), fire(C, 214, 5), saw_gate(224, travel=0.85),
          portals(246),
          fire(B, 258, 5), saw("right", 272, travel=1.5),
          fire(E, 288, 7), water(A, 286, 5), blade(C, 300),
          fire(E, 316, 7), saw("left", 328, travel=1.5),
          fire(D, 336, 4),
          ),
    level(6, "mixed elements that punish switching: Water in the way of a Fire run, gates behind obstacles", 378,
          "Fire threaded between Water pickups, the Fire gates reached round the blocks",
          fire(C, 18, 4),
          fire(B, 30, 6), water(A, 32, 5), water(C, 32, 5),
          block(2.5, 52), water(B, 50, 2), fire(C, 54, 4),
          block(-2.5, 74), portals(88), water(D, 84, 2),
          fire(A, 100, 3), water(A, 108, 2), fire(B, 108, 4), blade(3, 124),
          across(136, water=[A, C, E], fire=[B, D]), across(140, water=[B, D], fire=[A, C, E]),
          across(144, water=[A, C, E], fire=[B, D]), fire(E, 148, 7), pendulum(160, angle=18),
          fire(E, 170, 5), water(D, 170, 5), saw("left", 186, reach=-0.75, travel=1.0),
          portals(212, "right"), block(-2.23, 200), block(2.23, 200),
          water(C, 216, 4), fire(B, 214, 3), fire(E, 222, 3), blade(C, 236),
          fire(E, 250, 5), water(D, 250, 5), block(-1.5, 264), fire(E, 272, 3),
          water(E, 282, 4), fire(B, 284, 7), saw("right", 298),
          fire(A, 310, 4), water(B, 310, 4), portals(326), block(2.5, 340),
          fire(B, 348, 5), water(A, 350, 3),
          ),
    level(7, "blocks and blades together: one opening per row", 388,
          "Fire through the single opening of each row, as the rows show",
          fire(C, 16, 4),
          fire(C, 28, 4), block(-2.5, 40), blade(3, 40),
          fire(A, 54, 5), block(1.5, 66), blade(-3, 84),
          fire(D, 80, 4), portals(100),
          fire(C, 110, 4), block(-2.4, 122), block(2.4, 122), blade(-3, 140, to=-0.8),
          fire(E, 128, 6), block(2.5, 158), fire(B, 150, 4),
          water(C, 160, 3), fire(A, 166, 4), blade(3, 176, to=0.6, slide=1.8),
          fire(A, 186, 5), block(0.075, 200), fire(C, 208, 3), blade(-2.5, 216), blade(2.75, 216),
          portals(236, "right"),
          fire(E, 246, 4), blade(-2.5, 258, to=0, slide=1.6),
          fire(C, 272, 4), block(-2.5, 284), blade(3, 284),
          fire(A, 298, 4), water(D, 298, 4), blade(3, 310, to=0.8, slide=2.0), block(-2.5, 326), block(2.5, 326),
          fire(A, 338, 4), blade(C, 348, spin=0.8), fire(A, 352, 4), fire(E, 362, 4), block(-2.75, 374),
          ),
    level(8, "pendulums over saws: the swing above, the saw below, both to be read", 408,
          "Fire on the edge each pair leaves, crossing over in the long gaps",
          fire(C, 16, 4),
          fire(A, 28, 6), pendulum(42), saw("right", 60, reach=-0.1),
          fire(B, 64, 4), water(E, 66, 4), saw("right", 80, travel=1.1),
          fire(A, 92, 4), pendulum(104, swing=1.0), portals(124),
          fire(D, 134, 5), saw("left", 148), fire(E, 154, 3), pendulum(164),
          fire(E, 170, 5), saw("left", 186), water(C, 198, 3),
          fire(B, 198, 5), saw("right", 214, travel=1.4), pendulum(230),
          portals(252),
          fire(C, 262, 5), water(B, 262, 4), saw("left", 276, reach=-1.5, travel=1.0),
          fire(E, 284, 4), pendulum(296, swing=0.9),
          fire(E, 310, 4), saw("left", 324, travel=1.4), saw_gate(344),
          fire(B, 352, 5), pendulum(370, swing=0.9), fire(E, 376, 4), saw("left", 392, travel=1.3),
          ),
    level(9, "saw gates and gate chains: four Fire gates for a straight full bar, saws on the way", 418,
          "the Fire gate of every pair, through the saw gates; or the Fire rows",
          fire(C, 16, 4),
          portals(34), saw_gate(52, travel=0.9),
          fire(A, 62, 5), water(C, 62, 5), portals(84),
          block(-2.5, 100), fire(C, 106, 4), saw("right", 126, reach=1.5, travel=1.0),
          fire(B, 122, 4), portals(148), water(C, 152, 3),
          saw("right", 166, travel=1.3), fire(A, 170, 4), saw("right", 190, reach=-1.0, travel=1.3),
          fire(A, 192, 3), portals(212, "right"), pendulum(228),
          fire(E, 232, 5), water(D, 234, 4), saw("right", 256, reach=1.5, travel=1.0),
          fire(C, 252, 4), block(-2.3, 276), block(2.3, 276),
          fire(C, 282, 4), portals(296), blade(-3, 310, to=-0.5),
          fire(E, 320, 4), saw_gate(340), water(C, 352, 3),
          fire(A, 352, 4), saw("left", 370, reach=-1.5, travel=1.2), portals(386), fire(A, 392, 4), block(1.5, 406),
          ),
    level(10, "everything in turn, with the elements swapping sides", 438,
          "Water this time: the Water rows and gates, on the side each obstacle leaves",
          water(C, 16, 4),
          water(E, 28, 5), fire(C, 30, 4), block(-1.6, 44),
          portals(62, "right"), water(A, 70, 4), blade(3, 84, to=0.8),
          water(A, 90, 4), fire(B, 92, 3), pendulum(106, swing=1.0),
          water(E, 114, 4), saw("left", 128), water(D, 136, 4),
          saw("right", 154, reach=0.0), water(B, 148, 5), fire(D, 150, 4),
          portals(176), block(-2.3, 190), block(2.3, 190), water(C, 186, 4),
          fire(C, 200, 3), water(E, 198, 5), blade(-2.5, 214, to=0),
          water(C, 226, 4), saw("right", 240, reach=1.5, travel=1.0), pendulum(256, swing=1.0),
          water(A, 262, 5), fire(B, 264, 4), saw("left", 284, reach=-1.5, travel=1.0),
          water(B, 290, 4), portals(302), blade(-3, 318), blade(3, 318),
          water(B, 324, 4), saw("right", 338, travel=1.4), water(A, 344, 4), pendulum(358),
          water(A, 366, 4), block(2.5, 380), fire(C, 378, 4),
          portals(398, "right"), water(D, 406, 4), blade(-3, 420, to=-1.0),
          ),
    level(11, "dense mixing: wrong-element pickups beside every safe line", 458,
          "Fire between the Water pickups, the rows hugging each opening",
          fire(C, 16, 4),
          fire(B, 28, 5), water(A, 28, 5), water(C, 30, 4), block(2.5, 44),
          water(B, 52, 2), fire(C, 52, 4), blade(-3, 64),
          fire(D, 72, 4), water(E, 72, 4), portals(88), saw("right", 102, reach=1.5, travel=1.0),
          fire(A, 108, 4), water(C, 110, 3), blade(C, 122),
          fire(A, 130, 5), water(B, 132, 4), block(2.5, 144),
          across(154, water=[C, D], fire=[E]), saw("left", 168, reach=-1.5), fire(E, 160, 4), water(A, 158, 3),
          fire(E, 178, 3), blade(-2.5, 190, to=0), portals(206, "right"),
          fire(C, 214, 4), water(E, 214, 4), block(-2.15, 226), block(2.15, 226), fire(C, 228, 3),
          water(D, 236, 3), fire(B, 236, 4), saw("right", 248, travel=1.3),
          fire(A, 256, 7), water(B, 258, 3), pendulum(270, swing=1.1),
          fire(E, 278, 4), water(D, 278, 4), saw("left", 292, travel=1.3),
          fire(B, 304, 3), blade(3, 314, to=0.8), fire(A, 320, 4), water(C, 320, 4),
          portals(340), saw("right", 356, reach=1.5, travel=1.0), fire(B, 350, 4), water(C, 350, 4),
          pendulum(374, swing=0.9), fire(A, 378, 4), block(2.5, 390), blade(3, 406, to=0.8),
          fire(C, 412, 4), water(A, 412, 3), saw("left", 426, reach=-1.5, travel=1.0), fire(E, 432, 4),
          ),
    level(12, "the gauntlet: every obstacle and every trap, closest together", 478,
          "Fire through each single opening, the rows marking it",
          fire(C, 14, 4),
          fire(C, 26, 4), water(B, 26, 4), block(2.3, 38), blade(-3, 38),
          fire(D, 46, 2), fire(E, 50, 4), pendulum(58, swing=1.0),
          fire(E, 66, 4), water(D, 66, 4), saw("left", 78),
          portals(94), saw("left", 110, reach=-1.5, travel=0.9), water(A, 106, 3),
          fire(C, 104, 4), block(-2.2, 128), blade(3, 128),
          fire(A, 134, 4), water(D, 132, 4), blade(3, 144, to=0.8),
          fire(C, 150, 4), saw("left", 162, reach=-0.75, travel=0.9), fire(E, 166, 5), pendulum(178, swing=0.9),
          fire(E, 182, 4), water(D, 182, 4), block(-1.5, 196),
          portals(212, "right"), saw("left", 228), fire(D, 220, 4), water(E, 220, 4),
          saw("right", 246, travel=1.2), fire(B, 240, 4), water(A, 242, 3),
          fire(C, 252, 4, dx=1.0), blade(-2.5, 266, to=0, slide=1.6), fire(E, 264, 4),
          pendulum(282, swing=0.8), fire(A, 282, 2), fire(C, 290, 3), block(-2.15, 298), block(2.15, 298), fire(C, 302, 3),
          water(C, 308, 3), fire(D, 308, 4), saw("left", 320, travel=1.2),
          fire(D, 328, 4), portals(340), saw("right", 356, reach=1.5, travel=0.9), water(D, 350, 4),
          fire(B, 352, 4), block(C, 374), fire(A, 366, 4), blade(3, 390, to=0.8),
          fire(A, 392, 4), water(B, 392, 3), pendulum(406, swing=0.8),
          fire(A, 410, 4), saw("right", 422, reach=0.75, travel=1.1), block(2.5, 438), blade(-3, 438),
          fire(C, 444, 4), portals(456), water(D, 460, 4), fire(B, 462, 4),
          ),
]


# ---- scene writing ---------------------------------------------------------------------------

class Scene:
    def __init__(self):
        self.objects = []
        self.counts = {}

    def new_id(self, kind):
        n = self.counts.get(kind, 0)
        self.counts[kind] = n + 1
        return f"{kind}{n}"

    def add(self, obj):
        self.objects.append(obj)
        return obj["id"]

    def place(self, kind, prefab, x, z, rotation=None, overrides=None):
        obj = {"id": self.new_id(kind), "prefab": f"prefabs/{prefab}.json", "parent": "track"}
        transform = {"position": [round(x, 3), 0, round(z, 3)]}
        if rotation:
            transform["rotation"] = [0, rotation, 0]
        obj["transform"] = transform
        if overrides:
            obj["overrides"] = overrides
        return self.add(obj)

    def marker(self, of, x, z):
        """An empty object naming the far end of an obstacle's travel."""
        return self.add({"id": of + "End", "name": "End", "parent": "track",
                         "transform": {"position": [round(x, 3), 0, round(z, 3)]}})


def place_item(scene, item):
    kind, data, x, z = item
    if kind == "pickup":
        scene.place(data, f"pickup_{data}", x, z)
    elif kind == "portals":
        scene.place("portals", "portal_pair", x, z, rotation=180 if data == "right" else None)
    elif kind == "block":
        scene.place("block", "block", x, z)
    elif kind == "blade":
        fields = {"rotateTime": data["spin"], "moveTime": data["slide"]}
        obj_id = scene.place("blade", "obstacle_blade", x, z, overrides={"Obstacle1": fields})
        if data["to"] is None:
            fields["movable"] = False
        else:
            fields["endPoint"] = scene.marker(obj_id, data["to"], z)
    elif kind == "pendulum":
        scene.place("pendulum", "obstacle_pendulum", 0, z,
                    overrides={"Obstacle2": {"maxAngle": data["angle"], "animationTime": data["swing"]}})
    elif kind == "saw":
        # The carrier starts 3 units left of the slot's centre; turned round, 3 units right.
        overrides = {"ObstacleSaw": {"moveTime": data["travel"]}}
        obj_id = scene.place("saw", "obstacle_saw", 0, z, rotation=180 if data["side"] == "right" else None,
                             overrides=overrides)
        overrides["ObstacleSaw"]["endPosition"] = scene.marker(obj_id, data["reach"], z)
    else:
        raise ValueError(f"unknown placement {kind}")


def check(lv):
    """Refuses a description that breaks the level grammar."""
    name = f"level {lv['number']}"
    length = lv["length"]
    if not 300 <= length <= 480:
        raise SystemExit(f"{name}: the finish at {length} is outside 300..480")
    if (length + FINALE_OFFSET - TRACK_START) % SEGMENT_LENGTH:
        raise SystemExit(f"{name}: the track segments must end where the finish track starts (L + 12)")
    spans = sorted((z - DEPTH[k], z + DEPTH[k]) for k, _, _, z in lv["items"] if k in DEPTH)
    rows = []
    for lo, hi in spans:
        if rows and lo <= rows[-1][1]:
            rows[-1][1] = max(rows[-1][1], hi)
        else:
            rows.append([lo, hi])
    for (_, prev_hi), (lo, _) in zip(rows, rows[1:]):
        if lo - prev_hi < MIN_CLEAR_TRACK:
            raise SystemExit(f"{name}: only {lo - prev_hi:.1f} units of clear track before the obstacle at {lo:.1f}")
    for k, _, x, z in lv["items"]:
        if not 0 < z < length:
            raise SystemExit(f"{name}: {k} at z {z} is off the track")
        if k == "pickup" and abs(x) > 3.2:
            raise SystemExit(f"{name}: a pickup at x {x} is beyond the runner's reach")


def build(lv):
    length = lv["length"]
    scene = Scene()
    scene.add({"id": "runner", "prefab": "prefabs/runner.json"})
    scene.add({"id": "fog", "name": "Fog", "components": [FOG]})
    scene.add({"id": "track", "name": "Track"})
    end = length + FINALE_OFFSET
    for i, z in enumerate(range(TRACK_START, end, SEGMENT_LENGTH)):
        scene.add({"id": f"seg{i}", "prefab": "prefabs/track_segment.json", "parent": "track",
                   "transform": {"position": [0, 0, z + SEGMENT_LENGTH // 2]}})
    scene.add({"id": "ground", "name": "Ground", "tag": "Ground", "parent": "track",
               "transform": {"position": [0, 0.1, (TRACK_START + end) / 2]},
               "components": [{"type": "BoxCollider", "isTrigger": True, "size": [8, 0.4, end - TRACK_START]}]})
    for item in sorted(lv["items"], key=lambda it: (it[3], it[2])):
        place_item(scene, item)
    scene.add({"id": "finish", "prefab": "prefabs/finish.json", "transform": {"position": [0, 0, length]},
               "overrides": {"Finale/Finish Track:FinishMain": {"startPosZ": length + FINISH_TRACK_START,
                                                                 "endPosZ": length + FINISH_TRACK_END}}})
    comment = (f"Level {lv['number']}, generated by scripts/generators/make_levels.py: {lv['idea']}. "
               f"Finish line at z {length}. Safe path: {lv['path']}.")
    lines = ",\n".join("    " + json.dumps(o) for o in scene.objects)
    return "{\n  \"comment\": " + json.dumps(comment) + ",\n  \"objects\": [\n" + lines + "\n  ]\n}\n"


def main():
    root = output_root.parse(__doc__)
    scenes = ["scenes/main.json"]
    for lv in LEVELS:
        check(lv)
        scene = f"scenes/level{lv['number']}.json"
        output_root.target(root, "content/" + scene).write_text(build(lv))
        scenes.append(scene)
    build_list = "{\n  \"scenes\": [\n" + ",\n".join(f"    \"{s}\"" for s in scenes) + "\n  ]\n}\n"
    output_root.target(root, "content/build.json").write_text(build_list)


if __name__ == "__main__":
    main()
