// Visitors on the real Game scene: the crowd sending them to free places, the work cycle running
// a ride with them and laying the takings out at the release, the walk-in establishments'
// waiting lists and inner places, the pool, and the rules the edge cases turn on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Text.h"
#include "game/building/DonePropertyHandler.h"
#include "game/building/PropertyBase.h"
#include "game/cash/CollectionAreaScript.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"
#include "game/people/CharacterRig.h"
#include "game/visitors/CrowdManager.h"
#include "game/visitors/EstablishmentCustomerHandler.h"
#include "game/visitors/NPCBehaviourNew.h"
#include "game/visitors/QueueStatus.h"
#include "tests/game/GameFixture.h"

using namespace fairground;
using fairground::testing::GameFixture;

namespace {
constexpr long kSecond = 60;  // frames
}  // namespace

class VisitorsTest : public GameFixture {
 protected:
  GameManager& gm() { return *GameManager::Instance(); }
  CrowdManager& crowd() { return *CrowdManager::Instance(); }
  EstablishmentCustomerHandler& Ech(const std::string& name) {
    return *Object(name)->GetComponent<EstablishmentCustomerHandler>();
  }
  // The site of `establishment` paid in full.
  EstablishmentCustomerHandler& Build(const std::string& establishment) {
    auto* pb = Object(establishment + " Site")->GetComponent<PropertyBase>();
    pb->buildCost = 0;
    pb->CheckBuildStatus();
    return Ech(establishment);
  }
  // The park as far as level `area` (0-based) is open, with the navmesh baked for it.
  void OpenParkUpTo(int area) {
    for (std::size_t i = 0; i < gm().areas.size(); ++i)
      gm().areas[i]->SetActive(static_cast<int>(i) == area);
    ASSERT_TRUE(engine().GetSystem<engine::NavMeshSystem>().Rebake());
  }
  static NPCBehaviourNew& Npc(const engine::Ref<engine::GameObject>& v) {
    return *v->GetComponent<NPCBehaviourNew>();
  }
  static QueueStatus& Place(EstablishmentCustomerHandler& e, std::size_t i) {
    return *e.queuePlaces[i]->GetComponent<QueueStatus>();
  }
  // The send loop held, so a test sends by hand.
  void HoldTheCrowd() { crowd().StopAllCoroutines(); }
};

TEST_F(VisitorsTest, AJuniorRideGetsVisitorsRunsItsCycleAndLaysBricksAtTheRelease) {
  Boot();
  RunFor(3);
  EstablishmentCustomerHandler& ride = Build("Round Rockets");
  EXPECT_EQ(ride.spaceAvailableCount, 3);
  ASSERT_TRUE(RunUntil(30 * kSecond, [&] { return !ride.playersListed.empty(); }))
      << "visitors come within 30 s";

  // Every place taken and every visitor there: the ride starts with them on its seats.
  ASSERT_TRUE(RunUntil(120 * kSecond, [&] { return ride.rideRunning(); }));
  ASSERT_EQ(ride.playersListed.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ride.playersListed[i]->parent(), ride.rideSeats[i].get());
    EXPECT_FALSE(Npc(ride.playersListed[i]).Agent()->enabled()) << "riders are out of the crowd";
  }
  CollectionAreaScript& pile = *ride.donePropertyHandler->Pile();
  EXPECT_EQ(pile.GetActiveObjectsCount(), 0);
  const std::vector<engine::Ref<engine::GameObject>> riders = ride.playersListed;

  ASSERT_TRUE(RunUntil(ride.rideTime * kSecond, [&] { return !ride.rideRunning(); }));
  // The riders stand back at their places, a little smaller, and walk home.
  EXPECT_EQ(ride.npcCounter, 3);
  for (std::size_t i = 0; i < riders.size(); ++i) {
    const engine::Vec3 at = riders[i]->transform().position();
    const engine::Vec3 place = ride.queuePlaces[i]->transform().position();
    EXPECT_EQ(riders[i]->parent(), nullptr);
    EXPECT_FALSE(Npc(riders[i]).inWorkMode);
    EXPECT_NEAR(riders[i]->transform().localScale().x, 0.9f, 1e-6f);
    EXPECT_LT(std::abs(at.x - place.x) + std::abs(at.z - place.z), 0.3f);
    EXPECT_TRUE(ride.queuePlaces[i]->activeSelf());
    EXPECT_FALSE(Place(ride, i).occupied);
  }
  // No brick until the release; then the takings go onto the pile.
  EXPECT_EQ(pile.GetActiveObjectsCount(), 0) << "the release asks for the bricks, 1 s later";
  RunFor(2);
  EXPECT_GT(pile.GetActiveObjectsCount(), 0);
}

