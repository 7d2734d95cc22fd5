/*
 * Draws the world and its UI with OpenGL. A frame starts with BeginFrame; DrawScene then collects
 * the active objects, keeps still ones in merged chunks, fits and fills the shadow map, and draws
 * for each camera in turn. 2D calls queue triangles that are sent together on a flush. Meshes,
 * textures, fonts and texts are cached and made on first use. Members such as blending_, culling_
 * and meshProgram_ mirror the GL state to spare repeated calls, so code that changes that state
 * directly has to update them too. Construction, drawing and destruction need the GL context
 * current.
 */
#include "host/desktop/Renderer.h"

#include "host/desktop/Gl.h"
#include "host/desktop/ShadowMap.h"
#include "host/desktop/UiFill.h"
#include "platform/render/Camera.h"
#include "platform/render/Model.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/Outline.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiHitTest.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <cmath>

namespace host {

using namespace host::gl;
using platform::Color;
using platform::UiRect;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

namespace {

// The scene's program, built in variants by what a draw needs (TEXTURED, EMISSIVE, SHADOWED): a
// software rasteriser runs both sides of a branch, so each pixel pays only for what it uses.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat4 uNormal;
uniform vec4 uColor;
uniform float uVertexColor;
uniform vec3 uLight;
uniform float uLit;
uniform float uTwoSided;
uniform vec3 uEye;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uBounce;
uniform vec3 uSunColor;
uniform vec2 uUvScale;
uniform mat4 uShadowLookup;
uniform float uShadowOffset;
out vec2 vUv;
// The colour as the sky and floor light it (with its alpha), and what the sun adds.
out vec4 vAmbient;
out vec3 vSun;
#ifdef SHADOWED
out vec3 vShadow;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  gl_Position = uMvp * vec4(aPosition, 1.0);
  vUv = aUv * uUvScale;
  // Merged geometry carries each object's colour in its vertices; a model its own colours too.
  vec4 color = uVertexColor > 0.5 ? aColor : uColor * aColor;
  // Lit per vertex: the software rasteriser shades every pixel, and the faces are mostly flat.
  // Ambient comes from the sky above and the floor below, the sun from one direction.
  vec3 n = normalize(mat3(uNormal) * aNormal);
  // A two-sided face seen from behind is lit as its back; over a flat face the sign is the same
  // at every corner.
  if (uTwoSided > 0.5 && dot(n, uEye - world.xyz) < 0.0) n = -n;
  // A face turned down sees the floor and the light the sunlit floor throws back up, so a white
  // ceiling reads lighter than a floor in the shade; upward and sideways stay sky and floor.
  vec3 side = 0.5 * (uGround + uSky);
  vec3 hemisphere = n.y >= 0.0 ? mix(side, uSky, n.y) : mix(side, uBounce, -n.y);
  vec3 ambient = mix(vec3(1.0), hemisphere, uLit);
  vAmbient = vec4(color.rgb * ambient, color.a);
  vSun = color.rgb * uSunColor * (max(dot(n, -uLight), 0.0) * uLit);
#ifdef SHADOWED
  // Looked up out along the normal, the farther the more the sun grazes the face: a curved face
  // then meets the depth beyond it rather than its own, and no bias needs to be thick.
  float facing = clamp(dot(n, -uLight), 0.0, 1.0);
  vShadow = (uShadowLookup * vec4(world.xyz + n * (uShadowOffset * sqrt(1.0 - facing * facing)), 1.0)).xyz;
#endif
})";

// Only the sun's share is multiplied by the shadow lookup, which gives 0 to 1, so a shaded face
// keeps its ambient light. The texture tints the lit colour, while the emission map is added after
// it and stays visible in the dark.
constexpr const char* kMeshFragment = R"(
in vec2 vUv;
in vec4 vAmbient;
in vec3 vSun;
#ifdef SHADOWED
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
#endif
uniform sampler2D uTexture;
uniform sampler2D uEmission;
out vec4 outColor;
void main() {
#ifdef SHADOWED
  vec4 color = vec4(vAmbient.rgb + vSun * texture(uShadowMap, vShadow), vAmbient.a);
#else
  vec4 color = vec4(vAmbient.rgb + vSun, vAmbient.a);
#endif
#ifdef TEXTURED
  color *= texture(uTexture, vUv);
#endif
#ifdef EMISSIVE
  // An emission map glows a little whatever the light.
  color.rgb += texture(uEmission, vUv).rgb * 0.3;
#endif
  outColor = vec4(min(color.rgb, vec3(1.0)), color.a);
})";

// What the sun sees, depth only; casters above the roof over the camera are cut off.
constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform float uRoof;
void main() {
  gl_Position = uMvp * vec4(aPosition, 1.0);
  gl_ClipDistance[0] = uRoof - (uModel * vec4(aPosition, 1.0)).y;
})";

constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Positions come in window pixels with the origin at the bottom left: in a window 1280 wide, x =
// 640 gives 640 / 1280 * 2 - 1 = 0, the middle of clip space.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uSpace;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = vec4(aPosition / uSpace * 2.0 - 1.0, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
})";

// In two variants, plain and TEXTURED, as the scene's program is.
constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
  outColor = vColor;
#ifdef TEXTURED
  outColor *= texture(uTexture, vUv);
#endif
})";

// Particles: camera-facing quads of a soft disc, in their own colour, unlit; shaded as the UI's
// textured variant is.
constexpr const char* kSparkVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uMvp * vec4(aPosition, 1.0);
  vUv = aUv;
  vColor = aColor;
})";

// `header` goes first: the version line and the defines of a variant, or nothing.
unsigned Compile(GLenum kind, const char* source, std::string& error, const std::string& header = "") {
  GLuint shader = glCreateShader(kind);
  // GLSL wants the version line before anything else, so the header is passed as the first of two
  // strings. An empty header leaves the source's own version line first, as the depth shaders
  // need. On failure the log goes into error and the shader is returned all the same; linking then
  // fails too.
  const char* parts[] = {header.c_str(), source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader: ") + log;
  }
  return shader;
}

unsigned Link(const char* vertex, const char* fragment, std::string& error, const std::string& header = "") {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error, header);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error, header);
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader attached to a program is just marked here; GL frees it along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  // An error already stored came earlier, and a failed compile also fails the link, so the first
  // message is kept.
  if (!ok && error.empty()) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("program: ") + log;
  }
  return program;
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A texture given only a colour: that colour with a faint check, so a textured material reads
// differently from a plain one.
RgbaImage GeneratedTexture(const platform::Texture& t) {
  RgbaImage image;
  image.width = std::clamp(t.width, 1, 512);
  image.height = std::clamp(t.height, 1, 512);
  image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
  // Eight squares along the shorter side: a 64 by 32 texture gets squares of 4 texels. A side
  // under 8 would give 0 and a division by zero below, hence the floor of 1.
  const int cell = std::max(1, std::min(image.width, image.height) / 8);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      bool dark = image.width > 1 && image.height > 1 && ((x / cell + y / cell) % 2 == 1);
      float k = dark ? 0.86f : 1.0f;
      uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
      p[0] = Byte(t.color.r * k);
      p[1] = Byte(t.color.g * k);
      p[2] = Byte(t.color.b * k);
      p[3] = Byte(t.color.a);
    }
  return image;
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

glm::mat4 LocalMatrix(const platform::Transform& t) {
  // Read from the right: scale, then turn, then move. Another order would stretch a turned object
  // along the wrong axes or scale its position.
  return glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(glm::mat4(1), t.localScale());
}

// `size` floats at `offset` into each vertex of `stride` bytes.
void FloatAttribute(GLuint location, GLint size, size_t stride, size_t offset) {
  glEnableVertexAttribArray(location);
  // Reads the buffer bound to GL_ARRAY_BUFFER at this moment and stores it in the bound vertex
  // array, so both have to be bound beforehand. The offset travels as a pointer because the GL
  // call takes one.
  glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<void*>(offset));
}

// Indexed scene geometry kept on the GPU, its vertices' position, normal, texture coordinates and
// colour at attributes 0 to 3.
template <class Vertex>
void UploadIndexed(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices, unsigned& vao,
                   unsigned& vbo, unsigned& ibo) {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  // The vertex array remembers its index buffer binding, so this has to happen while it is bound;
  // the draw calls then bind the vertex array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  FloatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
  FloatAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
  FloatAttribute(2, 2, sizeof(Vertex), offsetof(Vertex, uv));
  FloatAttribute(3, 4, sizeof(Vertex), offsetof(Vertex, color));
  glBindVertexArray(0);
}

void FreeIndexed(unsigned vao, unsigned vbo, unsigned ibo) {
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &ibo);
  glDeleteVertexArrays(1, &vao);
}

