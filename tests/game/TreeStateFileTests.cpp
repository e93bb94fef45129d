// The tree-state file: the first run's records, and the repair of a file that does not match
// the park's trees, whatever state it was left in; and the registry read before any tree.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "engine/physics/BoxCollider.h"
#include "engine/storage/FileIO.h"
#include "game/content/Assets.h"
#include "game/content/TreeModels.h"
#include "game/persistence/JsonHelper.h"
#include "tests/game/TreeFixture.h"
#include "tests/support/StoreFaults.h"

using namespace fairground;
using fairground::testing::TreeFixture;

// Puts a chosen state file on disk, boots the park, runs a frame and compares two views of the
// result: the stages in the file and the parts left on the live trees. Both helpers walk the
// registry in its own order, so index i in their vectors is the tree that record i belongs to.
// They need a booted park, and the plain integers they return stay usable after that park is gone,
// which lets a test learn the full stages once and boot again.
class TreeStateFileTest : public TreeFixture {
 protected:
  std::vector<int> FullStages() {
    std::vector<int> out;
    for (const auto& o : registry().treeObjects)
      out.push_back(o->GetComponent<TreeClass>()->FullStage());
    return out;
  }
  std::vector<int> TreeStages() {
    std::vector<int> out;
    for (const auto& o : registry().treeObjects)
      out.push_back(o->GetComponent<TreeClass>()->partsRemaining);
    return out;
  }
};

TEST_F(TreeStateFileTest, FirstRunWritesEveryTreeAtFullStageInRegistryOrder) {
  Boot();
  Frame();
  const std::vector<int> full = FullStages();
  // A park holding both 2-stage and 3-stage trees makes the comparisons below meaningful: a writer
  // that put one fixed stage into every record would fail them.
  ASSERT_GT(full.size(), 40u);
  EXPECT_NE(std::count(full.begin(), full.end(), 2), 0);
  EXPECT_NE(std::count(full.begin(), full.end(), 3), 0);
  EXPECT_EQ(FileStages(), full);
  EXPECT_EQ(prefs().GetInt("first"), 1);
  std::ifstream in(StateFile());
  // The raw text is compared as well as the stages, so stray whitespace or an extra member in a
  // record fails here.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, StagesJson(full)) << "compact, one member per record";
  EXPECT_EQ(text, JsonHelper::ToJson(registry().treeStatuses)) << "the shape of every game file";
  EXPECT_EQ(TreeStages(), full);
}

