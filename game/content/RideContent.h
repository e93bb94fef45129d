// The moving parts of the rides from assets/park/rides.json: each on a pivot of its own, with
// its RideProgress, and either an animation controller (swing, drop, spin) or the wheel's
// turning script with hanging seats; the Joystick Arcade's spinning extras.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/content/UiFactory.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace fairground {

class DonePropertyHandler;
class EstablishmentCustomerHandler;
class ParkPalette;
struct GameAssets;

// Builds the moving part of `dph`'s kind under its establishment, if the kind has one, and wires
// it into the establishment's handlers. Adds each object to `named`.
void BuildRideParts(engine::Engine& engine, ParkPalette& palette, const GameAssets& assets,
                    DonePropertyHandler& dph, EstablishmentCustomerHandler& ech,
                    NamedObjects& named);

}  // namespace fairground
