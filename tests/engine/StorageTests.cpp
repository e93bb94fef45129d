// Pins the storage layer: preferences survive a restart and shrug off a damaged file, atomic
// writes never leave a torn file behind, and the data folder is found where the XDG rules say.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Preferences.h"

namespace fs = std::filesystem;
using engine::Preferences;

namespace {

// A folder that belongs to one test and goes away with it. Copying is off because two owners would
// remove the same folder.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    // create_directories does not complain about a folder that already exists, so it is the
    // process id and the random number in the name that keep tests running side by side apart.
    path_ = fs::temp_directory_path() /
            ("fairground-storage-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(path_);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    // The overload with an error code does not throw for a failed removal, which matters in a
    // destructor: an exception leaving it would end the test program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Collects the errors logged while it lives.
class ErrorCapture {
 public:
  // The sink holds `this`, so the object must stay where it is, and the destructor takes the sink
  // out before `errors` goes. `errors` is declared ahead of `id_` and so is already built when the
  // sink is added.
  ErrorCapture()
      : id_(engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
          // Other levels are dropped, so the tests can demand an exact number of errors without
          // counting warnings or notes.
          if (level == engine::LogLevel::Error) {
            errors.emplace_back(message);
          }
        })) {}
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;
  ~ErrorCapture() { engine::Log::RemoveSink(id_); }

  std::vector<std::string> errors;

 private:
  int id_;
};

// Sets or clears an environment variable and puts it back afterwards.
class ScopedEnv {
 public:
  // Keeps the pointer to the name, not a copy, so the name must outlive the object; the callers
  // pass literals. A null value clears the variable, while "" sets it to an empty string, a
  // difference the folder cases below rely on.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, since setenv and unsetenv may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    // A variable that was not set before is removed again, not left behind as an empty one.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Replaces the whole content. The stream closes when the function returns, so the bytes can be
// read or opened by SQLite right after the call.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Bare file names in the order the directory gives them, which is unspecified. Comparing the
// result with a list therefore works here just because the tests expect a single file.
std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename());
  }
  return names;
}

}  // namespace

TEST(PreferencesTest, ValuesSurviveCloseAndReopen) {
  TempDir dir;
  const fs::path file = dir.path() / Preferences::kDefaultFileName;
  {
    // This store is not closed by hand: leaving the block destroys it, so the test also covers
    // saving through the destructor.
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(file));
    prefs.SetInt("balance", 1250);
    prefs.SetInt("balance", -7);  // Overwrites in place.
    prefs.SetFloat("music", 0.25f);
    // The length 9 is 3 letters, the zero byte and 5 letters. Without it the string would be built
    // up to the zero and hold just "Big".
    prefs.SetString("name", std::string("Big\0Wheel", 9));  // Bytes, not a C string.
    prefs.SetString("level", "three");
    prefs.SetInt("level", 3);  // A set may change the key's type.
    prefs.SetInt("tutorial", 1);
    prefs.DeleteKey("tutorial");
  }
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(file));

  EXPECT_EQ(prefs.GetInt("balance"), -7);
  EXPECT_EQ(prefs.GetFloat("music"), 0.25f);
  EXPECT_EQ(prefs.GetString("name"), std::string("Big\0Wheel", 9));
  EXPECT_EQ(prefs.GetInt("level"), 3);
  EXPECT_TRUE(prefs.HasKey("music"));
  EXPECT_FALSE(prefs.HasKey("tutorial"));
  // A deleted key behaves like one that was never set: the caller's default comes back.
  EXPECT_EQ(prefs.GetInt("tutorial", 42), 42);

  // Reading with the wrong type gives the default, never a converted value.
  EXPECT_EQ(prefs.GetInt("music", 5), 5);
  EXPECT_EQ(prefs.GetFloat("balance", 1.5f), 1.5f);
  EXPECT_EQ(prefs.GetString("level", "none"), "none");

  // The comparison depends on order, so All must list the entries by key. "level" appears once,
  // with the type of its last set, and the deleted "tutorial" is absent.
  const std::vector<Preferences::Entry> expected = {
      {"balance", Preferences::Type::Int, -7},
      {"level", Preferences::Type::Int, 3},
      {"music", Preferences::Type::Float, 0.25f},
      {"name", Preferences::Type::String, std::string("Big\0Wheel", 9)},
  };
  EXPECT_EQ(prefs.All(), expected);

  // Closing and reopening after DeleteAll shows that the rows are gone from the file and not just
  // from memory, and that one object can be opened a second time.
  prefs.DeleteAll();
  prefs.Close();
  ASSERT_TRUE(prefs.Open(file));
  EXPECT_TRUE(prefs.All().empty());
}

