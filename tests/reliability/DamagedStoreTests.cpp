// The game started on a data folder whose store is damaged or cannot be used right now, one case
// per row: a park that was intact before the run is never smaller after it (the balance, the
// built sites, the felled trees), a store that cannot be used is left exactly as it is and the
// run ends with code 3, and where a store really starts afresh the log says so and the
// tree-state file is kept.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>

#include "engine/storage/FileIO.h"
#include "engine/storage/Preferences.h"
#include "tests/reliability/RunnerProcess.h"

namespace fs = std::filesystem;
using fairground::testing::RunnerLimits;
using fairground::testing::RunnerProcess;
using fairground::testing::StoreHolder;
using fairground::testing::TempDir;
using nlohmann::json;

namespace {

constexpr float kBalance = 4998222;
constexpr int kFelled = 10;
const char* const kBuilt[] = {"Round Rockets Site", "Joystick Arcade Site"};
// Every run tries to save something: a bigger balance.
constexpr const char* kRun = "cash 4998300\nframes 5\n";

fs::path Store(const fs::path& dir) { return dir / engine::Preferences::kDefaultFileName; }
fs::path Trees(const fs::path& dir) { return dir / "Store Data"; }

// A park that has been played: a big balance, two built sites, ten felled trees.
void MakeIntactPark(const fs::path& dir) {
  RunnerProcess first(dir, "frames 2\n");
  first.ReadAll();
  ASSERT_EQ(first.Wait(), 0);
  {
    engine::Preferences prefs;
    ASSERT_TRUE(prefs.Open(Store(dir)));
    prefs.SetFloat("cashAvailable", kBalance);
    for (const char* site : kBuilt) prefs.SetInt(site, 1);
  }
  json trees = json::parse(*engine::ReadWholeFile(Trees(dir)));
  for (int i = 0; i < kFelled; ++i) trees["Items"][i]["cutStage"] = 0;
  ASSERT_TRUE(engine::WriteFileAtomic(Trees(dir), trees.dump()));
}

struct Park {
  double balance = 0;
  int builtOfOurs = 0;
  int felled = 0;
};

// The park as the next ordinary start finds it.
Park ParkOnDisk(const fs::path& dir) {
  RunnerProcess run(dir, "frames 1\n");
  const std::vector<json> lines = run.ReadAll();
  Park park;
  EXPECT_EQ(run.Wait(), 0);
  if (lines.empty() || !lines.back().contains("balance")) return park;
  const json& dump = lines.back();
  park.balance = dump["balance"].get<double>();
  for (const char* site : kBuilt) park.builtOfOurs += dump["preferences"].value(site, 0) == 1;
  for (const auto& tree : dump["trees"]) park.felled += tree["partsRemaining"] == 0;
  return park;
}

bool LoggedContaining(const std::vector<json>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.value("event", "") == "log" && l.value("message", "").find(text) != std::string::npos)
      return true;
  return false;
}

bool AnyMovedAside(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
  return false;
}

void SetMode(const fs::path& p, fs::perms mode) { fs::permissions(p, mode); }

// Swaps `file` for a FIFO (and back): not a regular file, and a blocking open would hang.
void FifoFor(const fs::path& file) {
  fs::rename(file, fs::path(file) += ".kept");
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
}
void FileForFifo(const fs::path& file) {
  EXPECT_TRUE(fs::is_fifo(file)) << "the FIFO is not the game's to replace";
  fs::remove(file);
  fs::rename(fs::path(file) += ".kept", file);
}

enum class Outcome {
  NotSaving,  // left exactly as it is: exit 3, nothing moved aside, no game file written
  Intact,     // opens as it is: exit 0
  FreshStore  // the store had no settings to keep: starts afresh, logged; the trees are kept
};

struct Case {
  const char* name;
  std::function<void(const fs::path&dir)> damage, undo;
  RunnerLimits limits;
  Outcome outcome;
  const char* logged;             // part of an error the run logs
  bool storeUsable = false;       // only the tree-state file is hit: the store saves as ever
  const char* skipped = nullptr;  // why this row cannot run in this build
};

#ifdef __SANITIZE_ADDRESS__
// The sanitizers' own checks open a pipe now and then: starved of descriptors, the runner fails
// in them before the store is ever reached. The plain build runs the row (and the engine's
// in-process table starves the store of descriptors in every build).
constexpr const char* kNeedsPlainBuild = "the sanitizer runtime needs descriptors of its own";
#else
constexpr const char* kNeedsPlainBuild = nullptr;
#endif

}  // namespace

