// The tags the park's content gives its objects and the components test (trigger callbacks,
// the avatar's detectors, the runner): written once here so that the two cannot drift apart.
#pragma once

namespace fairground::tags {

inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kNpc = "NPC";
inline constexpr const char* kTree = "tree";
inline constexpr const char* kPropertyBase = "propertyBase";
inline constexpr const char* kDecorationObj = "decorationObj";
inline constexpr const char* kCollectionArea = "collectionArea";
inline constexpr const char* kUpgradationArea = "upgradationArea";
inline constexpr const char* kUpgradateAndEnergyArea = "upgradateAndEnergyArea";
inline constexpr const char* kDetector2 = "detector2";
inline constexpr const char* kMainCamera = "MainCamera";  // the engine's main-camera tag
inline constexpr const char* kLoading = "Loading";

}  // namespace fairground::tags
