// The park's layout as built from assets/park and assets/economy: the names the player reads
// and the save format keys on, and what every site and establishment carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/building/DecorationPropertyHandler.h"
#include "game/building/DecorationUpgradationData.h"
#include "game/building/DonePropertyHandler.h"
#include "game/building/PropertyBase.h"
#include "game/building/UpgradationAreaScript.h"
#include "game/building/UpgradationData.h"
#include "game/cash/CollectionAreaScript.h"
#include "game/cash/JerkEffect.h"
#include "game/content/Assets.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"
#include "game/persistence/PrefKeys.h"
#include "game/content/MeshAssets.h"
#include "game/trees/TreeExistenceChecker.h"
#include "game/visitors/BucketMotion.h"
#include "game/visitors/EstablishmentCustomerHandler.h"
#include "game/visitors/FerrisWheel_Rotation.h"
#include "game/visitors/FerrisWheel_SeatsPos.h"
#include "game/visitors/RideMotion.h"
#include "game/visitors/RotateSwing.h"
#include "game/visitors/Rotator.h"
#include "tests/game/GameFixture.h"

using namespace fairground;
using fairground::testing::GameFixture;

namespace {

// One building plot and what gets built on it. The names are matched letter for letter against the
// scene. Row order matters too: the game manager's lists for a level are compared with that
// level's rows in sequence, so a new row has to go where the manager would put it. A type may
// repeat: the sixteen rows cover fourteen kinds, with popcorn and juice stands appearing twice.
struct Entry {
  const char* site;
  const char* establishment;
  PropertyType type;
  int level;  // park level that unlocks it, 0-based
};

// Save keys: renaming any of these loses a player's building.
const Entry kPark[] = {
    {"Joystick Arcade Site", "Joystick Arcade", PropertyType::JoystickArcade, 0},
    {"Round Rockets Site", "Round Rockets", PropertyType::RoundRockets, 0},
    {"Merry Go Round Site", "Merry Go Round", PropertyType::MerryGoRound, 0},
    {"Popcorn Stand Site", "Popcorn Stand", PropertyType::PopcornStand, 1},
    {"Juice Stand Site", "Juice Stand", PropertyType::JuiceStand, 1},
    {"Hot Dog Cart Site", "Hot Dog Cart", PropertyType::HotDogCart, 1},
    {"Ice Cream Cart Site", "Ice Cream Cart", PropertyType::IceCreamCart, 1},
    {"Pirate Ship Site", "Pirate Ship", PropertyType::PirateShip, 2},
    {"Haunted House Site", "Haunted House", PropertyType::HauntedHouse, 2},
    {"Millennium Wheel Site", "Millennium Wheel", PropertyType::MilleniumWheel, 2},
    {"Origano Deli Site", "Origano Deli", PropertyType::OriganoDeli, 3},
    {"Feddys Bistro Site", "Feddys Bistro", PropertyType::FeddysBistro, 3},
    {"Drop Tower Site", "Drop Tower", PropertyType::DropTower, 4},
    {"Top Spin Site", "Top Spin", PropertyType::TopSpin, 4},
    {"Lakeside Popcorn Stand Site", "Lakeside Popcorn Stand", PropertyType::PopcornStand, 5},
    {"Lakeside Juice Stand Site", "Lakeside Juice Stand", PropertyType::JuiceStand, 5},
};

// Only the site is named here, because the decoration it builds is reached through the site's
// handler. Groups 0 to 2 are used directly as indices into decorObjects, so renumbering them
// changes which parent a site is expected under.
struct DecorEntry {
  const char* site;
  DecorType type;
  int group;  // decoration group (GameManager.decorObjects), -1 the gate, 3 the gate's walls
};

// Save keys too: renaming any of these loses a player's decoration.
const DecorEntry kDecorations[] = {
    {"Entrance Lamp 1 Site", DecorType::Lamp, 0},
    {"Entrance Lamp 2 Site", DecorType::Lamp, 0},
    {"Entrance Lamp 3 Site", DecorType::Lamp, 0},
    {"Entrance Lamp 4 Site", DecorType::Lamp, 0},
    {"Entrance Flower Pot 1 Site", DecorType::Pot, 0},
    {"Entrance Flower Pot 2 Site", DecorType::Pot, 0},
    {"Entrance Bench 1 Site", DecorType::Bench, 0},
    {"Entrance Bench 2 Site", DecorType::Bench, 0},
    {"Midway Lamp 1 Site", DecorType::Lamp, 1},
    {"Midway Lamp 2 Site", DecorType::Lamp, 1},
    {"Midway Lamp 3 Site", DecorType::Lamp, 1},
    {"Midway Lamp 4 Site", DecorType::Lamp, 1},
    {"Midway Flower Pot 1 Site", DecorType::Pot, 1},
    {"Midway Flower Pot 2 Site", DecorType::Pot, 1},
    {"Far Park Lamp 1 Site", DecorType::Lamp, 2},
    {"Far Park Lamp 2 Site", DecorType::Lamp, 2},
    {"Far Park Lamp 3 Site", DecorType::Lamp, 2},
    {"Far Park Lamp 4 Site", DecorType::Lamp, 2},
    {"Far Park Lamp 5 Site", DecorType::Lamp, 2},
    {"Far Park Lamp 6 Site", DecorType::Lamp, 2},
    {"Far Park Lamp 7 Site", DecorType::Lamp, 2},
    {"Far Park Lamp 8 Site", DecorType::Lamp, 2},
    {"Far Park Flower Pot 1 Site", DecorType::Pot, 2},
    {"Far Park Flower Pot 2 Site", DecorType::Pot, 2},
    {"Far Park Flower Pot 3 Site", DecorType::Pot, 2},
    {"Far Park Flower Pot 4 Site", DecorType::Pot, 2},
    {"Far Park Bench 1 Site", DecorType::Bench, 2},
    {"Far Park Bench 2 Site", DecorType::Bench, 2},
    {"Far Park Bench 3 Site", DecorType::Bench, 2},
    {"Far Park Bench 4 Site", DecorType::Bench, 2},
    {"Park Gate Site", DecorType::Gate, -1},
    {"Park Wall West 1 Site", DecorType::Wall, 3},
    {"Park Wall West 2 Site", DecorType::Wall, 3},
    {"Park Wall East 1 Site", DecorType::Wall, 3},
    {"Park Wall East 2 Site", DecorType::Wall, 3},
};

}  // namespace

