#pragma once

#include "platform/scene/LoadResult.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace platform {

// Deeper documents are refused: the readers walk them recursively, and no data of the game comes
// near this.
inline constexpr size_t kMaxJsonDepth = 512;

// Why a text is not a document the game can take: where (line and column from 1, and the JSON path
// of the value being read, in both spellings) and what.
struct JsonTextError {
  size_t line = 1;
  size_t column = 1;
  std::string path;     // "objects[2].name"; empty at the top
  std::string pointer;  // "/objects/2/name"; empty at the top
  std::string reason;   // "malformed JSON: ...", "number out of range: 1e400", ...
};
// Parses JSON text with comments allowed. Refuses, besides syntax errors, numbers too big for a
// double and nesting deeper than kMaxJsonDepth; `out` is left as it was on an error. Never throws.
bool ParseJsonText(std::string_view text, nlohmann::json& out, JsonTextError& error);

// Reads a whole file that must be a plain file: a folder, a device or a missing file is an error
// that says which. Never blocks on a pipe.
bool ReadWholeFile(const std::string& path, std::string& out, std::string& reason);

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
