// The HUD task list on the real Game scene: the slot texts and markers, the newest tasks on top,
// out-of-fuel tasks across a level-up, the deferred upgrade task, and the runner's dump fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/core/GameManager.h"
#include "game/core/TaskList.h"
#include "game/core/UIManager.h"
#include "tests/game/GameFixture.h"

using namespace fairground;
using fairground::testing::GameFixture;

// Checks the task list from its text rules up to what the player sees. The slot text and marker
// functions are called directly with a table; the other tests boot the scene, write into
// GameManager's own list, start its coroutines by hand and read the outcome from that list or from
// the JSON dump. The list runs from oldest to newest while the slots are filled from its end. Each
// scene test first lets the boot settle, since the first rebuild would otherwise mix with the
// tasks it puts in.
TEST(TaskTextTest, EachKindReadsAsThePlayerSeesIt) {
  const struct {
    // The id picks the kind: 1 create, 2 upgrade, 3 out of fuel, and an unknown one such as 7
    // gives empty text and marker -1. An upgrade names the stored level plus one, whatever the
    // game level. A fuel text is joined to the name without a space, so the trailing space in
    // "Pirate Ship " is part of the data, and the name also decides between Fuel and Power.
    Notifications task;
    int gameLevel;
    const char* text;
    int marker;
  } cases[] = {
      {{1, "Pirate Ship", 0, false}, 2, "Create Pirate Ship", TaskList::kCreateMarker},
      {{2, "Round Rockets", 1, false}, 0, "Upgrade Round Rockets to Level 2",
       TaskList::kUpgradeMarker},
      {{2, "Round Rockets", 1, false}, 1, "Upgrade Round Rockets to Level 2",
       TaskList::kUpgradeMarker},
      {{2, "Round Rockets", 3, false}, 3, "Upgrade Round Rockets to Level 4",
       TaskList::kUpgradeMarker},
      {{3, "Pirate Ship ", 0, false}, 2, "Pirate Ship Out Of Fuel", TaskList::kFuelMarker},
      {{3, "Haunted House ", 0, false}, 2, "Haunted House Out Of Power", TaskList::kFuelMarker},
      {{3, "Feddys Bistro", 0, false}, 4, "Feddys BistroOut Of Power", TaskList::kFuelMarker},
      {{3, "Origano Deli", 0, false}, 4, "Origano DeliOut Of Power", TaskList::kFuelMarker},
      {{3, "haunted hut", 0, false}, 4, "haunted hutOut Of Fuel", TaskList::kFuelMarker},
      {{7, "Odd", 0, false}, 0, "", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TaskList::SlotText(c.task, c.gameLevel), c.text) << c.task.data;
    EXPECT_EQ(TaskList::SlotMarker(c.task), c.marker) << c.task.data;
  }
}

class TaskListTest : public GameFixture {
 protected:
  GameManager& gm() { return *GameManager::Instance(); }
  TaskList& tasks() { return gm().tasks(); }
  // Past the first rebuild and its display.
  void BootSettled() {
    Boot();
    ASSERT_TRUE(RunUntil(600, [&] { return gm().allInitiated; }));
    RunFor(0.5);
  }
  // Starts the display with no delay and runs one frame, so the slots are up to date when this
  // returns.
  void Show() {
    gm().StartCoroutine(gm().ShowNotifications(0));
    Frame();
  }
  nlohmann::json Dump() { return host_->DumpState("t"); }
};

TEST_F(TaskListTest, TheFourSlotsShowTheNewestTasksWithTheirMarkers) {
  BootSettled();
  auto& list = gm().notificationsTaskList;
  // Six tasks for four slots: F, E, the Pirate Ship and C are shown from the top, while A and B
  // stay in the list without a slot.
  list = {{1, "A", 0, false}, {1, "B", 0, false}, {2, "C", 1, false},
          {3, "Pirate Ship ", 0, false}, {1, "E", 0, false}, {2, "F", 1, false}};
  // Silenced first, so that a playing sound afterwards can be put down to this display.
  gm().notificationSound->Stop();
  Show();
  const nlohmann::json slots = Dump().at("taskSlots");
  ASSERT_EQ(slots.size(), 4u);
  const struct {
    const char* text;
    const char* marker;
  } want[] = {{"Upgrade F to Level 2", "upgrade"},
              {"Create E", "create"},
              {"Pirate Ship Out Of Fuel", "fuel"},
              {"Upgrade C to Level 2", "upgrade"}};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_TRUE(slots[k].at("active")) << k;
    EXPECT_EQ(slots[k].at("text"), want[k].text) << k;
    EXPECT_EQ(slots[k].at("marker"), want[k].marker) << k;
  }
  EXPECT_TRUE(gm().notificationSound->isPlaying());
  const nlohmann::json dumped = Dump().at("tasks");
  ASSERT_EQ(dumped.size(), 6u);
  // The dump holds all six tasks in list order, not slot order, so index 2 is C although C is
  // shown in the last slot.
  EXPECT_EQ(dumped[2], (nlohmann::json{{"id", 2}, {"data", "C"}, {"upgradeLevel", 1}}));

  // Two tasks: two slots on, the rest off and empty; an empty list: all off, no sound.
  list.resize(2);
  Show();
  EXPECT_EQ(Dump().at("taskSlots")[0].at("text"), "Create B");
  // This slot showed the Pirate Ship a moment ago; its text and marker must be cleared along with
  // the active flag.
  EXPECT_EQ(Dump().at("taskSlots")[2], (nlohmann::json{{"active", false}, {"text", ""},
                                                        {"marker", nullptr}}));
  list.clear();
  gm().notificationSound->Stop();
  Show();
  const nlohmann::json empty = Dump();  // kept: a range over a temporary's member would dangle
  for (const auto& slot : empty.at("taskSlots")) EXPECT_FALSE(slot.at("active"));
  EXPECT_FALSE(gm().notificationSound->isPlaying());
}