// Every test looks at a park that has just booted and runs no further frames. Sites and
// establishments are still switched off at that point, so the tests depend on Object and
// ForEachObject reaching inactive objects as well.
class ParkLayoutTest : public GameFixture {
 protected:
  void SetUp() override {
    // The override hides the fixture's own set-up, so it has to be called by hand, and before
    // Boot.
    GameFixture::SetUp();
    Boot();
  }
  GameManager& gm() { return *GameManager::Instance(); }
};

// Comparing whole sets catches both directions: a name missing from the scene, and an object in
// the scene that no row describes. A set swallows duplicates, so two sites with one name would
// pass here; the next test counts them.
TEST_F(ParkLayoutTest, EverySiteAndEstablishmentIsThereByItsName) {
  std::set<std::string> sites, establishments;
  engine().ForEachObject([&](engine::GameObject& o) {
    if (o.GetComponent<PropertyBase>()) sites.insert(o.name());
    if (o.GetComponent<DonePropertyHandler>()) establishments.insert(o.name());
  });
  std::set<std::string> wantSites, wantEst;
  for (const auto& e : kPark) {
    wantSites.insert(e.site);
    wantEst.insert(e.establishment);
  }
  EXPECT_EQ(sites, wantSites);
  EXPECT_EQ(establishments, wantEst);
}