// A vertex array over a buffer refilled each frame, of vertices made of floats: `sizes` are the
// float counts of attributes 0, 1, 2, ... in order. With `ibo`, an index buffer refilled too.
void StreamingArray(unsigned& vao, unsigned& vbo, size_t stride, std::initializer_list<GLint> sizes,
                    unsigned* ibo = nullptr) {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  if (ibo) {
    glGenBuffers(1, ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, *ibo);
  }
  GLuint location = 0;
  size_t offset = 0;
  for (GLint size : sizes) {
    FloatAttribute(location++, size, stride, offset);
    // Attributes are packed without gaps: {3, 3, 2, 4} gives byte offsets 0, 12, 24 and 32 and a
    // vertex of 48 bytes, which the stride has to match.
    offset += size * sizeof(float);
  }
  glBindVertexArray(0);
}

// Refills a streaming array made with an index buffer: its vertices, and its indices into them.
template <class Vertex>
void Stream(unsigned vao, unsigned vbo, const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices) {
  // Binding the vertex array brings back its index buffer; the vertex buffer is not part of that
  // state and is bound by itself. The vertex array stays bound on return, and DrawShadowMap draws
  // from it right away.
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STREAM_DRAW);
}

// A stable pseudo-random unit direction per particle.
Vec3 BurstDirection(uint32_t seed) {
  // The top 24 bits of a linear congruential step make a float in [0, 1) with no rounding, since a
  // float holds 24 bits exactly. The seed is a copy, so equal seeds repeat the direction.
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  // z and the angle pick a point on a sphere of radius 1, r being the circle's radius at that
  // height; the max guards the root against a tiny negative. The vertical part returned is built
  // from |z| and r, so it is not below zero and particles spread sideways and up.
  float z = next() * 2 - 1, a = next() * 6.2831853f, r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(a), std::abs(z) * 0.6f + 0.4f * r, r * std::sin(a)};
}

// A white disc whose alpha falls smoothly from its centre to nothing at its rim.
RgbaImage PuffImage() {
  constexpr int kSide = 32;
  RgbaImage image;
  image.width = image.height = kSide;
  image.pixels.resize(kSide * kSide * 4);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / kSide * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / kSide * 2 - 1;
      float fall = std::max(0.0f, 1 - (dx * dx + dy * dy));
      uint8_t* p = &image.pixels[(static_cast<size_t>(y) * kSide + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = Byte(fall * fall);
    }
  return image;
}

}  // namespace

Renderer::Renderer(std::string assetsDir, std::string fontPath)
    : assetsDir_(std::move(assetsDir)), fontPath_(std::move(fontPath)) {
  const auto* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // LP_NUM_THREADS is the variable that sets the thread count of Mesa's llvmpipe software
  // rasteriser; with the driver's name and the core count it feeds the choice of starting with
  // shadows. SetShadows can change it later.
  shadows_ = ShadowsByDefault(glRenderer ? glRenderer : "", std::getenv("LP_NUM_THREADS"),
                              std::thread::hardware_concurrency());
  // The variant's number is a set of flag bits, and UseMeshProgram builds the same number to find
  // the program, so both have to use the flags alike.
  for (int variant = 0; variant < kMeshVariants; ++variant) {
    std::string header = "#version 330 core\n";
    if (variant & kTextured) header += "#define TEXTURED\n";
    if (variant & kEmissive) header += "#define EMISSIVE\n";
    if (variant & kShadowed) header += "#define SHADOWED\n";
    MeshProgram& p = meshPrograms_[variant];
    p.id = Link(kMeshVertex, kMeshFragment, error_, header);
    // A uniform the variant does not use is reported as -1, and GL ignores values set at -1, so
    // drawing code can set the full list without asking which variant it has.
    auto at = [&p](const char* name) { return glGetUniformLocation(p.id, name); };
    p.mvp = at("uMvp");
    p.model = at("uModel");
    p.normal = at("uNormal");
    p.color = at("uColor");
    p.vertexColor = at("uVertexColor");
    p.lit = at("uLit");
    p.twoSided = at("uTwoSided");
    p.uvScale = at("uUvScale");
    p.light = at("uLight");
    p.eye = at("uEye");
    p.sky = at("uSky");
    p.ground = at("uGround");
    p.bounce = at("uBounce");
    p.sunColor = at("uSunColor");
    p.shadowLookup = at("uShadowLookup");
    p.shadowOffset = at("uShadowOffset");
    // glUniform writes to the program in use. Sampler units are fixed here for good: 0 the
    // texture, 1 the emission map, 2 the shadow map, the units DrawTextured and DrawShadowMap bind
    // to.
    glUseProgram(p.id);
    glUniform1i(at("uTexture"), 0);
    glUniform1i(at("uEmission"), 1);
    glUniform1i(at("uShadowMap"), 2);
  }
  depthProgram_ = Link(kDepthVertex, kDepthFragment, error_);
  uDepthMvp_ = glGetUniformLocation(depthProgram_, "uMvp");
  uDepthModel_ = glGetUniformLocation(depthProgram_, "uModel");
  uDepthRoof_ = glGetUniformLocation(depthProgram_, "uRoof");
  for (int textured = 0; textured < 2; ++textured) {
    UiProgram& p = uiPrograms_[textured];
    p.id = Link(kUiVertex, kUiFragment, error_, textured ? "#version 330 core\n#define TEXTURED\n" : "#version 330 core\n");
    p.space = glGetUniformLocation(p.id, "uSpace");
    glUseProgram(p.id);
    glUniform1i(glGetUniformLocation(p.id, "uTexture"), 0);
  }

  sparkProgram_ = Link(kSparkVertex, kUiFragment, error_, "#version 330 core\n#define TEXTURED\n");
  uSparkMvp_ = glGetUniformLocation(sparkProgram_, "uMvp");
  glUseProgram(sparkProgram_);
  glUniform1i(glGetUniformLocation(sparkProgram_, "uTexture"), 0);
  StreamingArray(sparkVao_, sparkVbo_, sizeof(SparkVertex), {3, 2, 4});
  StreamingArray(uiVao_, uiVbo_, sizeof(Vertex2D), {2, 2, 4});
  StreamingArray(movingVao_, movingVbo_, sizeof(BatchVertex), {3, 3, 2, 4}, &movingIbo_);
  StreamingArray(casterVao_, casterVbo_, sizeof(Vec3), {3}, &casterIbo_);

  // A single white texel stands for no texture. Its id is compared against to choose the
  // untextured program variants, so plain things must use white_ itself.
  RgbaImage white;
  white.width = white.height = 1;
  white.pixels = {255, 255, 255, 255};
  white_ = Upload(white, false);
  puff_ = Upload(PuffImage(), true);
}

Renderer::~Renderer() {
  for (const Meshes* meshes : {&meshes_, &models_})
    for (auto& [name, m] : *meshes) FreeIndexed(m.vao, m.vbo, m.ibo);
  // The cells hold copies of these same handles; going through chunks_ alone frees each set once.
  for (GpuChunk& c : chunks_) FreeIndexed(c.vao, c.vbo, c.ibo);
  for (auto& [t, gpu] : textures_) glDeleteTextures(1, &gpu.id);
  for (auto& [key, t] : texts_) glDeleteTextures(1, &t.id);
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &puff_);
  glDeleteBuffers(1, &sparkVbo_);
  glDeleteVertexArrays(1, &sparkVao_);
  glDeleteProgram(sparkProgram_);
  glDeleteBuffers(1, &uiVbo_);
  glDeleteVertexArrays(1, &uiVao_);
  FreeIndexed(movingVao_, movingVbo_, movingIbo_);
  FreeIndexed(casterVao_, casterVbo_, casterIbo_);
  for (MeshProgram& p : meshPrograms_) glDeleteProgram(p.id);
  glDeleteProgram(depthProgram_);
  for (UiProgram& p : uiPrograms_) glDeleteProgram(p.id);
}

unsigned Renderer::Upload(const RgbaImage& image, bool smooth) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go bottom first, so v = 0 is the picture's bottom edge, as sprite rects count it.
  std::vector<uint8_t> flipped(image.pixels.size());
  const size_t row = static_cast<size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y)
    std::copy_n(&image.pixels[static_cast<size_t>(image.height - 1 - y) * row], row, &flipped[y * row]);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  bool seeThrough = false;
  for (size_t i = 3; i < image.pixels.size() && !seeThrough; i += 4) seeThrough = image.pixels[i] < 255;
  // Both branches matter: GL may hand out the id of a deleted texture again, and a stale entry
  // would make the new one count as see-through.
  if (seeThrough) seeThrough_.insert(id);
  else seeThrough_.erase(id);
  GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

