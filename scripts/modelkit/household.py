"""The household: every item the cat throws, the furniture and fittings of the home and the office,
and the things of the street.

Each model is built at the size of the object that draws it (its collider's box, in metres), then
fitted into the unit box around the origin: the scene draws it scaled by that object's scale, as it
drew the unit cube before, so what is drawn fills the collider's box exactly. Models carry their
own colours; the scene draws them in white.
"""
import math

from modelkit.build import (box, capsule, cone, cylinder, ellipsoid, extrude, fit, lathe, merge, moved, rounded_box,
                            sphere, torus, transformed, colored)

# ---- Colours -------------------------------------------------------------------------------------

WHITE = (1.0, 1.0, 1.0, 1.0)
OFF_WHITE = (0.95, 0.94, 0.9, 1.0)
BLACK = (0.06, 0.06, 0.07, 1.0)
DARK = (0.16, 0.16, 0.18, 1.0)
METAL = (0.7, 0.72, 0.75, 1.0)
GOLD = (1.0, 0.8, 0.1, 1.0)
WOOD = (0.55, 0.35, 0.2, 1.0)
DARK_WOOD = (0.35, 0.22, 0.12, 1.0)
GREEN_LEAF = (0.25, 0.6, 0.25, 1.0)
GLASS = (0.6, 0.78, 0.9, 1.0)


def shade(colour, k):
    """A colour made darker (k < 1) or lighter (k > 1)."""
    return tuple(min(1.0, c * k) for c in colour[:3]) + (colour[3],)


def unit(*parts):
    """The parts joined and fitted into the unit box."""
    return fit(merge(*parts), (1, 1, 1))


def sized(mesh, size, at=(0, 0, 0)):
    return fit(mesh, size, at)


# ---- Items ---------------------------------------------------------------------------------------
# Sizes are the items' collider boxes (scripts/make-gameplay-scene items()).


def cushion(size=(0.45, 0.18, 0.45), colour=(0.95, 0.8, 0.3, 1)):
    w, h, d = size
    body = rounded_box((w, h, d), h * 0.45, 2, colour)
    button = moved(cylinder(0.025, 0.02, 8, shade(colour, 0.75)), (0, h / 2 - 0.005, 0))
    return unit(body, button)


def flower_vase(size=(0.2, 0.32, 0.2), colour=(0.3, 0.7, 0.8, 1)):
    w, h, _ = size
    r = w / 2
    vase_h = h * 0.7
    profile = [(r * 0.55, 0), (r * 0.95, vase_h * 0.25), (r * 0.9, vase_h * 0.6), (r * 0.45, vase_h * 0.88),
               (r * 0.55, vase_h)]
    vase = lathe(profile, 12, colour)
    band = moved(cylinder(r * 0.93, vase_h * 0.06, 12, shade(colour, 1.3), caps=False), (0, vase_h * 0.45, 0))
    stems, blooms = [], []
    for i, (dx, dz, c) in enumerate([(0, 0, (0.95, 0.3, 0.45, 1)), (r * 0.45, r * 0.2, (1, 0.85, 0.2, 1)),
                                     (-r * 0.4, -r * 0.3, (0.9, 0.5, 0.9, 1))]):
        top = h - r * 0.3 - i * 0.015
        stems.append(moved(cylinder(0.006, top - vase_h * 0.8, 5, GREEN_LEAF), (dx * 0.5, (top + vase_h * 0.8) / 2, dz * 0.5)))
        blooms.append(moved(ellipsoid((r * 0.32, r * 0.2, r * 0.32), 8, 4, c), (dx, top, dz)))
    return unit(vase, band, *stems, *blooms)


