#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace services {

// JSON with comments, as every config of the project. On a syntax error `error` names the source
// and the line and column, and `out` is left as it was.
bool ParseJson(std::string_view text, std::string_view source, nlohmann::json& out, std::string& error);
// Reads and parses a file; a missing file is an error naming it.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error);
// Reads a whole file; false when it cannot be opened.
bool ReadTextFile(const std::string& path, std::string& out);
// Writes through a temporary file and a rename, so a reader never sees half a file.
bool WriteTextFileAtomically(const std::string& path, std::string_view text, std::string& error);

// A JSON pointer text for messages: "/max/rewarded/fill".
std::string JsonPath(std::string_view parent, std::string_view key);
std::string JsonPath(std::string_view parent, size_t index);
// "array", "object", "text", ... for messages.
std::string_view JsonKindName(const nlohmann::json& value);

}  // namespace services
