/*
 * Gathers everything under one "rewards" key, built locally and moved into the dump at the end.
 * The reward objects come from a scene search, the panels from the UI manager, the selected axe
 * from the preferences and the amount from the game manager. Each source is read independently, so
 * a missing manager costs only its own values.
 */
#include "game/rewards/RewardStateDump.h"

#include "engine/core/Engine.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/rewards/RewardObject.h"

namespace fairground {

namespace {

bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace

void RewardStateDump::WriteState(engine::Engine& engine, nlohmann::json& dump) const {
  nlohmann::json rewards;
  nlohmann::json objects = nlohmann::json::array();
  for (RewardObject* r : engine.FindObjectsOfType<RewardObject>(true)) {
    const engine::GameObject* container = r->Container();
    if (!container) continue;
    // "active" is the container's state in the scene and "isActive" the flag the region counts by,
    // so a mismatch between them can be seen. A pose of -1 means that no placement point is
    // assigned.
    objects.push_back({{"name", container->name()},
                       {"kind", r->rewardType == RewardType::MoneyBag ? "MoneyBag" : "TreasureBox"},
                       {"active", container->activeInHierarchy()},
                       {"isActive", r->isActive},
                       {"pose", r->poseIndexOfRewardObject},
                       {"position", DumpPosition(*container)}});
  }
  rewards["objects"] = std::move(objects);

  // Set up front so that these keys exist even without a UI manager; a null giftCashPanel then
  // differs from a closed one, which has "active" false.
  rewards["offer"] = nullptr;
  rewards["giftCashPanel"] = nullptr;
  rewards["axePopup"] = false;
  if (auto* ui = UIManager::Instance()) {
    auto offer = [&](const char* kind, const engine::Ref<engine::Button>& button) {
      rewards["offer"] = {{"kind", kind}, {"watchInteractable", button && button->interactable}};
    };
    if (Shown(ui->moneyBoxUI)) offer("MoneyBag", ui->cashGetBtn);
    // Written second, so the treasure box wins if both panels are open.
    if (Shown(ui->treaseBoxUI)) offer("TreasureBox", ui->treaserGetBtn);
    rewards["giftCashPanel"] = {
        {"active", Shown(ui->giftCashUI)},
        {"text", ui->cashTextElement ? nlohmann::json(ui->cashTextElement->text())
                                     : nlohmann::json(nullptr)}};
    rewards["axePopup"] = Shown(ui->axePopup);
  }
  rewards["selectedAxe"] = engine.prefs().GetInt(GameManager::CurrentSelectedAxe);
  if (GameManager* gm = GameManager::Instance()) rewards["rewardAmount"] = gm->rewardAmount;
  dump["rewards"] = std::move(rewards);
}

}  // namespace fairground