unsigned Renderer::TextureOf(const platform::Texture* texture) {
  if (!texture) return white_;
  // Asked for every textured draw of every frame: compare the fields, build nothing.
  GpuTexture& gpu = textures_[texture];
  // A change to one of these fields, a new file name for example, makes the texture again, so a
  // new field that affects the picture has to be compared here and stored below.
  if (gpu.id && gpu.file == texture->file && gpu.width == texture->width && gpu.height == texture->height &&
      gpu.color == texture->color && gpu.wrap == texture->wrapMode)
    return gpu.id;
  if (gpu.id) glDeleteTextures(1, &gpu.id);
  RgbaImage image;
  bool loaded = false;
  if (!texture->file.empty()) {
    std::string problem = ReadPng(assetsDir_ + "/" + texture->file, image);
    loaded = problem.empty();
    if (!loaded) platform::Log::Warningf("texture '{}': {}; drawn in its colour", texture->Name(), problem);
  }
  if (!loaded) image = GeneratedTexture(*texture);
  gpu.id = Upload(image, loaded);
  if (texture->wrapMode == platform::Texture::WrapMode::Repeat) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  // Stored after a failed read as well, so a missing file is tried and warned about once, not in
  // every frame.
  gpu.wrap = texture->wrapMode;
  gpu.file = texture->file;
  gpu.width = texture->width;
  gpu.height = texture->height;
  gpu.color = texture->color;
  return gpu.id;
}

const Renderer::GpuMesh& Renderer::Mesh(const std::string& shape) {
  auto it = meshes_.find(shape);
  if (it != meshes_.end()) return it->second;
  return UploadMesh(meshes_, shape, BuildShape(shape));
}

const Renderer::GpuMesh& Renderer::MeshOfModel(const std::string& meshPath, const std::string& shape) {
  if (auto it = models_.find(meshPath); it != models_.end()) return it->second;
  if (badModels_.contains(meshPath)) return Mesh(shape);
  auto model = platform::Models::Mesh(assetsDir_, meshPath);
  if (!model) {
    platform::Log::Warningf("model '{}': {}; drawn as its shape", meshPath, model.message());
    badModels_.insert(meshPath);
    return Mesh(shape);
  }
  ShapeMesh mesh;
  mesh.vertices.reserve(model.value()->vertices.size());
  for (const platform::ModelVertex& v : model.value()->vertices) mesh.vertices.push_back({v.position, v.normal, v.uv, v.color});
  mesh.indices = model.value()->indices;
  return UploadMesh(models_, meshPath, std::move(mesh));
}

const Renderer::GpuMesh& Renderer::UploadMesh(Meshes& into, std::string key, ShapeMesh mesh) {
  GpuMesh gpu;
  gpu.count = static_cast<int>(mesh.indices.size());
  gpu.doubleSided = mesh.doubleSided;
  gpu.bounds = BoundsOf(mesh);
  // Uploaded before the move below empties mesh. The CPU copy kept in gpu.shape is what merging,
  // moving batches and shadow casters read.
  UploadIndexed(mesh.vertices, mesh.indices, gpu.vao, gpu.vbo, gpu.ibo);
  gpu.shape = std::move(mesh);
  // Scene items and the box cache keep pointers to the stored mesh, so the map has to leave its
  // elements in place as it grows, and meshes have to stay until the renderer goes.
  return into.emplace(std::move(key), std::move(gpu)).first->second;
}

