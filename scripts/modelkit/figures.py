"""The figures' parts: the cat, Mom, the walkers (the baby, the office workers, the street
walkers and the neighbour) and the street fighter, one low-poly mesh per kind of part.

Each part stays the object the gameplay scene places, turns and scales (its pivots and clips are
the scene's); its mesh replaces the primitive shape it had and fills the same unit box: a
"sphere" or "cube" part spans -0.5..0.5 on every axis, a "capsule" or "cylinder" part -1..1
along y. So a part keeps its size and place, and the scene's colour and material (the cat's skin,
Mom's look) still tint it: every mesh is white, its texture coordinates wrap around its height
(u around, v along), as the skins' and looks' patterns repeat.

models() gives {file stem: {node name: mesh}} for scripts/make-models; the gameplay scene's
generator (FIGURE_NODES there) names the node each part draws.
"""
import math

from modelkit import build as b

WHITE = b.WHITE
SEG = 10  # sides around a limb or a body


def _unit_lathe(profile, segments=SEG):
    """A smooth solid of revolution from [(radius, y)] already in the unit box."""
    return b.lathe(profile, segments, WHITE, smooth=True, caps=profile[0][0] > 0 or profile[-1][0] > 0)


def _picture_uvs(mesh):
    """The mesh with its texture coordinates squeezed onto the picture (0..1), as an extrusion's
    sides count them in metres along its outline."""
    out = []
    for p in mesh:
        hi_u = max(u for u, _ in p["uvs"]) or 1.0
        hi_v = max(v for _, v in p["uvs"]) or 1.0
        out.append(dict(p, uvs=[(u / max(hi_u, 1.0), v / max(hi_v, 1.0)) for u, v in p["uvs"]]))
    return out


def _ring_profile(radii, y0=-1.0, y1=1.0, close=True):
    """A profile through the given radii from y0 to y1, closed at both ends by a point on the axis."""
    n = len(radii)
    profile = [(r, y0 + (y1 - y0) * k / (n - 1)) for k, r in enumerate(radii)]
    if close:
        profile = [(0.0, y0)] + profile + [(0.0, y1)]
    return profile


def _round_ends(radii, y0=-1.0, y1=1.0, end=4):
    """Radii along the height with each end rounded off like a capsule's cap."""
    profile = []
    span = y1 - y0
    r0, r1 = radii[0], radii[-1]
    cap0, cap1 = min(r0, span / 4), min(r1, span / 4)
    for k in range(end + 1):
        a = math.pi / 2 * k / end
        profile.append((r0 * math.sin(a), y0 + cap0 * (1 - math.cos(a))))
    inner = len(radii) - 2
    for k in range(inner):
        t = (k + 1) / (inner + 1)
        profile.append((radii[k + 1], y0 + cap0 + (span - cap0 - cap1) * t))
    for k in range(end + 1):
        a = math.pi / 2 * k / end
        profile.append((r1 * math.cos(a), y1 - cap1 * (1 - math.sin(a))))
    return profile


# ---- The cat -------------------------------------------------------------------------------------

def cat_meshes():
    # The body lies along the part's y (the scene turns it to face forward): the chest (+y) deeper
    # than the hips.
    body = _unit_lathe(_round_ends([0.42, 0.5, 0.48, 0.44, 0.4], end=5))
    # A round head with full cheeks low at the front.
    skull = b.merge(b.ellipsoid((0.5, 0.48, 0.5), SEG, 6),
                    *[b.moved(b.ellipsoid((0.2, 0.16, 0.16), 8, 4), (x, -0.22, 0.3)) for x in (-0.22, 0.22)])
    ear = _picture_uvs(b.extrude([(-0.5, -0.5), (0.5, -0.5), (0.05, 0.5)], depth=1.0))
    leg = _unit_lathe(_round_ends([0.5, 0.46, 0.4, 0.38, 0.42], end=3))
    foot = b.merge(b.ellipsoid((0.5, 0.45, 0.42), 8, 4, WHITE),
                   *[b.moved(b.ellipsoid((0.13, 0.14, 0.1), 6, 3), (x, -0.1, 0.42)) for x in (-0.28, 0, 0.28)])
    # The tail tapers to its tip.
    tail = _unit_lathe(_round_ends([0.5, 0.46, 0.4, 0.33, 0.25], end=3), 8)
    muzzle = b.merge(b.moved(b.ellipsoid((0.3, 0.42, 0.5), 8, 4), (-0.2, 0, 0)),
                     b.moved(b.ellipsoid((0.3, 0.42, 0.5), 8, 4), (0.2, 0, 0)))
    paw_pad = b.merge(b.ellipsoid((0.5, 0.4, 0.45), SEG, 5),
                      *[b.moved(b.ellipsoid((0.14, 0.14, 0.1), 6, 3), (x, 0.08, 0.44)) for x in (-0.3, -0.1, 0.1, 0.3)])
    return {
        "Body": body, "Skull": skull, "Ear": ear, "Leg": leg, "Foot": foot, "Tail": tail, "Muzzle": muzzle,
        "Nose": _picture_uvs(b.extrude([(-0.5, 0.5), (0.5, 0.5), (0, -0.5)], depth=1.0)),
        "Eye": b.ellipsoid((0.5, 0.5, 0.5), 8, 4),
        "Paw": leg, "Pad": paw_pad, "Bean": b.ellipsoid((0.5, 0.5, 0.5), 6, 3),
    }


