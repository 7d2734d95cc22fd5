/*
 * Reads JSON text or files and turns failures into LoadError values, so callers test a result
 * instead of catching exceptions. The helpers at the end check the shape of parsed values and word
 * what was found for error messages.
 */
#include "platform/scene/Json.h"

#include <fstream>
#include <sstream>

namespace platform {

// Joins the parts that are present: file "a.json", path "assets[1]" and reason "unknown key" give
// "a.json: assets[1]: unknown key". An empty part leaves no stray colon.
std::string LoadError::Message() const {
  std::string out = file;
  if (!path.empty()) out += (out.empty() ? "" : ": ") + path;
  out += (out.empty() ? "" : ": ") + reason;
  if (!context.empty()) out += " (" + context + ")";
  return out;
}

LoadResult<nlohmann::json> ParseJson(std::string_view text, const std::string& file) {
  try {
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true,
                                 /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& e) {  // parse errors, and numbers out of range
    // The library's text starts with its own "[json.exception.parse_error.101] " tag; drop it.
    std::string what = e.what();
    if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    return LoadError{file, "", "malformed JSON: " + what, ""};
  }
}

LoadResult<nlohmann::json> ReadJsonFile(const std::string& path, const std::string& shownAs) {
  const std::string& name = shownAs.empty() ? path : shownAs;
  std::ifstream in(path, std::ios::binary);
  if (!in) return LoadError{name, "", "cannot open the file", ""};
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file gets this far and is then reported as malformed JSON.
  return ParseJson(text.str(), name);
}

std::string_view JsonKindName(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a bool";
    // The library stores signed and unsigned integers as separate types; messages treat them as
    // one.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a text";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    default: return "something else";
  }
}

bool JsonNumbers(const nlohmann::json& value, size_t count, float* out) {
  // The size must match exactly, and it is tested before `out` is touched.
  if (!value.is_array() || value.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!value[i].is_number()) return false;
    out[i] = value[i].get<float>();
  }
  return true;
}

}  // namespace platform
