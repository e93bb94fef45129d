// Names of the Game scene's well-known objects, which one content step makes and later steps,
// the tests and scripts look up. Scene names are save keys too: they never change.
#pragma once

namespace fairground::names {

inline constexpr const char* kGameManager = "Game Manager";
inline constexpr const char* kUIManager = "UI Manager";
inline constexpr const char* kReferenceManager = "Reference Manager";
inline constexpr const char* kMainCamera = "Main Camera";
inline constexpr const char* kSounds = "Sounds";
inline constexpr const char* kAxe = "Axe";
inline constexpr const char* kAxeHitDetector = "Axe Hit Detector";
// From the HUD description (assets/ui/hud.json).
inline constexpr const char* kUICanvas = "UICanvas";
inline constexpr const char* kCashBox = "Cash Box";
inline constexpr const char* kJoystick = "Joystick";

}  // namespace fairground::names
