// Collecting an establishment's takings from its cash pile, on the real Game scene.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Text.h"
#include "game/building/DonePropertyHandler.h"
#include "game/building/PropertyBase.h"
#include "game/cash/CashObjMover.h"
#include "game/cash/CollectionAreaScript.h"
#include "game/core/CashFormat.h"
#include "game/core/EconomyManager.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "tests/game/GameFixture.h"

using namespace fairground;
using fairground::testing::GameFixture;

// Setup() puts a built ride, its pile and the balance into a known state, and the tests then
// collect either by calling GetAndUpdateCashProduced() or by moving the avatar onto the pile. The
// helpers read the result from the slots, the flying bricks and the HUD text.
class CashCollectionTest : public GameFixture {
 protected:
  // A built Joystick Arcade with `bricks` filled slots, `takings` to collect and `balance`.
  void Setup(int bricks, float takings, float balance) {
    // The built flag is set before the start, so the ride comes up through the normal restore and
    // no payment is needed.
    Boot([](engine::Engine& e) { e.prefs().SetInt("Joystick Arcade Site", 1); });
    RunFor(3.5);  // past the start-up window and the pop-in
    dph_ = Object("Joystick Arcade")->GetComponent<DonePropertyHandler>();
    area_ = dph_->Pile();
    for (int i = 0; i < bricks; ++i)
      area_->cashObjectsFromPile[static_cast<std::size_t>(i)]->SetActive(true);
    // Set only after the start-up time has run, so that nothing that happens during it can alter
    // the figures a test begins with.
    dph_->cashProduced = takings;
    EconomyManager::Instance()->UpdateEconomyValues(balance);
    EconomyManager::Instance()->CalculateCashValueToShow();
  }
  // Returns the bricks in the engine's own order, which the spacing check below takes to be the
  // order in which they were sent.
  std::vector<CashObjMover*> HudBricks() {
    std::vector<CashObjMover*> out;
    engine().ForEachObject([&](engine::GameObject& o) {
      if (o.name() == "HUD Cash Brick")
        if (auto* m = o.GetComponent<CashObjMover>()) out.push_back(m);
    });
    return out;
  }
  // Counts the slots directly, because GetActiveObjectsCount() also refreshes the glow and would
  // disturb what is being tested.
  int FilledSlots() {
    int n = 0;
    for (auto& s : area_->cashObjectsFromPile) n += s->activeSelf() ? 1 : 0;
    return n;
  }
  // The HUD cash text as it changes over `seconds`.
  std::vector<std::string> TextsFor(double seconds) {
    std::vector<std::string> seen;
    auto* text = UIManager::Instance()->cashText.get();
    // Steps 60 frames for each second and notes a text only when it differs from the last one, so
    // several count-up steps that format alike appear as a single entry.
    for (long i = 0; i < static_cast<long>(seconds * 60); ++i) {
      Frame();
      if (seen.empty() || seen.back() != text->text()) seen.push_back(text->text());
    }
    return seen;
  }
  // Both pointers lead into the running scene, so they are valid only from one Setup() until the
  // next teardown.
  DonePropertyHandler* dph_ = nullptr;
  CollectionAreaScript* area_ = nullptr;
};

TEST_F(CashCollectionTest, CollectionMovesAllTakingsAndFliesThePileToTheHud) {
  Setup(6, 130, 1000);
  area_->GetAndUpdateCashProduced();
  EXPECT_FLOAT_EQ(EconomyManager::Instance()->currentMoney, 1130);
  // The new balance is saved in the same call, before any brick has reached the HUD.
  EXPECT_FLOAT_EQ(prefs().GetFloat("cashAvailable"), 1130);
  EXPECT_EQ(dph_->cashProduced, 0);
  EXPECT_EQ(FilledSlots(), 0);

  // The bricks leave three frames apart: the first at once, the second after 3 frames and the
  // sixth after 15.
  auto bricks = HudBricks();
  ASSERT_EQ(bricks.size(), 6u);
  const float frame = static_cast<float>(kFrame);
  for (std::size_t i = 0; i < bricks.size(); ++i)
    EXPECT_NEAR(bricks[i]->waitToStartTime, 3 * frame * static_cast<float>(i), 1e-6f) << i;

  auto texts = TextsFor(1);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), FormatCountUp(1130, false, false));
  EXPECT_GE(texts.size(), 2u) << "it counts up from the old balance";
}

