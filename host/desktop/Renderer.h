#pragma once

#include "host/desktop/Png.h"
#include "host/desktop/RenderBatch.h"
#include "host/desktop/ShadowMap.h"
#include "host/desktop/Shapes.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform {
class Camera;
class ParticleSystem;
class UiPointerHandler;
}

namespace host {

enum class TextAlign { Left, Center, Right };

// Draws a world with OpenGL 3.3: the scene through its active cameras, then the UI canvases, then
// whatever the host overlays in window pixels (origin bottom left). Needs a current context with
// its entry points loaded, and SDL_ttf initialised.
class Renderer {
 public:
  Renderer(std::string assetsDir, std::string fontPath);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Empty, or why the renderer cannot draw (a shader that failed to build).
  const std::string& error() const { return error_; }

  // The sun's shadows; on by default unless the GL is a software renderer on one thread.
  void SetShadows(bool on);
  bool shadows() const { return shadows_; }

  void BeginFrame(platform::Vec2 drawableSize);
  void DrawScene(const platform::World& world);
  // `pressed`: the handler that holds the pointer, whose button is drawn pressed.
  void DrawUi(const platform::World& world, const platform::UiPointerHandler* pressed);
  // Sends what is batched to the GPU; call before reading pixels or swapping.
  void Flush();
  // Waits until the GPU has drawn everything sent (for timing).
  void Finish();

  // ---- Overlays, in window pixels ----
  platform::Vec2 size() const { return size_; }
  void FillRect(const platform::UiRect& rect, platform::Color color);
  // Text with its top left corner at `topLeft`, lines broken at `wrapWidth` pixels (0: only at
  // newlines). Returns the size it took.
  platform::Vec2 DrawText(const std::string& text, platform::Vec2 topLeft, int pixelSize, platform::Color color,
                          float wrapWidth = 0, TextAlign align = TextAlign::Left);
  platform::Vec2 MeasureText(const std::string& text, int pixelSize, float wrapWidth = 0);
  int LineHeight(int pixelSize);

  // The frame drawn so far, the top row first.
  RgbaImage ReadPixels();

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
    bool doubleSided = false;
    ShapeMesh shape;  // kept for merging into the static geometry
    Sphere bounds;
  };
  // Merged geometry of objects that stay put.
  struct GpuChunk {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
    unsigned texture = 0, emission = 0;
    bool doubleSided = false;
    bool sunward = true;  // false: wholly turned from the sun, so never in a shadow
    Sphere bounds;
  };
  struct GpuTexture {
    unsigned id = 0;
    // What it was made from; a change re-uploads it.
    std::string file;
    int width = 0, height = 0;
    platform::Color color;
    platform::Texture::WrapMode wrap = platform::Texture::WrapMode::Clamp;
  };
  struct TextTexture {
    unsigned id = 0;
    int width = 0, height = 0;
    uint64_t lastFrame = 0;
  };
  struct SceneItem {
    glm::mat4 model;
    const GpuMesh* mesh;
    unsigned texture;
    platform::Color color;
    bool lit;
    bool hull = false;  // an outline: the shape blown up, seen from inside, behind the object
    unsigned emission = 0;  // the material's "_EmissionMap", when it has one
    platform::Vec2 uvScale{1, 1};                  // the material's main texture tiling
    const platform::GameObject* object = nullptr;  // whose mesh it is; none for outlines and bursts
    Sphere bounds{};                               // placed
  };
  // An item that has stayed put, with its look and whether the chunks hold it as it is.
  struct Settled {
    const SceneItem* item;
    uint64_t look;
    bool inChunks;
  };
  // What moves and draws alike (texture, emission, sidedness, shadow lookup), placed in the world
  // again each frame and drawn in one call: a figure of twenty parts costs one draw, not twenty.
  struct MovingBatch {
    unsigned texture = 0, emission = 0;
    bool doubleSided = false, shadowed = false;
    std::vector<const SceneItem*> items;
    size_t first = 0, count = 0;  // its indices in the pass's moving geometry
    float distance = 0;           // of its nearest item from the eye
  };
  // One thing to draw through a camera: an item, a chunk of merged geometry or a moving batch.
  struct Draw {
    float distance;
    const SceneItem* item;
    const GpuChunk* chunk;
    const MovingBatch* batch = nullptr;
  };
  struct LaidOutText {
    int pixelSize = 0;
    std::string text;  // its lines, joined by newlines
  };
  struct Vertex2D {
    float x, y, u, v, r, g, b, a;
  };

