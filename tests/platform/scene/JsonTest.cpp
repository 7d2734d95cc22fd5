/*
 * Checks the JSON parser and the file reader on top of it, mostly through input they must refuse.
 * The text cases compare the line, the column, two spellings of the path and the start of the
 * reason, and check that the output value is untouched. Limits are tested from both sides: the
 * deepest nesting and largest numbers still accepted, and the first ones refused. The file cases
 * use real paths in a temporary folder.
 */
#include "platform/scene/Json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform {
namespace {

// Balanced brackets, so depth is the only thing that can be wrong: Deep(2) is "[[]]".
std::string Deep(size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Every reader of the game goes through this parser: what it refuses, where and why.
TEST(JsonText, RefusesWhatNoReaderCanTakeAndSaysWhereAndWhy) {
  struct Case {
    std::string text;
    size_t line, column;
    const char* path;
    const char* pointer;
    const char* reason;
  };
  // Columns count from 1 and point at the offending token: in the first case 1e400 starts at
  // column 13. For depth it is the bracket that goes too far: after one space, bracket 513 stands
  // at column 514. Brackets inside texts and comments do not count.
  const Case cases[] = {
      {R"({"Firstad": 1e400})", 1, 13, "Firstad", "/Firstad", "number out of range: 1e400"},
      {"{\n  \"a\": [1, -2e999]\n}", 2, 12, "a[1]", "/a/1", "number out of range: -2e999"},
      {R"([{"x/y": {"z": 9e99999}}])", 1, 16, "[0].x/y.z", "/0/x~1y/z", "number out of range: 9e99999"},
      {"{\n  // a comment is fine\n  \"max\": {,}\n}", 3, 11, "max", "/max", "malformed JSON: syntax error"},
      {R"({"a": [1, })", 1, 11, "a[1]", "/a/1", "malformed JSON"},
      {"", 1, 1, "", "", "malformed JSON"},
      {"\n " + Deep(kMaxJsonDepth + 1), 2, kMaxJsonDepth + 2, "", "", "nested deeper than 512 levels"},
      {"{\"a\": \"[[[\", // [[[\n \"b\": " + Deep(kMaxJsonDepth + 1) + "}", 2, kMaxJsonDepth + 6, "", "",  // the object counts as a level
       "nested deeper"},
  };
  for (const Case& c : cases) {
    // A recognisable value, to show that a failed parse does not write to its output.
    nlohmann::json out = "kept";
    JsonTextError e;
    EXPECT_FALSE(ParseJsonText(c.text, out, e)) << c.text.substr(0, 40);
    EXPECT_EQ(out, "kept") << "left as it was";
    EXPECT_EQ(e.line, c.line) << c.text.substr(0, 40);
    EXPECT_EQ(e.column, c.column) << c.text.substr(0, 40);
    EXPECT_EQ(e.path, c.path) << c.text.substr(0, 40);
    EXPECT_EQ(e.pointer, c.pointer) << c.text.substr(0, 40);
    EXPECT_EQ(e.reason.rfind(c.reason, 0), 0u) << e.reason;
  }
  // The deepest document that is still taken, and the largest numbers.
  nlohmann::json out;
  JsonTextError e;
  EXPECT_TRUE(ParseJsonText(Deep(kMaxJsonDepth), out, e)) << e.reason;
  // Too small is not out of range: 1e-400 is taken and becomes 0. The last number is the largest
  // unsigned 64-bit integer.
  ASSERT_TRUE(ParseJsonText(R"({"big": 1.7e308, "small": -1.7e308, "tiny": 1e-400, "whole": 18446744073709551615})",
                            out, e))
      << e.reason;
  EXPECT_DOUBLE_EQ(out["big"].get<double>(), 1.7e308);
  EXPECT_EQ(out["tiny"].get<double>(), 0.0);
}

TEST(JsonText, AFileThatIsNotAPlainFileSaysWhatItIs) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("catgame-json-" + std::to_string(::getpid()));
  fs::create_directories(dir / "scene.json");
  std::ofstream(dir / "good.json") << R"({"a": 1})";
  struct Case {
    fs::path path;
    const char* reason;
  };
  const Case cases[] = {
      {dir / "scene.json", "is a folder, not a file"},
      {dir / "missing.json", "no such file"},
      {"/dev/null", "is not a plain file"},
  };
  for (const Case& c : cases) {
    // The second argument is the name shown in messages in place of the real path.
    auto read = ReadJsonFile(c.path.string(), "shown.json");
    ASSERT_FALSE(read.ok()) << c.path;
    EXPECT_EQ(read.message().rfind(std::string("shown.json: ") + c.reason, 0), 0u) << read.message();
  }
  auto good = ReadJsonFile((dir / "good.json").string());
  ASSERT_TRUE(good.ok()) << good.message();
  EXPECT_EQ(good.value()["a"], 1);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace platform