void Renderer::BeginFrame(Vec2 drawableSize) {
  ++frame_;
  size_ = glm::max(drawableSize, Vec2(1));
  glViewport(0, 0, static_cast<int>(size_.x), static_cast<int>(size_.y));
  glDisable(GL_SCISSOR_TEST);
  // The clear waits for the first drawing, so that DrawScene can put the first camera's background
  // into it rather than clearing twice.
  clearPending_ = true;
  frameClear_ = {0.08f, 0.08f, 0.1f, 1};
  // Text textures not drawn for a while go.
  for (auto it = texts_.begin(); it != texts_.end();) {
    // A text last drawn in frame 100 is deleted in frame 221. Pointers handed out by TextOf are
    // therefore good until the next BeginFrame.
    if (frame_ - it->second.lastFrame > 120) {
      glDeleteTextures(1, &it->second.id);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- Scene ----------------------------------------------------------------------------------------

void Renderer::CollectObject(platform::GameObject& object, const glm::mat4& parentModel) {
  if (!object.activeInHierarchy()) return;
  glm::mat4 model = parentModel * LocalMatrix(object.transform());
  if (auto* renderer = object.GetComponent<platform::MeshRenderer>(); renderer && renderer->enabled()) {
    Color color = renderer->color;
    const platform::Texture* texture = nullptr;
    const platform::Texture* emission = nullptr;
    Vec2 uvScale{1, 1};
    if (renderer->material) {
      color = Mul(color, renderer->material->color);
      if (renderer->material->mainTexture) uvScale = renderer->material->mainTextureScale;
      texture = renderer->material->mainTexture.get();
      emission = renderer->material->GetTexture("_EmissionMap").get();
    }
    const GpuMesh& mesh = renderer->mesh.empty() ? Mesh(renderer->shape) : MeshOfModel(renderer->mesh, renderer->shape);
    if (auto* outline = object.GetComponent<platform::Outline>(); outline && outline->enabled()) {
      // Width 5 gives a factor of 1.1; the clamp at 10 limits the hull to 1.2 times the mesh,
      // scaled about the mesh's own origin.
      float grow = 1 + 0.02f * std::clamp(outline->width, 0.0f, 10.0f);
      glm::mat4 hull = model * glm::scale(glm::mat4(1), Vec3(grow));
      // No object is set on the hull, so SplitStatic and Batches leave it to DrawItem, which knows
      // how to draw it.
      SceneItem item{hull, &mesh, white_, outline->color, false, true};
      item.bounds = Placed(mesh.bounds, hull);
      scene_.push_back(item);
    }
    SceneItem item{model, &mesh, TextureOf(texture), color, true};
    if (emission) item.emission = TextureOf(emission);
    item.uvScale = uvScale;
    // The object is the key by which the settle tracker and the merged list know this item from
    // frame to frame.
    item.object = &object;
    item.bounds = Placed(mesh.bounds, model);
    scene_.push_back(item);
  }
  // Counts stopped effects too, so an effect keeps its index, and with it its scatter, whatever
  // its neighbours are doing.
  uint32_t index = 0;
  for (auto* effect : object.GetComponents<platform::ParticleSystem>())
    if (++index; effect->isActiveAndEnabled() && effect->isPlaying()) AddBurst(*effect, model, index);
  for (size_t i = 0; i < object.ChildCount(); ++i) CollectObject(*object.GetChild(i), model);
}

void Renderer::AddBurst(const platform::ParticleSystem& effect, const glm::mat4& model, uint32_t index) {
  const double age = effect.world().time().time - effect.lastPlayTime();
  const float duration = std::max(effect.duration, 0.05f);
  // A looping effect wraps: at age 2.5 with duration 1 it is at 0.5. Others stay at 1 once over,
  // where the fade leaves nothing to draw.
  float t = static_cast<float>(effect.loop ? std::fmod(age, duration) : age) / duration;
  t = std::clamp(t, 0.0f, 1.0f);
  Vec3 origin(model[3]);
  // The same object playing its effect the same time scatters the same way on every run.
  const std::string path = effect.gameObject().Path();
  const int plays = effect.playCount();
  uint64_t hash = HashBytes(path.data(), path.size());
  hash = HashBytes(&index, sizeof index, hash);
  hash = HashBytes(&plays, sizeof plays, hash);
  // Folds the upper half of the hash into the lower, so both halves reach the 32-bit seed.
  const auto seed = static_cast<uint32_t>(hash ^ (hash >> 32));
  constexpr int kParticles = 14;
  for (int i = 0; i < kParticles; ++i) {
    Vec3 p = origin + BurstDirection(seed + static_cast<uint32_t>(i) * 7919u) * (0.2f + 1.6f * t) +
             Vec3(0, -0.8f * t * t, 0);
    // A puff swells as it spreads and fades out by the end of the effect.
    Color c = effect.color;
    c.a *= (1 - t) * (1 - t);
    if (c.a <= 0.004f) continue;
    sparks_.push_back({p, 0.16f + 0.14f * t, c});
  }
}

void Renderer::DrawSparks(const glm::mat4& viewProjection, const platform::Camera& camera) {
  if (sparks_.empty()) return;
  const Vec3 eye = camera.transform().position();
  const Vec3 right = camera.transform().right(), up = camera.transform().up();
  // Farthest first, so each blends over those behind it.
  sparkOrder_.clear();
  for (const Spark& s : sparks_) sparkOrder_.push_back({glm::length(s.position - eye), &s});
  std::sort(sparkOrder_.begin(), sparkOrder_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  sparkVertices_.clear();
  for (const auto& [distance, s] : sparkOrder_) {
    // Built from the camera's own right and up, so the quad faces it whichever way it looks. Half
    // the size goes to each side of the centre.
    const Vec3 r = right * (s->size * 0.5f), u = up * (s->size * 0.5f);
    const Color& c = s->color;
    auto corner = [&](Vec3 at, float tu, float tv) {
      sparkVertices_.push_back({at.x, at.y, at.z, tu, tv, c.r, c.g, c.b, c.a});
    };
    const Vec3 p = s->position;
    corner(p - r - u, 0, 0);
    corner(p + r - u, 1, 0);
    corner(p + r + u, 1, 1);
    corner(p - r - u, 0, 0);
    corner(p + r + u, 1, 1);
    corner(p - r + u, 0, 1);
  }
  glUseProgram(sparkProgram_);
  // Another program is in use now, so the next mesh draw has to bind its own again.
  meshProgram_ = nullptr;
  glUniformMatrix4fv(uSparkMvp_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  SetCulling(false, false);
  if (!blending_) {
    glEnable(GL_BLEND);
    blending_ = true;
  }
  // Tested against what is drawn, but hiding nothing: they overlap each other.
  glDepthMask(GL_FALSE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, puff_);
  glBindVertexArray(sparkVao_);
  glBindBuffer(GL_ARRAY_BUFFER, sparkVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sparkVertices_.size() * sizeof(SparkVertex)),
               sparkVertices_.data(), GL_STREAM_DRAW);
  // Depth writes are still off on return; DrawScene turns them on again for the next camera and
  // after the last one.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sparkVertices_.size()));
}

void Renderer::CollectScene(const platform::World& world) {
  scene_.clear();
  sparks_.clear();
  for (auto& root : world.KeptRoots()) CollectObject(*root, glm::mat4(1));
  for (auto& root : world.SceneRoots()) CollectObject(*root, glm::mat4(1));
}

namespace {

// The sun's direction, from the sun toward the ground.
const Vec3 kSunDirection = platform::Normalized(Vec3(-0.35f, -1.0f, 0.45f));
// The shadow map: texels, and the square it covers around the camera (about a house's rooms),
// and how far along the light it reaches either side of the eye.
constexpr int kShadowMapSize = 1024;
// One texel covers 24 / 1024, about 0.023 units, so the offset below is about 0.047. A larger side
// widens the texels too and makes shadow edges coarser.
constexpr float kShadowSide = 24;
constexpr float kShadowDepth = 40;
// How far out along a grazed face's normal its shadow is looked up: two of the map's texels.
constexpr float kShadowNormalOffset = 2 * kShadowSide / kShadowMapSize;

// What a draw's look hashes to: its mesh, textures, colour and placement.
uint64_t LookOf(const void* mesh, unsigned texture, unsigned emission, const Color& color, const glm::mat4& model,
               Vec2 uvScale) {
  uint64_t h = HashBytes(&mesh, sizeof mesh);
  h = HashBytes(&uvScale, sizeof uvScale, h);
  h = HashBytes(&texture, sizeof texture, h);
  h = HashBytes(&emission, sizeof emission, h);
  h = HashBytes(&color, sizeof color, h);
  return HashBytes(&model, sizeof model, h);
}

// Merged geometry is cut into cells this wide, so a camera inside the house skips what is behind it.
constexpr float kChunkCell = 6;

}  // namespace

// Sorts the frame's items into settled ones, drawn from merged chunks, and dynamic_, drawn by
// themselves or streamed in batches. Both lists point into scene_, so they are good until the next
// CollectScene.
void Renderer::SplitStatic() {
  dynamic_.clear();
  settled_.clear();
  size_t kept = 0;  // merged last time, and still settled as it was then
  for (const SceneItem& item : scene_) {
    // Both the tint and the texture have to be opaque, since merged chunks are drawn with blending
    // off.
    bool opaque = item.color.a >= 0.999f && !seeThrough_.contains(item.texture);
    bool candidate = item.object && item.lit && !item.hull && opaque;
    if (candidate) {
      uint64_t look = LookOf(item.mesh, item.texture, item.emission, item.color, item.model, item.uvScale);
      if (settle_.Settled(item.object, look, frame_)) {
        auto it = merged_.find(item.object);
        // An item merged earlier under another look, at another place for example, does not count:
        // the chunks still show it as it was.
        bool inChunks = it != merged_.end() && it->second == look;
        kept += inChunks ? 1 : 0;
        settled_.push_back({&item, look, inChunks});
        continue;
      }
    }
    dynamic_.push_back(&item);
  }
  settle_.ForgetBefore(frame_);
  // Something merged that moved or went must leave the chunks at once; what settled since waits
  // for the next merge, drawn one by one meanwhile, so a scene whose things come to rest one after
  // another is not merged again frame after frame.
  constexpr uint64_t kMergeEvery = 30;
  // If 100 objects are merged and 99 of them are found settled as they were, one has moved or
  // gone, and the chunks are rebuilt in this frame.
  const bool changed = kept != merged_.size();
  const bool waiting = settled_.size() > kept;
  // The first merge does not wait for the interval. A rebuild forced by a change takes in the
  // waiting objects as well, as it is given the full settled list.
  if (changed || (waiting && (staticGeneration_ == 0 || frame_ - mergedAt_ >= kMergeEvery))) {
    merged_.clear();
    for (const Settled& s : settled_) merged_[s.item->object] = s.look;
    RebuildChunks(settled_);
    mergedAt_ = frame_;
    ++staticGeneration_;
  } else if (waiting) {
    // They are settled but in no chunk yet, so leaving them out here would make them vanish until
    // the next merge.
    for (const Settled& s : settled_)
      if (!s.inChunks) dynamic_.push_back(s.item);
  }
}

// Compares each cell's contents with those of its last build and uploads anew the ones that
// differ, so a change in one cell leaves the buffers of the others alone.
void Renderer::RebuildChunks(const std::vector<Settled>& settled) {
  // The parts of each cell, as merging cuts them (by the centre of each part's ball).
  struct Parts {
    uint64_t contents = 0;
    std::vector<BatchPart> parts;
  };
  std::map<std::pair<int, int>, Parts> byCell;
  for (const Settled& s : settled) {
    const SceneItem& item = *s.item;
    // The same cell width and centre that MergeParts uses, so the parts of one entry do not spread
    // over several of its cells. A centre at x = 7, z = -1 belongs to cell (1, -1).
    Parts& cell = byCell[{static_cast<int>(std::floor(item.bounds.center.x / kChunkCell)),
                          static_cast<int>(std::floor(item.bounds.center.z / kChunkCell))}];
    // Chained over the parts in scene order; an added, lost, changed or reordered part gives
    // another hash and a rebuild.
    cell.contents = HashBytes(&item.object, sizeof item.object, HashBytes(&s.look, sizeof s.look, cell.contents));
    cell.parts.push_back({&item.mesh->shape, item.model, item.color, item.texture, item.emission, item.bounds, item.uvScale});
  }
  auto drop = [this](Cell& cell) {
    for (GpuChunk& c : cell.chunks) {
      // Where old geometry leaves, the kept shadow depth is out of date, so its bounds are noted
      // for DrawShadowMap before the buffers go.
      stillChanged_.push_back(c.bounds);
      FreeIndexed(c.vao, c.vbo, c.ibo);
    }
    cell.chunks.clear();
  };
  for (auto it = cells_.begin(); it != cells_.end();) {
    if (byCell.contains(it->first)) {
      ++it;
      continue;
    }
    drop(it->second);
    it = cells_.erase(it);
  }
  for (auto& [key, parts] : byCell) {
    auto [it, added] = cells_.try_emplace(key);
    Cell& cell = it->second;
    if (!added && cell.contents == parts.contents) continue;
    drop(cell);
    cell.contents = parts.contents;
    for (const BatchChunk& merged : MergeParts(parts.parts, kChunkCell, kSunDirection)) {
      cell.chunks.push_back(UploadChunk(merged));
      // The new geometry may reach beyond the old, so its bounds are noted as well.
      stillChanged_.push_back(merged.bounds);
    }
  }
  chunks_.clear();
  // chunks_ is a flat copy for drawing. Two lists name the same buffers, so they are freed through
  // drop, after which this list is refilled, or by the destructor, not by both.
  for (auto& [key, cell] : cells_) chunks_.insert(chunks_.end(), cell.chunks.begin(), cell.chunks.end());
}

Renderer::GpuChunk Renderer::UploadChunk(const BatchChunk& merged) {
  GpuChunk gpu;
  gpu.count = static_cast<int>(merged.indices.size());
  gpu.texture = merged.texture;
  gpu.emission = merged.emission;
  gpu.doubleSided = merged.doubleSided;
  gpu.sunward = merged.sunward;
  gpu.bounds = merged.bounds;
  UploadIndexed(merged.vertices, merged.indices, gpu.vao, gpu.vbo, gpu.ibo);
  return gpu;
}

void Renderer::SetCulling(bool cull, bool front) {
  // GL is called just when the wanted state differs from the remembered one. With culling off the
  // face does not matter, so cullFront_ is left as it was and settled at the next culled draw.
  if (cull != culling_) {
    (cull ? glEnable : glDisable)(GL_CULL_FACE);
    culling_ = cull;
  }
  if (cull && front != cullFront_) {
    glCullFace(front ? GL_FRONT : GL_BACK);
    cullFront_ = front;
  }
}

const Renderer::MeshProgram& Renderer::UseMeshProgram(bool textured, bool emissive, bool shadowed) {
  // Shadows are used only if this frame's map was finished, whatever the caller asks for;
  // shadowing_ is false otherwise.
  MeshProgram& p = meshPrograms_[(textured ? kTextured : 0) | (emissive ? kEmissive : 0) |
                                 (shadowed && shadowing_ ? kShadowed : 0)];
  if (meshProgram_ != &p) {
    glUseProgram(p.id);
    meshProgram_ = &p;
  }
  // Uniform values stay with their program, so a variant that is first used late in a pass must
  // still get this pass's eye and shadow matrix. pass_ goes up once per camera drawn, and a
  // variant left unused costs nothing.
  if (p.pass != pass_) {
    // What stays the same through a camera's pass, set once per variant in it.
    p.pass = pass_;
    glUniform3f(p.light, kSunDirection.x, kSunDirection.y, kSunDirection.z);
    // A cool sky above, a warm floor below, a warm sun.
    glUniform3f(p.sky, 0.47f, 0.47f, 0.52f);
    glUniform3f(p.ground, 0.37f, 0.34f, 0.31f);
    // What faces straight down gets: the floor's warmth, lit by the sun and the sky.
    glUniform3f(p.bounce, 0.58f, 0.55f, 0.51f);
    glUniform3f(p.sunColor, 0.64f, 0.62f, 0.57f);
    glUniform3f(p.eye, eye_.x, eye_.y, eye_.z);
    glUniformMatrix4fv(p.shadowLookup, 1, GL_FALSE, glm::value_ptr(shadowRegion_.lookup));
    glUniform1f(p.shadowOffset, kShadowNormalOffset);
  }
  return p;
}

void Renderer::DrawItem(const SceneItem& item, const glm::mat4& viewProjection) {
  // A hull is drawn by its far side: with the front faces culled, the object in front hides it
  // except at the rim.
  SetCulling(!item.mesh->doubleSided || item.hull, item.hull);
  bool opaque = item.color.a >= 0.999f;
  // An opaque tint over a see-through texture still blends, but writes depth below, so it hides
  // what is drawn later behind it.
  bool blend = !opaque || seeThrough_.contains(item.texture);
  if (blend != blending_) {
    (blend ? glEnable : glDisable)(GL_BLEND);
    blending_ = blend;
  }
  glDepthMask(opaque ? GL_TRUE : GL_FALSE);
  // Picks the cheapest variant: no texture for white_, no emission for id 0, no shadow lookup for
  // an item outside the column the map covers.
  const MeshProgram& p =
      UseMeshProgram(item.texture != white_, item.emission != 0, item.lit && shadowColumn_.Sees(item.bounds));
  glm::mat4 mvp = viewProjection * item.model;
  // The inverse transpose keeps normals at right angles to the surface when the scale is uneven,
  // where the model matrix would tilt them.
  glm::mat4 normal = glm::transpose(glm::inverse(item.model));
  glUniformMatrix4fv(p.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
  glUniformMatrix4fv(p.normal, 1, GL_FALSE, glm::value_ptr(normal));
  glUniform4f(p.color, item.color.r, item.color.g, item.color.b, item.color.a);
  // 0 makes the shader multiply the mesh's vertex colours by the item's colour; merged vertices
  // have that done already and use 1 in DrawPlaced.
  glUniform1f(p.vertexColor, 0.0f);
  glUniform1f(p.lit, item.lit ? 1.0f : 0.0f);
  glUniform1f(p.twoSided, item.mesh->doubleSided && !item.hull ? 1.0f : 0.0f);
  glUniform2f(p.uvScale, item.uvScale.x, item.uvScale.y);
  DrawTextured(item.mesh->vao, 0, static_cast<size_t>(item.mesh->count), item.texture, item.emission);
}

void Renderer::DrawTextured(unsigned vao, size_t first, size_t count, unsigned texture, unsigned emission) {
  // With no emission, unit 1 keeps whatever it held; the variant chosen then does not read it.
  // Unit 0 is made active again because the texture bind below counts on it.
  if (emission) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, emission);
    glActiveTexture(GL_TEXTURE0);
  }
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(vao);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(first * sizeof(uint32_t)));
}

void Renderer::DrawPlaced(unsigned vao, size_t first, size_t count, unsigned texture, unsigned emission,
                          bool doubleSided, bool shadowed, const glm::mat4& viewProjection) {
  SetCulling(!doubleSided, false);
  if (blending_) {
    glDisable(GL_BLEND);
    blending_ = false;
  }
  glDepthMask(GL_TRUE);
  const MeshProgram& p = UseMeshProgram(texture != white_, emission != 0, shadowed);
  // Positions and normals were put into world space when the vertices were built, so both matrices
  // are identity and the view projection alone remains.
  const glm::mat4 identity(1);
  glUniformMatrix4fv(p.mvp, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(identity));
  glUniformMatrix4fv(p.normal, 1, GL_FALSE, glm::value_ptr(identity));
  glUniform1f(p.vertexColor, 1.0f);
  glUniform1f(p.lit, 1.0f);
  glUniform1f(p.twoSided, doubleSided ? 1.0f : 0.0f);
  // Merged vertices carry their tiling.
  glUniform2f(p.uvScale, 1, 1);
  DrawTextured(vao, first, count, texture, emission);
}

bool Renderer::Batches(const SceneItem& item) const { return item.object && Casts(item); }

void Renderer::BatchMoving(const Frustum& frustum, Vec3 eye) {
  for (MovingBatch& b : movingBatches_) b.items.clear();
  for (const SceneItem* item : dynamic_) {
    if (!Batches(*item) || !frustum.Sees(item->bounds)) continue;
    const bool shadowed = shadowing_ && shadowColumn_.Sees(item->bounds);
    const float distance = std::max(0.0f, glm::length(item->bounds.center - eye) - item->bounds.radius);
    auto same = [&](const MovingBatch& b) {
      return b.texture == item->texture && b.emission == item->emission && b.doubleSided == item->mesh->doubleSided &&
             b.shadowed == shadowed;
    };
    auto it = std::find_if(movingBatches_.begin(), movingBatches_.end(), same);
    if (it == movingBatches_.end()) {
      it = movingBatches_.insert(movingBatches_.end(), MovingBatch{});
      it->texture = item->texture;
      it->emission = item->emission;
      it->doubleSided = item->mesh->doubleSided;
      it->shadowed = shadowed;
    }
    if (it->items.empty() || distance < it->distance) it->distance = distance;
    it->items.push_back(item);
  }
  // Kinds not seen this pass go, so the list stays as long as what is drawn.
  std::erase_if(movingBatches_, [](const MovingBatch& b) { return b.items.empty(); });
  movingVertices_.clear();
  movingIndices_.clear();
  for (MovingBatch& b : movingBatches_) {
    // Batches lie one after another in a shared index buffer: if the first has 600 indices, the
    // second starts at 600. Drawing one takes just this range.
    b.first = movingIndices_.size();
    for (const SceneItem* item : b.items)
      AppendPlaced({&item->mesh->shape, item->model, item->color, item->texture, item->emission, item->bounds,
                    item->uvScale},
                   movingVertices_, movingIndices_);
    b.count = movingIndices_.size() - b.first;
  }
  // Refilled for each camera, as the items in view differ, so a camera's batches have to be drawn
  // before the next call.
  if (!movingIndices_.empty()) Stream(movingVao_, movingVbo_, movingVertices_, movingIndices_);
}

void Renderer::SetShadows(bool on) { shadows_ = on; }

bool Renderer::Casts(const SceneItem& item) const {
  return item.lit && !item.hull && item.color.a >= 0.999f && !seeThrough_.contains(item.texture);
}

void Renderer::DrawShadowMap(const platform::Camera& camera) {
  // Stays false on each early return below, which makes UseMeshProgram pick variants without
  // shadows.
  shadowing_ = false;
  if (!shadows_ || (shadowMap_ && !shadowMap_->error().empty())) {
    // Whatever changed meanwhile is drawn with the whole map when shadows come back.
    stillChanged_.clear();
    stillChangedAll_ = true;
    return;
  }
  if (!shadowMap_) {
    // Made on first need, so a renderer with shadows off pays nothing for it. After a failure the
    // object stays, holding its error, and is not made again.
    shadowMap_ = std::make_unique<ShadowMap>(kShadowMapSize);
    if (!shadowMap_->error().empty()) platform::Log::Errorf("{}; the scene is drawn without shadows", shadowMap_->error());
  }
  if (!shadowMap_->error().empty()) return;
  const Vec3 eye = camera.transform().position();
  // The region records its place in whole steps, which is what lets the kept depth be scrolled
  // below rather than drawn again.
  shadowRegion_ = FitShadowRegion(eye, camera.transform().forward(), kSunDirection, kShadowSide, kShadowDepth);

  // The roof over the camera bounds the casters from above.
  roofBoxes_.clear();
  for (const SceneItem& item : scene_) {
    if (!item.object || !Casts(item)) continue;
    auto [it, added] = meshBoxes_.try_emplace(item.mesh);
    if (added) it->second = BoxOf(item.mesh->shape);
    roofBoxes_.push_back(PlacedBox(it->second, item.model));
  }
  // The small drop puts the cut just under the height found, so geometry exactly at it is clipped
  // as well.
  const float roof = RoofOver(eye, roofBoxes_.data(), roofBoxes_.size()) - 0.01f;
  // With no finite roof a huge height stands in, which clips nothing in practice and keeps
  // infinity out of the shader and the hash.
  const float finiteRoof = std::isfinite(roof) ? roof : 1e30f;

  glUseProgram(depthProgram_);
  meshProgram_ = nullptr;
  glUniform1f(uDepthRoof_, finiteRoof);
  glEnable(GL_CLIP_DISTANCE0);
  glEnable(GL_DEPTH_TEST);
  // What lies between the sun and the near end of the column still casts.
  glEnable(GL_DEPTH_CLAMP);
  glDisable(GL_BLEND);
  blending_ = false;
  // Closed shapes store their far side, so a lit face never meets its own depth.
  glFrontFace(GL_CW);
  shadowColumn_ = Frustum(shadowRegion_.viewProjection);
  const Frustum& column = shadowColumn_;
  const glm::mat4 identity(1);

  // The kept depth is drawn again only where it changed: where still geometry changed, and when
  // the region moved across the light by whole steps (under the same roof, at the same depth) the
  // strips that came in, what was kept moving along; else all of it.
  const uint64_t key = HashBytes(&finiteRoof, sizeof finiteRoof, shadowRegion_.key);
  shadowAreas_.clear();
  bool whole = stillChangedAll_, scrolled = false;
  if (!whole && key != cachedShadowKey_) {
    const int size = shadowMap_->size();
    const int dx = shadowRegion_.steps[0] - cachedRegion_.steps[0];
    const int dy = shadowRegion_.steps[1] - cachedRegion_.steps[1];
    // Scrolling works only for a shift across the light that leaves part of the map in place and
    // comes to whole texels. Another roof or depth step changes the stored values themselves, so
    // all is drawn again.
    whole = finiteRoof != cachedRoof_ || shadowRegion_.steps[2] != cachedRegion_.steps[2] ||
            std::abs(dx) >= kShadowRegionSteps || std::abs(dy) >= kShadowRegionSteps || size % kShadowRegionSteps != 0;
    // A step further along an axis moves what the map holds a step's texels back.
    if (!whole) {
      // If there were 64 steps over 1024 texels, a region two steps further along x would move the
      // kept depth by -32 texels. The strips left open are added to shadowAreas_ for drawing.
      shadowMap_->ScrollCache(-dx * size / kShadowRegionSteps, -dy * size / kShadowRegionSteps, shadowAreas_);
      scrolled = true;
    }
  }
  // Still changes go in one area: each area's pass sets up every chunk it meets again, which costs
  // more than the depth of the gap between them.
  if (!whole) {
    std::optional<ShadowMap::Texels> changed;
    for (const Sphere& bounds : stillChanged_)
      if (auto t = shadowMap_->Footprint(bounds, shadowRegion_.viewProjection))
        changed = changed ? ShadowMap::Unite(*changed, *t) : *t;
    if (changed) shadowAreas_.push_back(*changed);
  }
  stillChanged_.clear();
  stillChangedAll_ = false;
  // Recorded after a scroll even if no strip needs drawing, as the map now belongs to the new
  // region.
  if (whole || scrolled || !shadowAreas_.empty()) {
    cachedShadowKey_ = key;
    cachedRegion_ = shadowRegion_;
    cachedRoof_ = finiteRoof;
    glUniformMatrix4fv(uDepthMvp_, 1, GL_FALSE, glm::value_ptr(shadowRegion_.viewProjection));
    glUniformMatrix4fv(uDepthModel_, 1, GL_FALSE, glm::value_ptr(identity));
    auto drawStill = [&](const ShadowMap::Texels* area) {
      for (const GpuChunk& chunk : chunks_) {
        if (!column.Sees(chunk.bounds)) continue;
        if (area) {
          auto t = shadowMap_->Footprint(chunk.bounds, shadowRegion_.viewProjection);
          if (!t || !ShadowMap::Overlap(*t, *area)) continue;
        }
        // Front faces are culled for closed shapes; two-sided ones, having no far side, are drawn
        // with both.
        SetCulling(!chunk.doubleSided, true);
        glBindVertexArray(chunk.vao);
        glDrawElements(GL_TRIANGLES, chunk.count, GL_UNSIGNED_INT, nullptr);
      }
    };
    if (whole) {
      shadowMap_->BeginCached();
      drawStill(nullptr);
    } else {
      for (const ShadowMap::Texels& area : shadowAreas_) {
        shadowMap_->BeginCachedIn(area);
        drawStill(&area);
      }
    }
    glDisable(GL_SCISSOR_TEST);
  }
  // Moving casters are drawn into the copy, so the kept map goes on holding still geometry alone
  // and can be used next frame.
  shadowMap_->CopyCacheToLive();
  // The window's clear goes now, after the copy (which would wait for it) and before the shadows
  // of what moves: the renderer's threads clear while what moves is set up here.
  ClearIfPending();
  // Has to follow the clear, which binds the window's framebuffer.
  shadowMap_->BindLive();
  // What moves, placed in the world: the closed shapes first, then the two-sided ones.
  casterPositions_.clear();
  casterIndices_.clear();
  // Closed shapes fill the front of the index list and two-sided ones the rest. With 900 and 300
  // indices the runs are {0, 900} and {900, 300}, so two draws with different culling are enough.
  size_t closed = 0;
  for (bool doubleSided : {false, true}) {
    for (const SceneItem* item : dynamic_) {
      if (item->mesh->doubleSided != doubleSided || !Casts(*item) || !column.Sees(item->bounds)) continue;
      shadowMap_->MarkMoving(item->bounds, shadowRegion_.viewProjection);
      const auto base = static_cast<uint32_t>(casterPositions_.size());
      for (const MeshVertex& v : item->mesh->shape.vertices)
        casterPositions_.emplace_back(item->model * glm::vec4(v.position, 1));
      for (uint32_t i : item->mesh->shape.indices) casterIndices_.push_back(base + i);
    }
    if (!doubleSided) closed = casterIndices_.size();
  }
  if (!casterIndices_.empty()) {
    glUniformMatrix4fv(uDepthMvp_, 1, GL_FALSE, glm::value_ptr(shadowRegion_.viewProjection));
    glUniformMatrix4fv(uDepthModel_, 1, GL_FALSE, glm::value_ptr(identity));
    Stream(casterVao_, casterVbo_, casterPositions_, casterIndices_);
    const std::pair<size_t, size_t> runs[] = {{0, closed}, {closed, casterIndices_.size() - closed}};
    for (int doubleSided = 0; doubleSided < 2; ++doubleSided) {
      auto [first, count] = runs[doubleSided];
      if (count == 0) continue;
      SetCulling(!doubleSided, true);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(first * sizeof(uint32_t)));
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Clamping and clipping belong to the depth pass; left on, they would affect the scene's
  // programs, which write no clip distance.
  glDisable(GL_DEPTH_CLAMP);
  glDisable(GL_CLIP_DISTANCE0);
  // The map stays on unit 2 for the frame, where the shadowed variants sample it; unit 0 is made
  // active again for the texture binds that follow.
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shadowMap_->liveTexture());
  glActiveTexture(GL_TEXTURE0);
  shadowing_ = true;
}

void Renderer::ClearIfPending() {
  if (!clearPending_) return;
  clearPending_ = false;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, static_cast<int>(size_.x), static_cast<int>(size_.y));
  // glClear obeys the scissor box and the depth mask, so a leftover scissor would limit the clear
  // and a mask left off would keep last frame's depth.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(frameClear_.r, frameClear_.g, frameClear_.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::array<int, 4> Renderer::ViewportOf(const platform::Camera& camera) const {
  Vec2 o = glm::clamp(camera.viewportOrigin, Vec2(0), Vec2(1));
  // The size is limited to what is left after the origin: origin 0.5 with size 0.8 becomes 0.5, so
  // in a window 1280 wide x and width are both 640.
  Vec2 s = glm::clamp(camera.viewportSize, Vec2(0), Vec2(1) - o);
  return {static_cast<int>(std::lround(o.x * size_.x)), static_cast<int>(std::lround(o.y * size_.y)),
          static_cast<int>(std::lround(s.x * size_.x)), static_cast<int>(std::lround(s.y * size_.y))};
}

void Renderer::DrawScene(const platform::World& world) {
  // 2D queued earlier goes out first and ends up beneath the scene. With none queued the clear
  // stays pending, and the first camera can still supply its colour.
  FlushBatch();
  std::vector<platform::Camera*> cameras = platform::Camera::AllActive(world);
  if (cameras.empty()) return;
  CollectScene(world);
  SplitStatic();
  meshProgram_ = nullptr;  // the UI's program may have been in use

  glDisable(GL_SCISSOR_TEST);
  // Culling is put into a known state, after which the remembered flags match it; SetCulling
  // relies on that to skip calls.
  glDisable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  culling_ = cullFront_ = false;
  // The first camera's clear clears the whole frame when it covers the window.
  const platform::Camera& first = *cameras.front();
  const auto [fx, fy, fw, fh] = ViewportOf(first);
  // All conditions are needed: a camera that covers part of the window, or does not clear to a
  // colour, leaves the rest to the default colour, and a clear already done cannot be recoloured.
  const bool firstClearsAll = first.clearFlags == platform::CameraClearFlags::SolidColor && clearPending_ && fx == 0 &&
                              fy == 0 && fw == static_cast<int>(size_.x) && fh == static_cast<int>(size_.y);
  if (firstClearsAll) frameClear_ = first.backgroundColor;
  // The topmost camera is the one the player looks through; the sun's shadows are fitted to it.
  DrawShadowMap(*cameras.back());

  glActiveTexture(GL_TEXTURE0);
  // The shadow pass changed blending, depth and front-face settings, so they are set here for the
  // cameras rather than before it.
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  blending_ = true;
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  // The camera's mirror (its forward is +z) turns outside faces clockwise on screen.
  glFrontFace(GL_CW);
  SetCulling(false, false);

  for (platform::Camera* camera : cameras) {
    const auto [x, y, w, h] = ViewportOf(*camera);
    if (w <= 0 || h <= 0) continue;
    ClearIfPending();
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (camera == &first && firstClearsAll) {
      // Cleared with the frame.
    } else if (camera->clearFlags == platform::CameraClearFlags::SolidColor) {
      Color bg = camera->backgroundColor;
      glClearColor(bg.r, bg.g, bg.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    glm::mat4 viewProjection =
        camera->ProjectionMatrix(static_cast<float>(w) / static_cast<float>(h)) * camera->ViewMatrix();
    const Frustum frustum(viewProjection);
    const Vec3 eye = camera->transform().position();
    eye_ = eye;
    // Has to come before the first draw of the pass, with eye_ already set, because UseMeshProgram
    // loads the shared values when it sees a new number.
    ++pass_;

    // Opaque things nearest first, so the depth test spares the shading of what they hide; then
    // the see-through ones in scene order, so blending finds what lies behind them.
    draws_.clear();
    auto distance = [&eye](const Sphere& b) { return std::max(0.0f, glm::length(b.center - eye) - b.radius); };
    for (const GpuChunk& chunk : chunks_)
      if (frustum.Sees(chunk.bounds)) draws_.push_back({distance(chunk.bounds), nullptr, &chunk});
    BatchMoving(frustum, eye);
    for (const MovingBatch& batch : movingBatches_) draws_.push_back({batch.distance, nullptr, nullptr, &batch});
    for (const SceneItem* item : dynamic_)
      if (item->color.a >= 0.999f && !Batches(*item) && frustum.Sees(item->bounds))
        draws_.push_back({distance(item->bounds), item, nullptr});
    std::stable_sort(draws_.begin(), draws_.end(), [](const Draw& a, const Draw& b) { return a.distance < b.distance; });
    // Added after the sort, so their order is the scene's and their distance of 0 is not used.
    for (const SceneItem* item : dynamic_)
      if (item->color.a < 0.999f && frustum.Sees(item->bounds)) draws_.push_back({0, item, nullptr});

    // A software renderer shades what was sent only once it is flushed: sent in parts, the first
    // ones are shaded on its threads while the rest is still being set up here.
    constexpr size_t kFlushEvery = 3000 * 3;  // indices, so 3000 triangles
    size_t sent = 0;
    for (const Draw& d : draws_) {
      if (d.item) {
        DrawItem(*d.item, viewProjection);
        sent += static_cast<size_t>(d.item->mesh->count);
      } else if (d.batch) {
        DrawPlaced(movingVao_, d.batch->first, d.batch->count, d.batch->texture, d.batch->emission,
                   d.batch->doubleSided, d.batch->shadowed, viewProjection);
        sent += d.batch->count;
      } else {
        DrawPlaced(d.chunk->vao, 0, static_cast<size_t>(d.chunk->count), d.chunk->texture, d.chunk->emission,
                   d.chunk->doubleSided, d.chunk->sunward && shadowColumn_.Sees(d.chunk->bounds), viewProjection);
        sent += static_cast<size_t>(d.chunk->count);
      }
      if (sent >= kFlushEvery) {
        glFlush();
        sent = 0;
      }
    }
    DrawSparks(viewProjection, *camera);
  }
  // Hands the state back as the 2D pass and the next frame expect it: full window, no depth test,
  // no culling, blending on.
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glEnable(GL_BLEND);
  blending_ = true;
  glDisable(GL_CULL_FACE);
  culling_ = false;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, static_cast<int>(size_.x), static_cast<int>(size_.y));
}

// ---- 2D -------------------------------------------------------------------------------------------

void Renderer::Triangles2D(const std::vector<Vertex2D>& vertices, unsigned texture) {
  // Wholly clear triangles (an invisible touch area) change no pixel; blending them costs a lot.
  if (std::all_of(vertices.begin(), vertices.end(), [](const Vertex2D& v) { return v.a <= 0; })) return;
  // Blending reads the pixel beneath, so a run with opaque vertices and an opaque texture goes
  // without it.
  bool blend = !std::all_of(vertices.begin(), vertices.end(), [](const Vertex2D& v) { return v.a >= 1; }) ||
               seeThrough_.contains(texture ? texture : white_);
  // One buffer for the whole pass; a change of texture or blending only starts a new run of it.
  if (runs_.empty() || runs_.back().texture != texture || runs_.back().blend != blend)
    runs_.push_back({texture, batch_.size(), 0, blend});
  // Two quads in a row with the same texture and blending make one run of 12 vertices and one draw
  // call; another texture between them makes three runs. The drawing order is kept either way.
  runs_.back().count += vertices.size();
  batch_.insert(batch_.end(), vertices.begin(), vertices.end());
}

void Renderer::Quad2D(const UiRect& rect, Vec4 uv, Color c, unsigned texture) {
  // uv: u0, v0 at rect.min; u1, v1 at rect.max.
  Vertex2D a{rect.min.x, rect.min.y, uv.x, uv.y, c.r, c.g, c.b, c.a};
  Vertex2D b{rect.max.x, rect.min.y, uv.z, uv.y, c.r, c.g, c.b, c.a};
  Vertex2D d{rect.max.x, rect.max.y, uv.z, uv.w, c.r, c.g, c.b, c.a};
  Vertex2D e{rect.min.x, rect.max.y, uv.x, uv.w, c.r, c.g, c.b, c.a};
  Triangles2D({a, b, d, a, d, e}, texture);
}

void Renderer::Flush() {
  // Clears even with nothing queued, so a frame without any drawing still gets its background.
  ClearIfPending();
  FlushBatch();
}

void Renderer::FlushBatch() {
  if (batch_.empty()) return;
  ClearIfPending();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Either program may be needed by the runs, and uniforms belong to a program, so both get the
  // window size first.
  for (UiProgram& p : uiPrograms_) {
    glUseProgram(p.id);
    glUniform2f(p.space, size_.x, size_.y);
  }
  int program = -1;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex2D)), batch_.data(),
               GL_STREAM_DRAW);
  bool blending = true;
  for (const Run& run : runs_) {
    if (run.blend != blending) {
      (run.blend ? glEnable : glDisable)(GL_BLEND);
      blending = run.blend;
    }
    unsigned texture = run.texture ? run.texture : white_;
    glBindTexture(GL_TEXTURE_2D, texture);
    if (int textured = texture != white_ ? 1 : 0; textured != program) {
      glUseProgram(uiPrograms_[textured].id);
      program = textured;
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
  }
  glEnable(GL_BLEND);
  glBindVertexArray(0);
  batch_.clear();
  runs_.clear();
}

