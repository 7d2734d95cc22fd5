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
    body = rounded_box((w, h, d), h * 0.45, 3, colour)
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
    body = rounded_box((w, h, d), h * 0.48, 3, colour)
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


def models():
    """{file name: {model name: mesh}}."""
    return {"Items": item_models()}
