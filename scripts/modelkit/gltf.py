"""Writes named meshes as one glTF 2.0 file: JSON with its buffer embedded as a base64 data URI.

A mesh is a list of primitives, each a dict {"positions": [(x, y, z)...], "normals": [...],
"uvs": [(u, v)...], "indices": [...], "color": (r, g, b, a)}, in the game's axes (+x right, +y up,
+z forward, triangles counter-clockwise seen from outside, v = 0 at the picture's bottom edge).
The file holds one node and one mesh per name, in glTF's own axes: x is mirrored (glTF is
right-handed), so winding is reversed to stay counter-clockwise, and v counts from the top. The
loader (platform/render/Model.cpp) turns them back. Each primitive's colour becomes its material's
base colour.

Output is deterministic: the same meshes give the same bytes.
"""
import base64
import json
import math
import struct

GENERATOR = "catgame scripts/make-models"


def _f(v):
    # Rounded so the JSON's min/max and the packed floats agree on every machine.
    r = round(float(v), 5)
    return 0.0 if r == 0 else r


def _check(name, p):
    n = len(p["positions"])
    if n == 0 or not p["indices"]:
        raise ValueError("%s: a primitive without triangles" % name)
    if len(p["normals"]) != n or len(p["uvs"]) != n:
        raise ValueError("%s: %d positions but %d normals and %d uvs" % (name, n, len(p["normals"]), len(p["uvs"])))
    if len(p["indices"]) % 3:
        raise ValueError("%s: %d indices is not whole triangles" % (name, len(p["indices"])))
    if min(p["indices"]) < 0 or max(p["indices"]) >= n:
        raise ValueError("%s: an index past the %d vertices" % (name, n))
    for v in p["positions"]:
        if not all(math.isfinite(c) for c in v):
            raise ValueError("%s: a position that is not a number" % name)


def encode(meshes):
    """The file's bytes for {name: mesh}; names in the order given."""
    blob = bytearray()
    views, accessors, materials, gl_meshes, nodes = [], [], [], [], []
    material_of = {}

    def view(data, target):
        while len(blob) % 4:
            blob.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(views) - 1

    def floats(rows, kind, bounds):
        data = b"".join(struct.pack("<%df" % len(r), *r) for r in rows)
        acc = {"bufferView": view(data, 34962), "componentType": 5126, "count": len(rows), "type": kind}
        if bounds:
            acc["min"] = [min(r[i] for r in rows) for i in range(len(rows[0]))]
            acc["max"] = [max(r[i] for r in rows) for i in range(len(rows[0]))]
        accessors.append(acc)
        return len(accessors) - 1

    for name, mesh in meshes.items():
        prims = []
        for p in mesh:
            _check(name, p)
            pos = [(_f(-x), _f(y), _f(z)) for x, y, z in p["positions"]]
            nor = []
            for x, y, z in p["normals"]:
                length = math.sqrt(x * x + y * y + z * z) or 1.0
                nor.append((_f(-x / length), _f(y / length), _f(z / length)))
            uvs = [(_f(u), _f(1 - v)) for u, v in p["uvs"]]
            idx = list(p["indices"])
            for i in range(0, len(idx), 3):
                idx[i + 1], idx[i + 2] = idx[i + 2], idx[i + 1]
            wide = len(pos) > 65535
            data = struct.pack("<%d%s" % (len(idx), "I" if wide else "H"), *idx)
            accessors.append({"bufferView": view(data, 34963), "componentType": 5125 if wide else 5123,
                              "count": len(idx), "type": "SCALAR"})
            index_acc = len(accessors) - 1
            color = tuple(_f(c) for c in (tuple(p.get("color", (1, 1, 1, 1))) + (1,))[:4])
            if color not in material_of:
                material_of[color] = len(materials)
                materials.append({"name": "Colour%d" % len(materials),
                                  "pbrMetallicRoughness": {"baseColorFactor": list(color), "metallicFactor": 0,
                                                           "roughnessFactor": 1}})
            prims.append({"attributes": {"POSITION": floats(pos, "VEC3", True), "NORMAL": floats(nor, "VEC3", False),
                                         "TEXCOORD_0": floats(uvs, "VEC2", False)},
                          "indices": index_acc, "material": material_of[color], "mode": 4})
        gl_meshes.append({"name": name, "primitives": prims})
        nodes.append({"name": name, "mesh": len(gl_meshes) - 1})
    while len(blob) % 4:
        blob.append(0)
    doc = {
        "asset": {"version": "2.0", "generator": GENERATOR},
        "scene": 0,
        "scenes": [{"nodes": list(range(len(nodes)))}],
        "nodes": nodes,
        "meshes": gl_meshes,
        "materials": materials,
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(blob),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(blob)).decode()}],
    }
    return (json.dumps(doc, separators=(",", ":")) + "\n").encode()


def write(path, meshes):
    with open(path, "wb") as f:
        f.write(encode(meshes))


def triangle_count(meshes):
    return sum(len(p["indices"]) // 3 for mesh in meshes.values() for p in mesh)
