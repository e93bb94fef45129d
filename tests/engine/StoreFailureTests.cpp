// A store that cannot be used right now is never taken for a damaged one: the preferences file
// and the game files are left exactly as they are, the store runs in memory and says that
// progress is not being saved. Only real damage moves a file aside, and every fresh start over
// old settings is logged. Also the file layer's part: reads that never block and temp files a
// crash left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveStatus.h"
#include "tests/support/StoreFaults.h"

namespace fs = std::filesystem;
using engine::Preferences;
using fairground::testing::DescriptorLimit;
using fairground::testing::InChildWherePermissionsBind;
using fairground::testing::LoggedErrors;
using fairground::testing::StoreHolder;
using fairground::testing::TempDir;

namespace {

// Sites are numbered from 0 to kKeys - 1; the check of the healthy values reads the first and the
// last of them.
constexpr int kKeys = 200;

// A healthy store: a balance and enough other keys to span several pages; closed cleanly.
void WriteHealthyStore(const fs::path& file) {
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(file));
  // A float holds whole numbers exactly up to 2^24, which is 16777216, so this balance can be
  // compared with == after a round trip through the file.
  prefs.SetFloat("cashAvailable", 4998222);
  for (int i = 0; i < kKeys; ++i) prefs.SetInt("Site " + std::to_string(i), 1);
}

bool HoldsTheHealthyValues(const Preferences& prefs) {
  return prefs.GetFloat("cashAvailable") == 4998222 && prefs.GetInt("Site 0") == 1 &&
         prefs.GetInt("Site " + std::to_string(kKeys - 1)) == 1;
}

// Sorted, because a directory lists its entries in no fixed order and the tests compare whole
// lists.
std::vector<std::string> NamesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

bool AnyMovedAside(const fs::path& dir) {
  for (const auto& name : NamesIn(dir))
    if (name.find(".damaged-") != std::string::npos) return true;
  return false;
}

// What the store saw in the child, packed into its exit code.
enum ChildSaw { kOpened = 1, kSaving = 2, kFailedThisRun = 4 };

// One way to make a healthy store unusable for a while. `prepare` and `undo` work in the test
// process, `inChild` in the child alone, so that a limit set there does not hinder the test
// itself. Each of the three may be empty.
struct UnusableCase {
  const char* name;
  // In this process, before the start; may leave something running until `undo`.
  std::function<void(const fs::path& dir, const fs::path& file)> prepare;
  // In the child, just before the store opens.
  std::function<void()> inChild;
  std::function<void(const fs::path& dir, const fs::path& file)> undo;
};

}  // namespace