TEST_F(TreeStateFileTest, FileThatDoesNotMatchTheParkIsRepairedAndWritten) {
  // Learn the park's trees once.
  Boot();
  Frame();
  const std::vector<int> full = FullStages();
  const std::size_t n = full.size();
  ASSERT_EQ(full[0], 3) << "the table below assumes a 3-stage first tree";

  struct Case {
    const char* name;
    std::string file;
    bool present;
    std::vector<int> expected;
  };
  // The short file holds only 1 and 0. Those two survive, and every tree from index 2 on is
  // expected at its full stage.
  std::vector<int> shortKept = full;
  shortKept[0] = 1;
  shortKept[1] = 0;
  std::vector<int> longer = full;
  // Three records more than there are trees: the trailing 1, 2, 3 must vanish, while the 0 at
  // index 0 must stay, showing that cutting the list does not reset the records it keeps.
  longer.insert(longer.end(), {1, 2, 3});
  longer[0] = 0;
  std::vector<int> longKept = full;
  longKept[0] = 0;
  std::vector<int> outOfRange = full;
  // The first tree has 3 stages, so 7 lies above its range, and -2 lies below the range of any
  // tree.
  outOfRange[0] = 7;
  outOfRange[1] = -2;
  // Never read as felled: a stage the tree cannot have gives the tree back whole.
  const std::vector<int> whole = full;
  const Case cases[] = {
      {"ShorterIsExtendedAtFullStage", StagesJson({1, 0}), true, shortKept},
      {"LongerIsCutBack", StagesJson(longer), true, longKept},
      {"NotJsonReadsAsEmpty", "{\"Items\":[{\"cutSt", true, full},
      {"EmptyFile", "", true, full},
      {"MissingFile", "", false, full},
      {"StagesOutsideTheModelComeBackWhole", StagesJson(outOfRange), true, whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wipe();
    if (c.present) WriteStateFile(c.file);
    // After the wipe "first" would read 0. Setting it to 1 makes each case, the missing file
    // included, a later start rather than a first run.
    Boot([](engine::Engine& e) { e.prefs().SetInt("first", 1); });
    Frame();
    EXPECT_EQ(FileStages(), c.expected);
    EXPECT_EQ(registry().treeStatuses.size(), n);
    EXPECT_EQ(TreeStages(), c.expected);
  }
}

TEST_F(TreeStateFileTest, RegistryIsReadBeforeTheFirstTreeWhateverTheCreationOrder) {
  // Stage 1 differs from both felled (0) and full (3), so the tree can only end up there by having
  // read this record.
  WriteStateFile(StagesJson({1}));
  StartHost();
  engine_->prefs().SetInt("first", 1);
  engine_->RegisterScene("Trees First", [](engine::Engine& e, engine::Scene&) {
    const auto doc = LoadJsonAsset("park/trees.json");
    // The tree is created (and woken) before its registry.
    auto& tree = BuildTree(e, doc, MakeTreeMaterials(doc), "Early Tree", TreeType::_3stagedTree,
                           {0, 0, 0}, 0, nullptr);
    auto& handler = e.CreateObject("Late Registry").AddComponent<TreesHandler>();
    handler.treeObjects.push_back(&tree);
  });
  ASSERT_TRUE(engine_->LoadScene("Trees First"));
  Frame();
  auto& tree = *Object("Early Tree")->GetComponent<TreeClass>();
  EXPECT_EQ(tree.IndexInTreesHandlerList(), 0);
  EXPECT_EQ(tree.partsRemaining, 1);
  // The list of parts has to shrink with the counter: stage 1 of a 3-stage tree leaves one part.
  EXPECT_EQ(tree.treeParts.size(), 1u);
}

TEST_F(TreeStateFileTest, RecordsWithoutAWholeStageInRangeComeBackWholeLoggedAndRewritten) {
  Boot();
  Frame();
  const std::vector<int> full = FullStages();
  // Record 1 below holds 2.0, which is in range only if the second tree has at least two stages.
  ASSERT_GE(full[1], 2);
  // Index 0 stays felled; 1 holds a whole number written as a float; the rest are not stages.
  const char* records[] = {
      R"({"cutStage":0})",   R"({"cutStage":2.0})",         R"({"cutStage":"1"})",
      R"({"cutStage":1.7})", R"({"cutStage":1e10})",        R"({"cutstage":1})",
      R"({"cutStage":-2})",  R"({"cutStage":10000000000})", R"({"cutStage":null})"};
  std::string text = "{\"Items\":[";
  for (std::size_t i = 0; i < std::size(records); ++i)
    text.append(i ? "," : "").append(records[i]);
  text += "]}";
  std::vector<int> expected = full;
  expected[0] = 0;
  expected[1] = 2;

  Drop();
  WriteStateFile(text);
  fairground::testing::LoggedErrors logged;
  Boot([](engine::Engine& e) { e.prefs().SetInt("first", 1); });
  Frame();
  EXPECT_EQ(TreeStages(), expected);
  EXPECT_EQ(FileStages(), expected) << "the repaired records are written back";
  // Nine records less the two usable ones, 0 and 2.0, give the 7. Trees past index 8 have no
  // record at all; they also come back whole but are not part of this count.
  EXPECT_TRUE(logged.AnyContains("'Store Data': 7 record(s) without a whole cutStage in range"))
      << (logged.errors.empty() ? "" : logged.errors.front());
}

TEST_F(TreeStateFileTest, AFileThatIsNotAListOfRecordsIsKeptAsideLoggedAndStartedAgain) {
  // Well-formed JSON whose key is "items" instead of "Items". Had its record been accepted, the
  // first tree would be felled, so full stages everywhere show that it was not.
  const std::string other = R"({"items":[{"cutStage":0}]})";
  fairground::testing::LoggedErrors logged;
  BootWithFile(other);
  Frame();
  EXPECT_EQ(FileStages(), FullStages());
  // Stays empty when no matching file turns up, so the comparison fails instead of passing on an
  // empty string. The search goes by prefix because the rest of the name is not fixed here.
  std::optional<std::string> keptAside;
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    if (entry.path().filename().string().starts_with("Store Data.damaged-"))
      keptAside = engine::ReadWholeFile(entry.path());
  EXPECT_EQ(keptAside, other);
  EXPECT_TRUE(
      logged.AnyContains("'Store Data' is not a valid list of records: every tree starts "
                         "again at full stage; kept the old file aside as 'Store "
                         "Data.damaged-"))
      << (logged.errors.empty() ? "" : logged.errors.front());
}

TEST_F(TreeStateFileTest, AnIntactFileOutlivesAMissingFirstRunFlagAndAStoreInMemory) {
  Boot();
  Frame();
  std::vector<int> felled = FullStages();
  // Indices 0 to 9 are felled and index 10 is left standing for the SetStage call further down.
  for (int i = 0; i < 10; ++i) felled[static_cast<std::size_t>(i)] = 0;
  const std::string park = StagesJson(felled);

  struct Case {
    const char* name;
    bool lockTheStore;  // a second instance holds the preferences: they live in memory
  };
  for (const Case c : {Case{"FreshStoreBesideTheFile", false}, Case{"StoreInMemory", true}}) {
    SCOPED_TRACE(c.name);
    Wipe();
    WriteStateFile(park);
    // Declared outside the if so that the store stays held through the boot and the stage change,
    // until Close.
    engine::Preferences otherInstance;
    if (c.lockTheStore) {
      ASSERT_TRUE(otherInstance.Open(dir_ / engine::Preferences::kDefaultFileName));
    }
    Boot();  // "first" reads 0 either way
    Frame();
    EXPECT_EQ(TreeStages(), felled) << "the trees come from the file";
    EXPECT_EQ(engine().saveStatus().saving(), !c.lockTheStore);
    registry().SetStage(10, 0);
    if (c.lockTheStore) {
      EXPECT_EQ(engine::ReadWholeFile(StateFile()), park)
          << "no game file is written while the preferences are in memory";
    } else {
      EXPECT_EQ(FileStages()[10], 0);
    }
    // Released before the restart, so the preferences can be opened again. The tree felled while
    // they lived in memory never reached the file, hence 10 zeros there against 11 when saving
    // worked.
    otherInstance.Close();
    Restart();
    Frame();
    const std::vector<int> after = FileStages();
    EXPECT_EQ(std::count(after.begin(), after.end(), 0), c.lockTheStore ? 10 : 11);
  }
}

TEST_F(TreeStateFileTest, AFileThatIsThereButCannotBeReadIsLeftAloneAndSaidNotToSave) {
  // A FIFO in its place: opening it for reading would block the start for good.
  ASSERT_EQ(::mkfifo(StateFile().c_str(), 0600), 0);
  fairground::testing::LoggedErrors logged;
  Boot([](engine::Engine& e) { e.prefs().SetInt("first", 1); });
  Frame();
  EXPECT_EQ(TreeStages(), FullStages());
  // Changing a stage gives the game something to save. Writing a new file over this path would
  // turn the FIFO into a regular file, which the next check would notice.
  registry().SetStage(0, 0);
  EXPECT_TRUE(std::filesystem::is_fifo(StateFile())) << "never replaced";
  EXPECT_FALSE(engine().saveStatus().saving());
  EXPECT_NE(engine().saveStatus().problem().find("cannot read 'Store Data'"), std::string::npos);
  EXPECT_TRUE(
      logged.AnyContains("cannot read 'Store Data' (not a regular file); left it as it is"));
}
