// The tree-state file: the first run's records, and the repair of a file that does not match
// the park's trees, whatever state it was left in; and the registry read before any tree.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "game/content/Assets.h"
#include "game/content/TreeModels.h"
#include "game/persistence/JsonHelper.h"
#include "tests/game/TreeFixture.h"

using namespace fairground;
using fairground::testing::TreeFixture;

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
  ASSERT_GT(full.size(), 40u);
  EXPECT_NE(std::count(full.begin(), full.end(), 2), 0);
  EXPECT_NE(std::count(full.begin(), full.end(), 3), 0);
  EXPECT_EQ(FileStages(), full);
  EXPECT_EQ(prefs().GetInt("first"), 1);
  std::ifstream in(StateFile());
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
  std::vector<int> shortKept = full;
  shortKept[0] = 1;
  shortKept[1] = 0;
  std::vector<int> longer = full;
  longer.insert(longer.end(), {1, 2, 3});
  longer[0] = 0;
  std::vector<int> longKept = full;
  longKept[0] = 0;
  std::vector<int> outOfRange = full;
  outOfRange[0] = 7;
  outOfRange[1] = -2;
  std::vector<int> clamped = full;
  clamped[0] = 3;
  clamped[1] = 0;
  const Case cases[] = {
      {"ShorterIsExtendedAtFullStage", StagesJson({1, 0}), true, shortKept},
      {"LongerIsCutBack", StagesJson(longer), true, longKept},
      {"NotJsonReadsAsEmpty", "{\"Items\":[{\"cutSt", true, full},
      {"EmptyFile", "", true, full},
      {"MissingFile", "", false, full},
      {"StagesOutsideTheModelAreClamped", StagesJson(outOfRange), true, clamped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wipe();
    if (c.present) WriteStateFile(c.file);
    Boot([](engine::Engine& e) { e.prefs().SetInt("first", 1); });
    Frame();
    EXPECT_EQ(FileStages(), c.expected);
    EXPECT_EQ(registry().treeStatuses.size(), n);
    EXPECT_EQ(TreeStages(), c.expected);
  }
}

TEST_F(TreeStateFileTest, RegistryIsReadBeforeTheFirstTreeWhateverTheCreationOrder) {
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
  EXPECT_EQ(tree.treeParts.size(), 1u);
}