// Works in three steps: count how often each name occurs, build every save key from the tables and
// look for clashes, then check the suffixes themselves so that names added later cannot clash
// either.
TEST_F(ParkLayoutTest, SceneNamesAreUniqueAndSaveKeysCannotCollide) {
  // The park's own objects are unique among themselves, and the save-keyed ones in the scene.
  std::map<std::string, int> seen, park;
  engine::GameObject* root = Object("Park");
  ASSERT_TRUE(root);
  // Two tallies in one pass: seen covers the whole scene, park only the root and what hangs below
  // it. The root is tested for separately, and the "or" still counts it just once.
  engine().ForEachObject([&](engine::GameObject& o) {
    ++seen[o.name()];
    if (o.IsChildOf(*root) || &o == root) ++park[o.name()];
  });
  // Below the root every name must be unique, including objects that no table lists. Elsewhere in
  // the scene names may repeat, as long as they are not one of the saved ones checked next.
  for (const auto& [name, n] : park) EXPECT_EQ(n, 1) << "'" << name << "' is not unique";
  for (const auto& e : kPark) {
    // Indexing the map with an unknown name yields 0, so a missing object fails here just as a
    // doubled one does.
    EXPECT_EQ(seen[e.site], 1) << e.site;
    EXPECT_EQ(seen[e.establishment], 1) << e.establishment;
  }

  // Every key the save format builds from these names, against every other and the plain keys.
  std::map<std::string, std::string> keys;
  // Records who uses a key. When the key is already taken, emplace leaves the first entry alone
  // and returns it, so the failure message can name both owners.
  auto claim = [&](const std::string& key, const std::string& owner) {
    auto [it, fresh] = keys.emplace(key, owner);
    EXPECT_TRUE(fresh) << "key '" << key << "' of " << owner << " is also " << it->second;
  };
  // The plain keys go in first, so a name-built key that hits one is reported against "a plain
  // key".
  for (std::string_view plain : prefs::kPlainKeys) claim(std::string(plain), "a plain key");
  for (const auto& d : kDecorations) {
    EXPECT_EQ(seen[d.site], 1) << d.site;
    claim(prefs::SiteBuilt(d.site), d.site);
    claim(prefs::RemainingCost(d.site), d.site);
  }
  // An establishment takes five keys of its own besides the two of its site, and one of them is
  // its bare name with nothing added. That is why an establishment's name must not equal any other
  // key.
  for (const auto& e : kPark) {
    claim(prefs::SiteBuilt(e.site), e.site);
    claim(prefs::RemainingCost(e.site), e.site);
    claim(e.establishment, std::string(e.establishment) + " (its own name)");
    claim(prefs::Machine(e.establishment), e.establishment);
    claim(prefs::Time(e.establishment), e.establishment);
    claim(prefs::UpgradationLevel(e.establishment), e.establishment);
    claim(prefs::CurrentFuel(e.establishment), e.establishment);
  }
  // Nor can keys of names yet to come: no suffix ends another or a plain key.
  for (std::string_view suffix : prefs::kNameSuffixes) {
    // If two keys with different suffixes were equal, the shorter suffix would have to end the
    // longer one. With made-up suffixes "Time" and "PlayTime", the names "APlay" and "A" would
    // both give "APlayTime". Ruling that out covers every possible name; the equality test only
    // lets a suffix meet itself.
    for (std::string_view other : prefs::kNameSuffixes)
      EXPECT_TRUE(other == suffix || !other.ends_with(suffix)) << other << " / " << suffix;
    // A plain key ending in a suffix could be spelled by some name: whatever stands before the
    // suffix would be that name.
    for (std::string_view plain : prefs::kPlainKeys)
      EXPECT_FALSE(plain.ends_with(suffix)) << plain << " / " << suffix;
  }
}

