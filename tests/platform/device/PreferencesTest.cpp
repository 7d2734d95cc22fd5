#include "platform/device/Preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string; the damage tests use that to tell whether a log lies
// beside the database.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content, and the stream closes on return, so the next reader sees all the
// bytes. It does not create folders: the parent must exist.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on the file through a connection of its own, as another program would.
void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before sqlite3_free releases it, and the connection is closed before the
  // assertion, which returns from the function on failure.
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// All the parts must occur in one and the same Error line; parts spread over two lines do not
// count.
bool LoggedErrorMentioning(const LogCapture& log, const std::vector<std::string>& parts) {
  for (const LogLine& line : log.Lines()) {
    if (line.level != LogLevel::Error) continue;
    bool all = true;
    for (const std::string& p : parts) all = all && line.text.find(p) != std::string::npos;
    if (all) return true;
  }
  return false;
}

class PreferencesFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The two inner folders do not exist yet. Opening a store creates them, but a test that writes
    // the file first has to create them itself.
    path_ = dir_ + "/nested/folder/prefs.sqlite";
  }
  // Runs after the test body's locals are destroyed, so its stores have closed their files by now.
  void TearDown() override { fs::remove_all(dir_); }

  std::string dir_;
  std::string path_;
};

TEST(Preferences, MissingKeyReadsFallbackAndWritesAreVisibleAtOnce) {
  Preferences prefs("");
  EXPECT_EQ(prefs.GetInt("Quest"), 0);
  EXPECT_EQ(prefs.GetInt("Quest", 7), 7);
  EXPECT_FALSE(prefs.HasKey("Quest"));

  prefs.SetInt("Quest", 3);
  EXPECT_EQ(prefs.GetInt("Quest"), 3);
  EXPECT_TRUE(prefs.HasKey("Quest"));
  prefs.SetInt("Quest", -4);
  // The fallback 9 differs from the stored -4, so a value wrongly taken for missing would show.
  EXPECT_EQ(prefs.GetInt("Quest", 9), -4);

  // A key holds one kind: reading it as another reads the fallback; writing replaces the kind.
  EXPECT_EQ(prefs.GetFloat("Quest", 1.5f), 1.5f);
  EXPECT_EQ(prefs.GetString("Quest", "none"), "none");
  prefs.SetString("Quest", "done");
  // Back to the default fallback 0: the string replaced the -4 rather than being kept beside it.
  EXPECT_EQ(prefs.GetInt("Quest"), 0);
  EXPECT_EQ(prefs.GetString("Quest"), "done");

  prefs.DeleteKey("Quest");
  EXPECT_FALSE(prefs.HasKey("Quest"));
  EXPECT_EQ(prefs.GetInt("Quest"), 0);
}

TEST_F(PreferencesFile, EndOfFrameCommitsWithoutSaveAndFolderIsCreated) {
  World world;
  auto& prefs = world.AddSystem<Preferences>(path_);
  EXPECT_TRUE(fs::is_directory(dir_ + "/nested/folder"));
  EXPECT_TRUE(prefs.persistent());

  prefs.SetInt("CatCoins", 120);
  prefs.SetInt("PlayerCat3", 1);
  // Nothing here calls Commit or Save; finishing the frame must do it.
  world.Step(0.02f);
  EXPECT_FALSE(prefs.HasPendingChanges());

  // A second reader sees the frame's changes while the first store is still open: they are committed.
  Preferences other(path_);
  EXPECT_EQ(other.GetInt("CatCoins"), 120);
  EXPECT_EQ(other.GetInt("PlayerCat3"), 1);
  EXPECT_EQ(other.movedAside(), "");
}