TEST(DamagedStoreTest, APlayedParkIsNeverSmallerAfterARunOnAStoreInAnyState) {
  std::unique_ptr<StoreHolder> holder;
  const RunnerLimits asUser{.asTestUser = true};
  const Case cases[] = {
      {"StoreAtModeZero", [](auto& d) { SetMode(Store(d), fs::perms::none); },
       [](auto& d) { SetMode(Store(d), fs::perms::owner_read | fs::perms::owner_write); }, asUser,
       Outcome::NotSaving, "left it as it is"},
      {"ReadOnlyStore", [](auto& d) { SetMode(Store(d), fs::perms::owner_read); },
       [](auto& d) { SetMode(Store(d), fs::perms::owner_read | fs::perms::owner_write); }, asUser,
       Outcome::NotSaving, "left it as it is"},
      {"ReadOnlyFolder", [](auto& d) { SetMode(d, fs::perms::owner_read | fs::perms::owner_exec); },
       [](auto& d) { SetMode(d, fs::perms::owner_all); }, asUser, Outcome::NotSaving,
       "left it as it is"},
      {"LockedBySecondProcess",
       [&](auto& d) {
         holder = std::make_unique<StoreHolder>(Store(d));
         ASSERT_TRUE(holder->holding());
       },
       [&](auto&) { holder.reset(); },
       {},
       Outcome::NotSaving,
       "database is locked"},
      {"OutOfFileDescriptors",
       nullptr,
       nullptr,
       {.openFiles = 5},
       Outcome::NotSaving,
       "left it as it is",
       false,
       kNeedsPlainBuild},
      // Below one frame of the store's write-ahead log (a 1 KB page and its header).
      {"FileSizeLimitLikeAFullDisk",
       nullptr,
       nullptr,
       {.fileBytes = 1024},
       Outcome::NotSaving,
       "cannot save"},
      {"FifoAsTheStore",
       [](auto& d) { FifoFor(Store(d)); },
       [](auto& d) { FileForFifo(Store(d)); },
       {},
       Outcome::NotSaving,
       "not a regular file"},
      {"TreeFileAtModeZero", [](auto& d) { SetMode(Trees(d), fs::perms::none); },
       [](auto& d) { SetMode(Trees(d), fs::perms::owner_read | fs::perms::owner_write); }, asUser,
       Outcome::NotSaving, "cannot read 'Store Data'", true},
      {"FifoAsTheTreeFile",
       [](auto& d) { FifoFor(Trees(d)); },
       [](auto& d) { FileForFifo(Trees(d)); },
       {},
       Outcome::NotSaving,
       "cannot read 'Store Data' (not a regular file)",
       true},
      {"GarbledWal",
       [](auto& d) {
         std::string garbage(64 * 1024, '\0');
         std::mt19937 rng(11);
         for (char& c : garbage) c = static_cast<char>(rng());
         std::ofstream(fs::path(Store(d)) += "-wal", std::ios::binary) << garbage;
       },
       nullptr,
       {},
       Outcome::Intact,
       ""},
      {"ZeroByteStore",
       [](auto& d) { fs::resize_file(Store(d), 0); },
       nullptr,
       {},
       Outcome::FreshStore,
       "was an empty file"},
      {"StoreWithoutTheTable",
       [](auto& d) {
         fs::remove(Store(d));
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(Store(d).c_str(), &db), SQLITE_OK);
         sqlite3_exec(db, "CREATE TABLE notes(text TEXT)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       nullptr,
       {},
       Outcome::FreshStore,
       "held no settings table"},
  };
  const bool testUserCanRun = fairground::testing::TestUserCanRunTheGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const char* skipped = c.skipped;
    if (!skipped && c.limits.asTestUser && !testUserCanRun)
      skipped = "the build is not reachable by the user \"nobody\" (a checkout only root may enter)";
    if (skipped) {
      std::cout << "[ SKIPPED  ] row " << c.name << ": " << skipped << "\n";
      ::testing::Test::RecordProperty(std::string("skipped_") + c.name, skipped);
      continue;
    }
    TempDir dir("fg-damaged");
    MakeIntactPark(dir.path());
    fairground::testing::GiveToTestUser(dir.path());
    const auto storeBytes = engine::ReadWholeFile(Store(dir.path()));
    const auto treeBytes = engine::ReadWholeFile(Trees(dir.path()));
    if (c.damage) c.damage(dir.path());

    RunnerProcess run(dir.path(), kRun, c.limits);
    const std::vector<json> lines = run.ReadAll();
    const int code = run.Wait();
    ASSERT_FALSE(lines.empty()) << "the run never got going";
    const json& final = lines.back();
    if (*c.logged) {
      EXPECT_TRUE(LoggedContaining(lines, c.logged)) << final["saves"].dump();
    }
    EXPECT_FALSE(AnyMovedAside(dir.path()));

    if (c.outcome == Outcome::NotSaving) {
      EXPECT_EQ(code, 3);
      EXPECT_TRUE(final["saves"]["failedThisRun"].get<bool>());
      if (c.undo) c.undo(dir.path());
      if (!c.storeUsable) {
        EXPECT_TRUE(engine::ReadWholeFile(Store(dir.path())) == storeBytes)
            << "the store is untouched";
      }
      EXPECT_TRUE(engine::ReadWholeFile(Trees(dir.path())) == treeBytes) << "no game file written";
    } else {
      EXPECT_EQ(code, 0);
      if (c.undo) c.undo(dir.path());
    }

    const Park after = ParkOnDisk(dir.path());
    EXPECT_EQ(after.felled, kFelled) << "the felled trees are kept";
    if (c.outcome != Outcome::FreshStore) {
      EXPECT_GE(after.balance, kBalance);
      EXPECT_EQ(after.builtOfOurs, 2);
    }
  }
}

TEST(DamagedStoreTest, AFullDiskOnASmallTmpfsLeavesThePlayedParkWhole) {
  TempDir dir("fg-tmpfs");
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  if (::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=2m") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                 << "): the file-size-limit row of the table stands in for a full disk";
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{data};
  MakeIntactPark(data);
  // Fill what is left of the disk.
  {
    std::ofstream filler(data / "filler", std::ios::binary);
    const std::string block(64 * 1024, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  RunnerProcess run(data, "cash 4998300\nframes 5\ncut Tree 1\ncut Tree 2\nwait 2\n");
  const std::vector<json> lines = run.ReadAll();
  EXPECT_EQ(run.Wait(), 3);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back()["saves"]["failedThisRun"].get<bool>());
  EXPECT_FALSE(AnyMovedAside(data));

  fs::remove(data / "filler");
  const Park after = ParkOnDisk(data);
  EXPECT_GE(after.balance, kBalance);
  EXPECT_EQ(after.builtOfOurs, 2);
  EXPECT_GE(after.felled, kFelled) << "the felled trees are kept";
}