TEST(PreferencesTest, FlushPutsEverySettingIntoTheMainFile) {
  // The everyday writes sit in the write-ahead log, which survives a crash but not a power cut;
  // Flush, on the way to the background, puts them into the main file. A copy of the main file
  // alone shows which settings it holds.
  TempDir dir;
  const fs::path file = dir.path() / Preferences::kDefaultFileName;
  // Copies the main file into a folder of its own and opens the copy. SQLite looks for the log
  // beside the database under the same name, so there it finds none and sees just what the main
  // file holds. The folder is emptied first, so nothing from the previous check is left to be
  // read.
  auto mainFileAlone = [&](const std::string& key) {
    const fs::path copy = dir.path() / "copy" / Preferences::kDefaultFileName;
    fs::remove_all(copy.parent_path());
    fs::create_directories(copy.parent_path());
    fs::copy_file(file, copy);
    Preferences read;
    EXPECT_TRUE(read.Open(copy));
    return read.HasKey(key);
  };
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(file));
  // This first round gives the main file its table and one row. The copy opened further down is
  // then an ordinary store, and a missing "balance" means that the write has not reached the main
  // file yet.
  prefs.SetInt("level", 2);
  ASSERT_TRUE(prefs.Flush());
  ASSERT_TRUE(mainFileAlone("level"));
  prefs.SetInt("balance", 1250);
  EXPECT_FALSE(mainFileAlone("balance")) << "not yet: it is in the log";
  EXPECT_TRUE(prefs.Flush());
  EXPECT_TRUE(mainFileAlone("balance"));

  // This store was never opened, so the value lives in memory and Flush has to report failure
  // instead of claiming that it was saved.
  Preferences inMemory;
  inMemory.SetInt("balance", 1);
  EXPECT_FALSE(inMemory.Flush()) << "nothing reaches a disk without a file";
}

TEST(PreferencesTest, TheWriteAheadLogStaysNearOneMegabyteOverManyWrites) {
  // Every write adds a page to the log until the checkpoint after 1000 of them starts it over:
  // with small pages the data folder stays near 1 MB (it was 4 MB), and nothing is lost.
  TempDir dir;
  const fs::path file = dir.path() / Preferences::kDefaultFileName;
  // `+=` appends to the file name itself, giving the name SQLite uses for its log; `/` would make
  // a path inside the file.
  fs::path wal = file;
  wal += "-wal";
  std::uintmax_t largest = 0;
  {
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(file));
    for (int i = 0; i < 2500; ++i) {
      prefs.SetFloat("Ride " + std::to_string(i % 14) + "currentFuel", static_cast<float>(i));
      // The size is sampled at every 50th write while the store is open, because SQLite normally
      // deletes the log when the last connection closes.
      if (i % 50 == 49) largest = std::max(largest, fs::file_size(wal));
    }
  }
  // Shows that the writes went through a log at all; without this the upper limit would also pass
  // if the log stayed empty.
  EXPECT_GT(largest, 0u);
  EXPECT_LE(largest, 1100u * 1000u);
  Preferences reopened;
  ASSERT_TRUE(reopened.Open(file));
  // The last round has i = 2499, and 2499 % 14 is 7, so this key must hold the very last value
  // written.
  EXPECT_EQ(reopened.GetFloat("Ride 7currentFuel"), 2499.0f);
}

