/*
 * Turns files and text into JSON values or one-line error messages, and writes text files back.
 * ReadJsonFile chains the file read into ParseJson with the path as source name, so both kinds of
 * failure name the file. The functions share no state and report failure by returning false. The
 * JsonPath overloads and JsonKindName only build wording for messages.
 */
#include "services/Json.h"

#include "platform/scene/Json.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace services {

bool ParseJson(std::string_view text, std::string_view source, nlohmann::json& out, std::string& error) {
  platform::JsonTextError e;
  if (platform::ParseJsonText(text, out, e)) return true;
  error = std::string(source);
  // Without a known line the position is left out: "ads.json:3:7: reason" becomes "ads.json:
  // reason".
  if (e.line > 0) error += ":" + std::to_string(e.line) + ":" + std::to_string(e.column);
  error += ": ";
  // A syntax error is about the text, found by its line; the other refusals are about a value.
  if (!e.pointer.empty() && !e.reason.starts_with("malformed")) error += e.pointer + ": ";
  error += e.reason;
  return false;
}

bool ReadTextFile(const std::string& path, std::string& out) {
  std::string reason;
  return platform::ReadWholeFile(path, out, reason);
}

bool ReadTextFile(const std::string& path, std::string& out, std::string& error) {
  std::string reason;
  if (platform::ReadWholeFile(path, out, reason)) return true;
  error = path + ": " + reason;
  return false;
}

bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error) {
  std::string text;
  if (!ReadTextFile(path, text, error)) return false;
  return ParseJson(text, path, out, error);
}

bool WriteTextFileAtomically(const std::string& path, std::string_view text, std::string& error) {
  std::error_code ec;
  std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // Beside the target, so the rename stays within one file system.
  std::string temporary = path + ".tmp";
  {
    // The inner scope closes the stream before the rename, which Windows may refuse for an open
    // file. A folder that could not be created above shows up here as a failed open.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = temporary + ": cannot be written";
      return false;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Pushes buffered bytes out now, so a full disk is noticed before the old file is replaced.
    out.flush();
    if (!out) {
      error = temporary + ": write failed";
      return false;
    }
  }
  std::filesystem::rename(temporary, target, ec);
  if (ec) {
    error = path + ": cannot be replaced: " + ec.message();
    // Reuses ec, so the message has to be built first.
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

std::string JsonPath(std::string_view parent, std::string_view key) {
  std::string escaped;
  // One pass, so the "~" of an added escape is not escaped again: "a/b~c" gives "a~1b~0c".
  for (char c : key) {
    if (c == '~')
      escaped += "~0";
    else if (c == '/')
      escaped += "~1";
    else
      escaped += c;
  }
  return std::string(parent) + "/" + escaped;
}

std::string JsonPath(std::string_view parent, size_t index) {
  return std::string(parent) + "/" + std::to_string(index);
}

std::string_view JsonKindName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::string:
      return "a text";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    // The library stores numbers in three ways; a reader of the message needs only one name.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "a number";
    default:
      return "a value";
  }
}

}  // namespace services
