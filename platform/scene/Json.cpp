/*
 * Turns JSON text or a file into an nlohmann document, or into an error that says where reading
 * stopped. ParseJsonText runs the library's event parser through TrackingSax, which hands events
 * to the library's own builder while it keeps a stack of the open lists and objects. When parsing
 * fails, that stack gives the JSON path, and a byte offset gives the line and column. ParseJson
 * and ReadJsonFile wrap the outcome in a LoadResult. JsonKindName and JsonNumbers help code that
 * walks a finished document.
 */
#include "platform/scene/Json.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace platform {

// Empty parts leave no separator behind: file "a.json", path "objects[2]", reason "unknown tag"
// and context "placed by b.json" give "a.json: objects[2]: unknown tag (placed by b.json)", while
// a reason alone stands bare.
std::string LoadError::Message() const {
  std::string out = file;
  if (!path.empty()) out += (out.empty() ? "" : ": ") + path;
  out += (out.empty() ? "" : ": ") + reason;
  if (!context.empty()) out += " (" + context + ")";
  return out;
}

namespace {

using nlohmann::json;

// Builds the document as the library does, and keeps track of where it is, so an error can say
// which value it was reading.
class TrackingSax {
 public:
  explicit TrackingSax(json& root) : dom_(root, /*allow_exceptions=*/false) {}

