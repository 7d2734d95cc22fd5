#include "platform/device/Preferences.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace platform {

namespace {

namespace fs = std::filesystem;

// Marks the file as ours, so another program's database at this path reads as a wrong schema.
constexpr int kApplicationId = 0x43617450;  // "CatP"
constexpr int kSchemaVersion = 1;
// Another process holding the write lock (a second copy of the game) makes a commit wait this long.
constexpr int kBusyTimeoutMs = 100;
// While the disk refuses writes, frame commits retry at most this often; Save always retries.
constexpr auto kRetryInterval = std::chrono::seconds(1);

bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The message, followed by SQLite's name for the code when that says something more.
std::string WithCode(std::string text, int rc) {
  std::string code = sqlite3_errstr(rc);
  if (text != code) text += " (" + code + ")";
  return text;
}

std::string ErrorText(sqlite3* db, int rc) { return WithCode(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc); }

// One prepared statement, finalized on every path out.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK; }
  int rc() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }
  // SQLITE_ROW, SQLITE_DONE or an error code (kept in rc()).
  int Step() {
    int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) rc_ = rc;
    return rc;
  }
  std::string Text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

// Runs statements that return nothing of interest; the error text on failure.
int Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) error = WithCode(message ? message : sqlite3_errstr(rc), rc);
  sqlite3_free(message);
  return rc;
}

// The first text column of the first row of a one-row pragma, or nullopt with rc set.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, int& rc) {
  Statement s(db, sql);
  if (!s.ok()) {
    rc = s.rc();
    return std::nullopt;
  }
  int step = s.Step();
  if (step == SQLITE_ROW) {
    rc = SQLITE_OK;
    return s.Text(0);
  }
  rc = step == SQLITE_DONE ? SQLITE_OK : step;
  return step == SQLITE_DONE ? std::optional<std::string>("") : std::nullopt;
}

// SQLite itself may act on a companion log while opening a file, so a file that does not even start
// like a database is refused before SQLite sees it.
std::optional<std::string> HeaderProblem(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0) return std::nullopt;
  static constexpr char kMagic[] = "SQLite format 3";  // and its terminating zero
  char header[sizeof kMagic] = {};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;  // unreadable: SQLite reports why
  size_t got = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  if (got != sizeof header || std::memcmp(header, kMagic, sizeof kMagic) != 0)
    return "file is not a database (no SQLite header)";
  return std::nullopt;
}

struct Problem {
  std::string reason;
  bool damaged = false;
};

// Why a database is not a good preference database, or nullopt; `fresh` when it holds no table yet.
// Only reads.
std::optional<Problem> Verify(sqlite3* db, bool& fresh) {
  {
    Statement check(db, "PRAGMA quick_check");
    if (!check.ok()) return Problem{ErrorText(db, check.rc()), IsDamage(check.rc())};
    int step = check.Step();
    if (step != SQLITE_ROW) return Problem{ErrorText(db, check.rc()), IsDamage(check.rc())};
    std::string first = check.Text(0);
    if (first != "ok") {
      // The first finding is enough to name the damage.
      if (size_t end = first.find('\n', first.find('\n') + 1); end != std::string::npos) first.resize(end);
      for (char& c : first)
        if (c == '\n') c = ' ';
      return Problem{"integrity check failed: " + first, true};
    }
  }

  int rc = SQLITE_OK;
  std::optional<std::string> appId = QueryText(db, "PRAGMA application_id", rc);
  if (!appId) return Problem{ErrorText(db, rc), IsDamage(rc)};
  const bool ours = std::atoi(appId->c_str()) == kApplicationId;
  if (!ours && std::atoi(appId->c_str()) != 0)
    return Problem{"not a preference database (application id " + *appId + ")", true};

  std::vector<std::string> columns;
  bool keyIsPrimary = false;
  {
    Statement info(db, "PRAGMA table_info(prefs)");
    if (!info.ok()) return Problem{ErrorText(db, info.rc()), IsDamage(info.rc())};
    int step;
    while ((step = info.Step()) == SQLITE_ROW) {
      columns.push_back(info.Text(1));
      if (info.Text(1) == "key") keyIsPrimary = sqlite3_column_int(info.get(), 5) == 1;
    }
    if (step != SQLITE_DONE) return Problem{ErrorText(db, info.rc()), IsDamage(info.rc())};
  }

  if (columns.empty()) {
    if (ours) return Problem{"the table prefs is missing", true};
    std::optional<std::string> tables =
        QueryText(db, "SELECT count(*) FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'", rc);
    if (!tables) return Problem{ErrorText(db, rc), IsDamage(rc)};
    if (*tables != "0") return Problem{"not a preference database (it holds other tables)", true};
  } else if (columns != std::vector<std::string>{"key", "value"} || !keyIsPrimary) {
    return Problem{"the table prefs has the wrong columns", true};
  }

  fresh = columns.empty();
  return std::nullopt;
}