TEST(UnusableStoreTest, IsLeftAsItIsAndTheStoreSaysProgressIsNotBeingSaved) {
  // Lives outside the table because two of its functions share it by reference: one takes the
  // lock, the other releases it after the child has run. In the other cases it is null.
  std::unique_ptr<StoreHolder> holder;
  const UnusableCase cases[] = {
      {
          "FileAtModeZero",
          [](auto&, auto& file) { fs::permissions(file, fs::perms::none); },
          nullptr,
          [](auto&, auto& file) {
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
          },
      },
      {
          "ReadOnlyFile",
          [](auto&, auto& file) { fs::permissions(file, fs::perms::owner_read); },
          nullptr,
          [](auto&, auto& file) {
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
          },
      },
      {"ReadOnlyFolder",
       [](auto& dir, auto&) {
         // Without write permission on the folder no new file can be made in it, such as the log
         // SQLite wants beside the database.
         fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
       },
       nullptr, [](auto& dir, auto&) { fs::permissions(dir, fs::perms::owner_all); }},
      {"LockedByAnotherProcess",
       [&](auto&, auto& file) { holder = std::make_unique<StoreHolder>(file); }, nullptr,
       [&](auto&, auto&) { holder.reset(); }},
      {"NoDescriptorLeft", nullptr, [] { static DescriptorLimit limit(0); }, nullptr},
      {"NoDescriptorLeftForTheWal", nullptr, [] { static DescriptorLimit limit(1); }, nullptr},
      {"FifoInItsPlace",
       [](auto&, auto& file) {
         // `+=` works on a temporary copy, so `file` keeps its value. The real store waits under
         // the other name until `undo` puts it back.
         fs::rename(file, fs::path(file) += ".kept");
         ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
       },
       nullptr,
       [](auto&, auto& file) {
         EXPECT_TRUE(fs::is_fifo(file)) << "the FIFO is not ours to move";
         fs::remove(file);
         fs::rename(fs::path(file) += ".kept", file);
       }},
  };
  for (const UnusableCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path() / Preferences::kDefaultFileName;
    WriteHealthyStore(file);
    // Taken while the store is still healthy and closed, to be compared byte by byte at the end.
    const auto healthyBytes = engine::ReadWholeFile(file);
    fairground::testing::GiveToTestUser(dir.path());
    if (c.prepare) c.prepare(dir.path(), file);
    if (holder) {
      // The lock must be held before the child starts; otherwise the store could open and the case
      // would test nothing.
      ASSERT_TRUE(holder->holding());
    }

    // The child just reports what it saw, and the checks run here, since a failed expectation in a
    // child process would not be counted in this one.
    const int saw = InChildWherePermissionsBind([&] {
      // The descriptor limits are static objects inside their functions, so they stay in force
      // after this call returns and while the store opens.
      if (c.inChild) c.inChild();
      engine::SaveStatus status;
      Preferences prefs(&status);
      int code = prefs.Open(file) ? kOpened : 0;
      // If this write reached the file, the byte comparison at the end would show it.
      prefs.SetFloat("cashAvailable", 0);  // stays in memory
      if (status.saving()) code |= kSaving;
      // The flag alone is not enough: the status must also have a text that says what went wrong.
      if (status.failedThisRun() && !status.problem().empty()) code |= kFailedThisRun;
      return code;
    });
    ASSERT_NE(saw, 126) << "the child could not run";
    EXPECT_EQ(saw & kOpened, 0);
    EXPECT_EQ(saw & kSaving, 0) << "the store must say progress is not being saved";
    EXPECT_NE(saw & kFailedThisRun, 0);
    EXPECT_FALSE(AnyMovedAside(dir.path())) << "nothing is taken for damaged";

    // Undone before the checks on the content, because a file at mode zero, or one replaced by a
    // FIFO, could not be read back.
    if (c.undo) c.undo(dir.path(), file);
    EXPECT_EQ(engine::ReadWholeFile(file), healthyBytes) << "the file is exactly as it was";
    Preferences prefs;
    ASSERT_TRUE(prefs.Open(file));
    EXPECT_TRUE(HoldsTheHealthyValues(prefs)) << "the park survives";
  }
}

struct FreshStartCase {
  const char* name;
  std::function<void(const fs::path& file)> apply;
  bool keepsValues;
  const char* logged;  // part of the one error line, or "" for none
};

TEST(FreshStartTest, OnlyWhatIsNotThereStartsFreshAndEveryResetIsLoggedNamingTheFile) {
  const FreshStartCase cases[] = {
      {"GarbledWalBesideACleanFile",
       [](const fs::path& file) {
         // SQLite checks the header and checksums of a log and ignores what does not match, so the
         // random bytes are dropped and the rows in the main file stay. The fixed seed keeps the
         // bytes the same on every run.
         std::string garbage(64 * 1024, '\0');
         std::mt19937 rng(3);
         for (char& c : garbage) c = static_cast<char>(rng());
         std::ofstream(fs::path(file) += "-wal", std::ios::binary) << garbage;
       },
       true, ""},
      {"EmptyFile", [](const fs::path& file) { fs::resize_file(file, 0); }, false,
       "was an empty file; started fresh settings in it (nothing was kept aside)"},
      {"DatabaseWithoutTheTable",
       [](const fs::path& file) {
         fs::remove(file);
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
         EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE notes(text TEXT)", nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
       },
       false, "held no settings table; started fresh settings in it (nothing was kept aside)"},
  };
  for (const FreshStartCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path() / Preferences::kDefaultFileName;
    WriteHealthyStore(file);
    c.apply(file);

    // Starts listening after the store was written and changed, so the count covers the open under
    // test and what follows.
    LoggedErrors logged;
    engine::SaveStatus status;
    Preferences prefs(&status);
    ASSERT_TRUE(prefs.Open(file));
    // Unlike an unusable store, one that started fresh does save, and the status must say so.
    EXPECT_TRUE(status.saving());
    EXPECT_EQ(HoldsTheHealthyValues(prefs), c.keepsValues);
    EXPECT_FALSE(AnyMovedAside(dir.path()));
    if (*c.logged == '\0') {
      // The streamed text is evaluated just when the expectation fails, and then the list has an
      // entry, so front() is not called on an empty list.
      EXPECT_TRUE(logged.errors.empty()) << logged.errors.front();
    } else {
      ASSERT_EQ(logged.errors.size(), 1u);
      EXPECT_TRUE(logged.AnyContains(file.string() + " " + c.logged)) << logged.errors[0];
    }
    prefs.SetInt("fresh", 1);
    prefs.Close();
    ASSERT_TRUE(prefs.Open(file));
    EXPECT_EQ(prefs.GetInt("fresh"), 1);
  }
}

