// The park's sounds are content: every sound source gets its clip where the scene makes it, from
// the sound table in assets/, whoever starts the game; a broken table stops with the clip's name.
#include <nlohmann/json.hpp>
#include <set>

#include "engine/audio/AudioSource.h"
#include "game/content/SoundBank.h"
#include "tests/game/GameFixture.h"

namespace fairground::testing {
namespace {

class ParkSounds : public GameFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ParkSounds, EverySoundSourceHasItsClipAndWaitsForItsCue) {
  Boot();
  if (GetParam()) Restart();
  const auto sources = engine().FindObjectsOfType<engine::AudioSource>(true);
  ASSERT_FALSE(sources.empty());
  for (engine::AudioSource* source : sources) {
    SCOPED_TRACE(source->gameObject().name());
    ASSERT_TRUE(source->clip());
    EXPECT_TRUE(source->clip()->hasSamples());
    EXPECT_GT(source->clip()->length(), 0.02f);
    EXPECT_LT(source->clip()->length(), 1.5f);
    EXPECT_FALSE(source->playOnAwake());
  }
  // The HUD's cues each sound different.
  const char* hud[] = {"Cash Collect Sound", "Cutting Sound",     "Ride Creation Sound",
                       "Upgrade Sound",      "Refill Sound",      "Level Up Sound",
                       "Tap Sound",          "Notification Sound"};
  std::set<const engine::AudioClip*> clips;
  for (const char* name : hud) {
    engine::GameObject* o = Object(name);
    ASSERT_NE(o, nullptr) << name;
    clips.insert(o->GetComponent<engine::AudioSource>()->clip().get());
  }
  EXPECT_EQ(clips.size(), std::size(hud));
  // The sound root comes on after the start-up window; none of them may go off by itself then.
  ASSERT_TRUE(RunUntil(600, [&] { return Object("Sounds")->activeInHierarchy(); }));
  for (const char* name : hud)
    EXPECT_FALSE(Object(name)->GetComponent<engine::AudioSource>()->isPlaying()) << name;
}

INSTANTIATE_TEST_SUITE_P(FreshAndRestarted, ParkSounds, ::testing::Bool());

TEST(SoundTable, ABrokenClipStopsTheBuildNamingIt) {
  struct Case {
    const char* segment;
  } cases[] = {
      {R"({"wave": "kazoo", "hz": 440, "seconds": 0.1})"},
      {R"({"wave": "sine", "hz": 440, "seconds": 0})"},
      {R"({"wave": "sine", "hz": 440})"},
      {R"({"wave": "sine", "hz": -5, "seconds": 0.1})"},
      {R"({"wave": "sine", "hz": 440, "seconds": 0.1, "gain": 3})"},
      {R"({"wave": "sine", "hz": "high", "seconds": 0.1})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segment);
    auto table =
        nlohmann::json::parse(std::string(R"({"clips": {"Bad Chime": [)") + c.segment + "]}}");
    try {
      SoundBank::FromJson(table);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("Bad Chime"), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(SoundBank::FromJson(nlohmann::json::parse(R"({"clips": {"Quiet": []}})")),
               std::runtime_error);
  SoundBank good = SoundBank::FromJson(nlohmann::json::parse(
      R"({"clips": {"Ping": [{"wave": "sine", "from": 880, "to": 440, "seconds": 0.1}]}})"));
  EXPECT_NEAR(good.Clip("Ping")->length(), 0.1f, 1e-3f);
  EXPECT_THROW(good.Clip("Pong"), std::runtime_error);
}

}  // namespace
}  // namespace fairground::testing
