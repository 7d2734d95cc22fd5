#pragma once

#include "platform/core/Assets.h"
#include "platform/scene/LoadResult.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Parses one asset of a kind from its JSON; on failure returns nullptr and sets error (without the path: the loader adds file and JSON path).
using AssetParser = std::function<std::shared_ptr<Asset>(const std::string& name, const nlohmann::json& data, const AssetStore& loaded, std::string& error)>;
// Adds or replaces the parser of a kind. The core kinds (Texture, Sprite, Material, AudioClip,
// AnimationCurve) are always there; other folders add theirs from a static initialiser.
void RegisterAssetKind(std::string kind, AssetParser parser);
// nullptr when no parser reads that kind.
const AssetParser* FindAssetKind(std::string_view kind);
std::vector<std::string> AssetKindNames();

// Reads an "assets" section: an array of {"kind": K, "name": N, ...the kind's own keys}. Each is
// parsed in order (later entries may use earlier ones) and added to `store`; an asset already in
// the store stays as it is, so its run-time changes survive later loads. On error the store may
// hold some of the section's new assets: load into a copy and keep it only on success.
LoadResult<void> LoadAssetSection(const nlohmann::json& section, AssetStore& store, const std::string& file,
                                  const std::string& path);

// A file of shared assets: {"assets": [...]}.
LoadResult<void> LoadAssetFile(const std::string& fullPath, const std::string& shownAs, AssetStore& store);

}  // namespace platform