TEST_F(VisitorsTest, AWalkInFillsItsWaitingListInPlaceOrderAndWalksTheVisitorsInside) {
  Boot();
  RunFor(3);
  OpenParkUpTo(2);
  EstablishmentCustomerHandler& house = Build("Haunted House");
  const auto& inner = ReferenceManager::Instance()->huntedHouseQuePlaces;
  ASSERT_EQ(inner.size(), 3u);

  ASSERT_TRUE(RunUntil(240 * kSecond, [&] { return gm().huntedHouseWaitingNPC.size() == 3; }));
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(gm().huntedHouseWaitingNPC[i].get(), Place(house, i).registeredCharacter.get())
        << "place " << i;

  // Each arrival walks the waiting visitors on to the inner place of their index.
  ASSERT_TRUE(RunUntil(60 * kSecond, [&] { return house.rideRunning(); }));
  RunFor(1);
  for (std::size_t i = 0; i < 3; ++i) {
    NPCBehaviourNew& v = Npc(gm().huntedHouseWaitingNPC[i]);
    EXPECT_TRUE(v.isMovedTowardsInnerPoints);
    EXPECT_EQ(v.innerDestinationObject.get(), inner[i].get());
    EXPECT_FALSE(v.gameObject().activeSelf()) << "the house hides its visitors during the ride";
  }
  ASSERT_TRUE(RunUntil(house.rideTime * kSecond, [&] { return !house.rideRunning(); }));
  EXPECT_TRUE(gm().huntedHouseWaitingNPC.empty()) << "three sent home clear the list";
  for (const auto& v : house.queuePlaces) EXPECT_TRUE(v->activeSelf());
}

TEST_F(VisitorsTest, PooledVisitorsAreReusedSoTheirNumberStaysBounded) {
  Boot();
  RunFor(3);
  for (const char* ride : {"Joystick Arcade", "Round Rockets", "Merry Go Round"}) Build(ride);
  RunFor(600);
  const std::size_t objects = crowd().AllVisitors().size();
  // Nine places and a few walking in or out; ten minutes send far more visitors than that.
  EXPECT_LE(objects, 24u);
  EXPECT_GT(crowd().totalCharactersCount, 30);
  EXPECT_GT(static_cast<std::size_t>(crowd().totalCharactersCount), objects);
  // The counter on the HUD follows the visitors out of the park.
  EXPECT_NE(UIManager::Instance()->totalCustomersText->text(), "0");
}

TEST_F(VisitorsTest, APairGoesOutOnlyToAnEstablishmentWithTwoFreePlaces) {
  Boot();
  RunFor(1);
  HoldTheCrowd();
  EstablishmentCustomerHandler& ride = Build("Round Rockets");
  RunFor(1);
  struct Case {
    int freePlaces;
    bool pairsSeen;
  };
  for (const Case c : {Case{1, false}, Case{2, true}, Case{3, true}}) {
    bool sawPair = false;
    for (int pass = 0; pass < 30; ++pass) {
      for (std::size_t i = 0; i < ride.queuePlaces.size(); ++i) {
        Place(ride, i).occupied = static_cast<int>(i) >= c.freePlaces;
        Place(ride, i).registeredCharacter = nullptr;
      }
      ride.playersListed.clear();
      ride.UpdateQueueStatus(nullptr);
      crowd().SendOnce();
      ASSERT_GE(ride.playersListed.size(), 1u);
      sawPair |= ride.playersListed.size() == 2;
      for (auto& v : ride.playersListed) crowd().ReturnToPool(*v);
    }
    EXPECT_EQ(sawPair, c.pairsSeen) << c.freePlaces << " free";
  }
}