std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

}  // namespace

Preferences::Preferences(std::string path) : path_(std::move(path)) {
  if (path_.empty()) {
    // Same code path as a file, minus the disk.
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        Open()) {
      Log::Error("Preferences: could not create the in-memory store");
      Close();
    }
    return;
  }

  std::error_code ec;
  if (fs::exists(path_, ec) && !fs::is_regular_file(path_, ec)) {
    Log::Errorf("Preferences: {} is not a file; preferences of this run will not be kept", path_);
    return;
  }
  fs::path folder = fs::path(path_).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) {
    Log::Errorf("Preferences: cannot create the folder {} ({}); preferences of this run will not be kept",
                folder.string(), ec.message());
    return;
  }

  std::optional<OpenError> error = OpenFile();
  if (!error) return;

  Close();
  values_.clear();
  if (!error->damaged) {
    // Not the file's fault (locked, no permission): leave it exactly as it is.
    Log::Errorf("Preferences: cannot open {} ({}); preferences of this run will not be kept", path_,
                error->reason);
    return;
  }
  std::string moved = MoveAside();
  if (moved.empty()) {
    Log::Errorf("Preferences: {} is damaged ({}) and could not be moved aside; preferences of this run will "
                "not be kept",
                path_, error->reason);
    return;
  }
  movedAside_ = moved;

  std::string noCopy;
  restored_ = PutBackGoodCopy(noCopy);
  std::optional<OpenError> reopened = OpenFile();
  if (reopened && restored_) {
    // The copy passed its check but does not open: it goes, and the store starts empty.
    Close();
    values_.clear();
    fs::remove(path_, ec);
    restored_ = false;
    noCopy = "the last good copy " + goodCopyPath() + " does not open: " + reopened->reason;
    reopened = OpenFile();
  }
  if (restored_)
    Log::Errorf("Preferences: {} is damaged ({}); moved it to {} and went on from the last good copy {}", path_,
                error->reason, moved, goodCopyPath());
  else
    Log::Errorf("Preferences: {} is damaged ({}); moved it to {} and started empty ({})", path_, error->reason, moved,
                noCopy);
  if (reopened) {
    Log::Errorf("Preferences: cannot create {} ({}); preferences of this run will not be kept", path_,
                reopened->reason);
    Close();
    values_.clear();
    restored_ = false;
  }
}

// Opens the file at path_ (creating it when missing) and reads it.
std::optional<Preferences::OpenError> Preferences::OpenFile() {
  if (std::optional<std::string> problem = HeaderProblem(path_)) return OpenError{*problem, true};
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return OpenError{ErrorText(db_, rc), IsDamage(rc)};
  return Open();
}

