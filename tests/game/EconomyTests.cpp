// The balance, its store and its display, and the count-up with its shared guard.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/core/EconomyManager.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "tests/game/GameFixture.h"

using namespace fairground;
using fairground::testing::GameFixture;

// Both accessors look the instance up on each call, so a test can go on using them after Restart
// or Drop has ended the game it started with.
class EconomyTest : public GameFixture {
 protected:
  EconomyManager& economy() { return *EconomyManager::Instance(); }
  engine::Text& cashText() { return *UIManager::Instance()->cashText; }
};

TEST_F(EconomyTest, BalanceLoadsStoresAndClamps) {
  Boot();
  Frame();
  EXPECT_EQ(economy().currentMoney, 0);
  EXPECT_EQ(cashText().text(), "0") << "a first launch shows 0";

  economy().UpdateEconomyValues(120);
  EXPECT_FLOAT_EQ(prefs().GetFloat("cashAvailable"), 120);
  EXPECT_EQ(cashText().text(), "0") << "no refresh unless it had to clamp";
  economy().CalculateCashValueToShow();
  EXPECT_EQ(cashText().text(), "120");

  // The clamp path: a negative amount is held at 0 in the balance and in the store, and the label
  // is rewritten without a call to CalculateCashValueToShow.
  economy().UpdateEconomyValues(-5);
  EXPECT_EQ(economy().currentMoney, 0);
  EXPECT_FLOAT_EQ(prefs().GetFloat("cashAvailable"), 0);
  EXPECT_EQ(cashText().text(), "0");

  economy().IncreaseMoneyTemp();
  EXPECT_EQ(cashText().text(), "500");

  // The preference is written before the game starts, so the balance comes from the load path. The
  // label keeps one decimal of the millions while currentMoney keeps the whole amount.
  Restart([](engine::Engine& e) { e.prefs().SetFloat("cashAvailable", 2345678); });
  Frame();
  EXPECT_FLOAT_EQ(economy().currentMoney, 2345678);
  EXPECT_EQ(cashText().text(), "2.3 M");
}

TEST_F(EconomyTest, AStoredBalanceOutOfRangeIsReadAsTheNearestUsableAmountAndLogged) {
  // kMaxBalance itself is still in range and logs nothing. 3e38 is finite, so a test for infinity
  // alone would let it through.
  const struct {
    float stored, balance;
    bool logged;
  } cases[] = {
      {1500, 1500, false},
      {EconomyManager::kMaxBalance, EconomyManager::kMaxBalance, false},
      {std::numeric_limits<float>::infinity(), EconomyManager::kMaxBalance, true},
      {3e38f, EconomyManager::kMaxBalance, true},
      {std::numeric_limits<float>::quiet_NaN(), 0, true},
      {-50, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    std::vector<std::string> errors;
    // Added before Boot because the bad value is read and logged during start-up. The lambda holds
    // errors by reference, so the sink has to go before this pass of the loop ends.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view m) {
      if (level == engine::LogLevel::Error) errors.emplace_back(m);
    });
    Boot([&](engine::Engine& e) { e.prefs().SetFloat("cashAvailable", c.stored); });
    Frame();
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(economy().currentMoney, c.balance);
    // This also shows that NaN was replaced: NaN equals nothing, so a NaN left in the store would
    // fail here.
    EXPECT_EQ(prefs().GetFloat("cashAvailable"), c.balance) << "the store follows";
    EXPECT_EQ(!errors.empty(), c.logged);
    Drop();
  }
}

TEST_F(EconomyTest, CountUpStepsByTheEndAmountAndHonoursTheGuard) {
  Boot();
  Frame();
  auto* gm = GameManager::Instance();
  engine::Text& text = engine().CreateObject("Count").AddComponent<engine::Text>("");
  struct Case {
    int start, end;
    std::vector<std::string> writes;
  };
  // The step grows with the end amount. An end of 40 is written in one go, and 10600 is reached in
  // steps of 200, each changing the shown decimal.
  const Case cases[] = {
      {0, 40, {"40"}},
      {10000, 10600, {"10.0 K", "10.2 K", "10.4 K", "10.6 K"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    std::vector<std::string> seen;
    text.SetText("");
    // A count leaves the guard raised when it is done, so it is lowered before each start, or the
    // next count would write nothing.
    gm->updateCurrencycalled = false;
    gm->StartCoroutine(economy().UpdateCurrnecy(&text, c.start, c.end, false, false));
    for (int i = 0; i < 5 * 60; ++i) {
      Frame();
      // Only changes are kept, so a text that stands for many frames counts once. The first entry
      // can be the empty text of the lead-in, which is dropped below.
      if (seen.empty() || seen.back() != text.text()) seen.push_back(text.text());
    }
    if (seen.front().empty()) seen.erase(seen.begin());
    EXPECT_EQ(seen, c.writes);
  }

  // Frames taken: 0 to 5000 steps by 100 (50 frames), 0 to 51 by 1.
  for (auto [end, frames] : {std::pair{5000, 50}, std::pair{51, 51}}) {
    gm->updateCurrencycalled = false;
    text.SetText("");
    gm->StartCoroutine(economy().UpdateCurrnecy(&text, 0, end, true, false));
    int ran = 0;
    // The condition is checked as the frames run, so counting its calls counts the frames: 12 + 50
    // = 62 for 5000, and 12 + 51 = 63 for 51.
    RunUntil(10 * 60, [&] {
      ++ran;
      return text.text() == (end == 5000 ? "+5,000" : "+51");
    });
    // 0.2 s of lead-in (12 frames), then one frame per step.
    EXPECT_NEAR(ran, 12 + frames, 2) << end;
  }

  // With the guard up nothing is written.
  text.SetText("untouched");
  // The counts above left the guard up. Without this check, the untouched text below could have
  // some other cause.
  ASSERT_TRUE(gm->updateCurrencycalled);
  gm->StartCoroutine(economy().UpdateCurrnecy(&text, 0, 100, false, true));
  RunFor(3);
  EXPECT_EQ(text.text(), "untouched");
}
