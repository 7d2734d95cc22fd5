/*
 * Turns JSON asset definitions into objects in an AssetStore. LoadAssetFile reads a document and
 * passes its "assets" array to LoadAssetSection, which looks up a parser by each entry's kind and
 * adds what it returns. A parser returns null and fills in an error to refuse an entry. Entries
 * are handled in order and can refer only to textures already in the store, so a texture must come
 * before the sprites and materials that use it. The table of parsers is shared by the whole
 * process and guarded by a mutex.
 */
#include "platform/scene/AssetKinds.h"

#include "platform/scene/Json.h"

#include <cmath>
#include <map>
#include <mutex>

namespace platform {
namespace {

using nlohmann::json;

// Each core parser lists its keys so a misspelt key is an error, not a silent default.
bool OnlyKeys(const json& data, std::initializer_list<std::string_view> keys, std::string& error) {
  // ParseCurve passes array elements straight in, so this also refuses a bare number or text among
  // the keys. The readers below would take such a value for an object with every key absent.
  if (!data.is_object()) {
    error = "expected an object, got " + std::string(JsonKindName(data));
    return false;
  }
  for (auto& [key, value] : data.items()) {
    bool known = false;
    for (auto k : keys) known = known || key == k;
    if (!known) {
      error = "unknown key '" + key + "'";
      return false;
    }
  }
  return true;
}

// An absent key succeeds and leaves out untouched, so the asset keeps its own default. False means
// the key is there with the wrong type. ReadInt, ReadText and ReadColor follow the same rule.
bool ReadFloat(const json& data, const char* key, float& out, std::string& error) {
  auto it = data.find(key);
  if (it == data.end()) return true;
  if (!it->is_number()) {
    error = std::string(key) + ": expected a number, got " + std::string(JsonKindName(*it));
    return false;
  }
  out = it->get<float>();
  return true;
}

bool ReadInt(const json& data, const char* key, int& out, std::string& error) {
  auto it = data.find(key);
  if (it == data.end()) return true;
  // A number written as 64.0 is refused too, since JSON parsing stores it as floating point.
  if (!it->is_number_integer()) {
    error = std::string(key) + ": expected an integer, got " + std::string(JsonKindName(*it));
    return false;
  }
  out = it->get<int>();
  return true;
}

bool ReadText(const json& data, const char* key, std::string& out, std::string& error) {
  auto it = data.find(key);
  if (it == data.end()) return true;
  if (!it->is_string()) {
    error = std::string(key) + ": expected a text, got " + std::string(JsonKindName(*it));
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool ReadColor(const json& data, const char* key, Color& out, std::string& error) {
  auto it = data.find(key);
  if (it == data.end()) return true;
  float c[4];
  if (!JsonNumbers(*it, 4, c)) {
    error = std::string(key) + ": expected [r, g, b, a]";
    return false;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// Returns null exactly when it sets error. The key appears only in the message, so callers can
// pass a full path such as "textures.detail".
std::shared_ptr<Texture> TextureByName(const json& v, const AssetStore& loaded, const std::string& key,
                                       std::string& error) {
  if (!v.is_string()) {
    error = key + ": expected a texture name, got " + std::string(JsonKindName(v));
    return nullptr;
  }
  auto t = loaded.Find<Texture>(v.get<std::string>());
  if (!t) error = key + ": no Texture named '" + v.get<std::string>() + "' is loaded";
  return t;
}

std::shared_ptr<Asset> ParseTexture(const std::string& name, const json& data, const AssetStore&, std::string& error) {
  if (!OnlyKeys(data, {"width", "height", "color", "file", "wrapMode"}, error)) return nullptr;
  auto t = std::make_shared<Texture>(name);
  // The chain stops at the first reader that fails, so error describes that key and is not
  // overwritten by a later one.
  if (!ReadInt(data, "width", t->width, error) || !ReadInt(data, "height", t->height, error) ||
      !ReadColor(data, "color", t->color, error) || !ReadText(data, "file", t->file, error))
    return nullptr;
  if (auto it = data.find("wrapMode"); it != data.end()) {
    // Comparing JSON with a text is false for any other type, so a number or null also ends in the
    // error branch.
    if (*it == "Repeat") t->wrapMode = Texture::WrapMode::Repeat;
    else if (*it == "Clamp") t->wrapMode = Texture::WrapMode::Clamp;
    else {
      error = "wrapMode: expected \"Clamp\" or \"Repeat\"";
      return nullptr;
    }
  }
  // Tested on the final values, whether they came from the data or from the Texture's defaults.
  if (t->width <= 0 || t->height <= 0) {
    error = "width and height must be positive";
    return nullptr;
  }
  return t;
}

std::shared_ptr<Asset> ParseSprite(const std::string& name, const json& data, const AssetStore& loaded,
                                   std::string& error) {
  if (!OnlyKeys(data, {"texture", "rect"}, error)) return nullptr;
  auto s = std::make_shared<Sprite>(name);
  // The texture is optional, but one that is named must be found; an unknown name fails the sprite
  // rather than leaving it blank.
  if (auto it = data.find("texture"); it != data.end()) {
    s->texture = TextureByName(*it, loaded, "texture", error);
    if (!s->texture) return nullptr;
  }
  if (auto it = data.find("rect"); it != data.end()) {
    float r[4];
    if (!JsonNumbers(*it, 4, r)) {
      error = "rect: expected [x, y, w, h]";
      return nullptr;
    }
    s->rect = {r[0], r[1], r[2], r[3]};
  }
  return s;
}

std::shared_ptr<Asset> ParseMaterial(const std::string& name, const json& data, const AssetStore& loaded,
                                     std::string& error) {
  if (!OnlyKeys(data, {"color", "mainTexture", "mainTextureScale", "textures"}, error)) return nullptr;
  auto m = std::make_shared<Material>(name);
  if (!ReadColor(data, "color", m->color, error)) return nullptr;
  if (auto it = data.find("mainTextureScale"); it != data.end()) {
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
      error = "mainTextureScale: expected two numbers";
      return nullptr;
    }
    m->mainTextureScale = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    // Checked after the conversion, because a value such as 1e39 is a valid JSON number yet too
    // large for a float.
    if (!std::isfinite(m->mainTextureScale.x) || !std::isfinite(m->mainTextureScale.y)) {
      error = "mainTextureScale: expected finite numbers";
      return nullptr;
    }
  }
  if (auto it = data.find("mainTexture"); it != data.end()) {
    m->mainTexture = TextureByName(*it, loaded, "mainTexture", error);
    if (!m->mainTexture) return nullptr;
  }
  if (auto it = data.find("textures"); it != data.end()) {
    if (!it->is_object()) {
      error = "textures: expected an object of property names to texture names";
      return nullptr;
    }
    for (auto& [property, texture] : it->items()) {
      // One missing texture refuses the whole material, and the message names the property it was
      // meant for.
      auto t = TextureByName(texture, loaded, "textures." + property, error);
      if (!t) return nullptr;
      m->SetTexture(property, std::move(t));
    }
  }
  return m;
}

std::shared_ptr<Asset> ParseAudioClip(const std::string& name, const json& data, const AssetStore&,
                                      std::string& error) {
  if (!OnlyKeys(data, {"length", "file"}, error)) return nullptr;
  auto c = std::make_shared<AudioClip>(name);
  if (!ReadFloat(data, "length", c->length, error) || !ReadText(data, "file", c->file, error)) return nullptr;
  // Zero is allowed, so a clip may be declared with no length.
  if (c->length < 0) {
    error = "length: must not be negative";
    return nullptr;
  }
  return c;
}

std::shared_ptr<Asset> ParseCurve(const std::string& name, const json& data, const AssetStore&, std::string& error) {
  if (!OnlyKeys(data, {"keys"}, error)) return nullptr;
  auto c = std::make_shared<AnimationCurve>(name);
  auto it = data.find("keys");
  // A curve without "keys" is valid and stays empty.
  if (it == data.end()) return c;
  if (!it->is_array()) {
    error = "keys: expected an array";
    return nullptr;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const json& k = (*it)[i];
    AnimationCurve::Key key;
    std::string at = "keys[" + std::to_string(i) + "]";
    if (k.is_array()) {
      // [time, value] or [time, value, inTangent, outTangent]
      float n[4] = {0, 0, 0, 0};
      // The short form leaves both tangents at the zeros set above: [0.5, 2] becomes time 0.5,
      // value 2, tangents 0 and 0.
      if (!(JsonNumbers(k, 2, n) || JsonNumbers(k, 4, n))) {
        error = at + ": expected [time, value] or [time, value, inTangent, outTangent]";
        return nullptr;
      }
      key = {n[0], n[1], n[2], n[3]};
    } else {
      // Collected separately so the message can be prefixed with the key's position, as in
      // "keys[2]: ...".
      std::string inner;
      if (!OnlyKeys(k, {"time", "value", "inTangent", "outTangent"}, inner) ||
          !ReadFloat(k, "time", key.time, inner) || !ReadFloat(k, "value", key.value, inner) ||
          !ReadFloat(k, "inTangent", key.inTangent, inner) || !ReadFloat(k, "outTangent", key.outTangent, inner)) {
        error = at + ": " + inner;
        return nullptr;
      }
    }
    // Equal times are accepted, which allows a step: times 0, 1, 1 pass, while 0, 2, 1 fail at
    // keys[2].
    if (!c->keys.empty() && key.time < c->keys.back().time) {
      error = at + ": keys must be in time order";
      return nullptr;
    }
    c->keys.push_back(key);
  }
  return c;
}

// The parsers by kind name, with the built-in kinds entered on construction. Access after that
// goes through the mutex.
struct KindRegistry {
  std::mutex mutex;
  std::map<std::string, AssetParser, std::less<>> parsers;
  KindRegistry() {
    parsers["Texture"] = ParseTexture;
    parsers["Sprite"] = ParseSprite;
    parsers["Material"] = ParseMaterial;
    parsers["AudioClip"] = ParseAudioClip;
    parsers["AnimationCurve"] = ParseCurve;
  }
};

// Built on first use, so a static initialiser elsewhere can register a kind without depending on
// the order in which globals are set up.
KindRegistry& Kinds() {
  static KindRegistry registry;
  return registry;
}

}  // namespace

// Registering a name that already exists replaces its parser, the built-in ones included.
void RegisterAssetKind(std::string kind, AssetParser parser) {
  auto& r = Kinds();
  std::lock_guard lock(r.mutex);
  r.parsers[std::move(kind)] = std::move(parser);
}

// An unknown kind gives nullptr. The lock covers only the lookup, so the caller runs the parser
// without holding it.
const AssetParser* FindAssetKind(std::string_view kind) {
  auto& r = Kinds();
  std::lock_guard lock(r.mutex);
  auto it = r.parsers.find(kind);
  // Entries are never erased, so the pointer stays good.
  return it == r.parsers.end() ? nullptr : &it->second;
}

// Copies the names under the lock; the map's order makes the list sorted.
std::vector<std::string> AssetKindNames() {
  auto& r = Kinds();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> out;
  for (auto& [k, p] : r.parsers) out.push_back(k);
  return out;
}

// Adds to the store as it goes, so a failure part way leaves the earlier entries in place. A
// caller that needs all or nothing has to work on a copy, as LoadAssetFile does.
LoadResult<void> LoadAssetSection(const json& section, AssetStore& store, const std::string& file,
                                  const std::string& path) {
  if (!section.is_array())
    return LoadError{file, path, "expected an array of assets, got " + std::string(JsonKindName(section)), ""};
  for (size_t i = 0; i < section.size(); ++i) {
    const json& entry = section[i];
    std::string at = JsonIndex(path, i);
    if (!entry.is_object()) return LoadError{file, at, "expected an asset object, got " + std::string(JsonKindName(entry)), ""};
    auto kind = entry.find("kind");
    auto name = entry.find("name");
    if (kind == entry.end() || !kind->is_string()) return LoadError{file, JsonKey(at, "kind"), "an asset needs a kind", ""};
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty())
      return LoadError{file, JsonKey(at, "name"), "an asset needs a name", ""};
    const std::string kindName = kind->get<std::string>();
    const AssetParser* parser = FindAssetKind(kindName);
    if (!parser) return LoadError{file, JsonKey(at, "kind"), "unknown asset kind '" + kindName + "'", ""};
    // The parser gets a copy without the two common keys, because OnlyKeys would report them as
    // unknown.
    json data = entry;
    data.erase("kind");
    data.erase("name");
    std::string error;
    std::shared_ptr<Asset> asset;
    try {
      // Passing the growing store is what lets an entry use a texture defined earlier in the same
      // array.
      asset = (*parser)(name->get<std::string>(), data, store, error);
    } catch (const std::exception& e) {
      error = e.what();
    }
    // A null asset alone means failure. A parser that gives no reason still yields a message
    // naming the kind.
    if (!asset) return LoadError{file, at, error.empty() ? "the " + kindName + " could not be read" : error, ""};
    // Checked after parsing so a broken definition is reported even when the asset is loaded.
    if (store.Find(asset->Kind(), asset->Name())) continue;
    store.Add(std::move(asset));
  }
  return {};
}

LoadResult<void> LoadAssetFile(const std::string& fullPath, const std::string& shownAs, AssetStore& store) {
  auto doc = ReadJsonFile(fullPath, shownAs);
  if (!doc) return doc.error();
  if (!doc->is_object()) return LoadError{shownAs, "", "expected an object with \"assets\"", ""};
  // A "description" is accepted but not used; anything else is refused so a misspelt "assets" does
  // not pass as an empty file.
  for (auto& [key, value] : doc->items())
    if (key != "assets" && key != "description") return LoadError{shownAs, key, "unknown key", ""};
  auto it = doc->find("assets");
  if (it == doc->end()) return {};
  // Loads into a copy and replaces the caller's store only on success, so a bad entry anywhere in
  // the file leaves the store as it was.
  AssetStore staged = store;
  auto loaded = LoadAssetSection(*it, staged, shownAs, "assets");
  if (!loaded) return loaded;
  store = std::move(staged);
  return {};
}

}  // namespace platform
