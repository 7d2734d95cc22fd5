/*
 * Parses JSON, reads whole files and replaces files, reporting syntax and file errors through
 * return values and, in most functions, a message. ReadJsonFile chains ReadTextFile into ParseJson
 * and passes the path as the source name. The remaining helpers word the position and kind of a
 * value for messages.
 */
#include "services/Json.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace services {

bool ParseJson(std::string_view text, std::string_view source, nlohmann::json& out, std::string& error) {
  try {
    // The true argument turns exceptions on; without it bad input would yield a discarded value
    // and never reach the catch.
    out = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    // Turn the byte offset into a line and column a person can find.
    size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    // Drops everything up to the first such marker; a message without it is kept whole.
    if (auto at = what.find("]: "); at != std::string::npos) what = what.substr(at + 3);
    error =
        std::string(source) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": malformed JSON: " + what;
    return false;
  }
}

bool ReadTextFile(const std::string& path, std::string& out) {
  // Binary mode keeps line endings as stored, so byte offsets in errors match the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  // For an empty file the copy above sets the stream's fail bit, yet str() gives an empty text and
  // the result is true.
  out = text.str();
  return true;
}

bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error) {
  std::string text;
  if (!ReadTextFile(path, text)) {
    error = path + ": cannot be read";
    return false;
  }
  return ParseJson(text, path, out, error);
}

bool WriteTextFileAtomically(const std::string& path, std::string_view text, std::string& error) {
  std::error_code ec;
  std::filesystem::path target(path);
  // A failure here is not reported at once: opening the temporary file then fails and gives the
  // message.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // Beside the target, so the rename stays within one directory and need not copy across file
  // systems.
  std::string temporary = path + ".tmp";
  {
    // The enclosing block closes the stream before the rename, which Windows can refuse for an
    // open file.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = temporary + ": cannot be written";
      return false;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Pushes buffered bytes out so that a full disk shows up in the check below, before the old
    // file is replaced.
    out.flush();
    if (!out) {
      error = temporary + ": write failed";
      return false;
    }
  }
  std::filesystem::rename(temporary, target, ec);
  if (ec) {
    error = path + ": cannot be replaced: " + ec.message();
    // Reuses ec, so the message has to be built before this call.
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

// Escapes one character at a time, so the tilde of an escape is not escaped again: key "a/b~c"
// under "/max" gives "/max/a~1b~0c".
std::string JsonPath(std::string_view parent, std::string_view key) {
  std::string escaped;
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
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "a number";
    default:
      return "a value";
  }
}

}  // namespace services