  const GpuMesh& Mesh(const std::string& shape);
  // A MeshRenderer's model ("models/Cat.gltf#Head"); its shape when the model cannot be read.
  const GpuMesh& MeshOfModel(const std::string& meshPath, const std::string& shape);
  using Meshes = std::map<std::string, GpuMesh, std::less<>>;
  const GpuMesh& UploadMesh(Meshes& into, std::string key, ShapeMesh mesh);
  unsigned TextureOf(const platform::Texture* texture);
  unsigned Upload(const RgbaImage& image, bool smooth);
  void CollectScene(const platform::World& world);
  // Splits what was collected into what stays put (merged, rebuilt when it changes) and the rest.
  void SplitStatic();
  // Merges again the cells whose settled parts changed; the others keep their chunks.
  void RebuildChunks(const std::vector<Settled>& settled);
  GpuChunk UploadChunk(const BatchChunk& merged);
  void DrawItem(const SceneItem& item, const glm::mat4& viewProjection);
  // Geometry already in world space with its colours in its vertices: a chunk or a moving batch.
  void DrawPlaced(unsigned vao, size_t first, size_t count, unsigned texture, unsigned emission, bool doubleSided,
                  bool shadowed, const glm::mat4& viewProjection);
  // Whether it joins a moving batch rather than drawing on its own: lit, opaque, not an outline.
  bool Batches(const SceneItem& item) const;
  // Puts the moving things `frustum` sees into batches and sends their geometry to the GPU.
  void BatchMoving(const Frustum& frustum, platform::Vec3 eye);
  // The textures and the triangles of one draw; the program and its uniforms are set by the caller.
  void DrawTextured(unsigned vao, size_t first, size_t count, unsigned texture, unsigned emission);
  struct MeshProgram;
  // The variant a draw needs, in use, with the camera pass's uniforms set.
  const MeshProgram& UseMeshProgram(bool textured, bool emissive, bool shadowed);
  // Whether it throws a shadow: lit, opaque, not an outline.
  bool Casts(const SceneItem& item) const;
  // The sun's depth around what `camera` looks at, bound for the scene's lookups.
  void DrawShadowMap(const platform::Camera& camera);
  void SetCulling(bool cull, bool front);
  void CollectObject(platform::GameObject& object, const glm::mat4& parentModel);
  // `index`: which of its object's effects it is, so that two on one object scatter apart.
  void AddBurst(const platform::ParticleSystem& effect, const glm::mat4& model, uint32_t index);
  // The particles as soft sprites facing the camera, blended over what the pass drew.
  void DrawSparks(const glm::mat4& viewProjection, const platform::Camera& camera);
  // The window's clear of this frame, unless a camera's own clear made it needless.
  void ClearIfPending();
  // Where `camera` draws in the window, in pixels: x, y, width, height.
  std::array<int, 4> ViewportOf(const platform::Camera& camera) const;
  // Draws the queued 2D triangles.
  void FlushBatch();
  void Quad2D(const platform::UiRect& rect, platform::Vec4 uv, platform::Color color, unsigned texture);
  void Triangles2D(const std::vector<Vertex2D>& vertices, unsigned texture);
  TTF_Font* Font(int pixelSize);
  const TextTexture* TextOf(const std::string& text, int pixelSize, float wrapWidth, TextAlign align);
  const LaidOutText& LayOut(const std::string& text, float width, int pixelSize);

  std::string assetsDir_;
  std::string fontPath_;
  std::string error_;
  platform::Vec2 size_{1};
  uint64_t frame_ = 0;
  // The frame's clear is put off until the sun's map has been copied: issued before, the copy would
  // wait for a software renderer to finish clearing the window.
  bool clearPending_ = false;
  platform::Color frameClear_;  // what it clears to: the first camera's colour when that covers the window

  // The scene's program in its variants, indexed by the flags a draw needs.
  static constexpr int kTextured = 1, kEmissive = 2, kShadowed = 4, kMeshVariants = 8;
  struct MeshProgram {
    unsigned id = 0;
    int mvp = -1, model = -1, normal = -1, color = -1, vertexColor = -1, lit = -1, twoSided = -1, uvScale = -1;
    int light = -1, eye = -1, sky = -1, ground = -1, bounce = -1, sunColor = -1, shadowLookup = -1, shadowOffset = -1;
    uint64_t pass = 0;  // the camera pass whose uniforms it holds
  };
  MeshProgram meshPrograms_[kMeshVariants];
  const MeshProgram* meshProgram_ = nullptr;  // in use
  uint64_t pass_ = 0;
  platform::Vec3 eye_{0};
  unsigned depthProgram_ = 0;
  // The UI's program, plain and textured.
  struct UiProgram {
    unsigned id = 0;
    int space = -1;
  };
  UiProgram uiPrograms_[2];
  int uDepthMvp_ = -1, uDepthModel_ = -1, uDepthRoof_ = -1;
  unsigned uiVao_ = 0, uiVbo_ = 0;
  unsigned white_ = 0;