// Larger gains climb in steps of 2 % of the new balance. From 900 to 1100 a step is 22, giving
// 922, 944, 966 and 988 before the text changes to thousands.
TEST_F(CashCollectionTest, CountUpTextByGain) {
  const struct {
    float balance, takings;
    std::vector<std::string> texts;  // the HUD text from 0.2 s on
  } cases[] = {
      {30, 15, {"45"}},       // 50 or less: straight to the end
      {1000, 20, {"1.0 K"}},  // 2 % of 1020 is one step
      {900, 200, {"900", "922", "944", "966", "988", "1.0 K", "1.1 K"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.balance);
    Setup(1, c.takings, c.balance);
    const std::string before = UIManager::Instance()->cashText->text();
    area_->GetAndUpdateCashProduced();
    auto texts = TextsFor(1);
    // The old balance may still be on show for the first frames. It is dropped unless the case
    // itself expects it first, as the one starting at 900 does.
    if (!texts.empty() && texts.front() == before && before != c.texts.front())
      texts.erase(texts.begin());
    EXPECT_EQ(texts, c.texts);
    // Every case starts from a new scene and empty preferences; otherwise the balance of one would
    // carry over into the next.
    TearDown();
    SetUp();
  }
}

// The money and the bricks are handled apart: 0.5 is too little to bank and stays with the ride,
// yet the pile is still emptied.
TEST_F(CashCollectionTest, TakingsBelowOneStayButTheBricksStillFly) {
  Setup(2, 0.5f, 100);
  area_->GetAndUpdateCashProduced();
  EXPECT_FLOAT_EQ(EconomyManager::Instance()->currentMoney, 100);
  EXPECT_FLOAT_EQ(dph_->cashProduced, 0.5f);
  EXPECT_EQ(HudBricks().size(), 2u);
  EXPECT_EQ(FilledSlots(), 0);
}

// Unlike takings of 0.5, takings of exactly zero end the call before it touches the pile.
TEST_F(CashCollectionTest, NothingHappensWithoutTakings) {
  Setup(3, 0, 100);
  area_->GetAndUpdateCashProduced();
  EXPECT_EQ(HudBricks().size(), 0u);
  EXPECT_EQ(FilledSlots(), 3);
  EXPECT_TRUE(area_->once);
}

TEST_F(CashCollectionTest, SecondCollectionWithinThreeSecondsMovesMoneyButNotBricks) {
  Setup(2, 50, 100);
  area_->GetAndUpdateCashProduced();
  RunFor(1);
  // One slot is filled again within the three seconds after the flight. The 40 is banked, 100 + 50
  // + 40 = 190, but the slot stays filled.
  area_->cashObjectsFromPile[0]->SetActive(true);
  dph_->cashProduced = 40;
  area_->GetAndUpdateCashProduced();
  EXPECT_FLOAT_EQ(EconomyManager::Instance()->currentMoney, 190);
  EXPECT_EQ(FilledSlots(), 1) << "the brick waits for a later collection";
  // Now 3.1 s after the first flight. The takings below must not be zero, or the collection would
  // do nothing and the brick would stay.
  RunFor(2.1);
  dph_->cashProduced = 5;
  area_->GetAndUpdateCashProduced();
  EXPECT_EQ(FilledSlots(), 0);
}

TEST_F(CashCollectionTest, GlowShowsAFilledPileAndIsRefreshedByTheCount) {
  Setup(0, 0, 0);
  EXPECT_FALSE(area_->glowParticles->activeSelf()) << "the pile starts empty";
  // Fills the next slot at once, without waiting for the flying brick to land on it.
  dph_->CashAnimDeducting();
  EXPECT_EQ(area_->GetActiveObjectsCount(), 1);
  EXPECT_TRUE(area_->glowParticles->activeSelf());
  dph_->cashProduced = 30;
  area_->GetAndUpdateCashProduced();
  // This check must come before the count on the next line, since the count is what turns the glow
  // off.
  EXPECT_TRUE(area_->glowParticles->activeSelf()) << "stays on until the pile is counted";
  EXPECT_EQ(area_->GetActiveObjectsCount(), 0);
  EXPECT_FALSE(area_->glowParticles->activeSelf());
}

// With the avatar standing on the pile: its detector collects once and shuts the area; only
// the next deposit of bricks opens it for another collection.
TEST_F(CashCollectionTest, AvatarCollectsOncePerDeposit) {
  Setup(0, 0, 0);
  engine::GameObject* avatar = nullptr;
  ASSERT_TRUE(RunUntil(300, [&] {
    avatar = engine().FindWithTag("Player");
    return avatar && avatar->activeInHierarchy();
  }));
  // 25 makes one brick (25 / 20 = 1.25), laid half a second into the run, so 0.6 s is enough.
  dph_->cashProduced = 25;
  dph_->StartCoroutine(dph_->ProducingCashCoroutine(false, true, 0));
  RunFor(0.6);
  ASSERT_TRUE(dph_->collectionAreaCollider->enabled());
  const engine::Vec3 pile = area_->transform().position();
  // Only x and z are taken from the pile; the avatar keeps its own height.
  avatar->transform().SetPosition({pile.x, avatar->transform().position().y, pile.z});
  RunFor(0.5);
  auto* economy = EconomyManager::Instance();
  const float first = economy->currentMoney;
  // A lower bound, because the run may add its own step to the 25.
  EXPECT_GE(first, 25);
  EXPECT_FALSE(dph_->collectionAreaCollider->enabled());

  dph_->cashProduced = 30;
  RunFor(1);
  EXPECT_FLOAT_EQ(economy->currentMoney, first) << "no second collection without a deposit";
  // Cleared by hand, since a run deposits nothing while this is set and the area would stay shut.
  dph_->stopGeneCash = false;
  dph_->StartCoroutine(dph_->ProducingCashCoroutine(false, true, 0));
  RunFor(1.5);
  EXPECT_GT(economy->currentMoney, first + 29);
}

// A pile that filled up while its area was shut (the avatar came back inside the three seconds
// after a flight: the money went, the bricks stayed) opens again at the next brick run, so its
// takings can still be collected.
TEST_F(CashCollectionTest, AFullPileShutByAnEarlyCollectionOpensAtTheNextBrickRun) {
  Setup(0, 0, 0);
  engine::GameObject* avatar = nullptr;
  ASSERT_TRUE(RunUntil(300, [&] {
    avatar = engine().FindWithTag("Player");
    return avatar && avatar->activeInHierarchy();
  }));
  // Sets up the stuck state directly: every slot filled, the area shut and takings still waiting.
  for (auto& slot : area_->cashObjectsFromPile) slot->SetActive(true);
  dph_->collectionAreaCollider->SetEnabled(false);
  dph_->cashProduced = 500;
  const engine::Vec3 pile = area_->transform().position();
  avatar->transform().SetPosition({pile.x, avatar->transform().position().y, pile.z});
  RunFor(0.5);
  auto* economy = EconomyManager::Instance();
  // Shows that standing on the pile is not enough, so the money found later must come from the
  // area being opened.
  ASSERT_LT(economy->currentMoney, 1) << "a shut area takes nothing";

  dph_->stopGeneCash = false;  // a ride's release asks for a brick run
  dph_->StartCoroutine(dph_->ProducingCashCoroutine(false, true, 0));
  RunFor(1);
  EXPECT_GE(economy->currentMoney, 500);
  EXPECT_EQ(FilledSlots(), 0) << "the bricks fly to the HUD";
}
