/*
 * Runs an establishment through filling, riding and releasing. The crowd manager books queue
 * places and lists the visitors; UpdateQueueStatus hides a place on arrival and raises
 * canStartWork when none is left showing. The InWorkModeCo coroutine then starts the ride, waits
 * out its time and calls Release, which frees the places and sends the visitors off. If the last
 * arrival comes while the coroutine is polling, it is replaced by one that begins inside the
 * running ride, so `waiting_` and `cycle_` must match the coroutine in progress.
 */
#include "game/visitors/EstablishmentCustomerHandler.h"

#include <algorithm>
#include <limits>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/building/DonePropertyHandler.h"
#include "game/core/GameEvents.h"
#include "game/energy/EnergyProvider.h"
#include "game/core/GameManager.h"
#include "game/energy/EnergyProvider.h"
#include "game/visitors/CrowdManager.h"
#include "game/visitors/NPCBehaviourNew.h"
#include "game/visitors/QueueStatus.h"
#include "game/visitors/RideProgress.h"
#include "game/visitors/SaddleSeat.h"

namespace fairground {

namespace {

// The display name of each kind; stands and carts keep the one content gives them.
const char* RideNameOf(PropertyType type) {
  switch (type) {
    case PropertyType::JoystickArcade:
      return "Joystick Arcade";
    case PropertyType::RoundRockets:
      return "Round Rocket";
    case PropertyType::MerryGoRound:
      return "MerryGo Round";
    case PropertyType::PirateShip:
      return "Pirate Ship";
    case PropertyType::HauntedHouse:
      return "Haunted House";
    case PropertyType::MilleniumWheel:
      return "Millenium Wheel";
    case PropertyType::DropTower:
      return "Drop Tower";
    case PropertyType::TopSpin:
      return "Top Spin";
    case PropertyType::OriganoDeli:
      return "Origano Deli";
    case PropertyType::FeddysBistro:
      return "Feddys Bistro";
    // Null tells both callers to leave rideName as it is.
    default:
      return nullptr;
  }
}

// The rides whose visitors sit: their riders show "sitIdle" while the ride waits and
// "roundrocket" while it runs.
bool SeatedRide(PropertyType type) {
  switch (type) {
    case PropertyType::RoundRockets:
    case PropertyType::MerryGoRound:
    case PropertyType::PirateShip:
    case PropertyType::MilleniumWheel:
    case PropertyType::DropTower:
    case PropertyType::TopSpin:
      return true;
    // The arcade belongs here too: its players use the joystick parameter, not the seated ones.
    default:
      return false;
  }
}

// A null reference and an object without the component both give null, so callers need a single
// test.
QueueStatus* PlaceOf(const EstablishmentCustomerHandler::Obj& o) {
  return o ? o->GetComponent<QueueStatus>() : nullptr;
}

NPCBehaviourNew* VisitorOf(const EstablishmentCustomerHandler::Obj& o) {
  return o ? o->GetComponent<NPCBehaviourNew>() : nullptr;
}

engine::Animator* RideAnimatorOf(const RideProgress* rp) {
  return rp ? rp->gameObject().GetComponent<engine::Animator>() : nullptr;
}

}  // namespace

void EstablishmentCustomerHandler::OnEnable() {
  donePropertyHandler = gameObject().GetComponent<DonePropertyHandler>();
  if (donePropertyHandler) propertyType = donePropertyHandler->propertyType;
  // Being in this list is what lets the crowd manager's random pick find the establishment.
  if (CrowdManager* crowd = CrowdManager::Instance()) crowd->establishmentsCustHandlers.emplace_back(this);
  rProgress = gameObject().GetComponentInChildren<RideProgress>(true);
  for (const Obj& p : queuePlaces)
    if (QueueStatus* q = PlaceOf(p); q && !q->occupied) ++spaceAvailableCount;
  SetRidesNames();
  waiting_ = false;
  rideRunning_ = false;
  // The handle is kept because UpdateQueueStatus may have to stop this cycle and start another.
  cycle_ = StartCoroutine(InWorkModeCo(false));
}

void EstablishmentCustomerHandler::SetRidesNames() {
  // The trailing space lasts only until PlayAnimAccordingToRide sets the name again without it.
  if (const char* name = RideNameOf(propertyType)) rideName = std::string(name) + " ";
}

int EstablishmentCustomerHandler::CountFreePlaces() const {
  return static_cast<int>(std::count_if(queuePlaces.begin(), queuePlaces.end(), [](const Obj& p) {
    const QueueStatus* q = PlaceOf(p);
    // A null place or one without a QueueStatus is not free, so no visitor is expected on it.
    return q && !q->occupied;
  }));
}

// Booking marks a place occupied, arrival makes it inactive, and the ride needs both for every
// place. With three places booked and two visitors arrived, the free count is 0 but one place
// still shows, so canStartWork stays false; the third arrival makes it true.
void EstablishmentCustomerHandler::UpdateQueueStatus(QueueStatus* place) {
  if (place) {
    if (NPCBehaviourNew* v = VisitorOf(place->registeredCharacter)) {
      v->SetInCrowd(false);
      v->transform().SetRotation(place->transform().rotation());
    }
    place->gameObject().SetActive(false);
  }
  spaceAvailableCount = CountFreePlaces();
  if (spaceAvailableCount > 0) return;
  canStartWork = std::none_of(queuePlaces.begin(), queuePlaces.end(),
                              [](const Obj& p) { return p && p->activeSelf(); });
  // The last visitor has arrived while the cycle polls: the ride starts now, not at the poll.
  if (canStartWork && waiting_ && StartRideIfReady()) {
    // The old coroutine must go before the new one starts, or two cycles would run the same ride.
    StopCoroutine(cycle_);
    waiting_ = false;
    // True because StartRideIfReady has already used up canStartWork; the new cycle goes straight
    // to the ride's wait.
    cycle_ = StartCoroutine(InWorkModeCo(true));
  }
}

// If a ride animator is expected but not found, nothing changes. If none is expected, only the
// rotation flag follows `run`, and the sound is left alone.
void EstablishmentCustomerHandler::SetRideAnimator(bool run) {
  engine::Animator* anim = RideAnimatorOf(rProgress.get());
  if (hasRideAnimator && anim) {
    miliniumWheelRotation = run;
    // Rewound before it is disabled, so the next run begins at the start of the animation.
    if (!run) anim->ResetPlaybackTime();
    anim->SetEnabled(run);
    if (ridePlaySound) ridePlaySound->SetEnabled(run);
  } else if (!hasRideAnimator) {
    miliniumWheelRotation = run;
  }
}

bool EstablishmentCustomerHandler::StartRideIfReady() {
  // An empty tank leaves canStartWork set, so a later poll can start the ride once outOfFuel is
  // cleared.
  if (!canStartWork || outOfFuel) return false;
  // Used up here, so one full house starts one ride.
  canStartWork = false;
  if (rProgress) {
    rProgress->StartTheRideCall();
    if (scriptBasedRides) rProgress->rideStarted = true;
    SetRideAnimator(true);
  }
  // Riders are posed and seated first; where the ride hides its visitors, they are switched off
  // only afterwards.
  PlayAnimAccordingToRide(true);
  if (disappearanceAllowed)
    for (const Obj& v : playersListed)
      if (v) v->SetActive(false);
  rideRunning_ = true;
  TellRide("start", static_cast<int>(playersListed.size()));
  return true;
}

engine::Routine EstablishmentCustomerHandler::InWorkModeCo(bool startedNow) {
  for (;;) {
    if (startedNow || StartRideIfReady()) {
      startedNow = false;
      // The ride time is split so that the ending can be signalled early. A rideTime shorter than
      // kEndingSeconds gives a first wait of 0, not a negative one.
      co_await engine::Wait(std::max(rideTime - kEndingSeconds, 0.0f));
      spaceAvailableCount = CountFreePlaces();
      if (spaceAvailableCount == 0) {
        // Raised kEndingSeconds ahead of Release, which lowers it again.
        if (rProgress) rProgress->endTheRide = true;
        co_await engine::Wait(kEndingSeconds);
        Release();
      }
    } else {
      // Despite the method's name, this runs at each poll that starts no ride, with or without
      // fuel: seated visitors sit idle until the start.
      ChangeRidersAnimationAtOutOFFuel(true);
    }
    // A dry tank freezes the ride's animation; SetRideAnimator enables it again at the next start.
    if (engine::Animator* anim = RideAnimatorOf(rProgress.get()); anim && outOfFuel)
      anim->SetEnabled(false);
    {
      // Lowered however the poll ends: a cycle stopped from outside is not waiting any more.
      struct Polling {
        bool& flag;
        explicit Polling(bool& f) : flag(f) { flag = true; }
        ~Polling() { flag = false; }
      } polling(waiting_);
      // `waiting_` is up only during this wait, so UpdateQueueStatus cannot replace the cycle in
      // the middle of a ride.
      co_await engine::Wait(1);
    }
  }
}

// The steps depend on their order: the animation calls walk playersListed, so the list is cleared
// after them, and the final recount needs the places already freed.
void EstablishmentCustomerHandler::Release() {
  for (const Obj& p : queuePlaces) {
    if (QueueStatus* q = PlaceOf(p)) {
      q->registeredCharacter = nullptr;
      q->occupied = false;
    }
    // A provisional tally: UpdateQueueStatus replaces it with a real count further down.
    ++spaceAvailableCount;
    // Places hidden on arrival have to show again, or the next round would count as fully arrived
    // as soon as it was booked.
    if (p) p->SetActive(true);
  }
  SetRideAnimator(false);
  ChangeRidersAnimationAtOutOFFuel(false);
  PlayAnimAccordingToRide(false);

  resturantNPC = nullptr;
  npcCounter = 0;
  // A copy: a visitor going home may change the establishment's lists.
  const std::vector<Obj> going = playersListed;
  for (const Obj& v : going) {
    if (!v) continue;
    // Riders hidden during the ride are made active before they are told to move back.
    v->SetActive(true);
    if (NPCBehaviourNew* npc = VisitorOf(v)) npc->MoveBack();
    ++npcCounter;
  }
  const int rideNumber = donePropertyHandler ? donePropertyHandler->rideNumber : 0;
  // The waiting list is cleared only when exactly three visitors were released.
  if (npcCounter == 3)
    if (GameManager* gm = GameManager::Instance()) gm->ClearWaitingList(rideNumber);
  if (rProgress) {
    if (scriptBasedRides) rProgress->rideStarted = true;
    rProgress->endTheRide = false;
  }
  playersListed.clear();
  UpdateQueueStatus(nullptr);
  rideRunning_ = false;
  TellRide("release", npcCounter);
}

// Called with true to board the listed visitors and with false to let them off, while
// playersListed still holds them.
void EstablishmentCustomerHandler::PlayAnimAccordingToRide(bool playAnim) {
  if (const char* name = RideNameOf(propertyType)) rideName = name;
  // The arcade's players hold their sticks; every seated ride's riders ride.
  const int param = propertyType == PropertyType::JoystickArcade ? NPCBehaviourNew::kJoystick
                    : SeatedRide(propertyType)                    ? NPCBehaviourNew::kRoundRocket
                                                                  : 0;
  for (const Obj& v : playersListed) {
    NPCBehaviourNew* npc = VisitorOf(v);
    if (!npc) continue;
    // 0 marks a kind without a riding pose, such as the Haunted House, and leaves the visitor's
    // animator alone.
    if (param) npc->SetBool(param, playAnim);
    if (propertyType == PropertyType::MilleniumWheel) {
      // Wheel riders are shrunk to 0.4 for the ride and go back to 0.9 when it ends.
      const float s = playAnim ? 0.4f : 0.9f;
      npc->transform().SetLocalScale({s, s, s});
    }
  }
  if (propertyType == PropertyType::JoystickArcade && !playersListed.empty() &&
      !rideAnimObjects.empty())
    for (const Obj& o : rideAnimObjects)
      if (o) o->SetActive(playAnim);
  const bool walkIn = propertyType == PropertyType::HauntedHouse ||
                      propertyType == PropertyType::OriganoDeli ||
                      propertyType == PropertyType::FeddysBistro;

  if (playAnim) {
    // Apart from the walk-in kinds, the sound needs as many visitors as seats: three visitors on
    // four seats stay silent.
    if (crowdSound && (walkIn || playersListed.size() == rideSeats.size())) crowdSound->Play();
  } else {
    if (crowdSound) crowdSound->Stop();
    if (donePropertyHandler) {
      // The stop flag is lowered before the cash coroutine is started, so the coroutine does not
      // begin with it raised.
      donePropertyHandler->stopGeneCash = false;
      StartCoroutine(donePropertyHandler->ProducingCashCoroutine(false, true, 1));
    }
  }

  // Without seats nobody is moved, and the visitors stay where they stand.
  if (rideSeats.empty()) return;
  for (std::size_t i = 0; i < playersListed.size(); ++i) {
    const Obj& v = playersListed[i];
    if (!v) continue;
    if (playAnim) {
      // Visitors beyond the last seat, or whose seat is null, are not attached to anything.
      if (i >= rideSeats.size() || !rideSeats[i]) continue;
      // Parented first, because the local position and rotation set next are relative to the seat.
      v->SetParent(rideSeats[i].get(), false);
      const auto* saddle = rideSeats[i]->GetComponent<SaddleSeat>();
      // A saddle works out the origin for this particular rider; a plain seat uses its own origin.
      v->transform().SetLocalPosition(saddle ? saddle->RiderOrigin(*v) : engine::Vec3{});
      v->transform().SetLocalRotation(engine::Quat::Identity());
    } else {
      // Detached before the world position is set, so the visitor no longer moves with the ride.
      // Visitor i goes to queue place i.
      v->SetParent(nullptr, true);
      if (i < queuePlaces.size() && queuePlaces[i])
        v->transform().SetPosition(queuePlaces[i]->transform().position());
      v->transform().SetLocalScale({0.9f, 0.9f, 0.9f});
    }
  }
}

// True puts seated visitors into their waiting pose and false, passed by Release, takes them out
// of it.
void EstablishmentCustomerHandler::ChangeRidersAnimationAtOutOFFuel(bool rideStatus) {
  if (!SeatedRide(propertyType)) return;
  for (const Obj& v : playersListed)
    if (NPCBehaviourNew* npc = VisitorOf(v)) npc->SetBool(NPCBehaviourNew::kSitIdle, rideStatus);
}

// Takes a visitor off the list and out of its booking; false means it was not listed here and
// nothing was changed.
bool EstablishmentCustomerHandler::GiveUpPlace(NPCBehaviourNew& visitor) {
  engine::GameObject& who = visitor.gameObject();
  auto listed = std::find_if(playersListed.begin(), playersListed.end(),
                             [&](const Obj& v) { return v.get() == &who; });
  if (listed == playersListed.end()) return false;
  for (const Obj& p : queuePlaces)
    if (QueueStatus* q = PlaceOf(p); q && q->registeredCharacter.get() == &who) {
      q->registeredCharacter = nullptr;
      q->occupied = false;
      q->movedToFinalDestination = false;
    }
  // The iterator is still valid, since the loop above changes places and not the list.
  playersListed.erase(listed);
  // The recount follows the freed booking, so the crowd manager can see the place as available.
  UpdateQueueStatus(nullptr);
  return true;
}

// The tank's seconds left at its current burn; an establishment without a tank never runs dry.
float EstablishmentCustomerHandler::FuelSecondsLeft() const {
  // The flag overrides whatever the tank still reports.
  if (outOfFuel) return 0.0f;
  const auto* tank = gameObject().GetComponent<EnergyProvider>();
  // A billion seconds is over 31 years, in effect endless, yet still an ordinary number that
  // callers can compare.
  return tank ? tank->fuelEndTimeInSeconds : 1e9f;
}

void EstablishmentCustomerHandler::TellRide(const char* what, int visitors) {
  // The event is passed as a callable, so its JSON is built only when Tell runs it.
  GameEvents::Tell(engine(), [&] {
    return nlohmann::json{{"event", "ride"},
                          {"establishment", gameObject().name()},
                          {"what", what},
                          {"visitors", visitors}};
  });
}

}  // namespace fairground
