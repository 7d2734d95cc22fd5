#pragma once

#include "platform/core/World.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace platform {

// Integers by key (floats and texts for the platform's own use). A missing key reads the fallback (0).
// Writes are visible at once; every change is committed by the end of the frame that made it
// (OnEndOfFrame); Save() commits and waits for the disk. A last good copy of the database is kept
// beside it (KeepGoodCopy, at scene loads and when the store closes); a damaged database is moved
// aside with a logged error and the store goes on from that copy, or starts empty when there is none.
//
// Each key holds one kind of value: a getter of another kind reads its fallback, and a setter replaces
// the value and its kind. Reads come from memory; only Commit and Save touch the disk. When the disk
// refuses a write the values stay in memory, the error is logged once, and later commits retry.
// Main thread only, like the rest of the game's own code.
class Preferences : public WorldSystem {
 public:
  // path: a file (its folder is created), or "" for a throw-away in-memory store.
  explicit Preferences(std::string path);
  ~Preferences() override;  // commits what is pending and keeps a good copy
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // $XDG_DATA_HOME/catgame/prefs.sqlite, else ~/.local/share/catgame/prefs.sqlite
  static std::string DefaultPath();

  int GetInt(std::string_view key, int fallback = 0) const;
  void SetInt(std::string_view key, int value);
  float GetFloat(std::string_view key, float fallback = 0) const;
  void SetFloat(std::string_view key, float value);
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  void Commit();  // writes pending changes in one transaction
  void Save();    // Commit, then make it durable (wait for the disk)
  void OnEndOfFrame() override { Commit(); }

  // Commits, then copies the database (SQLite's online backup) into goodCopyPath() by way of a
  // temporary file that is checked before it replaces the last copy: a copy cut off half-way, by a
  // crash or a kill, never stands in for a good one. False, logged, when no copy could be made.
  bool KeepGoodCopy();

  const std::string& path() const { return path_; }
  // "<path>.last-good", or "" for a store in memory.
  std::string goodCopyPath() const { return path_.empty() ? std::string() : path_ + ".last-good"; }
  // The file a damaged database was moved to in this run, or "".
  const std::string& movedAside() const { return movedAside_; }
  // True when this run went on from the last good copy after finding the database damaged.
  bool restoredGoodCopy() const { return restored_; }
  // False when the file could not be opened or created at all; the store then lives in memory only.
  bool persistent() const { return db_ != nullptr && !path_.empty(); }
  // Changes made but not yet committed (they stay pending while the disk refuses them).
  bool HasPendingChanges() const { return clearAll_ || !pending_.empty(); }

  using Value = std::variant<int, float, std::string>;

 private:
  // Why an open failed, and whether the failure means the file itself is damaged.
  struct OpenError {
    std::string reason;
    bool damaged = false;
  };

  std::optional<OpenError> OpenFile();
  std::optional<OpenError> Open();
  bool PutBackGoodCopy(std::string& why);
  std::optional<OpenError> Load();
  void Close();
  std::string MoveAside();
  void Set(std::string_view key, Value value);
  const Value* Find(std::string_view key) const;
  void Write(bool force);
  bool WritePending(std::string& error);
  void ReportWriteFailure(const std::string& error);

  std::string path_;
  std::string movedAside_;
  bool restored_ = false;
  sqlite3* db_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;
  // key -> new value, or nullopt for a deleted key; applied after the table is cleared when clearAll_.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  bool clearAll_ = false;
  bool writeFailing_ = false;
  std::chrono::steady_clock::time_point nextRetry_;
};

}  // namespace platform