  bool null() { return Value() && dom_.null(); }
  bool boolean(bool v) { return Value() && dom_.boolean(v); }
  bool number_integer(json::number_integer_t v) { return Value() && dom_.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
  bool number_float(json::number_float_t v, const json::string_t& s) { return Value() && dom_.number_float(v, s); }
  bool string(json::string_t& v) { return Value() && dom_.string(v); }
  bool binary(json::binary_t& v) { return Value() && dom_.binary(v); }
  bool start_object(size_t n) { return Open(false) && dom_.start_object(n); }
  bool start_array(size_t n) { return Open(true) && dom_.start_array(n); }
  bool end_object() { return Close() && dom_.end_object(); }
  bool end_array() { return Close() && dom_.end_array(); }
  bool key(json::string_t& k) {
    frames_.back().key = k;
    // Marks a key whose value has not started yet. An error at this point is blamed on that key,
    // and one after the value on the object around it.
    frames_.back().hasKey = true;
    return dom_.key(k);
  }

  template <class Exception>
  bool parse_error(size_t position, const std::string& token, const Exception& e) {
    std::string what = e.what();
    // The library's text starts with its own "[json.exception.parse_error.101] " tag; drop it.
    if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    // ... and its own place, which the message gives in its own way.
    if (what.starts_with("parse error"))
      if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
    // The position is the number of bytes read, so the token's length leads back to its start: in
    // [1e400] six bytes are read, the token has five, and the offset is 1. For syntax errors the
    // last byte read is the culprit, hence the minus one below.
    if (e.id == 406)  // the only range error of text input: a number beyond a double
      Fail(position >= token.size() ? position - token.size() : 0, "number out of range: " + token);
    else
      Fail(position > 0 ? position - 1 : 0, "malformed JSON: " + what);
    return false;
  }

  const std::optional<JsonTextError>& error() const { return error_; }
  size_t errorOffset() const { return errorOffset_; }

 private:
  struct Frame {
    bool array = false;
    size_t count = 0;  // values started in an array
    bool hasKey = false;
    std::string key;
  };

  // Called for every value before the builder gets it. In a list it counts the value as started,
  // so the count is also the index of the value that would come next.
  bool Value() {
    if (!frames_.empty()) {
      Frame& f = frames_.back();
      if (f.array) ++f.count;
      f.hasKey = false;
    }
    return true;
  }
  bool Open(bool array) {
    // Where the new list or object sits, before it counts as open.
    if (frames_.size() >= kMaxJsonDepth) {
      // A path hundreds of levels long says less than the place in the text.
      frames_.clear();
      // The offset is unknown here; npos tells ParseJsonText to find the place with
      // DeepestOpening.
      Fail(std::string::npos, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
      return false;
    }
    // The new list or object is itself a value of its parent, so it has to be counted before its
    // own frame is pushed.
    Value();
    frames_.push_back(Frame{array, 0, false, {}});
    return true;
  }
  bool Close() {
    frames_.pop_back();
    return true;
  }

  void Fail(size_t offset, std::string reason) {
    JsonTextError e;
    e.reason = std::move(reason);
    for (size_t i = 0; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      const bool top = i + 1 == frames_.size();
      // For {"a": [1, } the stack holds the object with key "a" and a list with count 1. The list
      // is on top, so its index is 1, the value expected next, and the path reads "a[1]" with the
      // pointer "/a/1".
      if (f.array) {
        // The top list is at its next value; a list further out is inside its last one.
        size_t index = top ? f.count : (f.count > 0 ? f.count - 1 : 0);
        e.path = JsonIndex(e.path, index);
        e.pointer += "/" + std::to_string(index);
      } else if (!top || f.hasKey) {
        e.path = JsonKey(e.path, f.key);
        std::string escaped;
        // JSON Pointer reserves both signs: the key "a/b" becomes "a~1b", and "~" becomes "~0".
        for (char c : f.key) escaped += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
        e.pointer += "/" + escaped;
      }
    }
    error_ = std::move(e);
    errorOffset_ = offset;
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  std::vector<Frame> frames_;
  std::optional<JsonTextError> error_;
  size_t errorOffset_ = 0;  // npos: too deep, found by DeepestOpening
};

// Where the list or object that opens one level too many starts, outside texts and comments.
size_t DeepestOpening(std::string_view text) {
  size_t depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      // A backslash skips the character after it, so an escaped quote does not end the text and
      // brackets inside texts are not counted.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      size_t end = text.find("*/", i + 2);
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return 0;
}

}  // namespace

bool ParseJsonText(std::string_view text, json& out, JsonTextError& error) {
  // Parsing goes into a local document, so a failure halfway through leaves the caller's value
  // untouched.
  json doc;
  TrackingSax sax(doc);
  bool ok = false;
  try {
    ok = json::sax_parse(text.begin(), text.end(), &sax, json::input_format_t::json, /*strict=*/true,
                         /*ignore_comments=*/true);
  } catch (const json::exception& e) {
    error = JsonTextError{};
    error.reason = std::string("malformed JSON: ") + e.what();
    return false;
  }
  if (ok && !sax.error()) {
    out = std::move(doc);
    return true;
  }
  error = sax.error().value_or(JsonTextError{1, 1, "", "", "malformed JSON"});
  size_t offset = sax.errorOffset();
  if (offset == std::string::npos) offset = DeepestOpening(text);
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  error.line = line;
  error.column = column;
  return false;
}

bool ReadWholeFile(const std::string& path, std::string& out, std::string& reason) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  // The type is checked before opening, because opening a pipe could block. A failed status query
  // also counts as not existing, and the error code tells that case from a missing file.
  if (!fs::exists(status)) {
    reason = ec && ec != std::errc::no_such_file_or_directory ? "cannot be read: " + ec.message() : "no such file";
    return false;
  }
  if (fs::is_directory(status)) {
    reason = "is a folder, not a file";
    return false;
  }
  if (!fs::is_regular_file(status)) {
    reason = "is not a plain file (a device, a pipe or a socket)";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    reason = std::string("cannot be opened: ") + std::strerror(errno);
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file makes the insertion above set the fail bit of the text stream, not of the input,
  // so it is read as an empty text and not as an error.
  if (in.bad()) {
    reason = std::string("cannot be read: ") + std::strerror(errno);
    return false;
  }
  out = text.str();
  return true;
}

LoadResult<nlohmann::json> ParseJson(std::string_view text, const std::string& file) {
  json doc;
  JsonTextError error;
  if (ParseJsonText(text, doc, error)) return doc;
  std::string where = error.line > 0 ? " at line " + std::to_string(error.line) + ", column " +
                                           std::to_string(error.column)
                                     : "";
  // "malformed JSON at line 3, column 11: ..." reads best with the place right after the kind.
  std::string reason = error.reason;
  if (auto colon = reason.find(": "); colon != std::string::npos)
    reason = reason.substr(0, colon) + where + reason.substr(colon);
  else
    reason += where;
  return LoadError{file, error.path, reason, ""};
}

LoadResult<nlohmann::json> ReadJsonFile(const std::string& path, const std::string& shownAs) {
  const std::string& name = shownAs.empty() ? path : shownAs;
  std::string text, reason;
  if (!ReadWholeFile(path, text, reason)) return LoadError{name, "", reason, ""};
  return ParseJson(text, name);
}

std::string_view JsonKindName(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a bool";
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
  if (!value.is_array() || value.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    // Integers and fractions both pass; a text or null among them does not.
    if (!value[i].is_number()) return false;
    out[i] = value[i].get<float>();
  }
  return true;
}

}  // namespace platform