TEST(FullDiskTest, WritesThatFailedAreWrittenOnceTheDiskTakesWritesAgain) {
  TempDir dir;
  const fs::path file = dir.path() / Preferences::kDefaultFileName;
  engine::SaveStatus status;
  Preferences prefs(&status);
  ASSERT_TRUE(prefs.Open(file));
  prefs.SetFloat("cashAvailable", 100);
  prefs.SetInt("Old Site", 1);

  {
    // The disk fills: no file may grow any further. (SIGXFSZ would end the process.)
    struct sigaction ignore {
    }, old{};
    // With the signal ignored, a write past the limit returns an error, which the store can then
    // handle like that of a full disk.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old);
    rlimit was{};
    ::getrlimit(RLIMIT_FSIZE, &was);
    // Starts from the current limits so that the hard limit stays as it is. Lowering that one too
    // could keep the test from raising the soft limit again.
    rlimit full = was;
    // The limit holds for each file by itself, so the size of the larger one is used; that file
    // then has no room to grow.
    full.rlim_cur =
        static_cast<rlim_t>(std::max(fs::file_size(file), fs::file_size(fs::path(file) += "-wal")));
    ::setrlimit(RLIMIT_FSIZE, &full);
    LoggedErrors logged;
    // A new key, a changed value and a deletion, so each kind of write has to be remembered and
    // made up for later.
    prefs.SetInt("Joystick Arcade Site", 1);
    prefs.SetFloat("cashAvailable", 40);
    prefs.DeleteKey("Old Site");
    ::setrlimit(RLIMIT_FSIZE, &was);
    ::sigaction(SIGXFSZ, &old, nullptr);
    // The limit and the signal handler belong to the whole process, so both are put back before
    // the checks, whose output may itself go to a file.
    EXPECT_FALSE(status.saving());
    EXPECT_EQ(logged.errors.size(), 1u) << "one line per run of failures";
    EXPECT_EQ(prefs.GetInt("Joystick Arcade Site"), 1) << "kept in memory meanwhile";
  }
  // Space again: the next write takes the ones that failed with it.
  prefs.SetFloat("cashAvailable", 35);
  EXPECT_TRUE(status.saving());
  // `saving` recovers, but this flag stays set: it tells that some write failed during the run,
  // even if it was made good later.
  EXPECT_TRUE(status.failedThisRun());
  // Reopening makes the values come from the file. The balance must be 35, not the 40 that failed
  // earlier, and the deletion must have been carried out as well.
  prefs.Close();
  ASSERT_TRUE(prefs.Open(file));
  EXPECT_EQ(prefs.GetInt("Joystick Arcade Site"), 1);
  EXPECT_EQ(prefs.GetFloat("cashAvailable"), 35);
  EXPECT_FALSE(prefs.HasKey("Old Site"));
}

TEST(FileReadTest, TellsMissingFromUnreadableAndNeverBlocks) {
  TempDir dir;
  const fs::path fifo = dir.path() / "Store Data";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(dir.path() / "RidesUpgradeJson");
  std::ofstream(dir.path() / "locked") << "{}";
  fs::permissions(dir.path() / "locked", fs::perms::none);
  std::ofstream(dir.path() / "plain") << "{\"Items\":[]}";
  fairground::testing::GiveToTestUser(dir.path());

  using Outcome = engine::FileRead::Outcome;
  struct Case {
    const char* name;
    // How many more descriptors the child may open. With 0 even a plain file cannot be opened, and
    // that must count as unreadable, not as missing.
    int extraDescriptors;  // -1: no limit
    Outcome expected;
  };
  const Case cases[] = {
      {"plain", -1, Outcome::Read},
      {"missing", -1, Outcome::Missing},
      {"Store Data", -1, Outcome::Unreadable},  // a FIFO without a writer: must not hang
      {"RidesUpgradeJson", -1, Outcome::Unreadable},
      {"locked", -1, Outcome::Unreadable},
      {"plain", 0, Outcome::Unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(c.extraDescriptors));
    const int outcome = InChildWherePermissionsBind([&] {
      // Held by a pointer because just one case sets a limit, and declared out here so that the
      // limit lasts through the read.
      std::unique_ptr<DescriptorLimit> limit;
      if (c.extraDescriptors >= 0) limit = std::make_unique<DescriptorLimit>(c.extraDescriptors);
      const engine::FileRead read = engine::ReadFileChecked(dir.path() / c.name);
      // An unreadable file must come with an error text. Without one the child returns 100, and
      // the comparison below fails.
      const bool explained = read.outcome != Outcome::Unreadable || !read.error.empty();
      return explained ? static_cast<int>(read.outcome) : 100;
    });
    EXPECT_EQ(outcome, static_cast<int>(c.expected));
  }
}