TEST_F(PreferencesFile, ValuesOfEveryKindRoundTrip) {
  // The length 6 is given (a, NUL, b, space and two bytes of é) because a string built from the
  // bare literal would end at the NUL, after one character.
  const std::string binaryText("a\0b \xC3\xA9", 6);
  {
    // No Commit before the scope ends, so the destructor has to write the pending values.
    Preferences prefs(path_);
    prefs.SetInt("max", std::numeric_limits<int>::max());
    prefs.SetInt("min", std::numeric_limits<int>::min());
    prefs.SetFloat("volume", 0.3f);
    prefs.SetFloat("far", std::numeric_limits<float>::infinity());
    prefs.SetFloat("bad", std::nanf(""));  // refused, and must not block the rest of the commit
    prefs.SetString("name", binaryText);
    prefs.SetString("empty", "");
    prefs.SetInt("ключ", 5);
  }
  Preferences prefs(path_);
  EXPECT_EQ(prefs.GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(prefs.GetInt("min"), std::numeric_limits<int>::min());
  // Exact equality is meant: a float widened to SQLite's double and narrowed back keeps its value.
  EXPECT_EQ(prefs.GetFloat("volume"), 0.3f);
  EXPECT_EQ(prefs.GetFloat("far"), std::numeric_limits<float>::infinity());
  EXPECT_FALSE(prefs.HasKey("bad"));
  EXPECT_EQ(prefs.GetString("name"), binaryText);
  EXPECT_TRUE(prefs.HasKey("empty"));
  // The fallback "x" tells a stored empty string from a missing key.
  EXPECT_EQ(prefs.GetString("empty", "x"), "");
  EXPECT_EQ(prefs.GetInt("ключ"), 5);
}

TEST_F(PreferencesFile, DeletionsPersist) {
  {
    Preferences prefs(path_);
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    // Puts both keys in the file first, so the deletion must remove a stored row and not just
    // cancel a pending write.
    prefs.Commit();
    prefs.DeleteKey("a");
  }
  {
    Preferences prefs(path_);
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetInt("b"), 2);
    // Cleared and refilled within one commit: only the new key survives.
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("b"));
    prefs.SetInt("c", 3);
    prefs.Commit();
  }
  Preferences prefs(path_);
  EXPECT_FALSE(prefs.HasKey("b"));
  EXPECT_EQ(prefs.GetInt("c"), 3);
}

TEST_F(PreferencesFile, SaveLeavesEverythingInTheDatabaseFileItself) {
  Preferences prefs(path_);
  prefs.SetInt("Rating", 5);
  prefs.Save();
  // A copy of the main file alone, without its log, must hold the value: Save checkpointed it.
  const std::string copy = dir_ + "/copy.sqlite";
  // Copied while prefs is still open, because SQLite also checkpoints when the last connection
  // closes and that would hide a Save that did not.
  fs::copy_file(path_, copy);
  Preferences reopened(copy);
  EXPECT_EQ(reopened.GetInt("Rating"), 5);
}

// A writer that sets keys every frame until it is killed; each finished frame is reported on a pipe.
class FrameWriter : public Component {
 public:
  // "Frame" holds the latest frame and the numbered key its own record: frame 7 writes Frame = 7
  // and Frame7 = 21. The reader can therefore check every frame, not just the last.
  void Update() override {
    auto* prefs = world().Get<Preferences>();
    const int frame = static_cast<int>(world().time().frameCount);
    prefs->SetInt("Frame", frame);
    prefs->SetInt("Frame" + std::to_string(frame), frame * 3);
  }
};

TEST_F(PreferencesFile, ProcessKilledMidRunLosesNoFinishedFrame) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child never returns into the test framework.
    try {
      close(fds[0]);
      World world;
      world.AddSystem<Preferences>(path_);
      world.CreateObject("Writer")->AddComponent<FrameWriter>();
      for (;;) {
        world.Step(1.0f / 60);
        int frame = static_cast<int>(world.time().frameCount);
        // Sent after Step has returned, so a number on the pipe stands for a frame whose commit is
        // over. An int is small enough for a pipe write to be atomic, so the reader gets whole
        // numbers.
        if (write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(1);
      }
    } catch (...) {
      // _exit skips the exit handlers and buffered output copied from the parent by fork.
      _exit(2);
    }
  }
  // The parent must drop its own write end, or the draining read after the kill would wait forever
  // instead of reaching end of file.
  close(fds[1]);
  int frame = 0;
  int lastFinished = 0;
  while (lastFinished < 300 && read(fds[0], &frame, sizeof frame) == sizeof frame) lastFinished = frame;
  kill(child, SIGKILL);
  // Frames that finished before the kill landed count too.
  while (read(fds[0], &frame, sizeof frame) == sizeof frame) lastFinished = frame;
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Tells the intended kill from a child that ended by itself through _exit with 1 or 2; in that
  // case the pipe closes early and the first loop stops short.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer died early: " << status;
  ASSERT_GE(lastFinished, 300);

  LogCapture log;
  Preferences prefs(path_);
  EXPECT_EQ(prefs.movedAside(), "");
  EXPECT_TRUE(log.Lines().empty());
  // May be larger than lastFinished: the kill can land after a commit but before its number is
  // sent.
  EXPECT_GE(prefs.GetInt("Frame"), lastFinished);
  int missing = 0;
  // Counts the gaps so that a bad run gives one message rather than hundreds. Frame 5, for
  // example, must read 15.
  for (int f = 1; f <= lastFinished; ++f)
    if (prefs.GetInt("Frame" + std::to_string(f)) != f * 3) ++missing;
  EXPECT_EQ(missing, 0) << "of " << lastFinished << " finished frames";
}