TEST_F(TaskListTest, OutOfFuelTasksStayOnceAndMoveToTheTopAtALevelUp) {
  BootSettled();
  gm().AddOutOFFuelNotificationInList("Pirate Ship ");
  gm().AddOutOFFuelNotificationInList("Haunted House ");
  gm().AddOutOFFuelNotificationInList("Pirate Ship ");  // dry twice before a refill
  ASSERT_EQ(gm().outOfFuelNotifications.size(), 2u);
  // Puts a newer task behind the fuel tasks. Without it they would already be last and the move to
  // the top would prove nothing.
  gm().notificationsTaskList.push_back({1, "Late Create", 0, false});

  gm().gameLevel = 1;
  gm().StartCoroutine(gm().ManageNotificationsTaskListOnLevelUp(0));
  // Long enough for the coroutine's own waits to pass before the list is read.
  RunFor(3.2);
  const auto& list = gm().notificationsTaskList;
  ASSERT_GE(list.size(), 2u);
  // The two fuel tasks keep their order at the end of the list, so the slots show them reversed,
  // with the Haunted House on top.
  EXPECT_EQ(list[list.size() - 2].data, "Pirate Ship ");
  EXPECT_EQ(list.back().data, "Haunted House ");
  int fuel = 0;
  // Counts them over the whole list: two means they were moved, not copied.
  for (const auto& n : list) fuel += n.id == 3;
  EXPECT_EQ(fuel, 2);
  const nlohmann::json slots = Dump().at("taskSlots");
  EXPECT_EQ(slots[0].at("text"), "Haunted House Out Of Power");
  EXPECT_EQ(slots[1].at("text"), "Pirate Ship Out Of Fuel");
  // The level's create tasks were added once, behind the old ones.
  int stands = 0;
  for (const auto& n : list) stands += n.id == 1 && n.data == "Popcorn Stand";
  EXPECT_EQ(stands, 1);

  // A refill takes the task and the side-list entry away; a second removal changes nothing.
  EXPECT_TRUE(tasks().RemoveTask(TaskList::kOutOfFuel, "Pirate Ship "));
  tasks().RemoveOutOfFuelEntry("Pirate Ship ");
  EXPECT_FALSE(tasks().RemoveTask(TaskList::kOutOfFuel, "Pirate Ship "));
  ASSERT_EQ(gm().outOfFuelNotifications.size(), 1u);
  EXPECT_EQ(gm().outOfFuelNotifications[0].data, "Haunted House ");
}

TEST_F(TaskListTest, TheDeferredUpgradeTaskGoesBeforeTheFirstCreateOrFuelTask) {
  BootSettled();
  auto& list = gm().notificationsTaskList;
  const struct {
    std::vector<Notifications> before;
    std::vector<std::string> after;
  } cases[] = {
      {{{2, "U", 1, false}, {1, "C", 0, false}, {3, "F", 0, false}}, {"U", "New", "C", "F"}},
      {{{2, "U", 1, false}, {3, "F", 0, false}}, {"U", "New", "F"}},
      {{{2, "U", 1, false}, {2, "V", 1, false}}, {"U", "V"}},  // only upgrade tasks: nothing
      {{}, {}},
  };
  for (const auto& c : cases) {
    list = c.before;
    gm().StartCoroutine(gm().AddUpradeNotficationAtCrreationOfNewRide("New", 3));
    // Two looks around the 0.2 s delay: nothing has changed at 0.1 s, and by 0.25 s the insertion
    // is done, so the next case can replace the list.
    RunFor(0.1);
    EXPECT_EQ(list.size(), c.before.size()) << "not before 0.2 s";
    RunFor(0.15);
    std::vector<std::string> names;
    for (const auto& n : list) names.push_back(n.data);
    EXPECT_EQ(names, c.after);
  }
}

TEST_F(TaskListTest, TheDumpNamesTheGroundObjectsAndThePanel) {
  BootSettled();
  const nlohmann::json dump = Dump();
  // at() throws if the key is absent, whereas operator[] on a const object does not check for it,
  // so this line has to come before the two lookups below.
  ASSERT_EQ(dump.at("areas").size(), 6u);
  EXPECT_TRUE(dump["areas"][0].at("active"));
  EXPECT_FALSE(dump["areas"][1].at("active"));
  EXPECT_EQ(dump.at("levelUpPanel").at("active"), false);
}
