#pragma once

#include "platform/scene/LoadResult.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace platform {

// Parses JSON text with comments allowed; `file` only names the source in the error.
LoadResult<nlohmann::json> ParseJson(std::string_view text, const std::string& file);
// Reads and parses a file; `shownAs` is how errors name it (defaults to the path).
LoadResult<nlohmann::json> ReadJsonFile(const std::string& path, const std::string& shownAs = {});

// "a number", "a text", ... for messages about what was found.
std::string_view JsonKindName(const nlohmann::json& value);

// An array of exactly `count` numbers into `out`; false (out partly written) for anything else.
bool JsonNumbers(const nlohmann::json& value, size_t count, float* out);

// JSON paths as messages show them: Key("objects", "name") -> "objects.name", Index("objects", 2) -> "objects[2]".
inline std::string JsonKey(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}
inline std::string JsonIndex(const std::string& path, size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

}  // namespace platform