// Builds a preference database with enough rows to span several pages, then damages one of them.
void WriteDatabaseWithBrokenPage(const std::string& path) {
  {
    Preferences prefs(path);
    // 400 values of 200 characters are at least 80,000 bytes, well over the three 4096-byte pages
    // asserted below.
    for (int i = 0; i < 400; ++i) prefs.SetString("key" + std::to_string(i), std::string(200, 'x'));
    // Moves the rows from the log into the main file, which is the file read and damaged next.
    prefs.Save();
  }
  std::string bytes = ReadFile(path);
  ASSERT_GT(bytes.size(), 3u * 4096);
  // Overwrites bytes 4112 to 8191, the second 4096-byte page except its first 16 bytes. The file
  // header in the first page stays whole, so the file still passes for a database and the damage
  // takes an integrity check to find.
  for (size_t i = 4096 + 16; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
  WriteFile(path, bytes);
}

// One way to spoil the file. make runs before any store under test opens the path and expects the
// parent folder to exist.
struct DamageCase {
  const char* name;
  void (*make)(const std::string& path);
  const char* reason;  // part of the logged error
};

// The first two files are broken as databases. The last two are valid SQLite files whose tables
// are not the store's: one lacks a prefs table, the other has it with different columns.
const DamageCase kDamageCases[] = {
    // With a log beside it, which must go along rather than be replayed into the new database.
    {"Garbage",
     [](const std::string& p) {
       WriteFile(p, std::string(5000, 'G'));
       WriteFile(p + "-wal", std::string(3000, 'W'));
     },
     "not a database"},
    {"BrokenPage", WriteDatabaseWithBrokenPage, "integrity check failed"},
    {"OtherProgramsDatabase", [](const std::string& p) { RunSql(p, "CREATE TABLE scores(name, points)"); },
     "other tables"},
    {"WrongColumns", [](const std::string& p) { RunSql(p, "CREATE TABLE prefs(k TEXT PRIMARY KEY, v)"); },
     "wrong columns"},
};

class DamagedDatabase : public PreferencesFile, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedDatabase, IsMovedAsideWithALoggedErrorAndTheStoreStartsEmpty) {
  fs::create_directories(fs::path(path_).parent_path());
  GetParam().make(path_);
  fs::remove(path_ + ".last-good");  // with no good copy to go on from
  const std::string original = ReadFile(path_);
  const std::string originalWal = ReadFile(path_ + "-wal");
  const std::string aside = path_ + ".damaged-1";