TEST_F(VisitorsTest, TemplatesRotateAdultsAndChildrenApartAndThePoolIsReused) {
  Boot();
  RunFor(1);
  HoldTheCrowd();
  EstablishmentCustomerHandler& ride = Build("Pirate Ship");
  RunFor(1);
  std::vector<std::string> adults, kids;
  std::vector<engine::GameObject*> sent;
  for (int pass = 0; pass < 12; ++pass) {
    for (std::size_t i = 0; i < ride.queuePlaces.size(); ++i) Place(ride, i).occupied = false;
    ride.playersListed.clear();
    ride.UpdateQueueStatus(nullptr);
    crowd().SendOnce();
    for (std::size_t i = 0; i < ride.playersListed.size(); ++i) {
      engine::GameObject* v = ride.playersListed[i].get();
      (i == 0 ? adults : kids).push_back(v->name());
      sent.push_back(v);
      crowd().ReturnToPool(*v);
    }
  }
  auto rotation = [](const std::vector<std::string>& names, const std::vector<engine::Ref<engine::GameObject>>& templates) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string& t = templates[i % templates.size()]->name();
      if (names[i].compare(0, t.size(), t) != 0) return false;
    }
    return true;
  };
  ASSERT_FALSE(kids.empty());
  EXPECT_TRUE(rotation(adults, crowd().adultInstances));
  EXPECT_TRUE(rotation(kids, crowd().kidInstances));
  std::sort(sent.begin(), sent.end());
  sent.erase(std::unique(sent.begin(), sent.end()), sent.end());
  EXPECT_EQ(sent.size(), crowd().adultInstances.size() + crowd().kidInstances.size())
      << "one object per template, reused from the pool";
}

TEST_F(VisitorsTest, GoingHomeReaimsAtTheFirstSpawnPointFiveTimesASecondApart) {
  Boot();
  RunFor(1);
  HoldTheCrowd();
  EstablishmentCustomerHandler& ride = Build("Round Rockets");
  RunFor(1);
  crowd().SendOnce();
  NPCBehaviourNew& v = Npc(ride.playersListed.at(0));
  const engine::Vec3 home = crowd().firstCharT->transform().position();
  EXPECT_NEAR(v.startPos.x, home.x, 1e-4f);
  RunFor(2);
  v.MoveBack();
  engine::NavMeshAgent& agent = *v.Agent();
  const engine::Vec3 away{5, 0, 10};
  for (int refresh = 1; refresh <= 5; ++refresh) {
    agent.SetDestination(away);
    RunFor(1.0);
    EXPECT_EQ(v.animationCounter, refresh);
    EXPECT_LT(std::abs(agent.destination().z - home.z), 0.5f) << "refresh " << refresh;
  }
  agent.SetDestination(away);
  RunFor(2);
  EXPECT_EQ(v.animationCounter, 5);
  EXPECT_GT(agent.destination().z, home.z + 5) << "no sixth refresh";

  // Sent again from the other spawn point, it still goes home to its first one.
  crowd().ReturnToPool(v.gameObject());
  crowd().SelectingQueue(v.gameObject(), *crowd().secondCharT);
  EXPECT_NEAR(v.startPos.x, home.x, 1e-4f);
}

TEST_F(VisitorsTest, AQueuePlaceGetsItsFrozenBodyThreeSecondsAfterItsFirstFrame) {
  Boot();
  RunFor(1);
  EstablishmentCustomerHandler& ride = Build("Round Rockets");
  RunFor(2.9);
  EXPECT_EQ(ride.queuePlaces[0]->GetComponent<engine::Rigidbody>(), nullptr);
  RunFor(0.2);
  auto* body = ride.queuePlaces[0]->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->useGravity);
  EXPECT_EQ(body->constraints, engine::RigidbodyConstraints::FreezeAll);
}

