// Analytics reporting rules, the notification channel, and the review prompt off a phone.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "engine/storage/FileIO.h"
#include "game/core/GameManager.h"
#include "game/services/AnalyticsReporter.h"
#include "game/services/NotificationSchedule.h"
#include "game/services/ReviewManagerHandle.h"
#include "tests/game/GameFixture.h"

using namespace fairground;
using fairground::testing::GameFixture;

// Boots the whole game, lets frames or seconds pass, and then reads what the local analytics,
// notification and review services recorded. Scene components act from the first Frame on, so most
// tests run one before they look at results, while set-up that must precede them happens right
// after Boot or in the start callback. Restart begins a new run over the same dir_, which shows
// what reached the disk; the tests fetch the local services again after it.
class PlatformServicesTest : public GameFixture {
 protected:
  engine::LocalAnalytics& analytics() { return *services().localAnalytics(); }
};

TEST_F(PlatformServicesTest, EventsAreSentOnlyThroughAReadyReporter) {
  // Without a reporter in the scene the start-up events are simply not reported.
  Boot();
  // Removed before the first frame has run, so this reporter never gets to ask for the dependency
  // check. The lookup takes inactive objects into account, so it does not depend on the object
  // being switched on yet.
  engine().Destroy(
      engine().FindIncludingInactive("Analytics")->GetComponent<AnalyticsReporter>()->gameObject());
  RunFor(4);
  EXPECT_TRUE(analytics().events().empty());
  EXPECT_EQ(AnalyticsReporter::Instance(), nullptr);
}

TEST_F(PlatformServicesTest, AnEarlyEventIsLostAndAsksForAnotherCheck) {
  Boot();
  Frame();  // the reporter's first frame: it asks for the dependency check
  auto* reporter = AnalyticsReporter::Instance();
  ASSERT_NE(reporter, nullptr);
  EXPECT_FALSE(reporter->isInitialized);
  reporter->ReportEvent("RV_OutOfCash_Seen");
  // The first check came from the reporter's first frame, the second from the report made while it
  // was not ready: 1 + 1 = 2.
  EXPECT_EQ(analytics().checks(), 2);
  Frame();
  EXPECT_TRUE(reporter->isInitialized);
  reporter->ReportEvent("RV_OutOfCash_Seen");
  // Two reports were made but only the second is recorded: the early one is dropped, not queued
  // until the reporter is ready.
  EXPECT_EQ(analytics().events(), (std::vector<std::string>{"RV_OutOfCash_Seen"}));

  // Dependencies missing: every report retries and drops its event.
  Restart([](engine::Engine& e) {
    // Set in the start callback because the reporter already asks for the status in its first
    // frame.
    e.GetSystem<engine::PlatformServices>().localAnalytics()->SetDependencyStatus(
        engine::DependencyStatus::UnavailableMissing);
  });
  RunFor(4);
  EXPECT_TRUE(services().localAnalytics()->events().empty());
  EXPECT_GE(services().localAnalytics()->checks(), 3);
}

TEST_F(PlatformServicesTest, NotificationFiresTheGivenNumberOfDaysLater) {
  Boot();
  Frame();
  auto& schedule = *engine().FindObjectOfType<NotificationSchedule>();
  auto now = wallClock_.Now();
  // The 3 is the notification's number and the 1 the delay in days, which is why the checks below
  // expect 24 hours and 3. No frame runs after the clock was read, so the difference is exact.
  schedule.ScheduleNotification("Your park misses you", "Come back", 3, 1, "data");
  auto* local = dynamic_cast<engine::LocalNotifications*>(&services().notifications());
  ASSERT_NE(local, nullptr);
  ASSERT_EQ(local->scheduled().size(), 1u);
  const auto& n = local->scheduled()[0];
  EXPECT_EQ(n.channelId, "channel_id");
  EXPECT_EQ(n.notification.fireTime - now, std::chrono::hours(24));
  EXPECT_EQ(n.notification.number, 3);
  const auto& c = local->channels().at(0);
  EXPECT_EQ(c.name, "Default Channel");
  EXPECT_EQ(c.description, "Generic notifications");
  EXPECT_EQ(c.importance, 4);
  EXPECT_EQ(c.lockScreenVisibility, 1);
  EXPECT_TRUE(c.canShowBadge && c.enableLights && c.enableVibration && !c.canBypassDnd);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "notifications.json"));
}

TEST_F(PlatformServicesTest, TheScheduleOfAnEarlierRunIsKeptByTheNextSave) {
  Boot();
  Frame();
  engine().FindObjectOfType<NotificationSchedule>()->ScheduleNotification("First", "a", 1, 1, "");
  Restart();
  Frame();
  auto* local = dynamic_cast<engine::LocalNotifications*>(&services().notifications());
  ASSERT_NE(local, nullptr);
  ASSERT_EQ(local->scheduled().size(), 1u) << "read at start";
  // Kept as a copy, since the list it is read from belongs to the run that the next Restart ends.
  const auto firstFires = local->scheduled()[0].notification.fireTime;
  engine().FindObjectOfType<NotificationSchedule>()->ScheduleNotification("Second", "b", 2, 2, "");
  Restart();
  local = dynamic_cast<engine::LocalNotifications*>(&services().notifications());
  ASSERT_EQ(local->scheduled().size(), 2u);
  EXPECT_EQ(local->scheduled()[0].notification.title, "First");
  EXPECT_EQ(local->scheduled()[0].notification.fireTime, firstFires);
  EXPECT_EQ(local->scheduled()[1].notification.title, "Second");
  EXPECT_EQ(local->channels().size(), 1u) << "the channel registered again is the same one";
}

TEST_F(PlatformServicesTest, AScheduleFileThatCannotBeReadIsKeptAsideNotWrittenOver) {
  // The array and the outer object are left unclosed, so this is not valid JSON. The unnamed
  // stream closes at the end of the statement, which puts the text on disk before Boot reads it.
  std::ofstream(dir_ / "notifications.json") << "{\"notifications\": [{\"title\": 3}";
  Boot();
  Frame();
  engine().FindObjectOfType<NotificationSchedule>()->ScheduleNotification("New", "a", 1, 1, "");
  std::optional<std::string> keptAside;
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    if (entry.path().filename().string().starts_with("notifications.json.damaged-"))
      keptAside = engine::ReadWholeFile(entry.path());
  // If no file with the damaged prefix turns up, the optional stays empty and this comparison
  // fails too.
  EXPECT_EQ(keptAside, "{\"notifications\": [{\"title\": 3}");
  EXPECT_NE(engine::ReadWholeFile(dir_ / "notifications.json")->find("New"), std::string::npos);
}

TEST_F(PlatformServicesTest, ReviewRequestDoesNothingOffAndroid) {
  Boot();
  Frame();
  auto* review = ReviewManagerHandle::Instance();
  ASSERT_NE(review, nullptr);
  review->ReviewRequest();
  Frame();
  EXPECT_EQ(services().review().launches, 0);
  // The same handle is asked again after the switch, so the platform has to be looked at on each
  // request, not remembered from the start.
  services().SetPlatform(engine::PlatformKind::Android);
  review->ReviewRequest();
  Frame();
  EXPECT_EQ(services().review().launches, 1);
}
