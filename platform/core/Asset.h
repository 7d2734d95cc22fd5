#pragma once

#include <string>
#include <string_view>

namespace platform {

// Shared data that lives for the whole run (materials, textures, clips, curves...). Each kind
// names itself with a static kKind so data can ask for it by name.
class Asset {
 public:
  explicit Asset(std::string name) : name_(std::move(name)) {}
  virtual ~Asset() = default;
  const std::string& Name() const { return name_; }
  virtual std::string_view Kind() const = 0;

 private:
  std::string name_;
};

}  // namespace platform
