#!/usr/bin/env python3
"""Writes the race tracks of levels 2 to 24 into content/data/tracks/ (RaceTrack1_1 is written by hand).

Each layout is a polygon of rounded corners in one room. The script works out what a designer would
otherwise measure by hand: the lap's length, where its straights lie (the power items go on them),
that no two parts of the road come too close, and the opponents' difficulty rows, which grow harder
level by level. The time-trial variants take their base layout the other way round from another
straight. Run it from anywhere: python3 tools/tracks.py [--check]  (--check prints, writes nothing).
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "content", "data", "tracks")

ROAD = 1.6            # m: the road's width on every track
MIN_GAP = 2.7         # m between the centre lines of two stretches of road that are not neighbours
NEIGHBOURS = 6.0      # m along the route within which two points count as neighbours

ROOM_WORDS = {
    "LivingRoom": "the living room",
    "Kitchen": "the kitchen",
    "Bedroom": "the bedroom",
    "Attic": "the attic",
}

# The base layouts: scene, level, room, floor (m), corners (x, z, radius in m), a line on the shape.
LAYOUTS = [
    ("RaceTrack1_2", 2, "LivingRoom", (26.0, 18.0),
     [(-8.5, -4.3, 2.0), (8.5, -4.3, 1.8), (8.5, 4.3, 1.6), (3.0, 4.3, 1.2), (1.5, 6.6, 1.2),
      (-3.0, 6.6, 1.2), (-4.5, 4.3, 1.2), (-8.5, 4.3, 1.8)],
     "the sofa straight, then a chicane past the bookcase on the far side"),
    ("RaceTrack1_3", 3, "LivingRoom", (28.0, 18.0),
     [(-9.0, -4.4, 1.8), (6.5, -4.4, 1.5), (10.0, -1.0, 1.6), (10.0, 4.5, 1.5), (6.5, 7.0, 1.5),
      (-6.0, 4.4, 2.2), (-9.5, 4.4, 1.6)],
     "a long sofa straight, a kink round the dining set and a fast diagonal home"),
    ("RaceTrack1_4", 4, "LivingRoom", (27.0, 18.6),
     [(-8.5, -4.6, 1.6), (-1.0, -4.6, 1.4), (1.5, -6.9, 1.4), (6.0, -6.9, 1.5), (8.5, -4.2, 1.6),
      (8.5, 4.8, 1.6), (-1.0, 4.8, 1.4), (-3.0, 7.3, 1.3), (-7.5, 7.3, 1.5), (-8.5, 4.8, 1.3)],
     "two S-bends: one under the TV, one round the bookcase; the longest lap of the living room"),
    ("RaceTrack2_1", 5, "Kitchen", (24.0, 18.0),
     [(-8.0, -5.0, 2.0), (8.0, -5.0, 1.8), (8.0, 0.5, 1.6), (1.0, 0.5, 1.4), (1.0, 5.0, 1.6),
      (-8.0, 5.0, 1.8)],
     "an L round the kitchen floor: two long straights and one corner that turns the other way"),
    ("RaceTrack2_2", 6, "Kitchen", (24.0, 18.0),
     [(-8.0, -5.5, 1.8), (7.5, -5.5, 1.6), (7.5, 5.0, 1.6), (4.2, 5.0, 1.4), (4.2, -1.8, 1.4),
      (1.2, -1.8, 1.4), (1.2, 5.0, 1.4), (-8.0, 5.0, 1.8)],
     "a deep hairpin under the table: down one side of a chair and back up the other"),
    ("RaceTrack2_3", 7, "Kitchen", (26.0, 18.0),
     [(-9.0, -5.0, 1.6), (-3.0, -5.0, 1.4), (-1.0, -2.5, 1.4), (2.0, -2.5, 1.4), (4.0, -5.0, 1.4),
      (9.5, -5.0, 1.6), (9.5, 5.0, 1.8), (-9.0, 5.0, 1.8)],
     "a bump in the near straight: a chicane round the pans, then a long run to the fridge"),
    ("RaceTrack2_4", 8, "Kitchen", (28.0, 20.0),
     [(-10.0, -6.0, 1.8), (10.0, -6.0, 1.6), (10.0, -2.0, 1.4), (5.0, 1.0, 1.2), (10.0, 4.0, 1.4),
      (9.0, 7.0, 1.4), (-4.0, 7.0, 1.6), (-10.0, 2.0, 1.8)],
     "the kitchen's long loop with a sharp double bend on the fridge side"),
    ("RaceTrack3_1", 9, "Bedroom", (26.0, 20.0),
     [(-8.0, -5.5, 2.0), (8.0, -5.5, 1.6), (8.0, -1.5, 1.4), (4.0, 1.0, 1.4), (8.0, 3.5, 1.4),
      (6.0, 6.5, 1.6), (-8.0, 6.5, 1.8)],
     "round the bedroom with a wiggle past the wardrobe"),
    ("RaceTrack3_2", 10, "Bedroom", (28.0, 20.0),
     [(-10.0, -6.2, 1.8), (6.0, -6.2, 1.6), (10.0, -2.0, 1.8), (10.0, 6.0, 1.6), (3.0, 6.0, 1.4),
      (3.0, 0.6, 1.4), (-0.2, 0.6, 1.4), (-0.2, 6.0, 1.4), (-10.0, 6.0, 1.8)],
     "a hairpin into the middle of the room, round the rug's edge and out again"),
    ("RaceTrack3_3", 11, "Bedroom", (28.0, 22.0),
     [(-10.0, -7.0, 1.6), (-4.0, -7.0, 1.4), (-2.0, -4.4, 1.4), (2.0, -4.4, 1.4), (4.0, -7.0, 1.4),
      (10.0, -7.0, 1.6), (10.0, 7.0, 1.8), (3.0, 7.0, 1.4), (0.0, 4.4, 1.4), (-3.0, 7.0, 1.4),
      (-10.0, 7.0, 1.6)],
     "two chicanes facing each other across the room"),
    ("RaceTrack3_4", 12, "Bedroom", (30.0, 22.0),
     [(-11.0, -7.0, 1.8), (11.0, -7.0, 1.6), (11.0, -2.5, 1.4), (2.0, -2.5, 1.5), (2.0, 1.0, 1.4),
      (11.0, 1.0, 1.4), (11.0, 7.0, 1.6), (-11.0, 7.0, 1.8)],
     "an E: a long slot cut into the right side, two hairpins and three long straights"),
    ("RaceTrack4_1", 13, "Attic", (30.0, 22.0),
     [(-11.0, -6.5, 2.0), (11.0, -6.5, 1.8), (11.0, 0.5, 1.6), (6.0, 6.5, 1.8), (-6.0, 6.5, 1.8),
      (-11.0, 1.5, 1.6)],
     "the attic's fast hexagon: long straights under the rafters and two diagonals"),
    ("RaceTrack4_2", 14, "Attic", (32.0, 22.0),
     [(-12.0, -6.8, 1.8), (-4.0, -6.8, 1.4), (-4.0, -2.0, 1.4), (-1.0, -2.0, 1.4), (-1.0, -6.8, 1.4),
      (12.0, -6.8, 1.8), (12.0, 6.8, 1.8), (-12.0, 6.8, 1.8)],
     "a narrow hairpin loop between the boxes, then the long way round"),
    ("RaceTrack4_3", 15, "Attic", (32.0, 24.0),
     [(-11.0, -7.0, 1.6), (3.0, -7.0, 1.6), (6.0, -4.0, 1.4), (11.0, -4.0, 1.6), (11.0, 7.0, 1.8),
      (3.0, 7.0, 1.4), (0.0, 4.0, 1.4), (-3.0, 7.0, 1.4), (-11.0, 7.0, 1.8)],
     "a step on the near side and a dive on the far side, the attic's most twisting lap"),
    ("RaceTrack4_4", 16, "Attic", (34.0, 24.0),
     [(-12.0, -7.5, 1.8), (12.0, -7.5, 1.6), (12.0, -1.4, 1.4), (5.0, -1.4, 1.4), (5.0, 2.4, 1.4),
      (12.0, 2.4, 1.4), (12.0, 7.5, 1.6), (-4.0, 7.5, 1.4), (-4.0, 3.0, 1.4), (-7.8, 3.0, 1.4),
      (-7.8, 7.5, 1.4), (-12.0, 7.5, 1.6)],
     "the final: a slot on each side, four hairpin bends and the longest lap of all"),
]

# Metres of lap each level asks for: longer laps level by level (RaceTrack1_1, level 1, is 42.6 m).
# The living room's layouts are drawn round its rug and furniture as they stand; the other rooms'
# layouts are scaled to their level's length and get a floor 3 m wider than the road each side.
LAP_TARGET = {5: 56.0, 6: 58.0, 7: 60.0, 8: 62.0, 9: 64.0, 10: 66.0, 11: 68.0, 12: 70.0, 13: 72.0, 14: 74.0,
              15: 77.0, 16: 80.0}
FLOOR_MARGIN = 3.0

# The time trials: base scene, level, which corner of the reversed layout starts the lap.
VARIANTS = [
    ("RaceTrack1_2", 17, 0), ("RaceTrack1_3", 18, 0), ("RaceTrack2_1", 19, 0), ("RaceTrack2_4", 20, 0),
    ("RaceTrack3_2", 21, 0), ("RaceTrack3_3", 22, 0), ("RaceTrack4_2", 23, 0), ("RaceTrack4_4", 24, 0),
]

# Units/s added to each opponent row's "addGlobalSpeedOffset" on one track, weakest first: the
# correction the batch simulator asked for (toyrace sim --races 40) to bring the three opponents'
# mean times to their level's share behind the autopilot (see difficulty()). A twisting lap slows
# the computer drivers more than the autopilot, a fast one less.
CALIBRATION = {
    "RaceTrack1_2": [-0.04, -0.07, -0.02],
    "RaceTrack1_3": [0.03, 0.09, 0.06],
    "RaceTrack1_4": [0.02, 0.06, 0.14],
    "RaceTrack2_1": [0.00, -0.00, 0.05],
    "RaceTrack2_2": [-0.08, -0.07, 0.01],
    "RaceTrack2_3": [0.02, 0.03, 0.02],
    "RaceTrack2_4": [-0.04, 0.01, 0.11],
    "RaceTrack3_1": [-0.02, -0.03, 0.07],
    "RaceTrack3_2": [0.01, 0.12, 0.13],
    "RaceTrack3_3": [-0.04, 0.02, 0.01],
    "RaceTrack3_4": [-0.08, -0.00, 0.10],
    "RaceTrack4_1": [-0.01, -0.01, 0.09],
    "RaceTrack4_2": [-0.01, 0.09, 0.14],
    "RaceTrack4_3": [-0.05, -0.09, -0.02],
    "RaceTrack4_4": [-0.09, -0.01, 0.16],
    "RaceTrack1_2_TimeTrial": [0.02, 0.34, 0.32],
    "RaceTrack1_3_TimeTrial": [0.02, 0.20, 0.20],
    "RaceTrack2_1_TimeTrial": [0.58, -0.03, 0.24],
    "RaceTrack2_4_TimeTrial": [0.12, -0.08, -0.03],
    "RaceTrack3_2_TimeTrial": [0.01, 0.08, 0.35],
    "RaceTrack3_3_TimeTrial": [0.09, -0.11, 0.13],
    "RaceTrack4_2_TimeTrial": [-0.06, -0.01, 0.17],
    "RaceTrack4_4_TimeTrial": [-0.04, 0.03, 0.47],
}

POWERS = ["Fireball", "Nitro", "FreezeBall", "SlowDown", "BullPower", "HorsePower", "CallPolice", "CallBaby",
          "TankPower", "CallJW"]


def centre_line(corners, start, spacing=0.5, arc_step=12.0):
    """The centre line as the game computes it, and the [from, to) ranges of its straights in m."""
    n = len(corners)
    arcs = []
    for i in range(n):
        px, pz, _ = corners[i - 1]
        hx, hz, r = corners[i]
        nx, nz, _ = corners[(i + 1) % n]
        lin = math.hypot(hx - px, hz - pz)
        lout = math.hypot(nx - hx, nz - hz)
        din = ((hx - px) / lin, (hz - pz) / lin)
        dout = ((nx - hx) / lout, (nz - hz) / lout)
        dot = max(-1.0, min(1.0, din[0] * dout[0] + din[1] * dout[1]))
        turn = math.acos(dot)
        tangent = r * math.tan(turn / 2)
        if math.degrees(turn) < 1.0:
            raise ValueError("corner %d lies on a straight line" % (i + 1))
        if tangent > lin / 2 + 1e-4 or tangent > lout / 2 + 1e-4:
            raise ValueError("corner %d: radius %.2f too large" % (i + 1, r))
        a_in = (hx - din[0] * tangent, hz - din[1] * tangent)
        a_out = (hx + dout[0] * tangent, hz + dout[1] * tangent)
        cross = din[0] * dout[1] - din[1] * dout[0]   # in x-z: the sign of the turn
        # The centre lies on the inside of the turn, square to the incoming direction.
        side = 1.0 if cross > 0 else -1.0
        normal = (-din[1] * side, din[0] * side)
        centre = (a_in[0] + normal[0] * r, a_in[1] + normal[1] * r)
        arcs.append((a_in, a_out, centre, r, turn, side))
    pts = []
    straights = []

    def add_straight(a, b):
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        steps = max(1, math.ceil(length / spacing))
        for s in range(steps):
            t = s / steps
            pts.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
        return length

    def add_arc(arc):
        a_in, _, c, r, turn, side = arc
        steps = max(1, math.ceil(math.degrees(turn) / arc_step))
        ang0 = math.atan2(a_in[1] - c[1], a_in[0] - c[0])
        for s in range(steps):
            ang = ang0 + side * turn * s / steps
            pts.append((c[0] + r * math.cos(ang), c[1] + r * math.sin(ang)))
        return r * turn

    s0, s1 = arcs[0][1], arcs[1 % n][0]
    first = math.hypot(s1[0] - s0[0], s1[1] - s0[1])
    at = min(start, first)
    zero = (s0[0] + (s1[0] - s0[0]) * at / first, s0[1] + (s1[1] - s0[1]) * at / first)
    d = 0.0
    length = add_straight(zero, s1)
    straights.append((d, d + length))
    d += length
    for k in range(1, n + 1):
        d += add_arc(arcs[k % n])
        frm = arcs[k % n][1]
        to = zero if k == n else arcs[(k + 1) % n][0]
        length = add_straight(frm, to)
        straights.append((d, d + length))
        d += length
    # The straight before the zero point and the one after it are one straight: keep the part after.
    return pts, straights, d, first - at


def check(name, corners, floor, start):
    pts, straights, lap, _ = centre_line(corners, start)
    # Resample every 0.25 m for the clearance test.
    dense = []
    for i in range(len(pts)):
        a, b = pts[i], pts[(i + 1) % len(pts)]
        seg = math.hypot(b[0] - a[0], b[1] - a[1])
        k = max(1, math.ceil(seg / 0.25))
        for j in range(k):
            dense.append((a[0] + (b[0] - a[0]) * j / k, a[1] + (b[1] - a[1]) * j / k))
    step = lap / len(dense)
    worst = 99.0
    for i in range(len(dense)):
        for j in range(i + 1, len(dense)):
            along = min(j - i, len(dense) - (j - i)) * step
            if along < NEIGHBOURS:
                continue
            g = math.hypot(dense[i][0] - dense[j][0], dense[i][1] - dense[j][1])
            worst = min(worst, g)
    hw, hd = floor[0] / 2, floor[1] / 2
    edge = min(min(hw - abs(x), hd - abs(z)) for x, z in dense)
    problems = []
    if worst < MIN_GAP:
        problems.append("two stretches %.2f m apart" % worst)
    if edge < 2.0:
        problems.append("road %.2f m from a wall" % edge)
    return lap, straights, worst, edge, problems


def lerp(a, b, t):
    return a + (b - a) * t


def difficulty(level, scene):
    """Rows weakest to strongest: level 1 far apart, level 16 and the time trials close to the autopilot.

    Aimed at, behind the autopilot's race time: the weakest 26 %, the middle 16 %, the strongest 7 % on
    level 1, shrinking level by level to 9 %, 5 % and 2 % on level 16 and the time trials."""
    t = min(level - 1, 15) / 15.0
    if level > 16:
        t = 1.0
    rows = {
        "addGlobalSpeedOffset": ([-0.40, -0.20, 0.0], [-0.16, -0.05, 0.06], 2),
        "waypointSuccesRate": ([40, 65, 90], [70, 85, 97], 0),
        "waypointMinTarget": ([-0.35, -0.25, -0.15], [-0.22, -0.14, -0.06], 2),
        "waypointMaxTarget": ([0.35, 0.25, 0.15], [0.22, 0.14, 0.06], 2),
        "speedSuccesRate": ([50, 70, 90], [75, 88, 97], 0),
        "speedOffset": ([-0.25, -0.12, -0.03], [-0.12, -0.05, -0.01], 2),
        "rotationSuccesRate": ([60, 75, 90], [80, 90, 97], 0),
        "rotationOffset": ([-15.0, -10.0, -5.0], [-8.0, -5.0, -2.0], 1),
    }
    out = {}
    for key, (lo, hi, digits) in rows.items():
        vals = [lerp(a, b, t) for a, b in zip(lo, hi)]
        if key == "addGlobalSpeedOffset":
            vals = [v + c for v, c in zip(vals, CALIBRATION.get(scene, [0.0, 0.0, 0.0]))]
        out[key] = [int(round(v)) for v in vals] if digits == 0 else [round(v, digits) for v in vals]
    return out


def pickups(level, laps, straights, lap, line):
    """Per lap: a row of three on the longest straight, a pair on the next, one more on a third."""
    usable = []
    for i, (a, b) in enumerate(straights):
        if i == 0:
            a = max(a, line + 2.5)      # past the start line and the grid
        if i == len(straights) - 1:
            continue                    # the run to the line: it ends where the grid stands
        if b - a >= 2.5:
            usable.append((b - a, a, b))
    usable.sort(reverse=True)
    picks = usable[:3]
    while len(picks) < 3:
        picks.append(picks[-1])
    picks.sort(key=lambda p: p[1])
    groups = []
    for lap_no in range(laps):
        kinds = [POWERS[(level * 3 + lap_no * 4 + k) % len(POWERS)] for k in range(6)]
        if lap_no == 1:
            kinds[0] = kinds[2] = "random"
        spots = []
        for k, (size, a, b) in enumerate(picks):
            at = round(a + size * (0.35 + 0.1 * lap_no), 1)
            if k == 0:
                spots += [(at, -0.45, kinds[0]), (at, 0.0, kinds[1]), (at, 0.45, kinds[2])]
            elif k == 1:
                spots += [(at, -0.3, kinds[3]), (at, 0.3, "random")]
            else:
                spots += [(at, 0.0, kinds[4] if lap_no != laps - 1 else "Nitro")]
        groups.append(sorted(spots))
    return groups


def write(scene, level, room, floor, corners, words, laps, variant_of=None):
    start = 3.0
    lap, straights, worst, edge, problems = check(scene, corners, floor, start)
    if problems:
        raise SystemExit("%s: %s" % (scene, "; ".join(problems)))
    line = 1.0
    groups = pickups(level, laps, straights, lap, line)
    diff = difficulty(level, scene)
    radii = sorted(c[2] for c in corners)
    out = []
    w = out.append
    if variant_of:
        w("// %s: the time trial on %s's layout, driven the other way round (%s, turned about), two" % (scene, variant_of, words))
        w("// laps against the clock. Written by tools/tracks.py.")
    else:
        w("// %s: %s, level %d: %s. Written by tools/tracks.py." % (scene, ROOM_WORDS[room], level, words))
    w("// Distances are in metres (1 unit = 1 m); the toy cars are about 0.4 m long and 0.2 m wide.")
    w("{")
    w('  "scene": "%s",' % scene)
    w('  "levelIndex": %d,%s// level number this scene plays (selects the opponent pool)' % (level, " " * (18 - len(str(level)))))
    if laps == 3:
        w('  "laps": 3,                       // laps to drive: three keep a race near a minute at toy speeds')
    else:
        w('  "laps": 2,                       // laps to drive: a time trial is two laps against the clock')
    w('  "room": "%s",%s// the room of the house round the road: its floor, light and furniture' % (room, " " * (22 - len(room))))
    w('  "roadWidth": 1.6,                // m: four cars abreast (4 x 0.2 m) with room to pass')
    w('  "wallHeight": 0.12,              // m: above a car\'s body (0.1 m) so cars cannot hop over')
    w('  "wallThickness": 0.05,           // m: skirting-board thickness')
    w('  "waypointSpacing": 0.5,          // m between route waypoints on straights: keeps the spline on the road')
    w('  "arcStepDegrees": 12,            // degrees between route waypoints in corners')
    w('  "checkpointSpacing": 4.0,        // m of route between respawn checkpoints')
    w('  "startDistance": 3.0,            // m along the first straight where the route\'s zero point lies')
    w('  "startLineOffset": 1.0,          // m past the zero point: laps count before a car reaches the line')
    w('  "startLineDepth": 0.3,           // m: the line volume\'s length along the road')
    w('  "gridRows": [0.7, 1.3],          // m behind the zero point of each grid row')
    w('  "gridLanes": [-0.35, 0.35],      // m from the centre line of each grid column (left, right)')
    w('  "floorSize": [%.1f, %.1f],       // m: the room\'s floor, the road at least %.1f m from its walls' % (floor[0], floor[1], edge))
    w("  // The centre line is the polygon through these corners (x, z in metres), each corner rounded")
    w("  // with its own radius (metres, %.1f to %.1f here): the lap is %.1f m; stretches of road that are" % (radii[0], radii[-1], lap))
    w("  // not neighbours stay at least %.1f m apart, centre to centre (two roads and their walls)." % worst)
    w('  "corners": [')
    for i, (x, z, r) in enumerate(corners):
        w('    {"x": %5.1f, "z": %5.1f, "radius": %.1f}%s' % (x, z, r, "," if i + 1 < len(corners) else ""))
    w("  ],")
    w('  "countdown": ["3", "2", "1", "GO!"],   // texts shown 1.2 s apart; the race starts on the last')
    w("  // The power items, one group per lap, shown as the player's car crosses the line. \"at\": m along")
    w("  // the route from its zero point, on the lap's three longest straights (the first past the start")
    w("  // line); \"offset\": m right of the centre line (at most 0.63: the road's edge is 0.8 m out and an")
    w("  // item 0.17 m wide each side); \"kind\": a power's name, or \"random\". Each lap: a row across the")
    w("  // longest straight, a pair on the next, one more on the third; the last lap ends with a Nitro.")
    w('  "pickups": [')
    for g, group in enumerate(groups):
        w("    [ // lap %d" % (g + 1))
        for i, (at, off, kind) in enumerate(group):
            w('      {"at": %5.1f, "offset": %5.2f, "kind": "%s"}%s' % (at, off, kind, "," if i + 1 < len(group) else ""))
        w("    ]%s" % ("," if g + 1 < len(groups) else ""))
    w("  ],")
    w('  "difficulty": {')
    stage = min(level, 16)
    w("    // One row per opponent (player numbers 2, 3, 4): the weakest first. Level %d of 16 on the way" % stage)
    w("    // from level 1 (the weakest about 9 s behind the built-in autopilot, the strongest about 1 s)")
    w("    // to level 16 and the time trials (the strongest about 2 % behind it, the weakest 9 %); the")
    w("    // speed offsets carry this track's correction, measured with the batch race simulator.")
    units = {
        "addGlobalSpeedOffset": "units/s added to the speed cap",
        "waypointSuccesRate": "percent chance of the ideal line",
        "waypointMinTarget": "m: widest line offset to the left",
        "waypointMaxTarget": "m: widest line offset to the right",
        "speedSuccesRate": "percent chance of no extra speed penalty",
        "speedOffset": "units/s: added to the cap, and the widest extra penalty when rolled",
        "rotationSuccesRate": "percent chance of the full turn rate",
        "rotationOffset": "degrees/s: the widest cut of the turn rate when rolled",
    }
    keys = list(units)
    for i, key in enumerate(keys):
        vals = ", ".join(("%d" % v) if isinstance(v, int) else ("%.2f" % v if key != "rotationOffset" else "%.1f" % v)
                         for v in diff[key])
        head = '    "%s": %s[%s]%s' % (key, " " * (20 - len(key)), vals, "," if i + 1 < len(keys) else "")
        w("%s%s// %s" % (head, " " * max(1, 52 - len(head)), units[key]))
    w("  }")
    w("}")
    text = "\n".join(out) + "\n"
    return text, lap


def fit(level, room, floor, corners):
    """Scales a layout about the room's centre to its level's lap length and sizes its floor."""
    if room == "LivingRoom" or level not in LAP_TARGET:
        return floor, corners
    lo, hi = 0.5, 3.0
    for _ in range(40):
        mid = 0.5 * (lo + hi)
        try:
            lap = centre_line([(x * mid, z * mid, r) for x, z, r in corners], 3.0)[2]
        except ValueError:
            lo = mid
            continue
        if lap < LAP_TARGET[level]:
            lo = mid
        else:
            hi = mid
    k = hi
    print("  %s scaled by %.3f" % (room, k))
    scaled = [(round(x * k, 1), round(z * k, 1), r) for x, z, r in corners]
    w = 2.0 * (max(abs(x) for x, _, _ in scaled) + FLOOR_MARGIN)
    d = 2.0 * (max(abs(z) for _, z, _ in scaled) + FLOOR_MARGIN)
    return (math.ceil(w), math.ceil(d)), scaled


def main():
    only_check = "--check" in sys.argv
    by_name = {}
    jobs = []
    for scene, level, room, floor, corners, words in LAYOUTS:
        floor, corners = fit(level, room, floor, corners)
        by_name[scene] = (scene, level, room, floor, corners, words)
        jobs.append((scene, level, room, floor, corners, words, 3, None))
    for base, level, rot in VARIANTS:
        _, _, room, floor, corners, words = by_name[base]
        rev = list(reversed(corners))
        rev = rev[rot:] + rev[:rot]
        jobs.append((base + "_TimeTrial", level, room, floor, rev, words, 2, base))
    for job in jobs:
        text, lap = write(*job)
        print("%-24s level %2d  %-10s lap %5.1f m" % (job[0], job[1], job[2], lap))
        if not only_check:
            with open(os.path.join(OUT, job[0] + ".json"), "w") as f:
                f.write(text)


if __name__ == "__main__":
    main()