  {
    LogCapture log;
    Preferences prefs(path_);
    EXPECT_EQ(prefs.movedAside(), aside);
    EXPECT_TRUE(LoggedErrorMentioning(log, {path_, aside, GetParam().reason}));
    // Moved untouched, with its log, so nothing in it is lost.
    EXPECT_TRUE(ReadFile(aside) == original);
    if (!originalWal.empty()) {
      EXPECT_TRUE(ReadFile(aside + "-wal") == originalWal);
      EXPECT_FALSE(ReadFile(path_ + "-wal") == originalWal);
    }
    EXPECT_FALSE(prefs.HasKey("key1"));
    prefs.SetInt("GameTut", 1);
  }
  {
    Preferences prefs(path_);
    EXPECT_EQ(prefs.movedAside(), "");
    EXPECT_EQ(prefs.GetInt("GameTut"), 1);
  }
  // Damaged again: the earlier copy is kept and the next number is used.
  WriteFile(path_, "garbage");
  fs::remove(path_ + "-wal");
  fs::remove(path_ + "-shm");
  Preferences prefs(path_);
  EXPECT_EQ(prefs.movedAside(), path_ + ".damaged-2");
  EXPECT_TRUE(ReadFile(aside) == original);
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Preferences, DamagedDatabase, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The player's progress, with enough rows to span many pages.
void WriteProgress(const std::string& path, int quest) {
  Preferences prefs(path);
  prefs.SetInt("CatCoins", 500);
  prefs.SetInt("Quest", quest);
  for (int i = 0; i < 400; ++i) prefs.SetString("key" + std::to_string(i), std::string(200, 'x'));
}

struct RealDamage {
  const char* name;
  void (*damage)(const std::string& path);
};

const RealDamage kRealDamage[] = {
    {"Truncated", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
    {"OverwrittenPages",
     [](const std::string& p) {
       std::string bytes = ReadFile(p);
       for (size_t i = 4096; i < 3 * 4096 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
       WriteFile(p, bytes);
     }},
    {"NotADatabase", [](const std::string& p) { WriteFile(p, "Quest=3\nCatCoins=500\n"); }},
};

class DamagedWithAGoodCopy : public PreferencesFile, public ::testing::WithParamInterface<RealDamage> {};

TEST_P(DamagedWithAGoodCopy, GoesOnFromTheCopyAndKeepsTheDamagedFileAside) {
  WriteProgress(path_, 3);  // the store keeps its copy when it closes
  ASSERT_TRUE(fs::exists(path_ + ".last-good"));
  GetParam().damage(path_);
  const std::string damaged = ReadFile(path_);
  const std::string aside = path_ + ".damaged-1";
  {
    LogCapture log;
    Preferences prefs(path_);
    EXPECT_TRUE(prefs.restoredGoodCopy());
    EXPECT_EQ(prefs.movedAside(), aside);
    EXPECT_TRUE(LoggedErrorMentioning(log, {path_, aside, "last good copy", path_ + ".last-good"}));
    EXPECT_TRUE(ReadFile(aside) == damaged);
    EXPECT_EQ(prefs.GetInt("CatCoins"), 500);
    EXPECT_EQ(prefs.GetInt("Quest"), 3);
    EXPECT_EQ(prefs.GetString("key399"), std::string(200, 'x'));
    prefs.SetInt("Quest", 4);
  }
  // The restored database is the database from now on.
  LogCapture log;
  Preferences prefs(path_);
  EXPECT_FALSE(prefs.restoredGoodCopy());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(prefs.GetInt("Quest"), 4);
}

INSTANTIATE_TEST_SUITE_P(Preferences, DamagedWithAGoodCopy, ::testing::ValuesIn(kRealDamage),
                         [](const auto& info) { return std::string(info.param.name); });

// A copy damaged as well is not taken: the store starts empty and says why.
TEST_F(PreferencesFile, ADamagedGoodCopyIsNotTaken) {
  for (const RealDamage& d : kRealDamage) {
    fs::remove_all(dir_);
    WriteProgress(path_, 3);
    d.damage(path_);
    d.damage(path_ + ".last-good");
    LogCapture log;
    Preferences prefs(path_);
    EXPECT_FALSE(prefs.restoredGoodCopy()) << d.name;
    EXPECT_FALSE(prefs.HasKey("Quest")) << d.name;
    EXPECT_TRUE(LoggedErrorMentioning(log, {path_, "started empty", path_ + ".last-good", "damaged too"})) << d.name;
  }
}

// A copy is taken whole or not at all: whatever moment a kill lands, the copy that is left is the
// one before or the one being made, and the damaged database goes on from it.
TEST_F(PreferencesFile, AKillDuringTheCopyLeavesTheLastCopyOrTheNewOne) {
  WriteProgress(path_, 0);
  {
    Preferences prefs(path_);  // big enough that a copy takes a while
    for (int i = 0; i < 6000; ++i) prefs.SetString("pad" + std::to_string(i), std::string(900, 'p'));
  }
  int midCopy = 0;
  for (int round = 0; round < 12; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      try {
        Preferences prefs(path_);
        for (int generation = 1;; ++generation) {
          prefs.SetInt("Generation", generation);
          if (!prefs.KeepGoodCopy()) _exit(1);
          if (write(fds[1], &generation, sizeof generation) != sizeof generation) _exit(1);
        }
      } catch (...) {
        _exit(2);
      }
    }
    close(fds[1]);
    int generation = 0, last = 0;
    while (last < 1 && read(fds[0], &generation, sizeof generation) == sizeof generation) last = generation;
    usleep(static_cast<useconds_t>(3000 * round));
    kill(child, SIGKILL);
    while (read(fds[0], &generation, sizeof generation) == sizeof generation) last = generation;
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the copier died early: " << status;
    midCopy += fs::exists(path_ + ".last-good.tmp");

    // The main database is lost; what the copy holds must be whole.
    WriteFile(path_, "lost");
    fs::remove(path_ + "-wal");
    fs::remove(path_ + "-shm");
    {
      Preferences prefs(path_);
      ASSERT_TRUE(prefs.restoredGoodCopy()) << "round " << round;
      EXPECT_GE(prefs.GetInt("Generation"), last) << "round " << round;
      EXPECT_LE(prefs.GetInt("Generation"), last + 1) << "round " << round;
      EXPECT_EQ(prefs.GetInt("CatCoins"), 500);
      EXPECT_EQ(prefs.GetString("pad5999"), std::string(900, 'p')) << "round " << round;
    }
    for (const auto& entry : fs::directory_iterator(fs::path(path_).parent_path()))
      if (entry.path().string().find(".damaged-") != std::string::npos) fs::remove(entry.path());
  }
  EXPECT_GT(midCopy, 0) << "no kill landed in the middle of a copy";
}

TEST_F(PreferencesFile, EmptyFileIsAFreshStoreNotDamage) {
  fs::create_directories(fs::path(path_).parent_path());
  // SQLite treats a file of zero bytes as a new database, so there is nothing to keep or report.
  WriteFile(path_, "");
  LogCapture log;
  Preferences prefs(path_);
  EXPECT_EQ(prefs.movedAside(), "");
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(prefs.persistent());
}

TEST_F(PreferencesFile, DatabaseLockedByAnotherProgramIsLeftAlone) {
  {
    Preferences prefs(path_);
    prefs.SetInt("Env", 2);
  }
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &holder), SQLITE_OK);
  // In WAL mode BEGIN EXCLUSIVE alone still lets readers in; the exclusive locking mode, set
  // first, shuts them out too.
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    LogCapture log;
    Preferences prefs(path_);
    EXPECT_EQ(prefs.movedAside(), "");
    // A lock is not damage: the store falls back to memory and the file stays where it is.
    EXPECT_FALSE(prefs.persistent());
    EXPECT_TRUE(LoggedErrorMentioning(log, {path_, "cannot open"}));
    prefs.SetInt("Env", 5);  // kept in memory for this run only
    EXPECT_EQ(prefs.GetInt("Env"), 5);
  }
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  Preferences prefs(path_);
  // The 2 from before the lock, not the 5, which ended with the memory-only store.
  EXPECT_EQ(prefs.GetInt("Env"), 2);
}

