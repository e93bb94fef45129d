/*
 * Builds the park's reward objects from the rewards table and connects them to the managers that
 * use them. The managers, the offer panels, their buttons and the avatar's axe are looked up by
 * name in the shared map, so they must be in it before this runs. Regions, axes and the cash burst
 * are made here, and their references are stored in the ReferenceManager, while panel references
 * go to the UIManager. Button clicks are routed to operations on the GameManager or on a panel's
 * tweener.
 */
#include "game/content/RewardContent.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ContentValues.h"
#include "game/content/FillContentFields.h"
#include "game/content/GameAssets.h"
#include "game/content/ParkTemplates.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/core/SceneNames.h"
#include "game/core/UIManager.h"
#include "game/player/ObjectsDetector.h"
#include "game/rewards/AdRegionChecker.h"
#include "game/rewards/RewardObject.h"
#include "game/ui/AnimationTweener.h"
#include "game/ui/MoveSimpleUIElement.h"

namespace fairground {

namespace {

using engine::GameObject;
using nlohmann::json;

constexpr int kRegionCount = 5;
// Fills the two rows of four that BuildCashBurst lays out; its row offsets are centred for exactly
// two rows.
constexpr int kBurstNotes = 8;

class RewardBuilder {
 public:
  // Each manager object must already carry its component, because the references are bound here
  // and used by all the steps of Build.
  RewardBuilder(engine::Engine& engine, const GameAssets& assets, NamedObjects& named)
      : engine_(engine),
        data_(assets.rewards),
        named_(named),
        gm_(*NamedObject(named, names::kGameManager).GetComponent<GameManager>()),
        ui_(*NamedObject(named, names::kUIManager).GetComponent<UIManager>()),
        refs_(*NamedObject(named, names::kReferenceManager).GetComponent<ReferenceManager>()) {}

  void Build() {
    BuildRegions();
    BuildPanels();
    BuildAxes();
    BuildCashBurst();
  }

 private:
  // Tests the name before creating anything, so a duplicate leaves no stray object behind. The map
  // is shared with the caller, so names made elsewhere count as well.
  GameObject& Make(const std::string& name, GameObject* parent) {
    if (named_.count(name)) throw std::runtime_error("rewards: '" + name + "' is built twice");
    GameObject& o = engine_.CreateObject(name, parent);
    named_[name] = &o;
    return o;
  }

  engine::Button& ButtonNamed(const std::string& name) {
    auto* b = NamedObject(named_, name).GetComponent<engine::Button>();
    if (!b) throw std::runtime_error("rewards: '" + name + "' is not a button");
    return *b;
  }

  // Level progression switches the groups on by park level; level 1's is on from the start.
  void BuildRegions() {
    const json& regions = data_.at("regions");
    if (regions.size() != kRegionCount)
      throw std::runtime_error("rewards: there must be 5 reward regions");
    GameObject& root = *refs_.RewardedVideoObjects;
    for (std::size_t i = 0; i < regions.size(); ++i) {
      const json& r = regions[i];
      const std::string level = r.at("name").get<std::string>();
      GameObject& group = Make(level + " Rewards", &root);
      GameObject& regionObj = Make(level + " Reward Region", &group);
      auto& region = regionObj.AddComponent<AdRegionChecker>();
      int n = 0;
      for (const json& at : r.at("points")) {
        // Points are numbered from 1 and given as [x, z] pairs; they lie on the ground at y = 0
        // and are children of the region object.
        GameObject& point = Make(level + " Reward Point " + std::to_string(++n), &regionObj);
        point.transform().SetPosition({at.at(0).get<float>(), 0, at.at(1).get<float>()});
      }
      // Demands at least one point more than there are objects, so one stays free when each object
      // takes a point: one box and one bag need three points, and two would throw.
      const std::size_t objects = r.at("treasureBoxes").size() + r.at("moneyBags").size();
      if (static_cast<std::size_t>(n) <= objects)
        throw std::runtime_error("rewards: '" + level +
                                 "' needs more placement points than reward objects");
      BuildRewards(level, group, region, r.at("treasureBoxes"), RewardType::TreasureBox);
      BuildRewards(level, group, region, r.at("moneyBags"), RewardType::MoneyBag);
      group.SetActive(i == 0);
      // Appended in file order, so the order of the regions in the table decides which index a
      // level's group gets.
      refs_.levelWiseRewardObjects.emplace_back(&group);
    }
  }