// Checks the wiring of each pair by walking it from both ends: the site with its trigger, children
// and link to the establishment, then the establishment with its cash area, upgrade pad and paths.
TEST_F(ParkLayoutTest, SitesAndEstablishmentsCarryWhatThePlayerAndTheirCodeMeet) {
  for (const auto& e : kPark) {
    SCOPED_TRACE(e.site);
    engine::GameObject* site = Object(e.site);
    engine::GameObject* est = Object(e.establishment);
    // Ends the test at the first missing object, since everything below dereferences both
    // pointers.
    ASSERT_TRUE(site && est);
    // Every site waits for the game manager to unlock it.
    EXPECT_FALSE(site->activeSelf());
    // The establishment is off as well after booting, even for the level 0 rows. Searches below it
    // therefore have to ask for inactive objects.
    EXPECT_FALSE(est->activeSelf());
    EXPECT_EQ(site->tag(), "propertyBase");
    auto* trigger = site->GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(trigger);
    EXPECT_TRUE(trigger->isTrigger);
    auto* pb = site->GetComponent<PropertyBase>();
    EXPECT_EQ(pb->propertyType, e.type);
    EXPECT_EQ(pb->completeProperty.get(), est);
    EXPECT_TRUE(site->GetComponent<TreeExistenceChecker>());
    // Two children at least, so that the first and the last are different objects and the count
    // minus one cannot wrap around.
    ASSERT_GE(site->childCount(), 2u);
    // Child order is part of the contract: the panel anchor comes first and the pay point last.
    // Anything added to a site has to go between them.
    EXPECT_EQ(site->child(0)->name(), std::string(e.site) + " Panel Anchor");
    EXPECT_EQ(site->child(site->childCount() - 1)->name(), std::string(e.site) + " Pay Point");
    // PayPoint() has to lead to the object of that name, not merely return something.
    ASSERT_TRUE(pb->PayPoint());
    EXPECT_EQ(pb->PayPoint()->name(), std::string(e.site) + " Pay Point");

    auto* dph = est->GetComponent<DonePropertyHandler>();
    EXPECT_TRUE(est->GetComponent<UpgradationAreaScript>());
    ASSERT_TRUE(dph->collectionArea);
    EXPECT_EQ(dph->collectionArea->tag(), "collectionArea");
    EXPECT_TRUE(dph->collectionArea->IsChildOf(*est));
    auto* areaTrigger = dph->collectionArea->GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(areaTrigger);
    EXPECT_TRUE(areaTrigger->isTrigger);
    auto* pile = dph->collectionArea->GetComponent<CollectionAreaScript>();
    ASSERT_TRUE(pile && pile->cashPileParent);
    EXPECT_GE(pile->cashPileParent->childCount(), 20u);
    EXPECT_GT(pile->cashBoxOffSet.z, 0) << "HUD bricks must end in front of the camera";
    engine::GameObject* pad = est->FindChild(std::string(e.establishment) + " Upgrade Pad");
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->tag(), "upgradationArea");
    // The count takes in inactive objects, so a further box collider anywhere on the pad would
    // fail here even if it were switched off.
    ASSERT_EQ(pad->GetComponentsInChildren<engine::BoxCollider>(true).size(), 2u);
    // The tag is compared exactly as spelled, and the object carrying it must stay the pad's last
    // child.
    EXPECT_EQ(pad->child(pad->childCount() - 1)->tag(), "upgradateAndEnergyArea");
    EXPECT_FALSE(dph->pathsToOn.empty());
    EXPECT_GE(est->GetComponentsInChildren<engine::MeshRenderer>(true).size(), 4u);
  }
}

// After the names, each site is checked for its kind, its place in the park and the decoration it
// builds. All sites of one kind must build the same thing, and no two kinds may look alike.
TEST_F(ParkLayoutTest, DecorationSitesAreThereByNameWithTheirKindGroupAndDecoration) {
  std::set<std::string> sites, want;
  engine().ForEachObject([&](engine::GameObject& o) {
    if (o.GetComponent<DecorationPropertyHandler>()) sites.insert(o.name());
  });
  for (const auto& d : kDecorations) want.insert(d.site);
  EXPECT_EQ(sites, want);

  std::map<DecorType, std::string> looks;
  for (const auto& d : kDecorations) {
    SCOPED_TRACE(d.site);
    engine::GameObject* site = Object(d.site);
    ASSERT_TRUE(site);
    auto* handler = site->GetComponent<DecorationPropertyHandler>();
    EXPECT_EQ(handler->decorType, d.type);
    EXPECT_EQ(site->tag(), "decorationObj");
    auto* trigger = site->GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(trigger);
    EXPECT_TRUE(trigger->isTrigger);
    EXPECT_EQ(trigger->reportLayers, 0u) << "the avatar's detector hears it; it hears no one";
    // Three cases: groups 0 to 2 must hang under their group object, the gate (-1) must be the one
    // the reference manager holds, and the walls (3) take neither branch, so their parent is not
    // compared with any group.
    if (d.group >= 0 && d.group < 3) {
      EXPECT_EQ(site->parent(), gm().decorObjects[static_cast<std::size_t>(d.group)].get());
    } else if (d.group < 0) {
      EXPECT_EQ(ReferenceManager::Instance()->mainGate.get(), site);
    }
    // The decoration outlives its site, which switches itself off once built.
    ASSERT_TRUE(handler->specificObject);
    EXPECT_FALSE(handler->specificObject->IsChildOf(*site));
    // As a sibling of its site the decoration is still switched on and off with the group they
    // share.
    EXPECT_EQ(handler->specificObject->parent(), site->parent());
    ASSERT_TRUE(handler->decorationCreation && handler->decortionSound);
    std::string shape;
    // Builds a text fingerprint of the decoration: for each part its mesh or built-in shape name
    // and one number for its colour. The weights 1, 3 and 9 tell the channels apart, so pure red
    // adds 1, green 3 and blue 9. Parts are joined in the order found, so the same parts in
    // another order count as a different look.
    for (auto* part : handler->specificObject->GetComponentsInChildren<engine::MeshRenderer>(true)) {
      const auto c = part->sharedMaterial()->color();
      shape += (part->mesh() ? part->meshName() : std::string(engine::MeshKindName(part->meshKind()))) +
               std::to_string(c.r + c.g * 3 + c.b * 9) + ";";
    }
    // The first site of a kind sets the look; each later one finds that entry and must match it.
    auto [it, fresh] = looks.emplace(d.type, shape);
    EXPECT_TRUE(fresh || it->second == shape) << "differs from its kind";
  }
  std::set<std::string> distinct;
  for (auto& [type, shape] : looks) distinct.insert(shape);
  // Fails when two kinds share a look, and also when a kind has no site in the table, since it
  // then adds no entry.
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kDecorTypeCount)) << "a look per kind";
}