# ---- Mom -----------------------------------------------------------------------------------------

def mom_meshes():
    # Waist at the bottom, a full bust, sloping shoulders.
    torso = _unit_lathe([(0.0, -1.0), (0.4, -0.97), (0.42, -0.6), (0.47, -0.1), (0.5, 0.3), (0.46, 0.62),
                         (0.33, 0.88), (0.12, 0.99), (0.0, 1.0)], SEG + 2)
    # The skirt flares from the waist to the hem.
    skirt = _unit_lathe([(0.0, -1.0), (0.5, -1.0), (0.49, -0.7), (0.43, 0.0), (0.36, 0.7), (0.33, 1.0), (0.0, 1.0)],
                        SEG + 2)
    apron = b.merge(b.rounded_box((1.0, 1.0, 0.6), 0.25, 1),
                    b.moved(b.rounded_box((0.5, 0.3, 0.6), 0.12, 1), (0, -0.2, 0.25)))
    head = b.merge(b.ellipsoid((0.5, 0.5, 0.48), SEG + 2, 7),
                   b.moved(b.ellipsoid((0.3, 0.22, 0.3), 8, 4), (0, -0.3, 0.12)))  # chin
    # Hair over the crown and the back of the head, a fringe in front.
    hair = b.merge(b.moved(b.ellipsoid((0.5, 0.42, 0.5), SEG + 2, 6), (0, 0.06, -0.02)),
                   b.moved(b.ellipsoid((0.46, 0.3, 0.2), 10, 4), (0, 0.18, 0.3)))
    bun = b.fit(b.torus(0.3, 0.2, 10, 6), (1, 1, 1))
    sleeve = _unit_lathe(_round_ends([0.46, 0.5, 0.5, 0.46, 0.4], end=3))  # puffed at the shoulder
    forearm = _unit_lathe(_round_ends([0.5, 0.45, 0.4, 0.36], end=3))
    hand = b.merge(b.ellipsoid((0.42, 0.5, 0.32), 8, 4),
                   b.moved(b.ellipsoid((0.13, 0.22, 0.13), 6, 3), (0.36, 0.08, 0.12)))  # the thumb
    leg = _unit_lathe(_round_ends([0.42, 0.5, 0.45, 0.36, 0.34], end=3))
    shoe = b.merge(b.moved(b.rounded_box((1.0, 0.7, 0.8), 0.2, 1), (0, -0.15, 0.1)),
                   b.moved(b.rounded_box((0.9, 0.4, 1.0), 0.2, 1), (0, -0.3, 0)))
    glasses = b.fit(b.merge(*[b.transformed(b.torus(0.2, 0.04, 12, 4), translate=(x, 0, 0), rotate=(90, 0, 0))
                        for x in (-0.26, 0.26)],
                      b.moved(b.box((0.16, 0.05, 0.05)), (0, 0.05, 0))), (1, 1, 1))
    return {
        "Torso": torso, "Skirt": skirt, "Apron": apron, "Head": head, "Hair": hair, "Bun": bun,
        "Neck": b.cylinder(0.5, 2.0, 8), "Sleeve": sleeve, "Forearm": forearm, "Hand": hand, "Leg": leg,
        "Shoe": shoe, "Nose": b.ellipsoid((0.5, 0.5, 0.5), 6, 4), "Mouth": b.rounded_box((1, 1, 1), 0.4, 1),
        "Cheek": b.ellipsoid((0.5, 0.5, 0.5), 6, 3), "Glasses": glasses,
    }


