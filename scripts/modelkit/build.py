"""Primitive builders for low-poly models, with normals and texture coordinates.

Everything is in the game's axes (+x right, +y up, +z forward) and metres, centred on the origin
unless said otherwise. A primitive is a dict {"positions", "normals", "uvs", "indices", "color"};
a mesh is a list of primitives. Builders return a mesh of one primitive, so results combine with
`merge` and `+`. Triangles come out counter-clockwise seen from outside (`fix_winding` sees to it),
as the renderer culls the back faces.
"""
import math

WHITE = (1.0, 1.0, 1.0, 1.0)


def _norm(v):
    length = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / length, v[1] / length, v[2] / length) if length > 1e-12 else (0.0, 1.0, 0.0)


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def primitive(positions, normals, uvs, indices, color=WHITE):
    p = {"positions": list(positions), "normals": list(normals), "uvs": list(uvs), "indices": list(indices),
         "color": tuple(color)}
    fix_winding(p)
    return [p]


def fix_winding(p):
    """Turns each triangle so its face faces the way its vertex normals point."""
    pos, nor, idx = p["positions"], p["normals"], p["indices"]
    for i in range(0, len(idx) - 2, 3):
        a, b, c = idx[i], idx[i + 1], idx[i + 2]
        face = _cross(_sub(pos[b], pos[a]), _sub(pos[c], pos[a]))
        avg = (nor[a][0] + nor[b][0] + nor[c][0], nor[a][1] + nor[b][1] + nor[c][1], nor[a][2] + nor[b][2] + nor[c][2])
        if _dot(face, avg) < 0:
            idx[i + 1], idx[i + 2] = c, b
    return p


def colored(mesh, color):
    """The mesh with every primitive in `color`."""
    return [dict(p, color=tuple(color)) for p in mesh]


# ---- Builders ------------------------------------------------------------------------------------


def box(size=(1, 1, 1), color=WHITE):
    """A box of `size`, flat faces, each face's picture over the whole face."""
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    pos, nor, uvs, idx = [], [], [], []
    # (normal, u axis, v axis) per face
    faces = [((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0))]
    for n, u, v in faces:
        base = len(pos)
        for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            c = [n[k] + su * u[k] + sv * v[k] for k in range(3)]
            pos.append((c[0] * hx, c[1] * hy, c[2] * hz))
            nor.append(n)
            uvs.append(((su + 1) / 2, (sv + 1) / 2))
        idx += [base, base + 1, base + 2, base, base + 2, base + 3]
    return primitive(pos, nor, uvs, idx, color)


def rounded_box(size=(1, 1, 1), radius=0.1, segments=2, color=WHITE):
    """A box of `size` whose edges and corners are rounded by `radius`."""
    half = [s / 2 for s in size]
    r = max(0.0, min(radius, *half))
    inner = [h - r for h in half]
    n = max(1, int(segments)) * 2
    pos, nor, uvs, idx = [], [], [], []
    faces = [(0, 1), (0, -1), (1, 1), (1, -1), (2, 1), (2, -1)]
    for axis, sign in faces:
        a, b = (axis + 1) % 3, (axis + 2) % 3
        base = len(pos)
        for i in range(n + 1):
            for j in range(n + 1):
                q = [0.0, 0.0, 0.0]
                q[axis] = sign * half[axis]
                q[a] = (i / n * 2 - 1) * half[a]
                q[b] = (j / n * 2 - 1) * half[b]
                core = [max(-inner[k], min(inner[k], q[k])) for k in range(3)]
                d = _sub(q, core)
                normal = _norm(d) if _dot(d, d) > 1e-12 else tuple(float(sign if k == axis else 0) for k in range(3))
                pos.append(tuple(core[k] + normal[k] * r for k in range(3)))
                nor.append(normal)
                uvs.append((i / n, j / n))
        for i in range(n):
            for j in range(n):
                k = base + i * (n + 1) + j
                idx += [k, k + n + 1, k + n + 2, k, k + n + 2, k + 1]
    return primitive(pos, nor, uvs, idx, color)


