"""Low-poly models for the game, written as glTF 2.0 files by scripts/make-models.

  build.py      primitives with normals and texture coordinates, transforms, merging
  gltf.py       writes meshes as one glTF file (JSON, the buffer embedded)
  household.py  the items and the furniture
"""
