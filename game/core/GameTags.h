// The tags the park's content gives its objects and the components test (trigger callbacks,
// the avatar's detectors, the runner): written once here so that the two cannot drift apart.
#pragma once

#include <string_view>

namespace fairground::tags {

inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kNpc = "NPC";
inline constexpr std::string_view kTree = "tree";
inline constexpr std::string_view kPropertyBase = "propertyBase";
inline constexpr std::string_view kDecorationObj = "decorationObj";
inline constexpr std::string_view kCollectionArea = "collectionArea";
inline constexpr std::string_view kUpgradationArea = "upgradationArea";
inline constexpr std::string_view kUpgradateAndEnergyArea = "upgradateAndEnergyArea";
inline constexpr std::string_view kDetector2 = "detector2";
inline constexpr std::string_view kMainCamera = "MainCamera";  // the engine's main-camera tag
inline constexpr std::string_view kLoading = "Loading";

}  // namespace fairground::tags
