// The Game scene with handles on its trees: the registry, a tree by name, the tree-state file as
// the list of stages on disk, and a stand-in axe (an animation controller with "takeAxe" and
// "hitNow" and a hit detector) that swings at a tree without the avatar's animations.
#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "game/persistence/DataManager.h"
#include "game/trees/TreeClass.h"
#include "game/trees/TreeDetector.h"
#include "game/trees/TreeRegionChecker.h"
#include "game/trees/TreesHandler.h"
#include "tests/game/GameFixture.h"

namespace fairground::testing {

class TreeFixture : public GameFixture {
 protected:
  TreesHandler& registry() { return *TreesHandler::Instance(); }
  TreeClass& Tree(const std::string& name) {
    engine::GameObject* o = Object(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->GetComponent<TreeClass>();
  }
  TreeRegionChecker& Region(const std::string& name) {
    return *Object(name)->GetComponent<TreeRegionChecker>();
  }
  std::filesystem::path StateFile() const { return dir_ / StoreDataFileName(""); }

  // The stages in the tree-state file, in registry order; empty when it is unreadable.
  std::vector<int> FileStages() const {
    std::ifstream in(StateFile());
    std::stringstream text;
    text << in.rdbuf();
    auto j = nlohmann::json::parse(text.str(), nullptr, false);
    std::vector<int> stages;
    if (j.is_discarded() || !j.contains("Items")) return stages;
    for (const auto& item : j["Items"]) stages.push_back(item.at("cutStage").get<int>());
    return stages;
  }
  void WriteStateFile(const std::string& text) const { std::ofstream(StateFile()) << text; }
  static std::string StagesJson(const std::vector<int>& stages) {
    std::string s = "{\"Items\":[";
    for (std::size_t i = 0; i < stages.size(); ++i)
      s += (i ? ",{\"cutStage\":" : "{\"cutStage\":") + std::to_string(stages[i]) + "}";
    return s + "]}";
  }
  // Boots a park that has run before, with this tree-state file on disk.
  void BootWithFile(const std::string& text) {
    WriteStateFile(text);
    Boot([](engine::Engine& e) { e.prefs().SetInt("first", 1); });
  }

  // Drops the running app and its data folder, for a table case that needs a fresh install.
  void Wipe() {
    Drop();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }

  // A stand-in for the avatar's axe, kept far above the park until it swings.
  void MakeAxe() {
    static const char* kController = R"({
      "parameters": [{"name": "takeAxe", "type": "bool"}, {"name": "hitNow", "type": "bool"}],
      "clips": [{"name": "Idle", "length": 1, "loop": true}],
      "states": [{"name": "Idle", "clip": "Idle"}]})";
    auto loaded = engine::ParseAnimatorController(kController, "test-axe.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    axe_ = &engine().CreateObject("Test Axe Holder");
    axe_->transform().SetPosition({0, 100, 0});
    animator_ = &axe_->AddComponent<engine::Animator>(loaded.controller());
    blade_ = &engine().CreateObject("Test Axe Blade", axe_);
    blade_->transform().SetLocalPosition({0, 1, 0});
    auto& box = blade_->AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {0.4f, 0.4f, 0.4f};
    blade_->AddComponent<TreeDetector>();
    blade_->SetActive(false);
  }
  // Holds the axe at the tree, in reach of its trigger.
  void StandAt(const TreeClass& tree) {
    engine::Vec3 p = tree.transform().position();
    axe_->transform().SetPosition({p.x + 0.6f, 0, p.z});
  }
  // One swing: the blade comes on with "hitNow" as given. True when the detector went off
  // (it met a tree); the blade is switched off in any case, as the swing's end would.
  bool Swing(bool hitNow = true) {
    animator_->SetBool("hitNow", hitNow);
    blade_->SetActive(true);
    bool met = RunUntil(6, [&] { return !blade_->activeSelf(); });
    blade_->SetActive(false);
    return met;
  }

  engine::GameObject* axe_ = nullptr;
  engine::GameObject* blade_ = nullptr;
  engine::Animator* animator_ = nullptr;
};

}  // namespace fairground::testing