// Compares the static look of each establishment across its kind, then matches the ghost on the
// site part by part with the look and the ride.
TEST_F(ParkLayoutTest, EveryKindHasALookOfItsOwnAndItsSiteShowsItsGhost) {
  std::map<PropertyType, std::string> looks;
  for (const auto& e : kPark) {
    SCOPED_TRACE(e.establishment);
    // One mesh of the kind's own, drawn in its own colours (a white material over them).
    std::string shape;
    const auto renderers = Object(std::string(e.establishment) + " Look")
                               ->GetComponentsInChildren<engine::MeshRenderer>(true);
    // Exactly one renderer, because the checks below read only the first.
    ASSERT_EQ(renderers.size(), 1u);
    const engine::MeshRenderer& r = *renderers.front();
    ASSERT_TRUE(r.mesh());
    EXPECT_EQ(r.meshName(), PropertyTypeName(e.type));
    EXPECT_EQ(r.sharedMaterial()->color(), engine::Color::White());
    // Several colours, counting what moves on it.
    std::set<std::array<std::uint8_t, 4>> colours;
    // The look goes first and the pivot's parts follow in the order found. The ghosts are later
    // compared by index, so this order has to match theirs.
    std::vector<const engine::MeshRenderer*> parts{&r};
    // An establishment without a ride pivot is judged on its look alone.
    if (auto* pivot = Object(std::string(e.establishment) + " Ride Pivot"))
      for (auto* m : pivot->GetComponentsInChildren<engine::MeshRenderer>(true)) parts.push_back(m);
    for (const engine::MeshRenderer* part : parts)
      for (const auto& v : part->mesh()->vertices) colours.insert(v.color);
    EXPECT_GE(colours.size(), 3u) << "a look of several colours";
    const engine::Vec3 size = r.mesh()->bounds.size();
    // The fingerprint is the vertex count and the weighted size of the mesh. The weights tell
    // proportions apart: a 2 by 1 by 1 box gives 2 + 3 + 9 = 14, a 1 by 2 by 1 box gives 1 + 6 + 9
    // = 16.
    shape = std::to_string(r.mesh()->vertices.size()) + ";" + std::to_string(size.x + size.y * 3 + size.z * 9);
    auto [it, fresh] = looks.emplace(e.type, shape);
    EXPECT_TRUE(fresh || it->second == shape) << "differs from its kind";
    // The site shows a faint ghost of the look and its ride where they will stand, casting no
    // shadow.
    const auto ghosts = Object(e.site)->GetComponentsInChildren<engine::MeshRenderer>(true);
    // Ghost parts are known by " Preview " in their names, spaces included. Other renderers on the
    // site are passed over, so a renamed ghost shows up as a wrong count.
    std::vector<const engine::MeshRenderer*> shown;
    for (const auto* g : ghosts)
      if (g->gameObject().name().find(" Preview ") != std::string::npos) shown.push_back(g);
    // Must stop the test on a mismatch, or the loop below would index past the end of the shorter
    // list.
    ASSERT_EQ(shown.size(), parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // The same mesh object is expected, not an equal copy, so a ghost cannot drift from the look
      // it announces.
      EXPECT_EQ(shown[i]->mesh(), parts[i]->mesh());
      EXPECT_LT(engine::Distance(shown[i]->transform().position(), parts[i]->transform().position()),
                1e-3f);
      EXPECT_LT(shown[i]->sharedMaterial()->color().a, 0.5f);
      EXPECT_FALSE(shown[i]->castShadows);
    }
  }
  std::set<std::string> distinct;
  for (auto& [type, shape] : looks) distinct.insert(shape);
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kPropertyTypeCount));
}