def lathe(profile, segments=12, color=WHITE, smooth=True, caps=True):
    """Turns a profile [(radius, y), ...] from bottom to top around the y axis. Ends with a radius
    above zero get a flat cap when `caps`. `smooth` shares normals between bands, else each band is
    flat along the profile (round around the axis either way)."""
    segments = max(3, int(segments))
    pos, nor, uvs, idx = [], [], [], []
    lengths = [0.0]
    for (r0, y0), (r1, y1) in zip(profile, profile[1:]):
        lengths.append(lengths[-1] + math.hypot(r1 - r0, y1 - y0))
    total = lengths[-1] or 1.0

    def band_normal(k):
        (r0, y0), (r1, y1) = profile[k], profile[k + 1]
        return _norm((y1 - y0, -(r1 - r0), 0))  # (radial, up) packed as x, y

    def ring(radius, y, radial, v):
        start = len(pos)
        for s in range(segments + 1):
            t = 2 * math.pi * s / segments
            c, sn = math.sin(t), math.cos(t)
            pos.append((radius * c, y, radius * sn))
            nor.append((radial[0] * c, radial[1], radial[0] * sn))
            uvs.append((s / segments, v))
        return start

    def band(a, b):
        for s in range(segments):
            idx.extend([a + s, b + s, b + s + 1, a + s, b + s + 1, a + s + 1])

    bands = len(profile) - 1
    if smooth:
        rings = []
        for k, (r, y) in enumerate(profile):
            normals = [band_normal(j) for j in (k - 1, k) if 0 <= j < bands]
            avg = _norm((sum(n[0] for n in normals), sum(n[1] for n in normals), 0))
            rings.append(ring(r, y, avg, lengths[k] / total))
        for k in range(bands):
            band(rings[k], rings[k + 1])
    else:
        for k in range(bands):
            n = band_normal(k)
            band(ring(*profile[k], n, lengths[k] / total), ring(*profile[k + 1], n, lengths[k + 1] / total))
    if caps:
        for (r, y), up in ((profile[0], -1.0), (profile[-1], 1.0)):
            if r <= 1e-9:
                continue
            centre = len(pos)
            pos.append((0.0, y, 0.0))
            nor.append((0.0, up, 0.0))
            uvs.append((0.5, 0.5))
            for s in range(segments + 1):
                t = 2 * math.pi * s / segments
                pos.append((r * math.sin(t), y, r * math.cos(t)))
                nor.append((0.0, up, 0.0))
                uvs.append((0.5 + 0.5 * math.sin(t), 0.5 + 0.5 * math.cos(t)))
            for s in range(segments):
                idx.extend([centre, centre + 1 + s, centre + 2 + s])
    return primitive(pos, nor, uvs, idx, color)


def cylinder(radius=0.5, height=1.0, segments=12, color=WHITE, top_radius=None, caps=True):
    """Upright, `height` tall, centred on the origin; `top_radius` makes a frustum."""
    top = radius if top_radius is None else top_radius
    return lathe([(radius, -height / 2), (top, height / 2)], segments, color, smooth=True, caps=caps)


def cone(radius=0.5, height=1.0, segments=12, color=WHITE):
    """Upright, the tip at the top, centred on the origin."""
    return lathe([(radius, -height / 2), (0.0, height / 2)], segments, color, smooth=True)


def ellipsoid(radii=(0.5, 0.5, 0.5), segments=12, rings=8, color=WHITE):
    """A ball stretched to `radii` along x, y and z."""
    rings = max(2, int(rings))
    profile = [(math.sin(math.pi * k / rings), -math.cos(math.pi * k / rings)) for k in range(rings + 1)]
    mesh = lathe(profile, segments, color, smooth=True, caps=False)
    return scaled(mesh, radii)


def sphere(radius=0.5, segments=12, rings=8, color=WHITE):
    return ellipsoid((radius, radius, radius), segments, rings, color)