void Renderer::Finish() {
  Flush();
  glFinish();
}

void Renderer::FillRect(const UiRect& rect, Color color) { Quad2D(rect, Vec4(0, 0, 1, 1), color, white_); }

TTF_Font* Renderer::Font(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 4, 400);
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
  if (!font && !fontMissingLogged_) {
    platform::Log::Errorf("font {}: {}; texts are not drawn", fontPath_, TTF_GetError());
    fontMissingLogged_ = true;
  }
  // A font that failed to open is stored as null too, so the file is not tried again for that
  // size.
  fonts_[pixelSize] = font;
  return font;
}

const Renderer::TextTexture* Renderer::TextOf(const std::string& text, int pixelSize, float wrapWidth,
                                              TextAlign align) {
  if (text.empty()) return nullptr;
  // The width goes in as a whole number and the colour not at all: glyphs are rendered white and
  // tinted by the vertices, so one texture serves every colour.
  auto key = std::make_tuple(text, pixelSize, static_cast<int>(wrapWidth), static_cast<int>(align));
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastFrame = frame_;
    return &it->second;
  }
  TTF_Font* font = Font(pixelSize);
  if (!font) return nullptr;
  TTF_SetFontWrappedAlign(font, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_LEFT);
  // A wrap width of 0 makes SDL_ttf break at newlines only, which DrawUi uses for text laid out
  // beforehand.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(std::max(0.0f, wrapWidth)));
  if (!surface) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return nullptr;
  RgbaImage image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.pixels.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  // The surface's rows may be padded, so pitch steps through the source while the copy is packed.
  for (int y = 0; y < rgba->h; ++y)
    std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4, &image.pixels[static_cast<size_t>(y) * rgba->w * 4]);
  SDL_FreeSurface(rgba);
  // Drawn texel for pixel, so the nearest texel is exact and dearer filtering buys nothing.
  TextTexture t{Upload(image, false), image.width, image.height, frame_};
  return &texts_.emplace(key, t).first->second;
}