# ---- The walkers ---------------------------------------------------------------------------------

def walker_meshes():
    body = _unit_lathe([(0.0, -1.0), (0.42, -0.95), (0.44, -0.5), (0.42, 0.0), (0.48, 0.45), (0.42, 0.75),
                        (0.2, 0.97), (0.0, 1.0)], SEG)
    limb = _unit_lathe(_round_ends([0.5, 0.46, 0.42, 0.4], end=3), 8)
    head = b.merge(b.ellipsoid((0.5, 0.5, 0.48), SEG, 6),
                   *[b.moved(b.ellipsoid((0.07, 0.11, 0.08), 6, 3), (x, 0, 0)) for x in (-0.43, 0.43)])  # ears
    return {"Body": body, "Limb": limb, "Head": head, "Hand": b.ellipsoid((0.5, 0.5, 0.42), 6, 4),
            "Foot": b.moved(b.ellipsoid((0.45, 0.35, 0.5), 8, 4), (0, -0.1, 0.05)),
            "Eye": b.ellipsoid((0.5, 0.5, 0.5), 6, 3), "Mouth": b.rounded_box((1, 1, 1), 0.4, 1)}


# ---- The street fighter --------------------------------------------------------------------------

def fighter_meshes():
    # A broad chest over a narrow waist, the shoulders squared off.
    torso = _unit_lathe([(0.0, -1.0), (0.36, -0.97), (0.38, -0.6), (0.45, -0.1), (0.5, 0.35), (0.5, 0.7),
                         (0.36, 0.93), (0.12, 1.0), (0.0, 1.0)], SEG + 2)
    hips = _unit_lathe(_round_ends([0.5, 0.5, 0.48, 0.45], end=2))
    head = b.merge(b.ellipsoid((0.46, 0.5, 0.47), SEG + 2, 7),
                   b.moved(b.ellipsoid((0.34, 0.2, 0.3), 8, 4), (0, -0.28, 0.14)),  # a square jaw
                   *[b.moved(b.ellipsoid((0.07, 0.11, 0.08), 6, 3), (x, 0, 0)) for x in (-0.44, 0.44)])  # ears
    # The band round the brow, open at top and bottom, and its knot's two tails at the back.
    band = b.cylinder(0.5, 2.0, SEG + 2, top_radius=0.4, caps=False)  # narrower over the crown
    knot = b.merge(b.moved(b.ellipsoid((0.25, 0.3, 0.2), 6, 3), (0, 0.25, 0.3)),
                   *[b.transformed(b.rounded_box((0.25, 0.6, 0.08), 0.03, 1), translate=(x, -0.15, 0), rotate=(0, 0, a))
                     for x, a in ((-0.18, -15), (0.18, 15))])
    fist = b.merge(b.rounded_box((0.9, 0.85, 0.85), 0.3, 2),
                   b.moved(b.ellipsoid((0.3, 0.16, 0.16), 6, 3), (0, 0.08, 0.36)))  # the thumb over the fingers
    boot = b.merge(b.moved(b.rounded_box((0.9, 0.8, 0.75), 0.2, 1), (0, 0.1, -0.12)),
                   b.moved(b.rounded_box((1.0, 0.45, 1.0), 0.2, 1), (0, -0.27, 0)))
    return {"Torso": torso, "Hips": hips, "Head": head, "Bandana": band, "Knot": b.fit(knot, (1, 1, 1)),
            "Neck": b.cylinder(0.5, 2.0, 8), "UpperArm": _unit_lathe(_round_ends([0.5, 0.5, 0.44, 0.38], end=3), 8),
            "Forearm": _unit_lathe(_round_ends([0.42, 0.46, 0.42, 0.36], end=3), 8), "Fist": fist,
            "Leg": _unit_lathe(_round_ends([0.48, 0.5, 0.44, 0.38, 0.36], end=3), 8), "Boot": b.fit(boot, (1, 1, 1)),
            "Nose": b.ellipsoid((0.5, 0.5, 0.5), 6, 4), "Brow": b.rounded_box((1, 1, 1), 0.3, 1),
            "Mouth": b.rounded_box((1, 1, 1), 0.4, 1)}


def models():
    return {"Cat": cat_meshes(), "Mom": mom_meshes(), "Walkers": walker_meshes(), "Fighter": fighter_meshes()}