def capsule(radius=0.25, height=1.0, segments=12, rings=4, color=WHITE):
    """Upright, `height` tall from end to end (at least its width), centred on the origin."""
    rings = max(1, int(rings))
    straight = max(0.0, height / 2 - radius)
    profile = []
    for k in range(rings + 1):
        a = math.pi / 2 * k / rings
        profile.append((radius * math.sin(a), -straight - radius * math.cos(a)))
    for k in range(rings + 1):
        a = math.pi / 2 * k / rings
        profile.append((radius * math.cos(a), straight + radius * math.sin(a)))
    return lathe(profile, segments, color, smooth=True, caps=False)


def torus(major=0.5, minor=0.1, segments=16, sides=8, color=WHITE):
    """A ring lying flat (around the y axis)."""
    pos, nor, uvs, idx = [], [], [], []
    for i in range(segments + 1):
        t = 2 * math.pi * i / segments
        for j in range(sides + 1):
            p = 2 * math.pi * j / sides
            n = (math.cos(p) * math.sin(t), math.sin(p), math.cos(p) * math.cos(t))
            pos.append(((major + minor * math.cos(p)) * math.sin(t), minor * math.sin(p),
                        (major + minor * math.cos(p)) * math.cos(t)))
            nor.append(n)
            uvs.append((i / segments, j / sides))
    for i in range(segments):
        for j in range(sides):
            a, b = i * (sides + 1) + j, (i + 1) * (sides + 1) + j
            idx += [a, b, b + 1, a, b + 1, a + 1]
    return primitive(pos, nor, uvs, idx, color)


def _triangulate(outline):
    """Ear clipping of a simple polygon [(x, y), ...]; indices into it."""
    pts = list(outline)
    area = sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1] for i in range(len(pts)))
    order = list(range(len(pts))) if area > 0 else list(reversed(range(len(pts))))
    tris = []

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    guard = 0
    while len(order) > 3 and guard < 10000:
        guard += 1
        for k in range(len(order)):
            i0, i1, i2 = order[k - 1], order[k], order[(k + 1) % len(order)]
            a, b, c = pts[i0], pts[i1], pts[i2]
            if cross(a, b, c) <= 1e-12:
                continue
            if any(cross(a, b, pts[j]) >= 0 and cross(b, c, pts[j]) >= 0 and cross(c, a, pts[j]) >= 0
                   for j in order if j not in (i0, i1, i2)):
                continue
            tris.append((i0, i1, i2))
            order.pop(k)
            break
        else:
            break
    if len(order) == 3:
        tris.append(tuple(order))
    return tris


def extrude(outline, depth=0.1, color=WHITE):
    """A flat shape [(x, y), ...] (a simple polygon) made `depth` thick along z, centred on z = 0."""
    lo_x, hi_x = min(p[0] for p in outline), max(p[0] for p in outline)
    lo_y, hi_y = min(p[1] for p in outline), max(p[1] for p in outline)
    sx, sy = (hi_x - lo_x) or 1.0, (hi_y - lo_y) or 1.0
    pos, nor, uvs, idx = [], [], [], []
    tris = _triangulate(outline)
    for z, nz in ((depth / 2, 1.0), (-depth / 2, -1.0)):
        base = len(pos)
        for x, y in outline:
            pos.append((x, y, z))
            nor.append((0.0, 0.0, nz))
            uvs.append(((x - lo_x) / sx, (y - lo_y) / sy))
        for a, b, c in tris:
            idx += [base + a, base + b, base + c]
    count = len(outline)
    perimeter = 0.0
    for i in range(count):
        (x0, y0), (x1, y1) = outline[i], outline[(i + 1) % count]
        edge = math.hypot(x1 - x0, y1 - y0)
        # Outward for either turning of the outline, checked by fix_winding's normals below.
        area_sign = 1.0 if sum(outline[k][0] * outline[(k + 1) % count][1] - outline[(k + 1) % count][0] * outline[k][1]
                               for k in range(count)) > 0 else -1.0
        n = _norm(((y1 - y0) * area_sign, -(x1 - x0) * area_sign, 0.0))
        base = len(pos)
        for (x, y), z, u in (((x0, y0), -depth / 2, perimeter), ((x1, y1), -depth / 2, perimeter + edge),
                             ((x1, y1), depth / 2, perimeter + edge), ((x0, y0), depth / 2, perimeter)):
            pos.append((x, y, z))
            nor.append(n)
            uvs.append((u, 0.0 if z < 0 else 1.0))
        idx += [base, base + 1, base + 2, base, base + 2, base + 3]
        perimeter += edge
    return primitive(pos, nor, uvs, idx, color)


