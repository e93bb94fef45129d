/*
 * Builds the moving part of one establishment's ride, chosen by its property type from the rides
 * table. Static extras hang from the establishment, while the ride itself hangs from a pivot and
 * is moved either by a wheel script or by an animation controller. The results are handed to the
 * establishment's two handlers, and the objects are entered in the shared named map.
 */
#include "game/content/RideContent.h"

#include <cmath>
#include <stdexcept>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/building/DonePropertyHandler.h"
#include "game/content/ContentValues.h"
#include "game/content/FillContentFields.h"
#include "game/content/GameAssets.h"
#include "game/content/ParkTemplates.h"
#include "game/building/UpgradationData.h"
#include "game/visitors/BucketMotion.h"
#include "game/visitors/EstablishmentCustomerHandler.h"
#include "game/visitors/FerrisWheel_Rotation.h"
#include "game/visitors/FerrisWheel_SeatsPos.h"
#include "game/visitors/RideMotion.h"
#include "game/visitors/RideProgress.h"
#include "game/visitors/RotateSwing.h"
#include "game/visitors/Rotator.h"

namespace fairground {

namespace {

using engine::GameObject;
using nlohmann::json;

class RideBuilder {
 public:
  RideBuilder(engine::Engine& engine, ParkPalette& palette, const GameAssets& assets,
              DonePropertyHandler& dph, EstablishmentCustomerHandler& ech, NamedObjects& named)
      : engine_(engine),
        palette_(palette),
        assets_(assets),
        dph_(dph),
        ech_(ech),
        named_(named),
        est_(dph.gameObject()),
        name_(est_.name()) {}

  void Build() {
    const std::string kind(PropertyTypeName(dph_.propertyType));
    // A kind without an entry simply has no moving part; that is not an error.
    if (!assets_.rides.contains(kind)) return;
    const json& ride = assets_.rides.at(kind);
    // Comes before the test for parts, so a kind that has only extras still gets them.
    if (ride.contains("extras")) BuildExtras(ride.at("extras"));
    if (!ride.contains("parts")) return;

    GameObject& pivot = Make(name_ + " Ride Pivot", est_);
    pivot.transform().SetLocalPosition(JsonVec3(ride.at("pivot")));
    // Turned, a ride's own axes need not be the establishment's (the wheel faces the avenue's
    // walkers side on).
    if (ride.contains("pivotRot")) pivot.transform().SetLocalEulerAngles(JsonVec3(ride.at("pivotRot")));
    // The moving object rests at local zero on its pivot: the ride's end puts it back there.
    GameObject& moving = Make(name_ + " Ride", pivot);
    int n = 0;
    for (const json& p : ride.at("parts"))
      Register(AddPrimitive(engine_, palette_, moving, name_ + " Ride Part " + std::to_string(++n),
                            p, &assets_.meshes));
    // Buckets are numbered from 1 again, apart from the parts. They are parts that also get a
    // BucketMotion, and a ride may have none.
    n = 0;
    for (const json& b : ride.value("buckets", json::array())) {
      GameObject& bucket =
          AddPrimitive(engine_, palette_, moving, name_ + " Ride Bucket " + std::to_string(++n), b,
                       &assets_.meshes);
      bucket.AddComponent<BucketMotion>();
      Register(bucket);
    }

    // Both kinds of ride need this on the moving object, so it is added before the branch; the
    // wheel script takes a pointer to it.
    auto& progress = moving.AddComponent<RideProgress>();
    // The presence of "wheel" decides the branch. A wheel ride leaves rideAnimator and
    // hasRideAnimator as they were, and it must list its seats.
    if (ride.contains("wheel")) {
      auto& wheel = moving.AddComponent<FerrisWheel_Rotation>();
      FillContentFields(wheel, ride.at("wheel"), "rides.json " + kind + " wheel");
      wheel.rpProgress = &progress;  // the work cycle drives it by script (visitors.json)
      BuildSeats(moving, ride.at("seats"));
    } else {
      const std::string controller = ride.at("controller");
      auto it = assets_.rideControllers.find(controller);
      // A misspelt controller stops the build here, with the ride's kind in the message.
      if (it == assets_.rideControllers.end())
        throw std::runtime_error("rides.json " + kind + ": unknown controller '" + controller +
                                 "'");
      auto& anim = moving.AddComponent<engine::Animator>(it->second);
      FillContentFields(moving.AddComponent<RideMotion>(), ride.at("motion"),
                        "rides.json " + kind + " motion");
      // The pointer and the flag belong together: one handler gets the animator itself, the other
      // only learns that there is one.
      dph_.rideAnimator = &anim;
      ech_.hasRideAnimator = true;
    }
  }