TEST_F(VisitorsTest, RideNamesCarryASpaceUntilTheFirstRideStandsKeepTheirOwn) {
  Boot();
  RunFor(1);
  HoldTheCrowd();
  struct Case {
    const char* establishment;
    const char* atActivation;
    const char* afterARide;
  };
  for (const Case c : {Case{"Round Rockets", "Round Rocket ", "Round Rocket"},
                       Case{"Merry Go Round", "MerryGo Round ", "MerryGo Round"},
                       Case{"Top Spin", "Top Spin ", "Top Spin"},
                       Case{"Popcorn Stand", "Popcorn Stand", "Popcorn Stand"}}) {
    EstablishmentCustomerHandler& e = Build(c.establishment);
    EXPECT_EQ(e.rideName, c.atActivation);
    e.PlayAnimAccordingToRide(true);
    EXPECT_EQ(e.rideName, c.afterARide);
  }
}

TEST_F(VisitorsTest, ReroutingStopsAtTheLastInnerPlace) {
  Boot();
  RunFor(1);
  HoldTheCrowd();
  OpenParkUpTo(3);
  EstablishmentCustomerHandler& deli = Build("Origano Deli");
  RunFor(1);
  const auto& inner = ReferenceManager::Instance()->OriganoQuePlaces;
  std::vector<engine::GameObject*> visitors;
  for (int i = 0; i < 4; ++i) {  // one more than there are inner places
    for (std::size_t p = 0; p < deli.queuePlaces.size(); ++p) Place(deli, p).occupied = false;
    crowd().SendOnce();
    visitors.push_back(deli.playersListed.back().get());
    gm().AddToWaitingList(13, *visitors.back());
  }
  for (const auto& p : deli.queuePlaces) p->SetActive(false);  // as their arrivals do
  gm().StartCoroutine(gm().SetDestinationOfNPCAtFuelUp(13));
  RunFor(0.7);
  EXPECT_FALSE(visitors[0]->GetComponent<NPCBehaviourNew>()->isMovedTowardsInnerPoints)
      << "0.8 s later";
  RunFor(0.2);
  for (std::size_t i = 0; i < 3; ++i) {
    auto* v = visitors[i]->GetComponent<NPCBehaviourNew>();
    EXPECT_TRUE(v->isMovedTowardsInnerPoints);
    EXPECT_EQ(v->innerDestinationObject.get(), inner[i].get());
  }
  EXPECT_FALSE(visitors[3]->GetComponent<NPCBehaviourNew>()->isMovedTowardsInnerPoints)
      << "no inner place left for the fourth";
}

// The detector lists a visitor as it passes, before it reaches its place: a visitor walked inside
// from half way by another's arrival never reached its place, and the deli waited for it for good.
TEST_F(VisitorsTest, AWalkInSendsInsideOnlyTheVisitorsThatStandAtTheirPlaces) {
  Boot();
  RunFor(3);
  HoldTheCrowd();
  OpenParkUpTo(3);
  EstablishmentCustomerHandler& deli = Build("Origano Deli");
  RunFor(1);
  for (int i = 0; i < 10 && deli.playersListed.size() < 3; ++i) crowd().SendOnce();
  ASSERT_EQ(deli.playersListed.size(), 3u);
  // All three listed at once, in place order, as the detector does when they pass it together.
  for (std::size_t i = 0; i < 3; ++i) {
    NPCBehaviourNew& v = Npc(Place(deli, i).registeredCharacter);
    v.triggerCount = 1;
    gm().AddToWaitingList(13, v.gameObject());
  }
  NPCBehaviourNew& slow = Npc(Place(deli, 2).registeredCharacter);
  slow.Agent()->SetSpeed(0.8f);
  ASSERT_TRUE(RunUntil(120 * kSecond, [&] { return !deli.queuePlaces[0]->activeSelf(); }));
  RunFor(2);
  EXPECT_TRUE(Npc(Place(deli, 0).registeredCharacter).isMovedTowardsInnerPoints);
  EXPECT_TRUE(deli.queuePlaces[2]->activeSelf()) << "the slow one is still on its way";
  EXPECT_FALSE(slow.isMovedTowardsInnerPoints) << "it is not sent inside from half way";

  // It reaches its place, goes inside on its own arrival, and the meal starts.
  ASSERT_TRUE(RunUntil(300 * kSecond, [&] { return deli.rideRunning(); }));
  RunFor(1);
  EXPECT_TRUE(slow.isMovedTowardsInnerPoints);
  EXPECT_EQ(slow.innerDestinationObject.get(),
            ReferenceManager::Instance()->OriganoQuePlaces[2].get());
}