TEST(PreferencesTest, AStoreWithLargePagesFromAnOlderBuildOpensAsItIs) {
  TempDir dir;
  const fs::path file = dir.path() / Preferences::kDefaultFileName;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Builds the store with plain SQLite, so the page size does not come from Preferences. The page
  // size has to be set first: SQLite fixes it when the database is first written and does not
  // change it in WAL mode. In the rows, type 0 is read back as an int and type 1 as a float.
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA page_size=4096; PRAGMA journal_mode=WAL;"
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                         "INSERT INTO prefs VALUES('levelNumber', 0, 3), ('cashAvailable', 1, 812.5)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  {
    // In place before the open, so a complaint about the page size, or about the write that
    // follows, would fail the test.
    ErrorCapture capture;
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(file));
    EXPECT_EQ(prefs.GetInt("levelNumber"), 3);
    EXPECT_EQ(prefs.GetFloat("cashAvailable"), 812.5f);
    prefs.SetInt("levelNumber", 4);
    EXPECT_TRUE(capture.errors.empty());
  }
  Preferences reopened;
  ASSERT_TRUE(reopened.Open(file));
  EXPECT_EQ(reopened.GetInt("levelNumber"), 4);
  EXPECT_EQ(reopened.GetFloat("cashAvailable"), 812.5f);
}

// One way to spoil a closed store. The name becomes part of the test's name, so it may hold just
// letters, digits and underscores.
struct Damage {
  const char* name;
  void (*apply)(const fs::path& file);
};

class DamagedPreferencesTest : public testing::TestWithParam<Damage> {};

