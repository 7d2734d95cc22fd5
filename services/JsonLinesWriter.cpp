#include "services/JsonLinesWriter.h"

#include <filesystem>

#include "platform/core/Log.h"

namespace services {

JsonLinesWriter::JsonLinesWriter(std::string path) { Open(std::move(path)); }

void JsonLinesWriter::Open(std::string path) {
  std::lock_guard lock(mutex_);
  out_.close();
  path_ = std::move(path);
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::path p(path_);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  out_.open(path_, std::ios::app);
  if (!out_) platform::Log::Error(path_ + ": cannot be opened for writing; nothing will be written there");
}

void JsonLinesWriter::Write(const nlohmann::json& line) {
  std::lock_guard lock(mutex_);
  if (!out_.is_open() || !out_) return;
  // Text from the game need not be UTF-8; a bad byte is replaced rather than thrown over.
  out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
}

}  // namespace services