// Puts the last good copy where the database belongs, when there is one that passes the checks.
// False, with the reason, when there is none.
bool Preferences::PutBackGoodCopy(std::string& why) {
  const std::string good = goodCopyPath();
  std::error_code ec;
  if (!fs::is_regular_file(good, ec)) {
    why = "there is no good copy";
    return false;
  }
  if (std::optional<std::string> problem = HeaderProblem(good)) {
    why = "the last good copy " + good + " is damaged too: " + *problem;
    return false;
  }
  sqlite3* copy = nullptr;
  int rc = sqlite3_open_v2(good.c_str(), &copy, SQLITE_OPEN_READONLY, nullptr);
  std::optional<Problem> problem;
  bool fresh = false;
  if (rc != SQLITE_OK)
    problem = Problem{ErrorText(copy, rc), true};
  else
    problem = Verify(copy, fresh);
  sqlite3_close_v2(copy);
  if (problem) {
    why = "the last good copy " + good + " is damaged too: " + problem->reason;
    return false;
  }
  // Copied, not moved: the copy stays the last good one until the next is taken.
  const std::string temporary = path_ + ".restoring";
  fs::copy_file(good, temporary, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(temporary, path_, ec);
  if (ec) {
    why = "the last good copy " + good + " could not be put in place: " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

Preferences::~Preferences() {
  Commit();
  if (persistent()) KeepGoodCopy();
  Close();
}

std::string Preferences::DefaultPath() {
  fs::path base;
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    base = xdg;
  else
    base = fs::path(HomeDirectory()) / ".local" / "share";
  return (base / "catgame" / "prefs.sqlite").string();
}

// Configures the connection, checks the file and its schema, and reads every value into memory.
std::optional<Preferences::OpenError> Preferences::Open() {
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  std::string error;

  bool fresh = false;
  if (auto problem = Verify(db_, fresh)) return OpenError{problem->reason, problem->damaged};
  int rc = SQLITE_OK;

  // Only now that the file is known to be ours may it be changed. WAL with NORMAL sync: a commit is
  // in the log before it returns, so killing the process loses no committed change; only Save waits
  // for the disk itself.
  if (!QueryText(db_, "PRAGMA journal_mode=WAL", rc)) return OpenError{ErrorText(db_, rc), IsDamage(rc)};
  if (Exec(db_, "PRAGMA synchronous=NORMAL", error) != SQLITE_OK) return OpenError{error, false};

  if (fresh) {
    static const std::string create =
        "BEGIN;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
        "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
        "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";"
        "COMMIT;";
    if (Exec(db_, create.c_str(), error) != SQLITE_OK) {
      std::string ignored;
      Exec(db_, "ROLLBACK", ignored);
      return OpenError{error, false};
    }
    return std::nullopt;
  }
  return Load();
}

std::optional<Preferences::OpenError> Preferences::Load() {
  Statement select(db_, "SELECT key, value FROM prefs");
  if (!select.ok()) return OpenError{ErrorText(db_, select.rc()), IsDamage(select.rc())};
  int step;
  while ((step = select.Step()) == SQLITE_ROW) {
    std::string key = select.Text(0);
    sqlite3_stmt* s = select.get();
    switch (sqlite3_column_type(s, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(s, 1);
        if (v < INT_MIN || v > INT_MAX) {
          Log::Warningf("Preferences: {}: the value of \"{}\" ({}) is out of range; it reads as missing", path_,
                        key, v);
          continue;
        }
        values_[key] = static_cast<int>(v);
        break;
      }
      case SQLITE_FLOAT:
        values_[key] = static_cast<float>(sqlite3_column_double(s, 1));
        break;
      case SQLITE_TEXT:
        values_[key] = select.Text(1);
        break;
      default:
        // Left in the file untouched; a later write of the key replaces it.
        Log::Warningf("Preferences: {}: the value of \"{}\" is not a number or a text; it reads as missing",
                      path_, key);
        break;
    }
  }
  if (step != SQLITE_DONE) return OpenError{ErrorText(db_, select.rc()), IsDamage(select.rc())};
  return std::nullopt;
}

void Preferences::Close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Renames the file and its companions to "<path>.damaged-<n>" with the first n free for all of them,
// so the moved database still opens with its own log. The new name, or "" when the rename failed.
std::string Preferences::MoveAside() {
  static const char* const kCompanions[] = {"-wal", "-shm", "-journal"};
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    std::string target = path_ + ".damaged-" + std::to_string(n);
    bool taken = fs::exists(target, ec);
    for (const char* suffix : kCompanions) taken = taken || fs::exists(target + suffix, ec);
    if (taken) continue;
    fs::rename(path_, target, ec);
    if (ec) {
      Log::Errorf("Preferences: cannot rename {} to {} ({})", path_, target, ec.message());
      return "";
    }
    for (const char* suffix : kCompanions) {
      std::string companion = path_ + suffix;
      if (!fs::exists(companion, ec)) continue;
      fs::rename(companion, target + suffix, ec);
      if (ec) {
        // A stale log left beside a new database would be replayed into it: remove it instead.
        Log::Errorf("Preferences: cannot rename {} ({}); removing it", companion, ec.message());
        fs::remove(companion, ec);
      }
    }
    return target;
  }
  return "";
}

// ---- Values ----

const Preferences::Value* Preferences::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int Preferences::GetInt(std::string_view key, int fallback) const {
  const Value* v = Find(key);
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
  const Value* v = Find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  const Value* v = Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(fallback);
}

bool Preferences::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void Preferences::SetInt(std::string_view key, int value) { Set(key, value); }

void Preferences::SetFloat(std::string_view key, float value) {
  // SQLite stores NaN as NULL, which would make the whole commit fail.
  if (std::isnan(value)) {
    Log::Warningf("Preferences: SetFloat(\"{}\") with NaN ignored", key);
    return;
  }
  Set(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void Preferences::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  if (it == values_.end())
    values_.emplace(std::string(key), value);
  else
    it->second = value;
  pending_.insert_or_assign(std::string(key), std::move(value));
}

void Preferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  pending_.insert_or_assign(std::string(key), std::nullopt);
}

void Preferences::DeleteAll() {
  values_.clear();
  pending_.clear();
  clearAll_ = true;
}

// ---- Writing ----

bool Preferences::WritePending(std::string& error) {
  if (Exec(db_, "BEGIN IMMEDIATE", error) != SQLITE_OK) return false;
  auto fail = [&](int rc) {
    error = ErrorText(db_, rc);
    std::string ignored;
    Exec(db_, "ROLLBACK", ignored);
    return false;
  };
  if (clearAll_) {
    if (int rc = Exec(db_, "DELETE FROM prefs", error); rc != SQLITE_OK) return fail(rc);
  }
  Statement upsert(db_,
                   "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  Statement remove(db_, "DELETE FROM prefs WHERE key = ?1");
  if (!upsert.ok()) return fail(upsert.rc());
  if (!remove.ok()) return fail(remove.rc());

  for (const auto& [key, value] : pending_) {
    Statement& s = value ? upsert : remove;
    sqlite3_stmt* stmt = s.get();
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
      if (const int* i = std::get_if<int>(&*value))
        sqlite3_bind_int(stmt, 2, *i);
      else if (const float* f = std::get_if<float>(&*value))
        sqlite3_bind_double(stmt, 2, *f);
      else {
        const std::string& text = std::get<std::string>(*value);
        sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      }
    }
    if (s.Step() != SQLITE_DONE) return fail(s.rc());
  }
  if (int rc = Exec(db_, "COMMIT", error); rc != SQLITE_OK) return fail(rc);
  return true;
}

void Preferences::ReportWriteFailure(const std::string& error) {
  // Once per failing stretch: a full disk would otherwise log every frame.
  if (writeFailing_) return;
  writeFailing_ = true;
  Log::Errorf("Preferences: cannot write to {} ({}); the values stay in memory and are written when it "
              "works again",
              path_, error);
}

void Preferences::Commit() { Write(false); }

void Preferences::Write(bool force) {
  if (!HasPendingChanges()) return;
  if (!db_) {
    // Memory only: nothing to write to.
    pending_.clear();
    clearAll_ = false;
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  if (writeFailing_ && !force && now < nextRetry_) return;
  std::string error;
  if (WritePending(error)) {
    pending_.clear();
    clearAll_ = false;
    if (writeFailing_) {
      writeFailing_ = false;
      Log::Infof("Preferences: writing to {} works again", path_);
    }
  } else {
    nextRetry_ = now + kRetryInterval;
    ReportWriteFailure(error);
  }
}

void Preferences::Save() {
  Write(true);
  if (!db_ || HasPendingChanges()) return;
  // A full checkpoint syncs the log, copies it into the database and syncs that: durable from here on.
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
  if (rc != SQLITE_OK)
    Log::Errorf("Preferences: cannot flush {} to the disk ({})", path_, ErrorText(db_, rc));
}

// ---- The last good copy ----

namespace {

// Removes a database file and the logs SQLite may have left beside it.
void RemoveDatabaseFile(const std::string& path) {
  std::error_code ec;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(path + suffix, ec);
}

// Waits for the disk to hold the file (or the folder's list of names).
bool SyncToDisk(const std::string& path, bool folder) {
  int fd = ::open(path.c_str(), folder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

bool Preferences::KeepGoodCopy() {
  if (!persistent()) return false;
  Commit();
  // The disk refuses writes: what it holds is not what the player has; keep the last copy.
  if (HasPendingChanges()) return false;
  const std::string good = goodCopyPath();
  const std::string temporary = good + ".tmp";
  // A copy cut off by a crash or a kill is never looked at again.
  RemoveDatabaseFile(temporary);

  sqlite3* copy = nullptr;
  auto fail = [&](const std::string& why) {
    if (copy) sqlite3_close_v2(copy);
    RemoveDatabaseFile(temporary);
    Log::Errorf("Preferences: cannot keep a good copy of {} ({}); the last one stays", path_, why);
    return false;
  };
  int rc = sqlite3_open_v2(temporary.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(ErrorText(copy, rc));
  sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
  if (!backup) return fail(ErrorText(copy, sqlite3_errcode(copy)));
  rc = sqlite3_backup_step(backup, -1);
  int finished = sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) return fail(ErrorText(db_, rc));
  if (finished != SQLITE_OK) return fail(ErrorText(copy, finished));
  // The copy takes the database's log mode along; a file standing on its own has none beside it.
  std::optional<std::string> mode = QueryText(copy, "PRAGMA journal_mode=DELETE", rc);
  if (!mode) return fail(ErrorText(copy, rc));
  bool fresh = false;
  if (std::optional<Problem> problem = Verify(copy, fresh)) return fail("the copy failed its check: " + problem->reason);
  rc = sqlite3_close_v2(copy);
  copy = nullptr;
  if (rc != SQLITE_OK) return fail(sqlite3_errstr(rc));
  if (!SyncToDisk(temporary, false)) return fail(std::string("cannot flush the copy: ") + std::strerror(errno));
  std::error_code ec;
  fs::rename(temporary, good, ec);
  if (ec) return fail("cannot put the copy in place: " + ec.message());
  fs::path folder = fs::path(good).parent_path();
  SyncToDisk(folder.empty() ? "." : folder.string(), true);
  return true;
}

}  // namespace platform