TEST_F(VisitorsTest, AVisitorWithNoWayGivesUpItsPlaceWhileASlowOneIsWaitedFor) {
  Boot();
  RunFor(1);
  HoldTheCrowd();
  EstablishmentCustomerHandler& ride = Build("Round Rockets");
  RunFor(1);
  // Place 1 stands beyond the level-1 fence: no way leads there. Place 0 is reachable.
  ride.queuePlaces[1]->transform().SetPosition({9, 0, 32});
  for (int i = 0; i < 10 && ride.playersListed.size() < 3; ++i) crowd().SendOnce();
  ASSERT_EQ(ride.playersListed.size(), 3u);
  NPCBehaviourNew& slow = Npc(ride.playersListed[0]);
  NPCBehaviourNew& lost = Npc(ride.playersListed[1]);
  NPCBehaviourNew& stopped = Npc(ride.playersListed[2]);
  ASSERT_EQ(Place(ride, 1).registeredCharacter.get(), &lost.gameObject());
  ASSERT_EQ(Place(ride, 2).registeredCharacter.get(), &stopped.gameObject());
  slow.Agent()->SetSpeed(0.02f);
  RunFor(2);
  stopped.StandStill();  // held out of the crowd short of its place: it can never arrive either

  RunFor(NPCBehaviourNew::kGiveUpAfterSeconds - 5);
  for (std::size_t i : {1u, 2u}) EXPECT_TRUE(Place(ride, i).occupied) << i << ": a long wait first";
  EXPECT_TRUE(lost.inWorkMode);
  RunFor(10);
  for (const NPCBehaviourNew* gone : {&lost, &stopped}) {
    const std::string& who = gone->gameObject().name();
    EXPECT_FALSE(gone->inWorkMode) << who << " goes home";
    EXPECT_EQ(std::count_if(ride.playersListed.begin(), ride.playersListed.end(),
                            [&](const auto& v) { return v.get() == &gone->gameObject(); }),
              0)
        << who;
  }
  for (std::size_t i : {1u, 2u}) {
    EXPECT_FALSE(Place(ride, i).occupied) << i;
    EXPECT_EQ(Place(ride, i).registeredCharacter.get(), nullptr) << i;
  }

  RunFor(60);
  EXPECT_TRUE(Place(ride, 0).occupied) << "the slow one still has its place";
  EXPECT_EQ(Place(ride, 0).registeredCharacter.get(), &slow.gameObject());
  EXPECT_TRUE(slow.inWorkMode);
}

TEST_F(VisitorsTest, TheVisitorCounterAddsEachMinuteTheRateOfTheOpenEstablishments) {
  struct Case {
    int level;
    const char* afterOneMinute;
    const char* afterTwoMinutes;
  };
  for (const Case c : {Case{1, "6", "12"}, Case{3, "6", "12"}}) {
    Boot();
    RunFor(1);
    HoldTheCrowd();  // no visitor leaves and rewrites the counter meanwhile
    DonePropertyHandler& dph = *Build("Joystick Arcade").donePropertyHandler;
    dph.visitorPerMinute = 6;
    dph.currentPropertyLevel = c.level;
    const engine::Text& text = *UIManager::Instance()->totalCustomersText;
    RunFor(58.5);
    EXPECT_EQ(text.text(), "0") << "level " << c.level;
    RunFor(1);
    EXPECT_EQ(text.text(), c.afterOneMinute) << "level " << c.level;
    RunFor(60);
    EXPECT_EQ(text.text(), c.afterTwoMinutes) << "level " << c.level;
    EXPECT_NEAR(gm().totalVisitorsToShow, c.level == 1 ? 12 : 12.8, 1e-9);
    Drop();
  }
}