TEST_P(DamagedPreferencesTest, FileIsMovedAsideAndAFreshStoreStarts) {
  TempDir dir;
  const fs::path file = dir.path() / Preferences::kDefaultFileName;
  {
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(file));
    for (int i = 0; i < 200; ++i) {  // Enough rows to span several pages.
      prefs.SetInt("key" + std::to_string(i), i);
    }
  }
  GetParam().apply(file);
  // Read after the damage and before the open, so it can be compared with the file that was moved
  // aside.
  const std::optional<std::string> damagedBytes = engine::ReadWholeFile(file);
  ASSERT_TRUE(damagedBytes);

  ErrorCapture capture;
  Preferences prefs;
  // Open succeeds in spite of the damage, because the store now works on a new file under the same
  // path.
  ASSERT_TRUE(prefs.Open(file));
  EXPECT_TRUE(prefs.All().empty());
  ASSERT_EQ(capture.errors.size(), 1u);
  EXPECT_NE(capture.errors[0].find(file.string()), std::string::npos) << capture.errors[0];

  // The damaged file is kept, untouched, for a bug report.
  std::optional<fs::path> movedAside;
  for (const fs::path& name : FilesIn(dir.path())) {
    // The log and shared-memory files may be moved under the same prefix. They are skipped, so
    // `movedAside` is the database itself.
    if (name.string().starts_with("prefs.sqlite.damaged-") && !name.string().ends_with("-wal") &&
        !name.string().ends_with("-shm")) {
      movedAside = dir.path() / name;
    }
  }
  ASSERT_TRUE(movedAside);
  EXPECT_TRUE(engine::ReadWholeFile(*movedAside) == damagedBytes);  // No dump of the bytes.

  prefs.SetString("fresh", "yes");
  prefs.Close();
  ASSERT_TRUE(prefs.Open(file));
  EXPECT_EQ(prefs.GetString("fresh"), "yes");
  // Still the one error from the first open: the new file is accepted on reopening without another
  // report.
  EXPECT_EQ(capture.errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Storage, DamagedPreferencesTest,
    testing::Values(Damage{"GarbageOverTheWholeFile",
                           [](const fs::path& file) {
                             const auto size = fs::file_size(file);
                             std::string garbage(size, '\0');
                             // A fixed seed gives the same garbage on every run, and the file
                             // keeps its size, so a failure can be repeated.
                             std::mt19937 rng(7);
                             for (char& c : garbage) {
                               c = static_cast<char>(rng());
                             }
                             WriteBytes(file, garbage);
                           }},
                    Damage{"PagesGarbledBehindAValidHeader",
                           [](const fs::path& file) {
                             std::string bytes = *engine::ReadWholeFile(file);
                             ASSERT_GT(bytes.size(), 100u);
                             // A SQLite file starts with a header of 100 bytes. Those stay, and
                             // the rest is replaced by as many filler bytes, so the file still
                             // looks like a database until its pages are read.
                             bytes.replace(100, std::string::npos, bytes.size() - 100,
                                           static_cast<char>(0xA5));
                             WriteBytes(file, bytes);
                           }},
                    Damage{"TableOfAnotherShape",
                           [](const fs::path& file) {
                             // The result is a sound database whose `prefs` table lacks the key,
                             // type and value columns. It counts as damage just like unreadable
                             // bytes.
                             fs::remove(file);
                             sqlite3* db = nullptr;
                             ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                             EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(name TEXT)", nullptr,
                                                    nullptr, nullptr),
                                       SQLITE_OK);
                             sqlite3_close(db);
                           }}),
    [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST(PreferencesTest, UnusableFolderKeepsSettingsInMemory) {
  TempDir dir;
  ErrorCapture capture;
  Preferences prefs;
  // Open does not create the missing folder. It reports failure and logs one error, and the object
  // goes on as a store in memory.
  EXPECT_FALSE(prefs.Open(dir.path() / "missing" / Preferences::kDefaultFileName));
  EXPECT_FALSE(prefs.IsOpen());
  EXPECT_EQ(capture.errors.size(), 1u);

  prefs.SetInt("balance", 10);
  EXPECT_EQ(prefs.GetInt("balance"), 10);
  EXPECT_TRUE(fs::is_empty(dir.path()));  // Nothing was created or moved.
}

TEST(PreferencesTest, FileInUseByAnotherStoreIsLeftAlone) {
  TempDir dir;
  const fs::path file = dir.path() / Preferences::kDefaultFileName;
  Preferences first;
  ASSERT_TRUE(first.Open(file));
  first.SetInt("balance", 1);
  {
    ErrorCapture capture;
    Preferences second;
    EXPECT_FALSE(second.Open(file));  // Locked, not damaged: nothing is moved aside.
    EXPECT_EQ(capture.errors.size(), 1u);
    // The refused store keeps 99 to itself. The check at the end still finds the 1 that the first
    // store wrote.
    second.SetInt("balance", 99);
    EXPECT_EQ(second.GetInt("balance"), 99);
  }
  first.SetInt("level", 2);
  first.Close();

  for (const fs::path& name : FilesIn(dir.path())) {
    EXPECT_FALSE(name.string().starts_with("prefs.sqlite.damaged-")) << name;
  }
  ASSERT_TRUE(first.Open(file));
  EXPECT_EQ(first.GetInt("balance"), 1);
  EXPECT_EQ(first.GetInt("level"), 2);
}

TEST(AtomicWriteTest, CompletedWriteReplacesTheFile) {
  TempDir dir;
  const fs::path file = dir.path() / "trees.json";
  // A missing file gives an empty optional, which is different from an existing file with no
  // content.
  EXPECT_FALSE(engine::ReadWholeFile(file));
  ASSERT_TRUE(engine::WriteFileAtomic(file, "old"));
  ASSERT_TRUE(engine::WriteFileAtomic(file, "new"));
  EXPECT_EQ(engine::ReadWholeFile(file), "new");
  // The target is the one name left in the folder, so neither write left its temp file behind.
  EXPECT_EQ(FilesIn(dir.path()), std::vector<fs::path>{"trees.json"});

  ErrorCapture capture;
  EXPECT_FALSE(engine::WriteFileAtomic(dir.path() / "missing" / "trees.json", "x"));
  ASSERT_EQ(capture.errors.size(), 1u);
  EXPECT_NE(capture.errors[0].find("missing/trees.json"), std::string::npos);
}

struct Interruption {
  const char* name;
  std::size_t stopAfterBytes;  // The write fails once this many bytes are in the temp file.
};

class InterruptedWriteTest : public testing::TestWithParam<Interruption> {
 protected:
  // The fault hook is global to the process. Resetting it here also works when an ASSERT ends the
  // test early; otherwise later tests would have their writes fail too.
  void TearDown() override { engine::SetAtomicWriteFaults({}); }
};

TEST_P(InterruptedWriteTest, LeavesTheOldContentAndNoTempFile) {
  TempDir dir;
  const fs::path file = dir.path() / "trees.json";
  ASSERT_TRUE(engine::WriteFileAtomic(file, "old"));

  // Two full chunks and ten bytes more, so the write takes several steps and can be stopped
  // between them.
  const std::string contents(engine::kAtomicWriteChunk * 2 + 10, 'n');
  const std::size_t stopAfter = GetParam().stopAfterBytes;
  // The hook gets the number of bytes written so far, and returning true makes the write fail.
  // With a limit of one chunk it stops after the first; with the full length, all the bytes are in
  // the temp file and just the rename is missing.
  engine::SetAtomicWriteFaults({[stopAfter](std::size_t written) { return written >= stopAfter; }});
  ErrorCapture capture;
  EXPECT_FALSE(engine::WriteFileAtomic(file, contents));

  EXPECT_EQ(engine::ReadWholeFile(file), "old");
  EXPECT_EQ(FilesIn(dir.path()), std::vector<fs::path>{"trees.json"});
  ASSERT_EQ(capture.errors.size(), 1u);
  EXPECT_NE(capture.errors[0].find(file.string()), std::string::npos) << capture.errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Storage, InterruptedWriteTest,
    testing::Values(Interruption{"AfterTheFirstChunk", engine::kAtomicWriteChunk},
                    Interruption{"AfterTheLastByteBeforeTheRename",
                                 engine::kAtomicWriteChunk * 2 + 10}),
    [](const testing::TestParamInfo<Interruption>& info) { return info.param.name; });

struct FolderCase {
  const char* name;
  std::optional<std::string> overrideDir;  // Relative to the temp dir.
  std::optional<std::string> xdgDataHome;  // "<tmp>" stands for the temp dir.
  std::string expected;                    // Relative to the temp dir.
};

class DataFolderResolutionTest : public testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderResolutionTest, ResolvesAndCreatesTheFolder) {
  TempDir dir;
  const FolderCase& c = GetParam();
  std::optional<std::string> xdg = c.xdgDataHome;
  if (xdg && xdg->starts_with("<tmp>")) {
    // Drops the five characters of the placeholder and keeps the slash after it, so "<tmp>/xdg"
    // becomes the temp folder's path followed by "/xdg".
    xdg = dir.path().string() + xdg->substr(5);
  }
  // HOME points into the temp folder, so the cases that fall back to it create their folders there
  // and not in the home of whoever runs the tests.
  ScopedEnv home("HOME", (dir.path() / "home").c_str());
  ScopedEnv xdgEnv("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
  std::optional<fs::path> overrideDir;
  if (c.overrideDir) {
    overrideDir = dir.path() / *c.overrideDir;
  }

  const fs::path folder = engine::ResolveDataFolder(overrideDir);
  EXPECT_EQ(folder, dir.path() / c.expected);
  EXPECT_TRUE(fs::is_directory(folder));
}

// An override is taken as it is, while an XDG path gets "fairground" added. A relative, empty or
// unset XDG value leads to .local/share under HOME.
INSTANTIATE_TEST_SUITE_P(
    Storage, DataFolderResolutionTest,
    testing::Values(
        FolderCase{"OverrideWinsOverXdg", "custom/data", "<tmp>/xdg", "custom/data"},
        FolderCase{"AbsoluteXdgDataHome", std::nullopt, "<tmp>/xdg", "xdg/fairground"},
        FolderCase{"RelativeXdgIsIgnored", std::nullopt, "xdg", "home/.local/share/fairground"},
        FolderCase{"EmptyXdgIsIgnored", std::nullopt, "", "home/.local/share/fairground"},
        FolderCase{"NoXdgFallsBackToHome", std::nullopt, std::nullopt,
                   "home/.local/share/fairground"}),
    [](const testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

TEST(DataFolderTest, ThrowsNamingTheFolderWhenItCannotBeCreated) {
  TempDir dir;
  // An ordinary file stands where the parent folder would have to be. That stops the creation even
  // for root, whom permissions would not hold back.
  WriteBytes(dir.path() / "file", "in the way");
  const fs::path wanted = dir.path() / "file" / "data";
  try {
    engine::ResolveDataFolder(wanted);
    FAIL() << "expected an exception";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(wanted.string()), std::string::npos) << e.what();
  }
}