Vec2 Renderer::MeasureText(const std::string& text, int pixelSize, float wrapWidth) {
  // Renders and caches the text as a side effect; drawing it left-aligned with the same size and
  // width then reuses the texture.
  const TextTexture* t = TextOf(text, pixelSize, wrapWidth, TextAlign::Left);
  return t ? Vec2(t->width, t->height) : Vec2(0);
}

int Renderer::LineHeight(int pixelSize) {
  TTF_Font* font = Font(pixelSize);
  return font ? TTF_FontLineSkip(font) : pixelSize;
}

Vec2 Renderer::DrawText(const std::string& text, Vec2 topLeft, int pixelSize, Color color, float wrapWidth,
                        TextAlign align) {
  const TextTexture* t = TextOf(text, pixelSize, wrapWidth, align);
  if (!t) return Vec2(0);
  Vec2 size(t->width, t->height);
  float x = topLeft.x;
  // The texture is as wide as its longest line, so the block is shifted within the wrap width: 120
  // pixels centred in 200 move 40 to the right.
  if (wrapWidth > 0 && align == TextAlign::Center) x += (wrapWidth - size.x) / 2;
  if (wrapWidth > 0 && align == TextAlign::Right) x += wrapWidth - size.x;
  // Whole pixels keep texels and pixels aligned, which the nearest filter needs for even glyphs.
  x = std::round(x);
  const float top = std::round(topLeft.y);
  UiRect rect{{x, top - size.y}, {x + size.x, top}};
  Quad2D(rect, Vec4(0, 0, 1, 1), color, t->id);
  return size;
}