  // Makes one container per spot, with a holder at its origin that carries the reward script, the
  // trigger and the visible parts. Boxes and bags differ only in their name, look and type.
  void BuildRewards(const std::string& level, GameObject& group, AdRegionChecker& region,
                    const json& spots, RewardType type) {
    const bool bag = type == RewardType::MoneyBag;
    const std::string kind = bag ? "Money Bag" : "Treasure Box";
    const json& look = data_.at("looks").at(bag ? "MoneyBag" : "TreasureBox");
    int n = 0;
    for (const json& at : spots) {
      ++n;
      // Built by append: the -O3 -Wrestrict false positive of "x" + std::string.
      std::string name = level;
      name.append(" ").append(kind);
      // The number is added only when there are several spots: a single bag is "<level> Money
      // Bag", two are "<level> Money Bag 1" and "<level> Money Bag 2". Adding a second spot
      // therefore renames the first object.
      if (spots.size() > 1) name.append(" ").append(std::to_string(n));
      GameObject& container = Make(name, &group);
      container.transform().SetPosition({at.at(0).get<float>(), 0, at.at(1).get<float>()});
      GameObject& holder = Make(name + " Reward", &container);
      auto& reward = holder.AddComponent<RewardObject>();
      FillContentFields(reward, data_.value("rewardObject", json()), "rewards.json rewardObject");
      // Set after the shared fields are filled in, so the type and the region given here win over
      // anything in the table.
      reward.rewardType = type;
      reward.adRegionCheckerScript = &region;
      auto& trigger = holder.AddComponent<engine::BoxCollider>();
      trigger.isTrigger = true;
      trigger.size = JsonVec3(data_.at("trigger").at("size"));
      // Raises the box by half its height so that it stands on the ground: a height of 2 gives a
      // centre at 1 and a span from 0 to 2.
      trigger.center = {0, trigger.size.get().y / 2, 0};
      int p = 0;
      // The parts are not entered in the named map here; only the container and the holder can be
      // found through it.
      for (const json& part : look)
        AddPrimitive(engine_, palette_, holder, name + " Part " + std::to_string(++p), part);
    }
  }

  // The listener keeps its own copy of the Ref and nothing of the builder, which is gone by the
  // time a click arrives. The Ref is tested at each click, so an empty one is skipped.
  void Hide(const std::string& button, const std::string& panel) {
    engine::Ref<GameObject> target = &NamedObject(named_, panel);
    ButtonNamed(button).onClick.AddListener([target] {
      if (target) target->SetActive(false);
    });
  }

  void BuildPanels() {
    ui_.treaseBoxUI = &NamedObject(named_, "Treasure Box Offer");
    ui_.moneyBoxUI = &NamedObject(named_, "Money Bag Offer");
    ui_.treaserGetBtn = &ButtonNamed("Treasure Box Watch Button");
    ui_.cashGetBtn = &ButtonNamed("Money Bag Watch Button");
    // Operations are bound by name, so the string has to match one that the target offers;
    // renaming it means changing both places.
    ui_.treaserGetBtn->AddOperationListener(gm_, "ShowAdForTreasureBox");
    ui_.cashGetBtn->AddOperationListener(gm_, "ShowAdForCashBox");
    Hide("Treasure Box Offer Close", "Treasure Box Offer");
    Hide("Money Bag Offer Close", "Money Bag Offer");

    ui_.giftCashUI = &NamedObject(named_, "Gift Cash Panel");
    ui_.cashTextElement = NamedObject(named_, "Gift Cash Amount").GetComponent<engine::Text>();
    ui_.claimCashBtn = &ButtonNamed("Gift Cash Claim Button");
    ui_.claimCashBtn->AddOperationListener(gm_, "GiveCashReward");

    ui_.axePopup = &NamedObject(named_, "Axe Popup");
    refs_.axeImage = NamedObject(named_, "Axe Popup Image").GetComponent<engine::Image>();
    ButtonNamed("Axe Claim Button").AddOperationListener(gm_, "ClaimAxeReward");

    // The out-of-cash panel's video button: a money bag's reward, then the panel goes at once.
    ButtonNamed("Out Of Cash RV Button")
        .AddOperationListener(
            *NamedObject(named_, "Out Of Cash Panel").GetComponent<AnimationTweener>(),
            "WatchRewardedVideo");
  }