// The mesh a part draws, by name, and not the stand-in for a missing one.
std::string OwnMeshOf(const engine::GameObject& o) {
  // A part drawing one of the engine's built-in shapes has no mesh and also ends up as "(none)".
  const auto* r = o.GetComponent<engine::MeshRenderer>();
  if (!r || !r->mesh()) return "(none)";
  if (r->mesh()->vertices.size() == FallbackMesh("x")->vertices.size()) return "(fallback)";
  return r->meshName();
}

// Each kind of motion has its own arrangement of objects, so they are taken in turn: the animated
// rides, the ship's lantern, the wheel with its gondolas, and the arcade's extras.
TEST_F(ParkLayoutTest, EveryMovingPartIsAMeshOfItsOwnOnTheObjectItsMotionMoves) {
  // The controller-driven rides: their moving object carries the controller and the motion, and
  // draws its mesh in a child that moves with it.
  const std::pair<const char*, const char*> animated[] = {
      {"Round Rockets", "RoundRockets Ride"}, {"Merry Go Round", "MerryGoRound Ride"},
      {"Pirate Ship", "PirateShip Ride"},     {"Drop Tower", "DropTower Ride"},
      {"Top Spin", "TopSpin Ride"}};
  // Object names keep their spaces while mesh names drop them: "Drop Tower Ride" draws "DropTower
  // Ride".
  for (auto [est, mesh] : animated) {
    SCOPED_TRACE(est);
    engine::GameObject* ride = Object(std::string(est) + " Ride");
    ASSERT_TRUE(ride);
    EXPECT_TRUE(ride->GetComponent<engine::Animator>() && ride->GetComponent<RideMotion>());
    // The handler must hold this very animator; one on another object would leave the visible ride
    // standing still.
    EXPECT_EQ(Object(est)->GetComponent<DonePropertyHandler>()->rideAnimator.get(),
              ride->GetComponent<engine::Animator>());
    ASSERT_TRUE(Object(std::string(est) + " Ride Part 1"));
    EXPECT_EQ(Object(std::string(est) + " Ride Part 1")->parent(), ride);
    EXPECT_EQ(OwnMeshOf(*Object(std::string(est) + " Ride Part 1")), mesh);
  }
  // The ship's lantern keeps level on the swinging hull.
  engine::GameObject* lantern = Object("Pirate Ship Ride Bucket 1");
  ASSERT_TRUE(lantern);
  EXPECT_TRUE(lantern->GetComponent<BucketMotion>());
  EXPECT_EQ(lantern->parent(), Object("Pirate Ship Ride"));
  EXPECT_EQ(OwnMeshOf(*lantern), "PirateShip Lantern");
  // The wheel turns by script with its gondolas hanging from it.
  engine::GameObject* wheel = Object("Millennium Wheel Ride");
  ASSERT_TRUE(wheel && wheel->GetComponent<FerrisWheel_Rotation>());
  EXPECT_EQ(OwnMeshOf(*Object("Millennium Wheel Ride Part 1")), "MilleniumWheel Ride");
  int gondolas = 0;
  // Gondolas are recognised by their seat component, and the wheel's other children are skipped.
  // Each draws its mesh in a child named after it with " Car" added.
  for (const engine::GameObject* child : wheel->children()) {
    if (!child->GetComponent<FerrisWheel_SeatsPos>()) continue;
    ++gondolas;
    const engine::GameObject* car = Object(child->name() + " Car");
    ASSERT_TRUE(car);
    EXPECT_EQ(car->parent(), child);
    EXPECT_EQ(OwnMeshOf(*car), "MilleniumWheel Gondola");
  }
  // Without this a wheel with no gondolas would pass, as the loop would have checked nothing.
  EXPECT_GE(gondolas, 4);
  // The arcade's spinner and roof star are shown and turned only while it runs.
  auto& arcade = *Object("Joystick Arcade")->GetComponent<EstablishmentCustomerHandler>();
  // Only the objects with a turning script are collected. Others in rideAnimObjects are ignored,
  // so the list may grow without touching this test.
  std::set<std::string> extras;
  for (const auto& o : arcade.rideAnimObjects) {
    if (o->GetComponent<RotateSwing>() || o->GetComponent<Rotator>()) extras.insert(OwnMeshOf(*o));
  }
  EXPECT_EQ(extras, (std::set<std::string>{"JoystickArcade Screen Spinner", "JoystickArcade Fan"}));
}