TEST(TempFileTest, NamesACrashLeftBehindAreSteppedOverAndClearedAtStart) {
  TempDir dir;
  const fs::path file = dir.path() / "Store Data";
  // Learn the name the next write takes by watching one that fails part-way.
  std::string seen;
  // The hook runs while the temp file exists, so it can note its name. Returning true then fails
  // the write, and the target is not created.
  engine::SetAtomicWriteFaults({[&](std::size_t) {
    for (const auto& name : NamesIn(dir.path()))
      if (name.starts_with(".Store Data.tmp.")) seen = name;
    return true;
  }});
  EXPECT_FALSE(engine::WriteFileAtomic(file, "x", engine::Durability::Flush));
  // The hook refers to locals of this test and fails each write it is asked about, so it must be
  // gone before the real write below.
  engine::SetAtomicWriteFaults({});
  ASSERT_FALSE(seen.empty());
  // The counter is what follows the last dot. If the name ended in ".4242.7", the counter would be
  // 7 and the stale files would get 8 to 12.
  const std::size_t dot = seen.rfind('.');
  const int counter = std::stoi(seen.substr(dot + 1));
  // The same pid came back (a container, a wrapped pid) after crashes at the next names.
  std::vector<std::string> stale;
  for (int n = counter + 1; n <= counter + 5; ++n)
    stale.push_back(seen.substr(0, dot + 1) + std::to_string(n));
  // These take the next five names, so the write that follows has to move past them to find a free
  // one.
  for (const auto& name : stale) std::ofstream(dir.path() / name) << "torn";

  EXPECT_TRUE(engine::WriteFileAtomic(file, "saved", engine::Durability::Flush));
  EXPECT_EQ(engine::ReadWholeFile(file), "saved");

  // Start-up clears our own leftovers and nothing else.
  const std::vector<std::string> kept = {".hidden", ".notes.tmp.x.1", "Store Data", "x.tmp.1.2"};
  std::ofstream(dir.path() / ".hidden") << "";
  std::ofstream(dir.path() / ".notes.tmp.x.1") << "";
  std::ofstream(dir.path() / "x.tmp.1.2") << "";
  // Has the full pattern but another target and another process id, and must still be cleared, as
  // must the stale files from above.
  std::ofstream(dir.path() / ".RidesUpgradeJson.tmp.99999.0") << "";
  {
    engine::EngineOptions options;
    options.dataFolder = dir.path();
    engine::Engine engine(options);
    std::vector<std::string> expected = kept;
    // Starting the engine opens the preferences, so their file joins the list. The log files
    // beside it are left out of the comparison, since they may exist while the engine runs.
    expected.push_back(Preferences::kDefaultFileName);
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> left;
    for (const auto& name : NamesIn(dir.path()))
      if (!name.starts_with("prefs.sqlite-")) left.push_back(name);
    EXPECT_EQ(left, expected);
  }
  // Not while another instance owns the folder: it may be mid-write.
  std::ofstream(dir.path() / ".Store Data.tmp.4242.7") << "";
  Preferences owner;
  // The first engine is gone by the end of its block, so its store no longer holds the file and
  // this one can take it. The second engine then meets a folder in use and must leave the temp
  // file alone.
  ASSERT_TRUE(owner.Open(dir.path() / Preferences::kDefaultFileName));
  {
    engine::EngineOptions options;
    options.dataFolder = dir.path();
    engine::Engine second(options);
    EXPECT_TRUE(fs::exists(dir.path() / ".Store Data.tmp.4242.7"));
  }
}