  // Shapes by name, models by path; asked for by every drawn object every frame.
  Meshes meshes_, models_;
  std::unordered_set<std::string> badModels_;          // warned about once, drawn as their shape
  std::map<const platform::Texture*, GpuTexture> textures_;
  std::map<int, TTF_Font*> fonts_;
  bool fontMissingLogged_ = false;
  std::map<std::tuple<std::string, int, int, int>, TextTexture> texts_;
  std::map<std::tuple<std::string, int, int>, LaidOutText> layouts_;

  std::vector<SceneItem> scene_;
  // A particle of a playing effect: where, how wide and in what colour (its fading alpha).
  struct Spark {
    platform::Vec3 position;
    float size;
    platform::Color color;
  };
  std::vector<Spark> sparks_;
  struct SparkVertex {
    float x, y, z, u, v, r, g, b, a;
  };
  std::vector<SparkVertex> sparkVertices_;
  std::vector<std::pair<float, const Spark*>> sparkOrder_;
  unsigned sparkProgram_ = 0, sparkVao_ = 0, sparkVbo_ = 0;
  int uSparkMvp_ = -1;
  unsigned puff_ = 0;  // a white disc whose alpha falls off to its rim
  std::vector<const SceneItem*> dynamic_;  // not merged: what moves (batched each frame) or is seen through
  std::vector<GpuChunk> chunks_;  // every cell's, for drawing
  // Merged geometry by cell of the ground, with what went into it, so that a walker stopping in one
  // room merges that room's cell again and not the whole level.
  struct Cell {
    uint64_t contents = 0;  // a hash of its objects and their looks, in scene order
    std::vector<GpuChunk> chunks;
  };
  std::map<std::pair<int, int>, Cell> cells_;
  // Where still geometry changed since the kept shadow depth was drawn: its old and new bounds.
  std::vector<Sphere> stillChanged_;
  bool stillChangedAll_ = true;  // the whole kept depth is to be drawn again
  // What is in the chunks: each merged object's look when it was merged, and when that was.
  std::unordered_map<const platform::GameObject*, uint64_t> merged_;
  uint64_t mergedAt_ = 0;
  uint64_t staticGeneration_ = 0;  // counts the merges
  std::vector<Settled> settled_;
  SettleTracker settle_{10};
  std::unordered_set<unsigned> seeThrough_;  // textures with alpha below one somewhere
  std::vector<Draw> draws_;
  std::vector<MovingBatch> movingBatches_;
  std::vector<BatchVertex> movingVertices_;
  std::vector<uint32_t> movingIndices_;
  unsigned movingVao_ = 0, movingVbo_ = 0, movingIbo_ = 0;
  // What moves and casts, placed in the world and drawn into the shadow map in a call per sidedness.
  std::vector<platform::Vec3> casterPositions_;
  std::vector<uint32_t> casterIndices_;
  unsigned casterVao_ = 0, casterVbo_ = 0, casterIbo_ = 0;
  bool shadows_ = true;
  bool shadowing_ = false;  // the map is drawn for this frame
  std::unique_ptr<ShadowMap> shadowMap_;
  ShadowRegion shadowRegion_;
  Frustum shadowColumn_{glm::mat4(1)};  // what the map covers: only there is a lookup worth its cost
  uint64_t cachedShadowKey_ = 0;
  ShadowRegion cachedRegion_;  // where the kept depth was drawn, under which roof
  float cachedRoof_ = 0;
  std::vector<ShadowMap::Texels> shadowAreas_;  // of the kept depth, to draw again this frame
  std::vector<Box> roofBoxes_;
  std::unordered_map<const GpuMesh*, Box> meshBoxes_;
  // Draw state, to skip repeated changes.
  bool culling_ = false, cullFront_ = false, blending_ = true;
  std::vector<Vertex2D> batch_;
  struct Run {
    unsigned texture;
    size_t first, count;
    bool blend;  // off for what covers its pixels wholly: blending reads every pixel back
  };
  std::vector<Run> runs_;
};

}  // namespace host
