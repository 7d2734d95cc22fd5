#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace services {

// JSON with comments, as every config of the project. On an error (a syntax error, a number beyond a
// double, nesting too deep) `error` names the source, the line and column and, for a bad value, its
// JSON path; `out` is left as it was.
bool ParseJson(std::string_view text, std::string_view source, nlohmann::json& out, std::string& error);
// Reads and parses a file; a file that cannot be read is an error naming it and saying why.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error);
// Reads a whole plain file; false when it cannot be read (a folder, a missing file, ...).
bool ReadTextFile(const std::string& path, std::string& out);
// The same, with the path and the reason in `error`.
bool ReadTextFile(const std::string& path, std::string& out, std::string& error);
// Writes through a temporary file and a rename, so a reader never sees half a file.
bool WriteTextFileAtomically(const std::string& path, std::string_view text, std::string& error);

// A JSON pointer text for messages: "/max/rewarded/fill".
std::string JsonPath(std::string_view parent, std::string_view key);
std::string JsonPath(std::string_view parent, size_t index);
// "array", "object", "text", ... for messages.
std::string_view JsonKindName(const nlohmann::json& value);

}  // namespace services