 private:
  GameObject& Make(const std::string& name, GameObject& parent) {
    return Register(engine_.CreateObject(name, &parent));
  }
  // emplace never replaces an entry, so on a clash the first object keeps the name and the build
  // stops. Names start with the establishment's, so two establishments that share a name would
  // clash here if both have rides.
  GameObject& Register(GameObject& o) {
    if (!named_.emplace(o.name(), &o).second)
      throw std::runtime_error("rides: '" + o.name() + "' is built twice");
    return o;
  }

  // Seats round the wheel's rim, each hanging from its arm.
  void BuildSeats(GameObject& wheel, const json& seats) {
    const int count = seats.at("count");
    const float radius = seats.at("radius");
    const json& colors = seats.at("colors");
    for (int i = 0; i < count; ++i) {
      // The angle starts at the top and turns towards +x: with 8 seats, seat 0 is at (0, radius)
      // and seat 2, at a quarter turn, at (radius, 0).
      const float a = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(count);
      GameObject& seat = Make(name_ + " Gondola " + std::to_string(i + 1), wheel);
      seat.transform().SetLocalPosition({radius * std::sin(a), radius * std::cos(a), 0});
      seat.AddComponent<FerrisWheel_SeatsPos>();
      // A copy, because each seat writes its own colour into it and the table is read-only.
      json look = seats.at("part");
      // Colours repeat round the wheel: with 3 colours, the seat at index 7 takes colour 1. The
      // list needs at least one entry.
      look["color"] = colors.at(static_cast<std::size_t>(i) % colors.size());
      Register(AddPrimitive(engine_, palette_, seat, seat.name() + " Car", look, &assets_.meshes));
    }
  }

  // Shown only while the ride runs.
  void BuildExtras(const json& extras) {
    int n = 0;
    for (const json& e : extras) {
      GameObject& o =
          AddPrimitive(engine_, palette_, est_, name_ + " Ride Extra " + std::to_string(++n), e,
                       &assets_.meshes);
      Register(o);
      if (e.value("rotateSwing", false)) o.AddComponent<RotateSwing>();
      // Independent of "rotateSwing": an extra may have either motion, both or neither.
      if (e.contains("rotator"))
        FillContentFields(o.AddComponent<Rotator>(), e.at("rotator"), "rides.json rotator");
      o.SetActive(false);
      // The customer handler gets each extra because they are left inactive here.
      ech_.rideAnimObjects.emplace_back(&o);
    }
  }

  engine::Engine& engine_;
  ParkPalette& palette_;
  const GameAssets& assets_;
  DonePropertyHandler& dph_;
  EstablishmentCustomerHandler& ech_;
  NamedObjects& named_;
  // Must stay declared before name_, which is initialised from it; members are initialised in the
  // order of their declaration.
  GameObject& est_;
  std::string name_;
};

}  // namespace

// Call it once for each establishment; the builder lives only for this call, and what it made
// stays in the engine.
void BuildRideParts(engine::Engine& engine, ParkPalette& palette, const GameAssets& assets,
                    DonePropertyHandler& dph, EstablishmentCustomerHandler& ech,
                    NamedObjects& named) {
  RideBuilder(engine, palette, assets, dph, ech, named).Build();
}

}  // namespace fairground