TEST_F(VisitorsTest, SatisfactionShowsPercentFirstThenTheNumberAndKeepsRestoredEstablishments) {
  Boot();
  RunFor(1);
  const engine::Text& text = *UIManager::Instance()->satisfactionText;
  EXPECT_EQ(text.text(), "0 %");
  Build("Round Rockets");
  EXPECT_EQ(text.text(), "5");
  EXPECT_EQ(gm().satisfactionLevel, 5);

  // Built before, restored as its level unlocks it after the first frame: its share counts
  // again, with the point for a stored level at the park level's target.
  Restart();
  RunFor(1);
  EXPECT_EQ(gm().satisfactionLevel, 5 + 1);
  EXPECT_EQ(UIManager::Instance()->satisfactionText->text(), "6");
}

TEST_F(VisitorsTest, AFullRideOutOfFuelHoldsItsSeatedVisitorsAndStartsWithinASecondOfFuel) {
  Boot();
  RunFor(1);
  EstablishmentCustomerHandler& ride = Build("Merry Go Round");
  const std::string tank = "Merry Go RoundcurrentFuel";
  prefs().SetFloat(tank, 0);
  ASSERT_TRUE(RunUntil(2 * kSecond, [&] { return ride.outOfFuel; }));
  // Visitors still come while places are free, and wait at them.
  ASSERT_TRUE(RunUntil(150 * kSecond, [&] { return ride.canStartWork; }));
  RunFor(30);
  EXPECT_FALSE(ride.rideRunning());
  EXPECT_TRUE(ride.canStartWork) << "it stays ready";
  for (const auto& v : ride.playersListed)
    EXPECT_TRUE(Npc(v).characterAnimator->GetBool(NPCBehaviourNew::kSitIdle));

  prefs().SetFloat(tank, 10);
  ASSERT_TRUE(RunUntil(2 * kSecond, [&] { return !ride.outOfFuel; }));
  EXPECT_TRUE(RunUntil(kSecond + 1, [&] { return ride.rideRunning(); }));
  for (const auto& v : ride.playersListed)
    EXPECT_TRUE(Npc(v).characterAnimator->GetBool(NPCBehaviourNew::kRoundRocket));
}

TEST_F(VisitorsTest, ARideWithAFreePlaceNeverStartsHoweverLongItsVisitorsWait) {
  Boot();
  RunFor(1);
  HoldTheCrowd();
  EstablishmentCustomerHandler& ride = Build("Round Rockets");
  RunFor(1);
  crowd().SendOnce();
  crowd().SendOnce();
  while (ride.playersListed.size() > 2) {  // a pair came: send one home, two remain
    crowd().ReturnToPool(*ride.playersListed.back());
    ride.GiveUpPlace(Npc(ride.playersListed.back()));
  }
  ASSERT_EQ(ride.spaceAvailableCount, 3 - static_cast<int>(ride.playersListed.size()));
  RunFor(120);
  EXPECT_FALSE(ride.rideRunning());
  EXPECT_FALSE(ride.canStartWork);
  for (std::size_t i = 0; i < ride.playersListed.size(); ++i)
    EXPECT_FALSE(ride.queuePlaces[i]->activeSelf()) << "arrived and waiting";
}

