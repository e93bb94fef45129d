// The game's JSON record files: exact text, round trips and the repair of unreadable files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/storage/FileIO.h"
#include "game/persistence/DataManager.h"
#include "game/persistence/FileHandler.h"

using namespace fairground;

namespace {

// Has the same two members, in the same order, as the records of the rides-upgrade file, so the
// expected texts have the form the game stores.
struct Record {
  int currentUpgrade = 0;
  int maxUpgrade = 0;
};
// An ordered_json writes members in the order they were added, so these two lines fix the order in
// the texts compared below. The library finds both conversions by argument type, which is why they
// share Record's namespace.
void to_json(nlohmann::ordered_json& j, const Record& r) {
  j["currentUpgrade"] = r.currentUpgrade;
  j["maxUpgrade"] = r.maxUpgrade;
}
void from_json(const nlohmann::ordered_json& j, Record& r) {
  ReadMember(j, "currentUpgrade", r.currentUpgrade);
  ReadMember(j, "maxUpgrade", r.maxUpgrade);
}

class FileStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs in parallel out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("fg-files-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run with the same id would make the "never written" case read
    // old data.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::EngineOptions o;
    o.dataFolder = dir_;
    // The engine has to exist before any FileHandler call: its data folder is where the record
    // files are placed.
    engine_ = std::make_unique<engine::Engine>(o);
  }
  void TearDown() override {
    // The engine goes first, so nothing of it still works in the folder when that is removed.
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }
  std::string Read(const std::string& name) {
    // The marker keeps a missing file apart from an empty one, which reads as "".
    return engine::ReadWholeFile(dir_ / name).value_or("<missing>");
  }
  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace

TEST_F(FileStore, ExactTextOfEmptyAndFilledListsAndRoundTrips) {
  EXPECT_TRUE(FileHandler::ReadListFromJSON<Record>("RidesUpgradeJson").empty())
      << "never written reads as empty";
  // An empty list still writes its wrapper object, so a saved empty list differs on disk from a
  // file never written, though both read back as empty.
  ASSERT_TRUE(FileHandler::SaveToJSON(std::vector<Record>{}, "RidesUpgradeJson"));
  EXPECT_EQ(Read("RidesUpgradeJson"), R"({"Items":[]})");
  EXPECT_TRUE(FileHandler::ReadListFromJSON<Record>("RidesUpgradeJson").empty());

  std::vector<Record> three{{1, 2}, {0, 3}, {4, 5}};
  FileHandler::SaveToJSON(three, "RidesUpgradeJson");
  EXPECT_EQ(Read("RidesUpgradeJson"),
            R"({"Items":[{"currentUpgrade":1,"maxUpgrade":2},{"currentUpgrade":0,"maxUpgrade":3},)"
            R"({"currentUpgrade":4,"maxUpgrade":5}]})");
  // A shorter list replaces the whole file.
  FileHandler::SaveToJSON(std::vector<Record>{{7, 8}}, "RidesUpgradeJson");
  EXPECT_EQ(Read("RidesUpgradeJson"), R"({"Items":[{"currentUpgrade":7,"maxUpgrade":8}]})");
  auto back = FileHandler::ReadListFromJSON<Record>("RidesUpgradeJson");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].currentUpgrade, 7);
  EXPECT_EQ(back[0].maxUpgrade, 8);
  // Members are matched by name, not position.
  EXPECT_EQ(JsonHelper::FromJson<Record>(R"({"Items":[{"maxUpgrade":9,"currentUpgrade":3}]})")
                ->at(0)
                .maxUpgrade,
            9);
}

TEST_F(FileStore, UnreadableFilesReadAsEmptyAndAreLogged) {
  std::vector<std::string> errors;
  int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view msg) {
    if (level == engine::LogLevel::Error) errors.emplace_back(msg);
  });
  // The member name is matched with its case: "items" is reported as damage, while "{}" with no
  // member at all passes as an empty list.
  const char* bad[] = {"{}",
                       "",
                       "not json",
                       R"({"Items":5})",
                       R"([1,2])",
                       R"({"Items":[3]})",
                       R"({"Items":[{"currentUpgrade":1},)",
                       R"({"items":[{"currentUpgrade":1}]})"};
  for (const char* text : bad) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the read on the next one.
    std::ofstream(dir_ / "RidesUpgradeJson", std::ios::trunc) << text;
    EXPECT_TRUE(FileHandler::ReadListFromJSON<Record>("RidesUpgradeJson").empty()) << text;
  }
  engine::Log::RemoveSink(sink);
  // "{}" and the empty file are ordinary empty lists; the rest were damaged.
  EXPECT_EQ(errors.size(), 6u);
}

// The path is appended directly after "Store Data", with no separator and no extension; an empty
// path leaves the bare name.
TEST_F(FileStore, StoreDataFileNameFollowsThePath) {
  EXPECT_EQ(StoreDataFileName(""), "Store Data");
  EXPECT_EQ(StoreDataFileName("Park"), "Store DataPark");
  EXPECT_EQ(FileHandler::GetPath("Store Data"), (dir_ / "Store Data").string());
}