// The sizes are written out by hand, so adding an area, a path or a building means changing them
// here along with the table.
TEST_F(ParkLayoutTest, GameManagerArraysHoldTheParkByLevelAndCategory) {
  ASSERT_EQ(gm().areas.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(gm().areas[i]->activeSelf(), i == 0);
  EXPECT_EQ(gm().pathObjects.size(), 5u);
  EXPECT_EQ(gm().decorObjects.size(), 3u);
  EXPECT_EQ(gm().AllDPH.size(), std::size(kPark));

  // The six lists add up to 3 + 3 + 2 + 4 + 2 + 2 = 16, one base for each row of kPark.
  const std::pair<GameManager::Objs*, std::size_t> bases[] = {
      {&gm().juniorRidesBases, 3}, {&gm().familyRidesBases, 3}, {&gm().thrillerRidesBases, 2},
      {&gm().standsBases, 4},      {&gm().cartsBases, 2},       {&gm().bistroBases, 2}};
  for (auto [list, n] : bases) EXPECT_EQ(list->size(), n);
  // Level unlocking opens the first half of the stands at level 2 and the rest at level 6.
  EXPECT_EQ(gm().standsBases[0]->name(), "Popcorn Stand Site");
  // The stands are split by position, so the lakeside pair has to stay in the second half of the
  // list. Levels in the comment above count from 1: its levels 2 and 6 are 1 and 5 in the table.
  EXPECT_EQ(gm().standsBases[2]->name(), "Lakeside Popcorn Stand Site");

  // These are vectors, so order counts as well as content. Level 3, for example, must give Origano
  // Deli and then Feddys Bistro, in the creation list and the upgrade list alike.
  for (int level = 0; level < 6; ++level) {
    std::vector<std::string> want, creation, upgrade;
    for (const auto& e : kPark)
      if (e.level == level) want.push_back(e.establishment);
    for (auto& o : gm().CreationRides(level)) creation.push_back(o->name());
    for (auto& o : gm().UpgradeRides(level)) upgrade.push_back(o->name());
    EXPECT_EQ(creation, want) << level;
    EXPECT_EQ(upgrade, want) << level;
  }

  auto& refs = *ReferenceManager::Instance();
  EXPECT_TRUE(refs.pBaseCanvas && refs.cashObj3D && refs.cashObj3DForUI && refs.glowParticles &&
              refs.sphereBurst);
  EXPECT_TRUE(refs.cashObj3D->isTemplate());
  auto* jerk = UIManager::Instance()->cashBox->GetComponent<JerkEffect>();
  ASSERT_TRUE(jerk);
  // The effect is expected on the cash box from the start, but switched off.
  EXPECT_FALSE(jerk->enabled());
}

TEST_F(ParkLayoutTest, UpgradeTableHasARowPerKindInOrder) {
  const auto& table = *gm().upgradationDataObject;
  ASSERT_EQ(table.upgradationData.size(), static_cast<std::size_t>(kPropertyTypeCount));
  for (int i = 0; i < kPropertyTypeCount; ++i) {
    // Rows are fetched by position with the kind's number as index, so the row at i has to
    // describe kind i.
    EXPECT_EQ(static_cast<int>(table.Row(i).propertyType), i);
    EXPECT_GT(table.Row(i).buildCost, 0);
  }
  // The count itself is the first index out of range: with fourteen kinds, rows 0 to 13 exist and
  // 14 throws.
  EXPECT_THROW(table.Row(kPropertyTypeCount), std::out_of_range);

  // A row out of place or a missing row would price the wrong establishment: refused.
  nlohmann::json swapped = LoadJsonAsset("economy/upgrades.json");
  // The table keeps its full length after the swap, so only a check of the order can refuse it.
  std::swap(swapped["upgradationData"][0], swapped["upgradationData"][1]);
  EXPECT_THROW(UpgradationDataObject::FromJson(swapped), std::runtime_error);
  nlohmann::json shortTable = LoadJsonAsset("economy/upgrades.json");
  // Index 13 is the last of the fourteen rows. The thirteen left are still in order, so only a
  // check of the length can refuse this table.
  shortTable["upgradationData"].erase(13);
  EXPECT_THROW(UpgradationDataObject::FromJson(shortTable), std::runtime_error);
}
