#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace platform {

// Why some data could not be loaded: the file, the JSON path inside it and the reason.
struct LoadError {
  std::string file;    // relative to the assets folder when it came from there
  std::string path;    // "objects[2].components[0].fields.speed"; empty for the whole file
  std::string reason;
  std::string context;  // where the file was used from, for templates: "placed by ..."

  std::string Message() const;
};

// A loaded value or the error that stopped it. Loading never throws at the game.
template <class T>
class [[nodiscard]] LoadResult {
 public:
  LoadResult(T value) : v_(std::move(value)) {}
  LoadResult(LoadError error) : v_(std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  const LoadError& error() const { return std::get<1>(v_); }
  std::string message() const { return ok() ? std::string() : error().Message(); }

 private:
  std::variant<T, LoadError> v_;
};

template <>
class [[nodiscard]] LoadResult<void> {
 public:
  LoadResult() = default;
  LoadResult(LoadError error) : error_(std::move(error)) {}

  bool ok() const { return !error_; }
  explicit operator bool() const { return ok(); }
  const LoadError& error() const { return *error_; }
  std::string message() const { return ok() ? std::string() : error_->Message(); }

 private:
  std::optional<LoadError> error_;
};

}  // namespace platform