  // Three looks of the one axe; the avatar's axe takes the selected one's parts.
  void BuildAxes() {
    GameObject& root = Make("Axe Models", nullptr);
    // The models only lend their parts, so their common parent is switched off and hides them
    // together.
    root.SetActive(false);
    for (const json& axe : data_.at("axes")) {
      const std::string name = axe.at("name").get<std::string>();
      GameObject& model = Make(name, &root);
      int p = 0;
      for (const json& part : axe.at("parts"))
        AddPrimitive(engine_, palette_, model, name + " Part " + std::to_string(++p), part);
      // axesMesh and axeSprites run in parallel: the same index must mean the same axe, so both
      // grow in the same pass.
      refs_.axesMesh.emplace_back(&model);
      refs_.axeSprites.push_back(axe.at("sprite").get<std::string>());
    }
    // Counts the whole list, including entries that were there before this call.
    if (refs_.axesMesh.size() != RewardFlow::kAxeCount)
      throw std::runtime_error("rewards: there must be 3 axes");
    GameObject& sparkle = Make("Axe Collect Particles", &NamedObject(named_, names::kAxe));
    auto& effect = sparkle.AddComponent<engine::ParticleEffect>("axe_collect", 1.0f);
    effect.startColor = {1, 0.9f, 0.4f, 1};
    // Starts switched off under the avatar's axe; the reference stored next is the handle for
    // switching it on.
    sparkle.SetActive(false);
    refs_.axeCollectParticles = &sparkle;
  }

  // Notes that fly from the middle of the screen to the HUD cash box after a claim.
  void BuildCashBurst() {
    refs_.cashSpawnPos = &NamedObject(named_, "Reward Cash Spawn");
    refs_.cashEndPos = &NamedObject(named_, "Reward Cash End");
    GameObject& burst = engine_.CreateTemplate("Reward Cash Burst");
    burst.SetActive(false);
    burst.AddComponent<engine::RectTransform>(engine::Vec2{10, 10}, engine::Vec2{});
    // Columns are 50 apart from -75 to 75 and rows lie at -30 and 30, by integer division. Note 5
    // is in column 1 of row 1, so it gets (-25, 30). At 90 by 50, neighbours in a row overlap by
    // 40 and the rows stay 10 apart.
    for (int i = 0; i < kBurstNotes; ++i) {
      GameObject& note = engine_.CreateObject("Reward Cash Note " + std::to_string(i + 1), &burst);
      // Spread round the start, so the notes leave as a bundle, not one on top of another.
      const float dx = static_cast<float>((i % 4) * 50 - 75),
                  dy = static_cast<float>((i / 4) * 60 - 30);
      note.AddComponent<engine::RectTransform>(engine::Vec2{90, 50}, engine::Vec2{dx, dy});
      auto& image = note.AddComponent<engine::Image>("cash_note");
      image.color = {0.45f, 0.8f, 0.4f, 1};
      // Keeps the flying notes from catching clicks meant for the buttons beneath them.
      image.raycastTarget = false;
      auto& mover = note.AddComponent<MoveSimpleUIElement>();
      mover.ignoreStartPos = true;  // each keeps its place in the bundle
      // Staggers the start: the first note has no delay, the eighth 0.35.
      mover.delay = 0.05f * static_cast<float>(i);
    }
    refs_.CashAnimObject = &burst;
    // Templates do not go through Make, so this one is entered in the map by hand.
    named_["Reward Cash Burst"] = &burst;
  }

  engine::Engine& engine_;
  const json& data_;
  NamedObjects& named_;
  GameManager& gm_;
  UIManager& ui_;
  ReferenceManager& refs_;
  // One palette for the whole build, shared by the boxes, the bags and the axes.
  ParkPalette palette_;
};

}  // namespace

// Runs once per map: a second call with the same one throws at the first region's name, which is
// already taken.
void BuildRewardContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named) {
  RewardBuilder(engine, assets, named).Build();
}

}  // namespace fairground
