#pragma once

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace services {

// Appends one JSON document per line to a file; what the hosts write the recorders to.
class JsonLinesWriter {
 public:
  // An empty path writes nothing. A file that cannot be opened is a logged error, once.
  explicit JsonLinesWriter(std::string path = {});
  void Open(std::string path);
  void Write(const nlohmann::json& line);
  const std::string& path() const { return path_; }

 private:
  std::mutex mutex_;
  std::string path_;
  std::ofstream out_;
};

}  // namespace services