TEST_F(PreferencesFile, RefusedWriteKeepsValuesAndIsWrittenOnceTheDiskAcceptsIt) {
  Preferences prefs(path_);
  prefs.SetInt("Quest", 1);
  prefs.Commit();

  // Another writer holds the lock, as a full or stuck disk would refuse us.
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &holder), SQLITE_OK);
  // Takes just the write lock, so prefs stays open and readable while its commits are refused.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogCapture log;
  prefs.SetInt("Quest", 2);
  prefs.Commit();
  prefs.Commit();
  EXPECT_EQ(prefs.GetInt("Quest"), 2);
  EXPECT_TRUE(prefs.HasPendingChanges());
  int errors = 0;
  // The comparison adds 0 or 1. Two refused commits must give one error, so a failure that lasts
  // does not fill the log every frame.
  for (const LogLine& line : log.Lines()) errors += line.level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(LoggedErrorMentioning(log, {"cannot write", path_}));

  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  // No value is set again: Save has to write the change that the refused commits left pending.
  prefs.Save();
  EXPECT_FALSE(prefs.HasPendingChanges());
  Preferences reopened(path_);
  EXPECT_EQ(reopened.GetInt("Quest"), 2);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string, since the pointer from getenv may stop being valid once setenv changes
    // the variable.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Kept as a pointer, so the name must outlive the object; the callers pass literals.
  const char* name_;
  // Empty optional means the variable was unset, which the destructor restores as unset rather
  // than as an empty value.
  std::optional<std::string> old_;
};

TEST(Preferences, DefaultPathFollowsXdgDataHome) {
  ScopedEnv home("HOME", "/home/tester");
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
    EXPECT_EQ(Preferences::DefaultPath(), "/data/xdg/catgame/prefs.sqlite");
  }
  // Unset, empty and relative values all fall back to the folder under HOME. The cast gives the
  // list one element type, as a bare nullptr would not match the strings.
  for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    ScopedEnv xdg("XDG_DATA_HOME", unusable);
    EXPECT_EQ(Preferences::DefaultPath(), "/home/tester/.local/share/catgame/prefs.sqlite");
  }
}

}  // namespace
}  // namespace platform