# ---- Placing and combining -----------------------------------------------------------------------


def _rotation(euler):
    """The matrix of an Euler rotation in degrees, turned about z, then x, then y (as transforms)."""
    x, y, z = (math.radians(a) for a in euler)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rz = ((cz, -sz, 0), (sz, cz, 0), (0, 0, 1))
    rx = ((1, 0, 0), (0, cx, -sx), (0, sx, cx))
    ry = ((cy, 0, sy), (0, 1, 0), (-sy, 0, cy))

    def mul(a, b):
        return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))

    return mul(ry, mul(rx, rz))


def transformed(mesh, translate=(0, 0, 0), rotate=(0, 0, 0), scale=(1, 1, 1)):
    """The mesh scaled, then turned (Euler degrees), then moved. A scale may be one number."""
    if isinstance(scale, (int, float)):
        scale = (scale, scale, scale)
    m = _rotation(rotate)
    out = []
    for p in mesh:
        pos = []
        for v in p["positions"]:
            s = (v[0] * scale[0], v[1] * scale[1], v[2] * scale[2])
            pos.append(tuple(sum(m[i][k] * s[k] for k in range(3)) + translate[i] for i in range(3)))
        nor = []
        for n in p["normals"]:
            s = (n[0] / (scale[0] or 1e-9), n[1] / (scale[1] or 1e-9), n[2] / (scale[2] or 1e-9))
            nor.append(_norm(tuple(sum(m[i][k] * s[k] for k in range(3)) for i in range(3))))
        q = dict(p, positions=pos, normals=nor, indices=list(p["indices"]))
        # A mirroring scale turns the faces inside out; the normals say which way is out.
        fix_winding(q)
        out.append(q)
    return out


def moved(mesh, offset):
    return transformed(mesh, translate=offset)


def scaled(mesh, factors):
    return transformed(mesh, scale=factors)


def merge(*meshes):
    """One mesh of all the given ones, primitives of the same colour joined into one."""
    out = {}
    for mesh in meshes:
        for p in mesh:
            key = tuple(round(c, 5) for c in p["color"])
            q = out.setdefault(key, {"positions": [], "normals": [], "uvs": [], "indices": [], "color": p["color"]})
            base = len(q["positions"])
            q["positions"] += p["positions"]
            q["normals"] += p["normals"]
            q["uvs"] += p["uvs"]
            q["indices"] += [base + i for i in p["indices"]]
    return list(out.values())


def bounds(mesh):
    """(lowest corner, highest corner) of the mesh's box."""
    pts = [v for p in mesh for v in p["positions"]]
    return (tuple(min(v[k] for v in pts) for k in range(3)), tuple(max(v[k] for v in pts) for k in range(3)))


def fit(mesh, size, center=(0, 0, 0)):
    """The mesh scaled and moved so its box is `size` around `center`: how a model keeps the size
    of the collider it is drawn for."""
    lo, hi = bounds(mesh)
    factors = tuple(size[k] / (hi[k] - lo[k]) if hi[k] - lo[k] > 1e-9 else 1.0 for k in range(3))
    mid = tuple((lo[k] + hi[k]) / 2 for k in range(3))
    placed = transformed(mesh, translate=tuple(-mid[k] * factors[k] for k in range(3)), scale=factors)
    return moved(placed, center)


def triangles(mesh):
    return sum(len(p["indices"]) // 3 for p in mesh)