// ---- UI -------------------------------------------------------------------------------------------

// Labels break between words only, however the window squeezes their rects; the lines are drawn
// as laid out (wrapped at their newlines only).
const Renderer::LaidOutText& Renderer::LayOut(const std::string& text, float width, int pixelSize) {
  auto key = std::make_tuple(text, static_cast<int>(width), pixelSize);
  if (auto it = layouts_.find(key); it != layouts_.end()) return it->second;
  // Emptying the map ends the references handed out earlier; DrawUi uses each one before asking
  // for the next.
  if (layouts_.size() > 2048) layouts_.clear();  // a window dragged through many sizes
  platform::TextLayout layout = platform::LayOutText(text, width, pixelSize, [this](std::string_view run, int size) {
    // The layout may ask for sizes other than pixelSize, so the font is looked up per call. With
    // no font the width is 0.
    TTF_Font* font = Font(size);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, std::string(run).c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
  });
  // The size comes from the layout, not the request; the text has to be rendered at that one for
  // its line breaks to fit.
  LaidOutText laid{layout.pixelSize, {}};
  for (size_t i = 0; i < layout.lines.size(); ++i) laid.text += (i ? "\n" : "") + layout.lines[i];
  return layouts_.emplace(key, std::move(laid)).first->second;
}


void Renderer::DrawUi(const platform::World& world, const platform::UiPointerHandler* pressed) {
  const platform::GameObject* pressedObject = pressed ? &pressed->gameObject() : nullptr;
  for (const platform::UiDrawItem& item : platform::BuildUiDrawList(world)) {
    platform::CanvasMap map = item.canvas ? item.canvas->MapOnto(size_) : platform::CanvasMap{};
    Vec2 scale = map.scale;
    UiRect rect = map.ToScreen(item.rect);
    // A turned element turns in canvas units, before the canvas is stretched onto the window.
    auto place = [&](Vec2 pixel) { return item.turn.IsNone() ? pixel : item.turn.Apply(pixel / scale) * scale; };
    if (item.image) {
      const platform::Image& image = *item.image;
      Color color = image.color;
      if (auto* button = item.object->GetComponent<platform::Button>(); button && button->enabled()) {
        // A button that cannot be used is shown darker at half its alpha, and this wins over the
        // pressed look.
        if (!button->interactable) {
          color = Mul(color, {0.78f, 0.78f, 0.78f, 0.5f});
        } else if (pressedObject == item.object) {
          color = Mul(color, {0.7f, 0.7f, 0.7f, 1});
        }
      }
      unsigned texture = white_;
      Vec4 uvRect(0, 0, 1, 1);
      if (image.sprite) {
        texture = TextureOf(image.sprite->texture.get());
        uvRect = image.sprite->rect;
      }
      std::vector<Vertex2D> vertices;
      for (const UiVertex& v : FillTriangles(rect, uvRect, image.type, image.fillMethod, image.fillOrigin,
                                             image.fillClockwise, image.fillAmount())) {
        Vec2 at = place(v.position);
        vertices.push_back({at.x, at.y, v.uv.x, v.uv.y, color.r, color.g, color.b, color.a});
      }
      if (!vertices.empty()) Triangles2D(vertices, texture);
    }
    if (item.text && !item.text->text.empty()) {
      const platform::Text& text = *item.text;
      // Text follows the vertical scale: size 24 at scale 1.5 is rendered at 36 pixels rather than
      // stretched from 24.
      int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale.y)));
      // Alignments count from 0 in rows of three, upper to lower, each left to right: 5 is column
      // 2 and row 1, so middle right.
      int anchor = static_cast<int>(text.alignment);
      TextAlign align = anchor % 3 == 0 ? TextAlign::Left : anchor % 3 == 1 ? TextAlign::Center : TextAlign::Right;
      const LaidOutText& laid = LayOut(text.text, std::max(1.0f, rect.size().x), pixelSize);
      const TextTexture* t = TextOf(laid.text, laid.pixelSize, 0, align);
      if (!t) continue;
      Vec2 size(t->width, t->height);
      float x = rect.min.x;
      if (align == TextAlign::Center) x = rect.center().x - size.x / 2;
      if (align == TextAlign::Right) x = rect.max.x - size.x;
      float top = rect.max.y;  // upper
      if (anchor / 3 == 1) top = rect.center().y + size.y / 2;
      if (anchor / 3 == 2) top = rect.min.y + size.y;
      if (item.turn.IsNone()) {
        // An unturned label is snapped to whole pixels for the nearest filter; a turned one gains
        // nothing from that and keeps its exact corners.
        x = std::round(x);
        top = std::round(top);
        Quad2D({{x, top - size.y}, {x + size.x, top}}, Vec4(0, 0, 1, 1), text.color, t->id);
        continue;
      }
      const Color& c = text.color;
      Vec2 a = place({x, top - size.y}), b = place({x + size.x, top - size.y}), d = place({x + size.x, top}),
           e = place({x, top});
      Vertex2D va{a.x, a.y, 0, 0, c.r, c.g, c.b, c.a}, vb{b.x, b.y, 1, 0, c.r, c.g, c.b, c.a},
          vd{d.x, d.y, 1, 1, c.r, c.g, c.b, c.a}, ve{e.x, e.y, 0, 1, c.r, c.g, c.b, c.a};
      Triangles2D({va, vb, vd, va, vd, ve}, t->id);
    }
  }
}

RgbaImage Renderer::ReadPixels() {
  // Queued 2D, and the clear if nothing was drawn, must reach the framebuffer before it is read.
  Flush();
  RgbaImage image;
  image.width = static_cast<int>(size_.x);
  image.height = static_cast<int>(size_.y);
  image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  // GL reads the bottom row first; a screenshot is opaque whatever blending left in alpha.
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  const size_t row = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> line(row);
  // Rows are swapped from the outside in; of an odd number the middle one stays where it is.
  for (int y = 0; y < image.height / 2; ++y) {
    uint8_t* a = &image.pixels[static_cast<size_t>(y) * row];
    uint8_t* b = &image.pixels[static_cast<size_t>(image.height - 1 - y) * row];
    std::copy_n(a, row, line.data());
    std::copy_n(b, row, a);
    std::copy_n(line.data(), row, b);
  }
  return image;
}

}  // namespace host
