/*
 * Pays an establishment's takings into the balance and shows it happening.
 * GetAndUpdateCashProduced takes the amount from the parent handler, launches the bricks, starts
 * the count-up on the balance text and credits the economy. The pile is a fixed set of slots
 * gathered in Awake, and a slot is a brick only while it is active. The once flag limits the brick
 * flight, not the payment.
 */
#include "game/cash/CollectionAreaScript.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/building/DonePropertyHandler.h"
#include "game/cash/CashObjMover.h"
#include "game/core/CashFormat.h"
#include "game/core/EconomyManager.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"

namespace fairground {

void CollectionAreaScript::Awake() {
  // Bricks are counted with activeInHierarchy, so under an inactive parent the pile would always
  // count as empty.
  if (cashPileParent) cashPileParent->SetActive(true);
  auto* refs = ReferenceManager::Instance();
  if (refs) cash3DObjectforUI = refs->cashObj3DForUI;
  parentHandler = gameObject().GetComponentInParent<DonePropertyHandler>();
  cashObjectsFromPile.clear();
  if (cashPileParent) {
    for (engine::GameObject* slot : cashPileParent->children()) {
      cashObjectsFromPile.emplace_back(slot);
      // Slots start hidden, so a new pile shows no bricks.
      slot->SetActive(false);
    }
  }
  if (refs && refs->glowParticles && !cashObjectsFromPile.empty()) {
    engine::GameObject& glow = engine().Instantiate(*refs->glowParticles, &gameObject());
    glow.transform().SetPosition(cashObjectsFromPile.front()->transform().position());
    // Stays off until GetActiveObjectsCount finds a brick on the pile.
    glow.SetActive(false);
    glowParticles = &glow;
  }
}

void CollectionAreaScript::GetAndUpdateCashProduced() {
  if (!parentHandler) return;
  cashHolding = parentHandler->cashProduced;
  if (cashHolding <= 0) return;
  // Takings that arrive before the flag is set again are still paid in, just without another
  // flight of bricks.
  if (once) {
    once = false;
    SpawnCashObjects();
  }
  if (cashHolding < 1) return;  // small change stays with the establishment
  auto* economy = EconomyManager::Instance();
  if (!economy) return;
  // Read before the economy is updated, so the text counts from the old balance: 100 with takings
  // of 25 runs from 100 to 125.
  const float balance = economy->currentMoney;
  if (auto* ui = UIManager::Instance(); ui && ui->cashText)
    StartCoroutine(UpdateCurrnecy(ui->cashText, static_cast<int>(std::round(balance)),
                                  static_cast<int>(std::round(balance + cashHolding)), false,
                                  false));
  // The economy is handed the new total, not the gain.
  economy->UpdateEconomyValues(cashHolding + balance);
  cashHolding = 0;
  // Cleared at the source too; otherwise the next call would pay the same takings again.
  parentHandler->cashProduced = 0;
}

int CollectionAreaScript::ActiveBrickCount() const {
  int n = 0;
  for (const auto& slot : cashObjectsFromPile)
    if (slot && slot->activeInHierarchy()) ++n;
  return n;
}

int CollectionAreaScript::GetActiveObjectsCount() {
  a = ActiveBrickCount();
  if (glowParticles) glowParticles->SetActive(a > 0);
  return a;
}

engine::Vec3 CollectionAreaScript::HudCashTarget() const {
  auto* refs = ReferenceManager::Instance();
  auto* ui = UIManager::Instance();
  engine::Camera* cam =
      refs && refs->playerCam ? refs->playerCam->GetComponent<engine::Camera>() : nullptr;
  // With no camera there is nothing to project through, so bricks end at this object's own
  // position.
  if (!cam) return transform().position();
  const engine::Vec2 screen{static_cast<float>(cam->pixelWidth()),
                            static_cast<float>(cam->pixelHeight())};
  // The cash box's pivot on the screen, in pixels from the bottom-left.
  engine::Vec2 boxPixels = screen * 0.5f;
  if (ui && ui->cashBox) {
    auto* rect = ui->cashBox->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (rect && canvas) {
      const engine::Vec2 canvasSize = canvas->CanvasSize(screen);
      // Placement works in canvas units, and the scale factor turns them into pixels: 500 units at
      // a factor of 1.5 are pixel 750. Without a cash box or its canvas, the screen centre set
      // above is kept.
      boxPixels = rect->Placement(canvasSize).toCanvas.Apply({0, 0}) * canvas->ScaleFactor(screen);
    }
  }
  return cam->ScreenToWorldPoint(
      {boxPixels.x + cashBoxOffSet.x, boxPixels.y + cashBoxOffSet.y, cashBoxOffSet.z});
}

void CollectionAreaScript::SpawnCashObjects() {
  activeObjects.clear();
  instantitateObjCount = 0;
  activeCashObjectsCount = 0;
  for (const auto& slot : cashObjectsFromPile) {
    if (slot && slot->activeInHierarchy()) {
      activeObjects.push_back(slot);
      ++activeCashObjectsCount;
    }
  }
  // Worked out once for the whole batch, so all its bricks head for the same point even if the
  // camera moves meanwhile.
  const engine::Vec3 target = HudCashTarget();
  const float frame = engine().clock().deltaTime();
  for (int i = 0; i < activeCashObjectsCount; ++i) {
    if (!cash3DObjectforUI) break;
    const auto& slot = cashObjectsFromPile[static_cast<std::size_t>(i)];
    engine::GameObject& brick =
        engine().Instantiate(*cash3DObjectforUI, slot->transform().position(),
                             cash3DObjectforUI->transform().rotation());
    if (auto* mover = brick.GetComponent<CashObjMover>()) {
      // Bricks leave about three frames apart: at 60 frames per second the first goes at once and
      // the sixth, i = 5, waits 0.25 s.
      mover->waitToStartTime = frame * 3 * static_cast<float>(i);
      mover->endPosVector = target;
    }
    // Must come after the wait is set, because CashObjMover::OnEnable reads it to choose between
    // flying now and waiting.
    brick.SetActive(true);
  }
  // The pile is emptied only now, after the active slots have been counted and copied as flying
  // bricks.
  for (const auto& slot : cashObjectsFromPile)
    if (slot) slot->SetActive(false);
  StartCoroutine(TurnOnFunctionalityBack());
}

engine::Routine CollectionAreaScript::TurnOnFunctionalityBack() {
  // Counted from the launch of the bricks, not from their arrival.
  co_await engine::Wait(kRearmSeconds);
  once = true;
}

void CollectionAreaScript::setAnimatiionText(engine::Text* textElement, int amount, bool addplus,
                                             bool addDollarSign) {
  if (textElement) textElement->SetText(FormatCountUp(amount, addplus, addDollarSign));
}

engine::Routine CollectionAreaScript::UpdateCurrnecy(engine::Ref<engine::Text> textElement,
                                                     int startReward, int endReward, bool addPlus,
                                                     bool addDollarSign) {
  co_await engine::Wait(0.2);
  // End amounts of 50 or less skip the count-up and are written in one go.
  if (endReward > 50) {
    // The step is 2 % of the end amount, not of the gain.
    const int step = std::max(1, static_cast<int>(static_cast<float>(endReward) * 0.02f));
    // One value per frame: going from 900 to 1000 the step is 20, so 900, 920, 940, 960 and 980
    // appear before the final write. Counting up from zero takes about 50 frames whatever the
    // amount.
    for (int v = startReward; v < endReward; v += step) {
      setAnimatiionText(textElement.get(), v, addPlus, addDollarSign);
      co_await engine::NextFrame();
    }
  }
  // The loop stops below the end amount, so this write is what puts the exact figure on the
  // screen.
  setAnimatiionText(textElement.get(), endReward, addPlus, addDollarSign);
  co_await engine::Wait(2);
}

}  // namespace fairground