def toy_block(size=(0.3, 0.3, 0.3), colour=(0.9, 0.3, 0.3, 1)):
    s = size[0]
    block = rounded_box(size, s * 0.08, 2, colour)
    marks = []
    accents = [(0.2, 0.5, 0.9, 1), (1, 0.85, 0.2, 1), (0.3, 0.75, 0.35, 1)]
    # A raised letter-like square on each side face, each pair in its own colour.
    for i, (rot, offset) in enumerate([((0, 0, 0), (0, 0, 1)), ((0, 180, 0), (0, 0, -1)), ((0, 90, 0), (1, 0, 0)),
                                       ((0, -90, 0), (-1, 0, 0)), ((-90, 0, 0), (0, 1, 0)), ((90, 0, 0), (0, -1, 0))]):
        plate = extrude([(-0.3, -0.32), (0.3, -0.32), (0.3, -0.14), (-0.1, -0.14), (-0.1, 0.32), (-0.3, 0.32)],
                        0.04, accents[i // 2])
        placed = transformed(plate, (offset[0] * 0.5, offset[1] * 0.5, offset[2] * 0.5), rot, s * 0.9)
        marks.append(placed)
    return unit(block, *marks)


def tennis_ball(size=(0.14, 0.14, 0.14), colour=(0.8, 1, 0.2, 1)):
    r = size[0] / 2
    ball = sphere(r, 14, 9, colour)
    seam = [transformed(torus(r * 0.985, r * 0.05, 20, 4, WHITE), rotate=(a, 0, b)) for a, b in ((70, 0), (-70, 90))]
    return unit(ball, *seam)


def tea_cup(size=(0.12, 0.1, 0.12), colour=(1, 1, 1, 1)):
    w, h, _ = size
    r = w / 2 * 0.78
    saucer = lathe([(0.0, 0), (w / 2 * 0.8, 0.0), (w / 2, h * 0.1), (w / 2 * 0.95, h * 0.14), (0.0, h * 0.1)], 14,
                   colour)
    cup = lathe([(r * 0.55, h * 0.1), (r * 0.85, h * 0.3), (r, h), (r * 0.9, h), (r * 0.75, h * 0.35),
                 (0.0, h * 0.3)], 14, colour, caps=False)
    rim = moved(torus(r * 0.95, h * 0.03, 14, 4, (0.9, 0.75, 0.3, 1)), (0, h * 0.97, 0))
    handle = transformed(torus(h * 0.2, h * 0.05, 10, 5, colour), (r * 1.05, h * 0.6, 0), (90, 0, 0))
    return unit(saucer, cup, rim, handle)


def golden_statue(size=(0.2, 0.4, 0.2), colour=GOLD):
    w, h, _ = size
    plinth = box((w, h * 0.12, w), DARK_WOOD)
    gold, deep = colour, shade(colour, 0.8)
    base = moved(cylinder(w * 0.4, h * 0.05, 12, deep), (0, h * 0.085, 0))
    body = moved(lathe([(w * 0.18, 0), (w * 0.3, h * 0.2), (w * 0.22, h * 0.42), (w * 0.3, h * 0.5), (0.0, h * 0.55)],
                       12, gold), (0, h * 0.11, 0))
    head = moved(sphere(w * 0.2, 12, 8, gold), (0, h * 0.11 + h * 0.6, 0))
    crown = moved(cylinder(w * 0.17, h * 0.08, 8, deep, top_radius=w * 0.22), (0, h * 0.11 + h * 0.75, 0))
    arm = transformed(capsule(w * 0.06, h * 0.3, 8, 2, gold), (w * 0.28, h * 0.11 + h * 0.55, 0), (0, 0, -35))
    torch = moved(ellipsoid((w * 0.08, w * 0.13, w * 0.08), 8, 4, (1, 0.55, 0.1, 1)), (w * 0.37, h * 0.95, 0))
    return unit(moved(plinth, (0, h * 0.06, 0)), base, body, head, crown, arm, torch)


def book(size=(0.16, 0.24, 0.05), colour=(0.7, 0.15, 0.15, 1)):
    w, h, d = size
    cover = [moved(box((w, h, d * 0.14), colour), (0, 0, z)) for z in (d * 0.43, -d * 0.43)]
    spine = moved(box((w * 0.1, h, d), shade(colour, 0.8)), (-w * 0.45, 0, 0))
    pages = moved(box((w * 0.88, h * 0.94, d * 0.74), OFF_WHITE), (w * 0.04, 0, 0))
    stripe = moved(box((w * 0.102, h * 0.06, d * 1.002), GOLD), (-w * 0.45, h * 0.3, 0))
    label = moved(box((w * 0.5, h * 0.2, d * 0.02), (0.95, 0.85, 0.5, 1)), (w * 0.05, h * 0.18, d * 0.5))
    return unit(*cover, spine, pages, stripe, label)


def milk_bottle(size=(0.14, 0.26, 0.14), colour=(0.97, 0.97, 1, 1)):
    w, h, _ = size
    r = w / 2
    bottle = lathe([(r * 0.8, 0), (r, h * 0.05), (r, h * 0.55), (r * 0.45, h * 0.8), (r * 0.42, h * 0.9)], 12, colour)
    label = moved(cylinder(r * 1.01, h * 0.22, 12, (0.3, 0.55, 0.9, 1), caps=False), (0, h * 0.3, 0))
    cap = moved(cylinder(r * 0.48, h * 0.1, 10, (0.2, 0.4, 0.85, 1)), (0, h * 0.95, 0))
    return unit(bottle, label, cap)


def dinner_plate(size=(0.3, 0.03, 0.3), colour=(0.95, 0.95, 0.9, 1)):
    r, h = size[0] / 2, size[1]
    plate = lathe([(0.0, 0), (r * 0.6, 0), (r * 0.65, h * 0.3), (r, h), (r * 0.96, h), (r * 0.62, h * 0.55),
                   (0.0, h * 0.55)], 16, colour, caps=False)
    rim = moved(torus(r * 0.85, h * 0.1, 16, 3, (0.3, 0.5, 0.8, 1)), (0, h * 0.78, 0))
    return unit(plate, rim)


def coffee_mug(size=(0.11, 0.12, 0.11), colour=(0.2, 0.4, 0.8, 1)):
    w, h, _ = size
    r = w / 2 * 0.75
    mug = lathe([(r * 0.95, 0), (r, h * 0.05), (r, h), (r * 0.88, h), (r * 0.88, h * 0.12), (0.0, h * 0.12)], 12,
                colour, smooth=False)
    coffee = moved(cylinder(r * 0.88, 0.002, 12, (0.3, 0.17, 0.08, 1)), (0, h * 0.82, 0))
    heart = transformed(extrude([(0, -0.5), (0.5, 0.1), (0.25, 0.45), (0, 0.2), (-0.25, 0.45), (-0.5, 0.1)], 0.1,
                                (0.95, 0.95, 0.95, 1)), (0, h * 0.5, r * 0.98), scale=(r * 0.7, r * 0.7, r * 0.1))
    handle = transformed(torus(h * 0.25, h * 0.06, 10, 5, colour), (-r * 1.05, h * 0.52, 0), (90, 0, 0))
    return unit(mug, coffee, heart, handle)


def flower_pot(size=(0.22, 0.26, 0.22), colour=(0.75, 0.4, 0.25, 1)):
    w, h, _ = size
    r = w / 2
    pot_h = h * 0.55
    pot = lathe([(r * 0.62, 0), (r * 0.85, pot_h * 0.85), (r * 0.95, pot_h * 0.86), (r * 0.95, pot_h),
                 (r * 0.82, pot_h)], 12, colour, smooth=False)
    soil = moved(cylinder(r * 0.83, 0.004, 12, (0.3, 0.2, 0.12, 1)), (0, pot_h * 0.95, 0))
    leaves = []
    for i in range(5):
        a = i * 72
        leaf = transformed(ellipsoid((r * 0.22, r * 0.06, r * 0.55), 8, 4, shade(GREEN_LEAF, 0.85 + 0.06 * i)),
                           (0, 0, r * 0.45), (-35 - 8 * (i % 2), 0, 0))
        leaves.append(transformed(leaf, (0, pot_h + h * 0.12, 0), (0, a, 0)))
    bud = moved(sphere(r * 0.22, 8, 5, (0.95, 0.35, 0.4, 1)), (0, h * 0.9, 0))
    stem = moved(cylinder(r * 0.05, h * 0.35, 5, GREEN_LEAF), (0, pot_h + h * 0.17, 0))
    return unit(pot, soil, *leaves, stem, bud)


def apple(size=(0.1, 0.1, 0.1), colour=(0.9, 0.1, 0.1, 1)):
    r = size[0] / 2
    profile = [(0.0, r * 0.12), (r * 0.55, 0.0), (r * 0.95, r * 0.45), (r, r * 1.05), (r * 0.75, r * 1.7),
               (r * 0.3, r * 1.78), (0.0, r * 1.6)]
    body = lathe(profile, 12, colour)
    stem = transformed(cylinder(r * 0.06, r * 0.35, 5, DARK_WOOD), (0, r * 1.75, 0), (0, 0, 12))
    leaf = transformed(ellipsoid((r * 0.14, r * 0.04, r * 0.3), 6, 3, GREEN_LEAF), (r * 0.12, r * 1.85, r * 0.18),
                       (20, 30, 0))
    return unit(body, stem, leaf)


def pillow(size=(0.7, 0.2, 0.4), colour=(1, 1, 1, 1)):
    w, h, d = size
    body = rounded_box((w, h, d), h * 0.48, 2, colour)
    piping = moved(box((w * 0.98, h * 0.05, d * 0.98), (0.7, 0.8, 0.95, 1)), (0, 0, 0))
    return unit(body, piping)


def alarm_clock(size=(0.16, 0.16, 0.08), colour=(0.9, 0.2, 0.2, 1)):
    w, h, d = size
    r = w * 0.38
    body = transformed(cylinder(r, d * 0.8, 14, colour), (0, h * 0.45, 0), (90, 0, 0))
    face = transformed(cylinder(r * 0.85, 0.004, 14, OFF_WHITE), (0, h * 0.45, d * 0.4), (90, 0, 0))
    hands = [transformed(box((0.006, r * 0.6, 0.004), BLACK), (0, h * 0.45 + r * 0.28, d * 0.41)),
             transformed(box((0.006, r * 0.45, 0.004), BLACK), (r * 0.18, h * 0.45 + r * 0.08, d * 0.41), (0, 0, -70))]
    bells = [transformed(sphere(r * 0.38, 8, 4, METAL), (sx * r * 0.72, h * 0.45 + r * 0.85, 0)) for sx in (-1, 1)]
    hammer = moved(box((r * 0.12, r * 0.3, r * 0.12), METAL), (0, h * 0.45 + r * 1.1, 0))
    feet = [transformed(cylinder(r * 0.1, h * 0.18, 5, DARK), (sx * r * 0.6, h * 0.08, 0), (0, 0, sx * 20))
            for sx in (-1, 1)]
    return unit(body, face, *hands, *bells, hammer, *feet)


def teddy_bear(size=(0.25, 0.3, 0.2), colour=(0.6, 0.4, 0.2, 1)):
    w, h, d = size
    light = shade(colour, 1.35)
    body = moved(ellipsoid((w * 0.3, h * 0.27, d * 0.35), 10, 6, colour), (0, h * 0.33, 0))
    belly = moved(ellipsoid((w * 0.2, h * 0.18, d * 0.12), 8, 5, light), (0, h * 0.3, d * 0.25))
    head = moved(sphere(w * 0.25, 10, 7, colour), (0, h * 0.75, 0))
    muzzle = moved(ellipsoid((w * 0.1, w * 0.08, w * 0.08), 8, 4, light), (0, h * 0.72, w * 0.22))
    nose = moved(sphere(w * 0.035, 6, 3, BLACK), (0, h * 0.74, w * 0.3))
    eyes = [moved(sphere(w * 0.03, 6, 3, BLACK), (sx * w * 0.09, h * 0.8, w * 0.2)) for sx in (-1, 1)]
    ears = [moved(sphere(w * 0.09, 8, 4, colour), (sx * w * 0.19, h * 0.92, 0)) for sx in (-1, 1)]
    arms = [transformed(capsule(w * 0.08, h * 0.3, 8, 3, colour), (sx * w * 0.33, h * 0.42, d * 0.08), (20, 0, sx * 35))
            for sx in (-1, 1)]
    legs = [transformed(capsule(w * 0.1, h * 0.28, 8, 3, colour), (sx * w * 0.17, h * 0.1, d * 0.2), (75, 0, 0))
            for sx in (-1, 1)]
    bow = moved(box((w * 0.2, w * 0.06, w * 0.04), (0.85, 0.15, 0.25, 1)), (0, h * 0.56, w * 0.2))
    return unit(body, belly, head, muzzle, nose, *eyes, *ears, *arms, *legs, bow)


def dart(size=(0.04, 0.04, 0.3), colour=(0.9, 0.9, 0.1, 1)):
    w, _, length = size
    shaft = transformed(cylinder(w * 0.12, length * 0.55, 8, METAL), (0, 0, length * 0.05), (90, 0, 0))
    barrel = transformed(cylinder(w * 0.2, length * 0.2, 8, colour), (0, 0, length * 0.2), (90, 0, 0))
    tip = transformed(cone(w * 0.1, length * 0.15, 6, DARK), (0, 0, length * 0.42), (90, 0, 0))
    flights = [transformed(extrude([(0, 0), (w * 0.5, -length * 0.05), (w * 0.5, -length * 0.22), (0, -length * 0.25)],
                                   0.002, (0.9, 0.2, 0.2, 1)), (0, 0, -length * 0.25), (90, 0, a))
               for a in (0, 90, 180, 270)]
    return unit(shaft, barrel, tip, *flights)


def football(size=(0.22, 0.22, 0.22), colour=WHITE):
    r = size[0] / 2
    ball = sphere(r, 16, 10, colour)
    patches = []
    t = (1 + math.sqrt(5)) / 2
    for v in [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t), (0, -1, -t), (0, 1, -t),
              (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]:
        n = math.sqrt(sum(c * c for c in v))
        d = tuple(c / n for c in v)
        yaw = math.degrees(math.atan2(d[0], d[2]))
        pitch = -math.degrees(math.asin(d[1]))
        patch = transformed(cylinder(r * 0.3, r * 0.06, 5, BLACK), (0, 0, r * 0.98), (90, 0, 0))
        patches.append(transformed(patch, rotate=(pitch, yaw, 0)))
    return unit(ball, *patches)


def rubber_duck(size=(0.15, 0.15, 0.15), colour=(1, 0.9, 0.1, 1)):
    s = size[0]
    body = moved(ellipsoid((s * 0.38, s * 0.27, s * 0.48), 12, 7, colour), (0, s * 0.27, -s * 0.02))
    tail = transformed(cone(s * 0.14, s * 0.2, 8, colour), (0, s * 0.42, -s * 0.42), (-60, 0, 0))
    head = moved(sphere(s * 0.22, 10, 7, colour), (0, s * 0.68, s * 0.2))
    beak = moved(ellipsoid((s * 0.13, s * 0.05, s * 0.12), 8, 4, (1, 0.5, 0.1, 1)), (0, s * 0.63, s * 0.42))
    eyes = [moved(sphere(s * 0.035, 6, 3, BLACK), (sx * s * 0.11, s * 0.75, s * 0.37)) for sx in (-1, 1)]
    wings = [transformed(ellipsoid((s * 0.06, s * 0.14, s * 0.24), 8, 4, shade(colour, 0.92)),
                         (sx * s * 0.35, s * 0.33, -s * 0.05)) for sx in (-1, 1)]
    return unit(body, tail, head, beak, *eyes, *wings)


def toy_car(size=(0.2, 0.12, 0.32), colour=(0.2, 0.8, 0.3, 1)):
    w, h, d = size
    body = moved(rounded_box((w * 0.9, h * 0.4, d), h * 0.12, 2, colour), (0, h * 0.45, 0))
    cabin = moved(rounded_box((w * 0.75, h * 0.32, d * 0.45), h * 0.1, 2, GLASS), (0, h * 0.8, -d * 0.05))
    roof = moved(box((w * 0.72, h * 0.04, d * 0.4), colour), (0, h * 0.96, -d * 0.05))
    wheels = [transformed(cylinder(h * 0.25, w * 0.14, 10, BLACK), (sx * w * 0.43, h * 0.25, sz * d * 0.32), (0, 0, 90))
              for sx in (-1, 1) for sz in (-1, 1)]
    lights = [moved(box((w * 0.15, h * 0.08, 0.006), (1, 0.95, 0.6, 1)), (sx * w * 0.28, h * 0.5, d * 0.5))
              for sx in (-1, 1)]
    return unit(body, cabin, roof, *wheels, *lights)


def egg(size=(0.08, 0.1, 0.08), colour=(0.98, 0.95, 0.85, 1)):
    r, h = size[0] / 2, size[1]
    rings = 8
    profile = []
    for k in range(rings + 1):
        a = math.pi * k / rings
        y = (1 - math.cos(a)) / 2
        # Wider below the middle, narrower at the top.
        profile.append((r * math.sin(a) * (1 - 0.15 * (y - 0.4)), y * h))
    return unit(lathe(profile, 12, colour))


def shard(colour):
    """A broken piece: an uneven chunk."""
    pts = [(-0.5, -0.4), (0.2, -0.5), (0.5, 0.1), (0.1, 0.5), (-0.4, 0.3)]
    return unit(colored(extrude(pts, 0.6), colour))


ITEMS = {
    "Cushion": cushion, "FlowerVase": flower_vase, "ToyBlock": toy_block, "TennisBall": tennis_ball,
    "TeaCup": tea_cup, "GoldenStatue": golden_statue, "Book": book, "MilkBottle": milk_bottle,
    "DinnerPlate": dinner_plate, "CoffeeMug": coffee_mug, "FlowerPot": flower_pot, "Apple": apple,
    "Pillow": pillow, "AlarmClock": alarm_clock, "TeddyBear": teddy_bear, "Dart": dart, "Football": football,
    "RubberDuck": rubber_duck, "ToyCar": toy_car, "Egg": egg,
}

# The broken pieces, in each breakable item's colour.
SHARDS = {
    "FlowerVaseShard": (0.3, 0.7, 0.8, 1), "TeaCupShard": (1, 1, 1, 1), "DinnerPlateShard": (0.95, 0.95, 0.9, 1),
    "CoffeeMugShard": (0.2, 0.4, 0.8, 1), "FlowerPotShard": (0.75, 0.4, 0.25, 1),
    "AlarmClockShard": (0.9, 0.2, 0.2, 1),
}


def item_models():
    out = {name: build() for name, build in ITEMS.items()}
    out.update({name: shard(colour) for name, colour in SHARDS.items()})
    return out




# ---- Furniture and fittings ----------------------------------------------------------------------
# Each is built at its object's box with its front toward +z, then turned to face the room.

FACING = {"+z": 0, "-z": 180, "+x": 90, "-x": -90}


def facing(mesh, front):
    return transformed(mesh, rotate=(0, FACING[front], 0))


def across(size, front):
    """The box to build in (front toward +z) for an object of `size` whose front faces `front`."""
    return (size[2], size[1], size[0]) if front in ("+x", "-x") else tuple(size)


def furnished(build, size, front, *args):
    w, h, d = across(size, front)
    return unit(facing(build(w, h, d, *args), front))


def knob(at, r=0.02, colour=METAL):
    return moved(sphere(r, 8, 4, colour), at)


def handle_bar(at, length, colour=METAL, upright=True):
    return transformed(capsule(0.012, length, 6, 2, colour), at, (0, 0, 0) if upright else (0, 0, 90))


def sofa_seat(w, h, d, colour):
    base = moved(box((w, h * 0.5, d), shade(colour, 0.85)), (0, -h * 0.25, 0))
    cushions = []
    n = 3 if w > 2 else 1
    cw = w / n
    for i in range(n):
        x = -w / 2 + cw * (i + 0.5)
        cushions.append(moved(rounded_box((cw * 0.97, h * 0.5, d * 0.98), h * 0.18, 2, colour), (x, h * 0.25, 0)))
    feet = [moved(cylinder(0.03, h * 0.1, 6, DARK_WOOD), (sx * (w / 2 - 0.08), -h / 2 + h * 0.05, sz * (d / 2 - 0.08)))
            for sx in (-1, 1) for sz in (-1, 1)]
    return merge(base, *cushions, *feet)


def sofa_back(w, h, d, colour, seat_height):
    """The back rises from the floor; its cushions lean above the seat, on the front."""
    panel = moved(rounded_box((w, h, d * 0.6), d * 0.25, 2, colour), (0, 0, -d * 0.2))
    cushions = []
    n = 3 if w > 2 else 1
    cw = w / n
    top = h / 2 - 0.04
    bottom = -h / 2 + seat_height
    for i in range(n):
        x = -w / 2 + cw * (i + 0.5)
        cushions.append(moved(rounded_box((cw * 0.95, top - bottom, d * 0.45), d * 0.2, 2, shade(colour, 1.1)),
                              (x, (top + bottom) / 2, d * 0.27)))
    return merge(panel, *cushions)


def sofa_arm(w, h, d, colour):
    side = moved(rounded_box((w, h * 0.85, d), w * 0.2, 2, colour), (0, -h * 0.075, 0))
    roll = transformed(cylinder(w * 0.55, d, 10, shade(colour, 1.08)), (0, h / 2 - w * 0.55, 0), (90, 0, 0))
    return merge(side, roll)


def table_top(w, h, d, colour):
    slab = rounded_box((w, h, d), min(h * 0.45, 0.03), 2, colour)
    apron = moved(box((w * 0.9, h * 0.3, d * 0.9), shade(colour, 0.8)), (0, -h * 0.3, 0))
    return merge(slab, apron)


def table_leg(w, h, d, colour):
    r = w / 2
    profile = [(r * 0.55, -h / 2), (r * 0.75, -h / 2 + h * 0.5), (r, h / 2 - h * 0.18), (r, h / 2)]
    return lathe(profile, 6, colour, smooth=False)


def stool(w, h, d, colour, office=False):
    r = w / 2
    seat_t = h * 0.14
    seat = moved(cylinder(r * 0.95, seat_t, 10, colour if not office else (0.15, 0.3, 0.55, 1)), (0, h / 2 - seat_t / 2, 0))
    parts = [seat]
    if office:
        parts.append(moved(cylinder(r * 0.12, h * 0.6, 8, METAL), (0, -h * 0.07, 0)))
        for i in range(5):
            a = i * 72
            arm = transformed(box((r * 0.12, h * 0.06, r * 0.85), DARK), (0, -h / 2 + h * 0.12, r * 0.42), (0, 0, 0))
            parts.append(transformed(arm, rotate=(0, a, 0)))
            wheel = transformed(box((r * 0.15, r * 0.2, r * 0.2), BLACK), (0, -h / 2 + r * 0.1, r * 0.85))
            parts.append(transformed(wheel, rotate=(0, a, 0)))
    else:
        leg_h = h - seat_t
        for sx, sz in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
            leg = transformed(cylinder(r * 0.08, leg_h, 6, shade(colour, 0.9)), (0, 0, 0), (sz * 6, 0, -sx * 6))
            parts.append(moved(leg, (sx * r * 0.55, -h / 2 + leg_h / 2, sz * r * 0.55)))
        ring = moved(torus(r * 0.6, r * 0.04, 12, 4, shade(colour, 0.9)), (0, -h * 0.15, 0))
        parts.append(ring)
    return merge(*parts)


def cabinet(w, h, d, colour, doors=2, drawers=0, legs=True, top=None):
    """A cabinet: a body, and on its front `drawers` rows of drawers over `doors` doors."""
    foot = 0.06 if legs else 0.0
    body = moved(box((w, h - foot, d * 0.96), colour), (0, foot / 2, -d * 0.02))
    parts = [body]
    if top:
        parts.append(moved(box((w, 0.03, d), top), (0, h / 2 - 0.015, 0)))
    front = d / 2 - 0.01
    inner_top = h / 2 - (0.05 if top else 0.03)
    inner_bottom = -h / 2 + foot + 0.03
    rows = drawers + (1 if doors else 0)
    height = (inner_top - inner_bottom)
    row_h = height / max(1, drawers + (2 if doors else 0)) if doors else height / max(1, drawers)
    y = inner_top
    panel = shade(colour, 1.08)
    for i in range(drawers):
        cy = y - row_h / 2
        parts.append(moved(box((w * 0.92, row_h * 0.86, 0.02), panel), (0, cy, front)))
        parts.append(handle_bar((0, cy, front + 0.02), min(0.2, w * 0.3), METAL, upright=False))
        y -= row_h
    if doors:
        door_h = y - inner_bottom
        dw = w * 0.92 / doors
        for i in range(doors):
            cx = -w * 0.46 + dw * (i + 0.5)
            parts.append(moved(box((dw * 0.94, door_h * 0.96, 0.02), panel), (cx, inner_bottom + door_h / 2, front)))
            side = 1 if i % 2 == 0 else -1
            if doors == 1:
                side = 1
            parts.append(handle_bar((cx + side * dw * 0.36, inner_bottom + door_h * 0.72, front + 0.02),
                                    min(0.15, door_h * 0.3)))
    if legs:
        for sx, sz in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
            parts.append(moved(cylinder(0.025, foot, 6, DARK), (sx * (w / 2 - 0.05), -h / 2 + foot / 2, sz * (d / 2 - 0.05))))
    del rows
    return merge(*parts)


def tv(w, h, d):
    frame = rounded_box((w, h, d), 0.02, 1, DARK)
    screen = moved(box((w * 0.94, h * 0.9, 0.01), (0.1, 0.16, 0.24, 1)), (0, 0, d / 2))
    glare = transformed(box((w * 0.1, h * 0.8, 0.004), (0.2, 0.28, 0.38, 1)), (-w * 0.25, 0, d / 2 + 0.006), (0, 0, -20))
    led = moved(sphere(0.01, 6, 3, (0.9, 0.2, 0.2, 1)), (w * 0.44, -h * 0.47, d / 2))
    return merge(frame, screen, glare, led)


def armchair_seat(w, h, d, colour):
    """Seat and arms of the armchair, whose back stands behind it (its front is +z here)."""
    arm_w = w * 0.16
    base = moved(box((w, h * 0.5, d), shade(colour, 0.9)), (0, -h * 0.25, 0))
    cushion = moved(rounded_box((w - 2 * arm_w, h * 0.22, d * 0.95), 0.05, 2, colour), (0, h * 0.11, d * 0.02))
    arms = [merge(moved(rounded_box((arm_w, h * 0.9, d), 0.04, 2, colour), (sx * (w - arm_w) / 2, -h * 0.05, 0)),
                  transformed(cylinder(arm_w * 0.55, d, 10, shade(colour, 1.08)), (sx * (w - arm_w) / 2, h / 2 - arm_w * 0.55, 0),
                              (90, 0, 0)))
            for sx in (-1, 1)]
    return merge(base, cushion, *arms)


def chair_back(w, h, d, colour):
    panel = rounded_box((w, h, d * 0.7), d * 0.3, 2, colour)
    pad = moved(rounded_box((w * 0.8, h * 0.55, d * 0.3), d * 0.12, 2, shade(colour, 1.1)), (0, h * 0.12, d * 0.35))
    return merge(moved(panel, (0, 0, -d * 0.15)), pad)


def bookshelf(w, h, d, colour, shelves=4):
    t = 0.04
    parts = [moved(box((t, h, d), colour), (sx * (w / 2 - t / 2), 0, 0)) for sx in (-1, 1)]
    parts.append(moved(box((w, t, d), colour), (0, h / 2 - t / 2, 0)))
    parts.append(moved(box((w, 0.08, d), colour), (0, -h / 2 + 0.04, 0)))
    parts.append(moved(box((w, h, 0.02), shade(colour, 0.8)), (0, 0, -d / 2 + 0.01)))
    book_colours = [(0.7, 0.15, 0.15, 1), (0.2, 0.4, 0.7, 1), (0.85, 0.7, 0.2, 1), (0.25, 0.55, 0.3, 1),
                    (0.5, 0.25, 0.55, 1), (0.9, 0.9, 0.85, 1)]
    bottom = -h / 2 + 0.08
    gap = (h - 0.08 - t) / shelves
    k = 0
    for s in range(shelves):
        y0 = bottom + s * gap
        if s:
            parts.append(moved(box((w - 2 * t, 0.025, d - 0.02), colour), (0, y0, 0.01)))
        x = -w / 2 + t + 0.01
        while x < w / 2 - t - 0.08:
            bw = 0.035 + 0.02 * ((k * 7) % 3)
            bh = gap * (0.6 + 0.08 * ((k * 5) % 4))
            if x + bw > w / 2 - t:
                break
            lean = 8 if k % 11 == 10 else 0
            parts.append(transformed(box((bw, bh, d * 0.7), book_colours[k % len(book_colours)]),
                                     (x + bw / 2, y0 + 0.0125 + bh / 2, 0.0), (0, 0, lean)))
            x += bw + 0.004
            k += 1
            if k % 9 == 0:
                x += 0.12  # a gap now and then
    return merge(*parts)


def side_table(w, h, d, colour):
    top = moved(rounded_box((w, 0.05, d), 0.015, 1, colour), (0, h / 2 - 0.025, 0))
    drawer = moved(box((w * 0.86, h * 0.22, d * 0.86), shade(colour, 0.9)), (0, h / 2 - 0.05 - h * 0.11, 0))
    pull = knob((0, h / 2 - 0.05 - h * 0.11, d * 0.43 + 0.01))
    legs = [moved(table_leg(0.05, h - 0.05, 0.05, colour), (sx * (w / 2 - 0.04), -0.025, sz * (d / 2 - 0.04)))
            for sx in (-1, 1) for sz in (-1, 1)]
    shelf = moved(box((w * 0.86, 0.02, d * 0.86), colour), (0, -h / 2 + h * 0.2, 0))
    return merge(top, drawer, pull, shelf, *legs)


def lamp_base(w, h, d, colour):
    return lathe([(w / 2, -h / 2), (w / 2, -h / 2 + h * 0.4), (w * 0.3, h / 2), (w * 0.06, h / 2)], 14, colour)


def lamp_pole(w, h, d, colour):
    return merge(cylinder(w * 0.3, h, 8, colour), moved(cylinder(w / 2, h * 0.03, 8, METAL), (0, h * 0.2, 0)))


def lamp_shade(w, h, d, colour):
    shade_mesh = lathe([(w / 2, -h / 2), (w * 0.3, h / 2)], 14, colour, caps=False)
    inner = lathe([(w * 0.3, h / 2 - 0.002), (w / 2 - 0.002, -h / 2)], 14, shade(colour, 0.85), caps=False)
    trim = [moved(torus(r, 0.008, 14, 3, (0.85, 0.7, 0.4, 1)), (0, y, 0)) for r, y in ((w / 2 - 0.008, -h / 2 + 0.008),
                                                                                       (w * 0.3 - 0.008, h / 2 - 0.008))]
    return merge(shade_mesh, inner, *trim)


def ceiling_lamp(w, h, d, colour):
    rose = moved(cylinder(w * 0.18, h * 0.3, 10, OFF_WHITE), (0, h * 0.35, 0))
    dome = lathe([(0.0, -h / 2), (w * 0.3, -h / 2), (w / 2, -h * 0.1), (w * 0.42, h * 0.2)], 12, colour, caps=False)
    rim = moved(torus(w * 0.47, h * 0.06, 12, 3, (0.85, 0.75, 0.5, 1)), (0, -h * 0.12, 0))
    return merge(rose, dome, rim)


def panel_lamp(w, h, d, colour):
    frame = box((w, h * 0.6, d), METAL)
    light = moved(box((w * 0.9, h * 0.4, d * 0.8), colour), (0, -h * 0.3, 0))
    return merge(moved(frame, (0, h * 0.2, 0)), light)


def counter(w, h, d, colour):
    top = (0.3, 0.3, 0.33, 1)
    body = cabinet(w, h, d, colour, doors=max(1, round(w / 0.6)), drawers=0, legs=False, top=top)
    plinth = moved(box((w, 0.07, d * 0.9), DARK), (0, -h / 2 + 0.035, -d * 0.04))
    return merge(body, plinth)


def fridge(w, h, d, colour):
    body = rounded_box((w, h, d * 0.92), 0.04, 2, colour)
    parts = [moved(body, (0, 0, -d * 0.04))]
    split = -h / 2 + h * 0.62
    for y0, y1 in ((-h / 2 + 0.03, split - 0.01), (split + 0.01, h / 2 - 0.03)):
        parts.append(moved(rounded_box((w * 0.94, y1 - y0, d * 0.08), 0.02, 1, shade(colour, 1.05)),
                           (0, (y0 + y1) / 2, d / 2 - d * 0.04)))
    parts.append(handle_bar((w * 0.38, split + h * 0.08, d / 2 + 0.01), h * 0.12))
    parts.append(handle_bar((w * 0.38, split - h * 0.1, d / 2 + 0.01), h * 0.16))
    parts.append(moved(box((w * 0.3, w * 0.2, 0.004), (0.95, 0.4, 0.4, 1)), (-w * 0.15, split + h * 0.15, d / 2 + 0.003)))
    return merge(*parts)


def stove(w, h, d, colour):
    body = moved(box((w, h * 0.94, d), colour), (0, -h * 0.03, 0))
    hob = moved(box((w, h * 0.06, d), BLACK), (0, h / 2 - h * 0.03, 0))
    burners = [moved(torus(w * 0.11, 0.012, 12, 3, (0.45, 0.45, 0.48, 1)), (sx * w * 0.24, h / 2 + 0.004, sz * d * 0.22))
               for sx in (-1, 1) for sz in (-1, 1)]
    door = moved(box((w * 0.86, h * 0.55, 0.02), shade(colour, 1.2)), (0, -h * 0.12, d / 2))
    window = moved(box((w * 0.6, h * 0.28, 0.005), (0.08, 0.08, 0.1, 1)), (0, -h * 0.1, d / 2 + 0.012))
    bar = handle_bar((0, h * 0.2, d / 2 + 0.03), w * 0.6, METAL, upright=False)
    knobs = [transformed(cylinder(0.022, 0.025, 8, METAL), (x * w, h * 0.36, d / 2 + 0.012), (90, 0, 0))
             for x in (-0.3, -0.1, 0.1, 0.3)]
    return merge(body, hob, *burners, door, window, bar, *knobs)


def water_cooler(w, h, d, colour):
    stand_h = h * 0.62
    stand = moved(rounded_box((w, stand_h, d), 0.03, 2, OFF_WHITE), (0, -h / 2 + stand_h / 2, 0))
    recess = moved(box((w * 0.5, stand_h * 0.25, 0.02), DARK), (0, -h / 2 + stand_h * 0.7, d / 2 - 0.005))
    taps = [moved(box((0.03, 0.05, 0.04), c), (sx * w * 0.12, -h / 2 + stand_h * 0.78, d / 2))
            for sx, c in ((-1, (0.2, 0.4, 0.9, 1)), (1, (0.9, 0.2, 0.2, 1)))]
    bottle_h = h - stand_h
    r = w * 0.42
    bottle = moved(lathe([(r * 0.3, 0), (r * 0.35, bottle_h * 0.12), (r, bottle_h * 0.3), (r, bottle_h * 0.9),
                          (r * 0.85, bottle_h)], 12, colour), (0, -h / 2 + stand_h, 0))
    bands = [moved(torus(r * 1.0, 0.006, 12, 3, shade(colour, 0.8)), (0, -h / 2 + stand_h + bottle_h * y, 0)) for y in (0.45, 0.7)]
    return merge(stand, recess, *taps, bottle, *bands)


def bed(w, h, d, frame_colour, linen):
    frame = moved(box((w, h * 0.45, d), frame_colour), (0, -h / 2 + h * 0.225, 0))
    mattress = moved(rounded_box((w * 0.96, h * 0.35, d * 0.98), 0.05, 2, linen), (0, -h / 2 + h * 0.45 + h * 0.17, 0))
    blanket_d = d * 0.68
    blanket = moved(rounded_box((w * 0.99, h * 0.22, blanket_d), 0.04, 2, (0.35, 0.5, 0.75, 1)),
                    (0, h / 2 - h * 0.11, -d / 2 + blanket_d / 2))
    fold = moved(rounded_box((w * 0.99, h * 0.1, d * 0.08), 0.03, 1, OFF_WHITE),
                 (0, h / 2 - h * 0.05, -d / 2 + blanket_d + d * 0.02))
    feet = [moved(box((0.08, h * 0.1, 0.08), DARK_WOOD), (sx * (w / 2 - 0.05), -h / 2 + h * 0.05, sz * (d / 2 - 0.05)))
            for sx in (-1, 1) for sz in (-1, 1)]
    return merge(frame, mattress, blanket, fold, *feet)


def bed_head(w, h, d, colour):
    posts = [moved(cylinder(d * 0.5, h, 8, shade(colour, 0.9)), (sx * (w / 2 - d * 0.5), 0, 0)) for sx in (-1, 1)]
    knobs = [moved(sphere(d * 0.5, 8, 4, shade(colour, 0.9)), (sx * (w / 2 - d * 0.5), h / 2 - d * 0.5, 0)) for sx in (-1, 1)]
    arch = [(-w / 2 + d, -h / 2), (w / 2 - d, -h / 2)]
    for k in range(9):
        a = math.pi * k / 8
        arch.append(((w / 2 - d) * math.cos(a), h / 2 - d - (h * 0.15) * (1 - math.sin(a))))
    panel = extrude(arch, d * 0.7, colour)
    return merge(*posts, *[moved(p, (0, -0.0001, 0)) for p in knobs], moved(panel, (0, 0, 0)))


def wardrobe(w, h, d, colour):
    body = cabinet(w, h * 0.94, d * 0.96, colour, doors=2, drawers=0, legs=False)
    cornice = moved(box((w, h * 0.04, d), shade(colour, 0.85)), (0, h / 2 - h * 0.02, 0))
    plinth = moved(box((w * 0.98, h * 0.03, d * 0.9), shade(colour, 0.7)), (0, -h / 2 + h * 0.015, 0))
    return merge(moved(body, (0, 0, -d * 0.02)), cornice, plinth)


def toy_box(w, h, d, colour):
    lid_h = h * 0.18
    body = moved(box((w, h - lid_h, d), colour), (0, -lid_h / 2, 0))
    lid = moved(rounded_box((w * 1.0, lid_h, d), lid_h * 0.4, 2, shade(colour, 0.85)), (0, h / 2 - lid_h / 2, 0))
    stripes = [moved(box((w * 1.004, h * 0.08, d * 1.004), c), (0, y, 0))
               for y, c in ((-h * 0.25, (0.9, 0.3, 0.3, 1)), (0.0, (0.2, 0.5, 0.9, 1)))]
    star = extrude([(0.5 * math.sin(math.pi * k / 5) * (1 if k % 2 == 0 else 0.45),
                     0.5 * math.cos(math.pi * k / 5) * (1 if k % 2 == 0 else 0.45)) for k in range(10)],
                   0.02, (1, 1, 1, 1))
    stars = [moved(transformed(star, scale=(h * 0.35, h * 0.35, 1)), (x * w, -h * 0.1, d / 2)) for x in (-0.3, 0.3)]
    return merge(body, lid, *stripes, *stars)


def toy_shelf(w, h, d, colour):
    shelf = bookshelf(w, h, d, colour, shelves=3)
    # Keep the frame, swap the books for toys: balls and blocks on each shelf.
    frame = [p for p in shelf if p["color"] in (tuple(colour), shade(colour, 0.8))]
    toys = []
    gap = (h - 0.08 - 0.04) / 3
    palette = [(0.9, 0.3, 0.3, 1), (1, 0.85, 0.2, 1), (0.3, 0.75, 0.35, 1), (0.95, 0.5, 0.8, 1)]
    for s in range(3):
        y0 = -h / 2 + 0.08 + s * gap + 0.0125
        for i in range(4):
            x = -w / 2 + w * (i + 0.5) / 4
            c = palette[(i + s) % 4]
            if (i + s) % 2:
                r = min(gap * 0.3, w / 10)
                toys.append(moved(sphere(r, 10, 6, c), (x, y0 + r, 0)))
            else:
                s2 = min(gap * 0.45, w / 6)
                toys.append(transformed(box((s2, s2, s2), c), (x, y0 + s2 / 2, 0), (0, 20 * i, 0)))
    return merge(frame, *toys)


def goal_post(w, h, d, colour):
    return merge(cylinder(w / 2, h, 10, colour), moved(cylinder(w / 2 * 1.3, h * 0.05, 10, (0.8, 0.1, 0.1, 1)), (0, -h * 0.3, 0)))


def goal_bar(w, h, d, colour):
    return transformed(cylinder(h / 2, w, 10, colour), rotate=(0, 0, 90))


def cat_bowl(w, h, d, colour):
    r = w / 2
    outer = lathe([(r * 0.75, -h / 2), (r, h / 2), (r * 0.85, h / 2), (r * 0.7, -h / 2 + h * 0.3), (0.0, -h / 2 + h * 0.3)],
                  16, colour, smooth=False)
    inside = moved(cylinder(r * 0.7, 0.002, 16, shade(colour, 0.6)), (0, -h / 2 + h * 0.31, 0))
    paw = moved(transformed(ellipsoid((r * 0.16, 0.002, r * 0.14), 8, 3, OFF_WHITE)), (0, 0, 0))
    return merge(outer, inside, transformed(paw, (0, 0, r * 0.93), (-70, 0, 0)))


def picture(w, h, d, motif):
    frame_colour = (0.75, 0.55, 0.25, 1)
    t = min(w, h) * 0.08
    frame = [moved(box((w, t, d), frame_colour), (0, sy * (h / 2 - t / 2), 0)) for sy in (-1, 1)]
    frame += [moved(box((t, h - 2 * t, d), frame_colour), (sx * (w / 2 - t / 2), 0, 0)) for sx in (-1, 1)]
    iw, ih = w - 2 * t, h - 2 * t
    z = d * 0.2
    if motif == "landscape":
        art = [moved(box((iw, ih, d * 0.5), (0.55, 0.75, 0.95, 1)), (0, 0, 0)),
               moved(box((iw, ih * 0.35, d * 0.5), (0.3, 0.6, 0.35, 1)), (0, -ih * 0.325, z)),
               moved(extrude([(-0.5, 0), (-0.1, 0.6), (0.2, 0.2), (0.35, 0.4), (0.5, 0)], 0.01, (0.45, 0.5, 0.6, 1)),
                     (0, 0, 0)),
               moved(ellipsoid((ih * 0.1, ih * 0.1, 0.002), 10, 4, (1, 0.85, 0.3, 1)), (iw * 0.3, ih * 0.28, z))]
        art[2] = transformed(art[2], (0, -ih * 0.15, z), scale=(iw, ih * 0.6, 1))
    else:
        art = [moved(box((iw, ih, d * 0.5), (0.95, 0.9, 0.75, 1)), (0, 0, 0)),
               moved(lathe([(ih * 0.14, 0), (ih * 0.2, ih * 0.25), (ih * 0.12, ih * 0.3)], 8, (0.3, 0.5, 0.7, 1)),
                     (0, -ih * 0.45, z))]
        for i, c in enumerate([(0.9, 0.3, 0.4, 1), (1, 0.75, 0.2, 1), (0.8, 0.4, 0.8, 1)]):
            art.append(moved(ellipsoid((ih * 0.1, ih * 0.1, 0.002), 8, 4, c), ((i - 1) * ih * 0.17, ih * 0.05 + (i % 2) * ih * 0.1, z)))
    return merge(*frame, *art)


def monitor(w, h, d, colour):
    bezel = rounded_box((w, h, d), 0.01, 1, colour)
    screen = moved(box((w * 0.92, h * 0.86, 0.004), (0.2, 0.45, 0.75, 1)), (0, h * 0.02, d / 2))
    windows = [moved(box((w * 0.3, h * 0.25, 0.002), (0.9, 0.92, 0.95, 1)), (x * w, y * h, d / 2 + 0.003))
               for x, y in ((-0.2, 0.12), (0.18, -0.1))]
    return merge(bezel, screen, *windows)


def filing_cabinet(w, h, d, colour):
    return cabinet(w, h, d, colour, doors=0, drawers=3, legs=False)


def dresser(w, h, d, colour):
    left = cabinet(w / 2, h, d, colour, doors=0, drawers=3, legs=True)
    right = cabinet(w / 2, h, d, colour, doors=0, drawers=3, legs=True)
    top = moved(box((w, 0.03, d), shade(colour, 0.85)), (0, h / 2 - 0.015, 0))
    return merge(moved(left, (-w / 4, 0, 0)), moved(right, (w / 4, 0, 0)), top)


def nightstand(w, h, d, colour):
    return cabinet(w, h, d, colour, doors=1, drawers=1, legs=True, top=shade(colour, 0.85))


def tv_stand(w, h, d, colour):
    return cabinet(w, h, d, colour, doors=2, drawers=1, legs=True, top=shade(colour, 0.85))


def play_mat(w, h, d, colour):
    parts = [box((w, h, d), colour)]
    palette = [(0.9, 0.3, 0.3, 1), (0.2, 0.5, 0.9, 1), (0.3, 0.75, 0.35, 1), (0.95, 0.5, 0.8, 1)]
    n, m = 4, 3
    for i in range(n):
        for j in range(m):
            if (i + j) % 2:
                continue
            parts.append(moved(box((w / n * 0.9, h * 0.2, d / m * 0.9), palette[(i * m + j) % 4]),
                               (-w / 2 + w / n * (i + 0.5), h * 0.5, -d / 2 + d / m * (j + 0.5))))
    return merge(*parts)


SOFA_BLUE = (0.3, 0.45, 0.7, 1)
SOFA_BACK = (0.28, 0.4, 0.65, 1)
ARMCHAIR = (0.7, 0.3, 0.3, 1)
ARMCHAIR_BACK = (0.65, 0.28, 0.28, 1)
COUNTER = (0.9, 0.9, 0.92, 1)
OFFICE_DESK = (0.85, 0.85, 0.82, 1)
OFFICE_CHAIR = (0.2, 0.2, 0.25, 1)
CABINET_GREY = (0.55, 0.57, 0.6, 1)
LAMP_WARM = (1, 0.95, 0.7, 1)
LAMP_WHITE = (1, 1, 0.85, 1)


def furniture_models():
    """{name: mesh}: each at the size and facing of the objects that draw it."""
    f = furnished
    return {
        "SofaSeat": f(sofa_seat, (3, 0.45, 1.0), "+z", SOFA_BLUE),
        "SofaBack": f(sofa_back, (3, 1.2, 0.2), "+z", SOFA_BACK, 0.45),
        "SofaArm": f(sofa_arm, (0.2, 0.7, 1.0), "+z", SOFA_BACK),
        "TableTopWood": f(table_top, (1.6, 0.06, 0.9), "+z", WOOD),
        "TableLegWood": f(table_leg, (0.08, 0.69, 0.08), "+z", WOOD),
        "TableTopOffice": f(table_top, (1.6, 0.06, 0.8), "+z", OFFICE_DESK),
        "TableLegOffice": f(table_leg, (0.08, 0.69, 0.08), "+z", METAL),
        "TvStand": f(tv_stand, (2.2, 0.5, 0.6), "-z", DARK_WOOD),
        "Tv": f(lambda w, h, d: tv(w, h, d), (1.6, 0.9, 0.08), "-z"),
        "Armchair": f(armchair_seat, (1.0, 0.6, 1.0), "+x", ARMCHAIR),
        "ArmchairBack": f(chair_back, (0.2, 0.8, 1.0), "+x", ARMCHAIR_BACK),
        "Bookshelf": f(bookshelf, (0.5, 2.0, 1.8), "+x", DARK_WOOD),
        "SideTable": f(side_table, (0.6, 0.6, 0.6), "+z", WOOD),
        "FloorLampBase": f(lamp_base, (0.4, 0.1, 0.4), "+z", (0.2, 0.2, 0.2, 1)),
        "FloorLampPole": f(lamp_pole, (0.06, 1.5, 0.06), "+z", (0.2, 0.2, 0.2, 1)),
        "LampShade": f(lamp_shade, (0.5, 0.35, 0.5), "+z", LAMP_WARM),
        "CounterSouth": f(counter, (7.6, 0.9, 0.7), "+z", COUNTER),
        "CounterEast": f(counter, (0.7, 0.9, 4.1), "-x", COUNTER),
        "Fridge": f(fridge, (0.9, 1.9, 0.9), "-x", (0.8, 0.85, 0.9, 1)),
        "Stove": f(stove, (0.9, 0.92, 0.72), "+z", (0.3, 0.3, 0.32, 1)),
        "Chair": f(stool, (0.45, 0.45, 0.45), "+z", DARK_WOOD),
        "WaterCooler": f(water_cooler, (0.4, 1.2, 0.4), "+z", (0.4, 0.7, 0.95, 1)),
        "Bed": f(bed, (2.2, 0.5, 2.8), "-z", DARK_WOOD, (0.9, 0.9, 0.95, 1)),
        "BedHead": f(bed_head, (2.2, 1.2, 0.1), "-z", DARK_WOOD),
        "Nightstand": f(nightstand, (0.6, 0.5, 0.6), "-z", WOOD),
        "Wardrobe": f(wardrobe, (1.8, 2.0, 0.6), "-z", DARK_WOOD),
        "Dresser": f(dresser, (0.6, 0.8, 1.6), "+x", WOOD),
        "ToyBox": f(toy_box, (1.2, 0.6, 0.8), "-z", (0.9, 0.7, 0.2, 1)),
        "ToyShelf": f(toy_shelf, (0.6, 1.4, 2.0), "-x", (0.3, 0.6, 0.8, 1)),
        "GoalPost": f(goal_post, (0.1, 1.0, 0.1), "+z", WHITE),
        "GoalBar": f(goal_bar, (2.1, 0.1, 0.1), "+z", WHITE),
        "CatBowl": f(cat_bowl, (0.4, 0.1, 0.4), "+z", (0.9, 0.3, 0.3, 1)),
        "PlayMat": f(play_mat, (4, 0.01, 3), "+z", (0.95, 0.85, 0.4, 1)),
        "PictureLiving": f(lambda w, h, d: picture(w, h, d, "landscape"), (1.2, 0.8, 0.02), "+z"),
        "PictureBedroom": f(lambda w, h, d: picture(w, h, d, "flowers"), (1.0, 0.7, 0.02), "-z"),
        "CeilingLamp": f(ceiling_lamp, (0.6, 0.1, 0.6), "+z", LAMP_WHITE),
        "OfficeChair": f(lambda w, h, d, c: stool(w, h, d, c, office=True), (0.45, 0.45, 0.45), "+z", OFFICE_CHAIR),
        "FilingCabinet": f(filing_cabinet, (0.8, 1.2, 0.6), "-z", CABINET_GREY),
        "OfficeCeilingLamp": f(panel_lamp, (0.8, 0.08, 0.3), "+z", (1, 1, 0.9, 1)),
        "Monitor": f(monitor, (0.5, 0.35, 0.04), "-z", (0.08, 0.08, 0.1, 1)),
    }


# ---- The street, the playroom's games and the quest chest ----------------------------------------


def wheel(radius, width):
    tyre = transformed(cylinder(radius, width, 12, BLACK), rotate=(0, 0, 90))
    hub = transformed(cylinder(radius * 0.55, width * 1.02, 10, METAL), rotate=(0, 0, 90))
    return merge(tyre, hub)


def car_body(w, h, d, colour):
    """The lower body of a car, its length along z (its front at +z), the wheels within its box."""
    r = h * 0.42
    shell = moved(rounded_box((w, h * 0.62, d), h * 0.15, 2, colour), (0, h * 0.12, 0))
    sill = moved(box((w * 0.96, h * 0.18, d * 0.7), shade(colour, 0.7)), (0, -h * 0.2, 0))
    wheels = [moved(wheel(r, w * 0.16), (sx * (w / 2 - w * 0.08), -h / 2 + r, sz * d * 0.32)) for sx in (-1, 1) for sz in (-1, 1)]
    lights = [moved(box((w * 0.2, h * 0.12, 0.02), c), (sx * w * 0.32, h * 0.2, sz * d / 2))
              for sx in (-1, 1) for sz, c in ((1, (1, 0.95, 0.7, 1)), (-1, (0.9, 0.1, 0.1, 1)))]
    bumpers = [moved(box((w * 0.98, h * 0.14, 0.06), DARK), (0, -h * 0.05, sz * (d / 2 - 0.03))) for sz in (-1, 1)]
    plate = moved(box((w * 0.25, h * 0.1, 0.01), OFF_WHITE), (0, -h * 0.05, d / 2 + 0.002))
    return merge(shell, sill, *wheels, *lights, *bumpers, plate)


def car_cabin(w, h, d, colour, paint):
    """The cabin: glass between pillars, a roof in the car's paint."""
    glass = rounded_box((w * 0.96, h * 0.9, d * 0.96), h * 0.1, 1, GLASS)
    roof = moved(box((w, h * 0.1, d * 0.8), paint), (0, h / 2 - h * 0.05, 0))
    pillars = [moved(box((w * 1.0, h * 0.9, d * 0.06), paint), (0, -h * 0.05, z * d)) for z in (-0.47, 0.0, 0.47)]
    return merge(glass, roof, *pillars)


def backboard(w, h, d, colour):
    board = box((w, h, d), colour)
    square = [moved(box((w * 0.4, 0.02, 0.004), (0.95, 0.35, 0.1, 1)), (0, y, -d / 2)) for y in (-h * 0.3, h * 0.05)]
    square += [moved(box((0.02, h * 0.35, 0.004), (0.95, 0.35, 0.1, 1)), (x, -h * 0.125, -d / 2)) for x in (-w * 0.2, w * 0.2)]
    edge = [moved(box((w, 0.02, 0.004), (0.95, 0.35, 0.1, 1)), (0, sy * (h / 2 - 0.01), -d / 2)) for sy in (-1, 1)]
    return merge(board, *square, *edge)


def hoop_rim(w, h, d, colour):
    return torus(w / 2 - h / 2, h / 2, 16, 4, colour)


def balloon(w, h, d, colour):
    r = w / 2
    body_h = h * 0.9
    profile = [(0.0, -h / 2 + h * 0.08), (r * 0.25, -h / 2 + h * 0.1), (r * 0.75, -h / 2 + body_h * 0.3),
               (r, -h / 2 + body_h * 0.6), (r * 0.85, -h / 2 + body_h * 0.85), (r * 0.45, -h / 2 + body_h * 0.98),
               (0.0, -h / 2 + body_h + h * 0.1)]
    body = lathe(profile, 12, colour)
    knot = moved(cone(r * 0.12, h * 0.08, 6, shade(colour, 0.8)), (0, -h / 2 + h * 0.04, 0))
    shine = moved(ellipsoid((r * 0.12, r * 0.2, r * 0.05), 6, 3, shade(colour, 1.6)), (-r * 0.45, h * 0.15, r * 0.8))
    return merge(body, knot, shine)


def bat(w, h, d, colour):
    r = w / 2
    profile = [(r * 0.45, -h / 2), (r * 0.45, -h / 2 + h * 0.03), (r * 0.28, -h / 2 + h * 0.05),
               (r * 0.32, -h / 2 + h * 0.4), (r, h / 2 - h * 0.12), (r * 0.9, h / 2)]
    grip = moved(cylinder(r * 0.34, h * 0.2, 8, (0.15, 0.15, 0.15, 1)), (0, -h / 2 + h * 0.15, 0))
    return merge(lathe(profile, 10, colour), grip)


def bat_rack(w, h, d, colour):
    board = moved(box((w, h, d * 0.4), colour), (0, 0, -d * 0.3))
    pegs = [transformed(cylinder(0.015, d * 0.6, 6, DARK_WOOD), (x * w, y * h, d * 0.2), (90, 0, 0))
            for x in (-0.3, 0.3) for y in (0.1, 0.35)]
    shelf = moved(box((w, 0.03, d), shade(colour, 0.9)), (0, -h / 2 + 0.1, 0))
    return merge(board, *pegs, shelf)


def chest_base(w, h, d, colour):
    body = box((w, h, d), colour)
    planks = [moved(box((w * 1.002, 0.01, d * 1.002), shade(colour, 0.8)), (0, y * h, 0)) for y in (-0.2, 0.15)]
    bands = [moved(box((0.04, h * 1.004, d * 1.004), (0.45, 0.45, 0.5, 1)), (x * w, 0, 0)) for x in (-0.35, 0.35)]
    return merge(body, *planks, *bands)


def chest_lid(w, h, d, colour):
    arch = [(-d / 2, -h / 2)]
    for k in range(7):
        a = math.pi * k / 6
        arch.append((-d / 2 * math.cos(a), -h / 2 + h * math.sin(a)))
    arch.append((d / 2, -h / 2))
    lid = transformed(extrude(arch[:-1], w, colour), rotate=(0, 90, 0))
    bands = [transformed(extrude(arch[:-1], 0.04, (0.45, 0.45, 0.5, 1)), (x * w, 0, 0), (0, 90, 0)) for x in (-0.35, 0.35)]
    return merge(*[transformed(lid, scale=(1, 1, 1))], *[transformed(b, scale=(1.0, 1.02, 1.02)) for b in bands])


def chest_lock(w, h, d, colour):
    plate = rounded_box((w, h, d), min(w, h) * 0.2, 1, colour)
    hole = moved(box((w * 0.15, h * 0.35, 0.004), BLACK), (0, -h * 0.1, d / 2))
    return merge(plate, hole)


def yolk(w, h, d, colour):
    white = lathe([(w / 2, -h / 2), (w / 2 * 0.95, h * 0.1), (0.0, h * 0.2)], 16, (0.98, 0.97, 0.92, 1))
    centre = moved(ellipsoid((w * 0.2, h * 0.5, w * 0.2), 12, 4, colour), (w * 0.05, 0, 0))
    return merge(white, centre)


TRAFFIC = [(0.2, 0.4, 0.85, 1), (0.95, 0.8, 0.15, 1), (0.2, 0.65, 0.35, 1)]
BALLOONS = {"Red": (1, 0.2, 0.3, 1), "Blue": (0.2, 0.6, 1, 1), "Yellow": (1, 0.85, 0.2, 1)}


def street_models():
    f = furnished
    out = {
        # The wrecked car lies along x, its bonnet toward +x.
        "CarBody": f(car_body, (4.0, 0.7, 1.8), "+x", (0.7, 0.1, 0.1, 1)),
        "CarCabin": f(car_cabin, (1.6, 0.6, 1.6), "+x", GLASS, (0.7, 0.1, 0.1, 1)),
        "Backboard": f(backboard, (0.8, 0.6, 0.05), "+z", WHITE),
        "HoopRim": f(hoop_rim, (0.45, 0.02, 0.45), "+z", (0.95, 0.35, 0.1, 1)),
        "Bat": f(bat, (0.06, 0.35, 0.06), "+z", (0.7, 0.5, 0.3, 1)),
        "BatRack": f(bat_rack, (0.6, 1.0, 0.2), "+z", WOOD),
        "ChestBase": f(chest_base, (0.8, 0.45, 0.5), "+z", (0.55, 0.3, 0.12, 1)),
        "ChestLid": f(chest_lid, (0.82, 0.1, 0.52), "+z", (0.6, 0.35, 0.15, 1)),
        "ChestLock": f(chest_lock, (0.1, 0.12, 0.02), "+z", (0.95, 0.75, 0.2, 1)),
        "Yolk": f(yolk, (0.6, 0.05, 0.6), "+z", (1, 0.8, 0.1, 1)),
    }
    for i, paint in enumerate(TRAFFIC):
        out["TrafficBody%d" % (i + 1)] = f(car_body, (1.7, 0.6, 3.6), "+z", paint)
        out["TrafficCabin%d" % (i + 1)] = f(car_cabin, (1.5, 0.5, 1.8), "+z", GLASS, paint)
    for name, colour in BALLOONS.items():
        out["Balloon" + name] = f(balloon, (0.5, 0.6, 0.5), "+z", colour)
    return out



# ---- Games, doors and what the cat and Mom carry -------------------------------------------------


def door(w, h, d, colour):
    slab = box((w, h, d), colour)
    panels = []
    for z in (d / 2, -d / 2):
        for px, py, pw, ph in ((-0.22, 0.22, 0.34, 0.42), (0.22, 0.22, 0.34, 0.42), (-0.22, -0.25, 0.34, 0.4),
                               (0.22, -0.25, 0.34, 0.4)):
            panels.append(moved(box((w * pw, h * ph, 0.012), shade(colour, 1.2)), (w * px, h * py, z)))
    knobs = [knob((w * 0.4, -h * 0.02, z * (d / 2 + 0.02)), 0.03, GOLD) for z in (-1, 1)]
    return merge(slab, *panels, *knobs)


def mouse_house(w, h, d, colour):
    """A house for toy mice, its doorway on the -x side, low and near the middle."""
    wall_h = h * 0.62
    walls = moved(box((w, wall_h, d), colour), (0, -h / 2 + wall_h / 2, 0))
    ridge = h / 2
    eave = -h / 2 + wall_h
    gable = [(-d / 2 - 0.04, eave), (d / 2 + 0.04, eave), (0.0, ridge)]
    roof = transformed(extrude(gable, w, (0.7, 0.2, 0.15, 1)), rotate=(0, 90, 0))
    doorway = moved(box((0.01, h * 0.37, d * 0.3), (0.1, 0.07, 0.05, 1)), (-w / 2 - 0.002, -h * 0.25, 0))
    windows = [moved(box((w * 0.22, wall_h * 0.3, 0.01), (0.95, 0.9, 0.6, 1)), (x * w, eave - wall_h * 0.4, sz * (d / 2 + 0.002)))
               for x in (-0.22, 0.22) for sz in (-1, 1)]
    chimney = moved(box((w * 0.12, h * 0.2, d * 0.12), (0.55, 0.3, 0.25, 1)), (w * 0.25, ridge - h * 0.1, d * 0.2))
    return merge(walls, roof, doorway, *windows, chimney)


def mouse_door(w, h, d, colour):
    return merge(box((w, h, d), colour), knob((-w / 2 - 0.006, 0, d * 0.3), 0.012, GOLD))


def toy_mouse(w, h, d, colour):
    body = moved(ellipsoid((w / 2, h * 0.42, d * 0.42), 8, 5, colour), (0, -h * 0.08, -d * 0.08))
    snout = moved(cone(w * 0.25, d * 0.25, 8, colour), (0, 0, 0))
    snout = transformed(snout, (0, -h * 0.15, d * 0.36), (90, 0, 0))
    nose = moved(sphere(w * 0.08, 6, 3, (0.95, 0.5, 0.6, 1)), (0, -h * 0.15, d / 2 - w * 0.08))
    ears = [transformed(cylinder(w * 0.2, 0.006, 10, (0.95, 0.7, 0.75, 1)), (sx * w * 0.26, h * 0.3, d * 0.1), (80, 0, 0))
            for sx in (-1, 1)]
    eyes = [moved(sphere(w * 0.06, 6, 3, BLACK), (sx * w * 0.16, h * 0.02, d * 0.24)) for sx in (-1, 1)]
    key = transformed(torus(w * 0.14, w * 0.03, 8, 3, METAL), (0, h * 0.38, -d * 0.2), (0, 0, 90))
    return merge(body, snout, nose, *ears, *eyes, key)


def mouse_tail(w, h, d, colour):
    tail = []
    for i in range(4):
        z0 = -d / 2 + d * i / 4
        tail.append(transformed(cylinder(w * 0.35 * (1 - i * 0.15), d / 4 * 1.05, 6, colour), (0, h * 0.2 * math.sin(i), z0 + d / 8),
                                (90, 0, 0)))
    return merge(*tail)


def mole_box(w, h, d, colour, spots):
    body = box((w, h, d), colour)
    rim = moved(box((w * 1.02, h * 0.08, d * 1.02), shade(colour, 0.8)), (0, h / 2 - h * 0.04, 0))
    holes = [moved(cylinder(0.1, 0.004, 12, (0.12, 0.08, 0.05, 1)), (x, h / 2 + 0.002, z)) for x, z in spots]
    grass = [moved(cone(0.02, 0.05, 4, GREEN_LEAF), (x * w, h / 2 + 0.02, z * d)) for x, z in
             ((-0.45, -0.42), (0.46, 0.4), (-0.2, 0.44), (0.3, -0.45))]
    return merge(rim, body, *holes, *grass)


def mole(w, h, d, colour):
    head = moved(ellipsoid((w / 2, h / 2, d / 2), 8, 4, colour), (0, 0, 0))
    nose = moved(sphere(w * 0.1, 6, 3, (0.95, 0.55, 0.6, 1)), (0, h * 0.05, d * 0.45))
    eyes = [moved(sphere(w * 0.05, 6, 3, BLACK), (sx * w * 0.15, h * 0.22, d * 0.38)) for sx in (-1, 1)]
    teeth = moved(box((w * 0.12, h * 0.1, 0.01), WHITE), (0, -h * 0.1, d * 0.47))
    return merge(head, nose, *eyes, teeth)


def nail_board(w, h, d, colour):
    board = moved(box((w, h * 0.5, d), (0.55, 0.4, 0.25, 1)), (0, -h * 0.25, 0))
    nails = [moved(cone(0.008, h * 0.5, 4, colour), (x * w, h * 0.25, z * d)) for x in (-0.3, 0.0, 0.3) for z in (-0.25, 0.25)]
    return merge(board, *nails)


def slipper(w, h, d, colour):
    outline = [(0.0, -0.5), (0.35, -0.42), (0.45, 0.0), (0.4, 0.35), (0.2, 0.5), (-0.2, 0.5), (-0.4, 0.35), (-0.45, 0.0),
               (-0.35, -0.42)]
    sole = transformed(extrude(outline, 0.3, (0.95, 0.9, 0.85, 1)), (0, -h * 0.35, 0), (90, 0, 0), (w, d, h))
    strap = moved(lathe([(w * 0.48, 0), (w * 0.4, h * 0.6)], 10, colour, caps=False), (0, -h * 0.2, d * 0.12))
    strap = transformed(strap, scale=(1, 1, 1.6))
    pompom = moved(sphere(w * 0.18, 8, 4, WHITE), (0, h * 0.3, d * 0.2))
    return merge(sole, strap, pompom)


def rolling_pin(w, h, d, colour):
    body = cylinder(w / 2, h * 0.6, 10, colour)
    handles = [moved(cylinder(w * 0.22, h * 0.2, 8, shade(colour, 0.8)), (0, sy * h * 0.4, 0)) for sy in (-1, 1)]
    return merge(body, *handles)


def fire_gun(w, h, d, colour):
    barrel = transformed(cylinder(w * 0.22, d * 0.7, 10, colour), (0, h * 0.2, d * 0.1), (90, 0, 0))
    tip = transformed(cylinder(w * 0.26, d * 0.08, 10, (1, 0.5, 0.1, 1)), (0, h * 0.2, d * 0.46), (90, 0, 0))
    body = moved(rounded_box((w * 0.7, h * 0.35, d * 0.4), 0.01, 1, shade(colour, 1.3)), (0, h * 0.15, -d * 0.25))
    grip = transformed(box((w * 0.5, h * 0.55, d * 0.14), DARK), (0, -h * 0.2, -d * 0.3), (-15, 0, 0))
    tank = transformed(cylinder(w * 0.2, d * 0.25, 8, (0.9, 0.2, 0.2, 1)), (0, h * 0.42, -d * 0.2), (90, 0, 0))
    return merge(barrel, tip, body, grip, tank)


def boxing_glove(w, h, d, colour):
    fist = moved(ellipsoid((w * 0.45, h * 0.38, d * 0.48), 12, 7, colour), (0, h * 0.1, 0))
    thumb = transformed(capsule(w * 0.12, h * 0.45, 8, 3, shade(colour, 0.9)), (w * 0.36, h * 0.0, d * 0.12), (20, 0, -20))
    lace = moved(box((w * 0.12, h * 0.3, 0.01), WHITE), (0, -h * 0.05, -d * 0.47))
    return merge(fist, thumb, lace)


def glove_cuff(w, h, d, colour):
    cuff = cylinder(w / 2, h, 12, colour)
    stripe = moved(cylinder(w / 2 * 1.01, h * 0.25, 12, (0.9, 0.15, 0.15, 1), caps=False), (0, 0, 0))
    return merge(cuff, stripe)


def poop(w, h, d, colour):
    layers = [moved(torus(w * 0.3, w * 0.14, 12, 6, colour), (0, -h * 0.3, 0)),
              moved(torus(w * 0.2, w * 0.12, 12, 6, shade(colour, 1.1)), (0, -h * 0.02, 0)),
              moved(torus(w * 0.1, w * 0.09, 10, 5, colour), (0, h * 0.2, 0))]
    tip = moved(cone(w * 0.1, h * 0.2, 8, shade(colour, 1.1)), (0, h * 0.38, 0))
    return merge(*layers, tip)


def glass_shard(w, h, d, colour):
    """A flat, jagged sliver; drawn in the renderer's see-through colour."""
    pts = [(-0.5, -0.2), (-0.1, -0.5), (0.5, -0.35), (0.2, 0.1), (0.4, 0.5), (-0.3, 0.3)]
    return transformed(extrude(pts, 0.5, colour), rotate=(90, 0, 0))


def puddle(w, h, d, colour):
    """A splash with a few drops around it; drawn in the renderer's see-through colour."""
    outline = []
    for k in range(14):
        a = 2 * math.pi * k / 14
        r = 0.36 + 0.08 * math.sin(3 * a) + 0.04 * math.cos(5 * a)
        outline.append((r * math.cos(a), r * math.sin(a)))
    splash = transformed(extrude(outline, 0.5, colour), rotate=(90, 0, 0))
    drops = [transformed(cylinder(0.05, 0.5, 6, colour), (0.45 * math.cos(a), 0, 0.45 * math.sin(a)))
             for a in (0.6, 2.4, 4.4)]
    return merge(splash, *drops)


def games_models():
    f = furnished
    return {
        "Door": f(door, (0.9, 2.0, 0.05), "+z", DARK_WOOD),
        "MouseHouse": f(mouse_house, (1.0, 0.8, 1.0), "+z", (0.85, 0.55, 0.35, 1)),
        "MouseDoor": f(mouse_door, (0.02, 0.3, 0.3), "+z", DARK_WOOD),
        "ToyMouse": f(toy_mouse, (0.12, 0.1, 0.22), "+z", (0.6, 0.6, 0.62, 1)),
        "ToyMouseTail": f(mouse_tail, (0.02, 0.02, 0.14), "+z", (0.8, 0.6, 0.6, 1)),
        "MoleBox": f(lambda w, h, d, c: mole_box(w, h, d, c, [(x, z) for x, z in
                                                              [(-0.35, -0.2), (0, -0.2), (0.35, -0.2), (-0.35, 0.2),
                                                               (0, 0.2), (0.35, 0.2)]]),
                     (1.2, 0.4, 0.8), "+z", (0.3, 0.55, 0.3, 1)),
        # A mole stands in a holder stretched four times upward.
        "Mole": f(mole, (0.2, 0.24, 0.2), "+z", (0.55, 0.4, 0.3, 1)),
        "NailBoard": f(nail_board, (0.2, 0.04, 0.12), "+z", (0.5, 0.5, 0.55, 1)),
        "Slipper": f(slipper, (0.1, 0.04, 0.28), "+z", (0.8, 0.3, 0.5, 1)),
        "RollingPin": f(rolling_pin, (0.06, 0.4, 0.06), "+z", WOOD),
        "FireGun": f(fire_gun, (0.08, 0.08, 0.25), "+z", (0.3, 0.3, 0.35, 1)),
        "BoxingGlove": f(boxing_glove, (0.3, 0.3, 0.3), "+z", (0.9, 0.15, 0.15, 1)),
        "GloveCuff": f(glove_cuff, (0.2, 0.12, 0.2), "+z", WHITE),
        "Poop": f(poop, (0.16, 0.12, 0.16), "+z", (0.4, 0.25, 0.1, 1)),
        # White: the renderer's own colour tints them and keeps them see-through.
        "GlassShard": f(glass_shard, (0.2, 0.04, 0.12), "+z", WHITE),
        "Puddle": f(puddle, (0.35, 0.005, 0.35), "+z", WHITE),
    }

def models():
    """{file name: {model name: mesh}}: models/<file name>.gltf each."""
    return {"Items": item_models(), "Furniture": furniture_models(), "Street": street_models(), "Games": games_models()}