TEST_F(VisitorsTest, BuiltEstablishmentsAreWalkedRoundWhileQueuesAndWalkInsStayReachable) {
  Boot();
  RunPastUnlock();
  OpenParkUpTo(5);
  std::vector<EstablishmentCustomerHandler*> built;
  for (PropertyBase* site : engine().FindObjectsOfType<PropertyBase>(true))
    if (site->completeProperty) built.push_back(&Build(site->completeProperty->name()));
  RunFor(1.5);  // popped in, then the ground is baked again round them
  auto& nav = engine().GetSystem<engine::NavMeshSystem>();
  int cut = 0;
  for (EstablishmentCustomerHandler* est : built) {
    SCOPED_TRACE(est->gameObject().name());
    const engine::Vec3 middle = est->transform().position();
    const bool walkIn = Object(est->gameObject().name() + " Inner Place 1") != nullptr;
    if (!walkIn) {
      EXPECT_FALSE(nav.SamplePosition(middle, 0.3f)) << "its body is cut out of the ground";
      ++cut;
    }
    std::vector<engine::Vec3> places;
    for (const auto& p : est->queuePlaces) places.push_back(p->transform().position());
    // The open ground the crowd comes over, a few steps beyond the end of the queue.
    const engine::Vec3 approach = places.back() + est->transform().forward() * 2.5f;
    for (int i = 1; i <= 3; ++i)
      if (engine::GameObject* inner =
              Object(est->gameObject().name() + " Inner Place " + std::to_string(i)))
        places.push_back(inner->transform().position());
    for (const engine::Vec3& at : places) {
      EXPECT_TRUE(nav.SamplePosition(at, 0.2f)) << "a place stays on the ground";
      EXPECT_TRUE(nav.IsReachable(approach, at)) << "and the crowd gets there";
    }
  }
  EXPECT_GT(cut, 10) << "the rides, stands and carts";
}

// The Merry Go Round's horses: a child sits on its saddle as high as an adult does, hips on the
// saddle rather than sunk into the horse, and every rider faces the way the ride carries it.
TEST_F(VisitorsTest, MerryGoRoundRidersSitOnTheirSaddlesFacingTheWayTheyGo) {
  Boot();
  RunFor(3);
  EstablishmentCustomerHandler& ride = Build("Merry Go Round");
  auto child = [](const engine::Ref<engine::GameObject>& v) {
    return v->name().rfind("Visitor Child", 0) == 0;
  };
  // Rides until one carries a child and an adult together.
  bool mixed = false;
  for (int n = 0; n < 10 && !mixed; ++n) {
    ASSERT_TRUE(RunUntil(240 * kSecond, [&] { return ride.rideRunning(); }));
    const auto& on = ride.playersListed;
    mixed = std::any_of(on.begin(), on.end(), child) && !std::all_of(on.begin(), on.end(), child);
    if (!mixed) {
      ASSERT_TRUE(RunUntil((ride.rideTime + 1) * kSecond, [&] { return !ride.rideRunning(); }));
    }
  }
  ASSERT_TRUE(mixed) << "a ride with a child and an adult on it";
  RunFor(2);  // under way, seated

  const std::vector<engine::Ref<engine::GameObject>> riders = ride.playersListed;
  ASSERT_EQ(riders.size(), ride.rideSeats.size());
  std::vector<engine::Vec3> before;
  for (const auto& r : riders) before.push_back(r->transform().position());
  Frame();
  // The limbs are posed for a drawn frame, as the desktop prepares one.
  engine().GetSystem<engine::RenderRegistry>().PrepareDraw();
  for (std::size_t i = 0; i < riders.size(); ++i) {
    SCOPED_TRACE(riders[i]->name());
    const engine::GameObject& hips =
        *riders[i]->GetComponentInChildren<CharacterRig>()->joints[static_cast<std::size_t>(
            CharacterJoint::Hips)];
    EXPECT_NEAR(hips.transform().position().y, ride.rideSeats[i]->transform().position().y, 0.02f)
        << "hips on the saddle";
    engine::Vec3 moved = riders[i]->transform().position() - before[i];
    moved.y = 0;
    ASSERT_GT(moved.Length(), 0.001f) << "the ride turns";
    engine::Vec3 facing = riders[i]->transform().forward();
    facing.y = 0;
    EXPECT_GT(engine::Dot(facing.Normalized(), moved.Normalized()), 0.95f)
        << "faces the way it goes";
  }
}
