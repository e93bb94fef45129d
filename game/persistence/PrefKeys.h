// Every preference key the game reads or writes, defined once. Keys built from scene object names
// share one namespace with the plain keys, so those objects must not be named like a plain key.
#pragma once

#include <string>
#include <string_view>

namespace fairground::prefs {

inline constexpr std::string_view kCashAvailable = "cashAvailable";  // float: the balance
inline constexpr std::string_view kLevelNumber = "levelNumber";      // int: park level, 0-based
inline constexpr std::string_view kOnce = "once";                    // int: first-run marker
inline constexpr std::string_view kJson = "json";    // int: rides-upgrade file written once
inline constexpr std::string_view kFirst = "first";  // int: tree-state file written once
inline constexpr std::string_view kAxe1 = "Axe1";
inline constexpr std::string_view kAxe2 = "Axe2";
inline constexpr std::string_view kAxe3 = "Axe3";
inline constexpr std::string_view kCurrentSelectedAxe = "CurrentSelectedAxe";  // int 0..2
inline constexpr std::string_view kRewardTypePref = "RewardTypePref";  // 1 treasure, 2 money bag
inline constexpr std::string_view kHouseAdCounter = "houseAdCounter";
inline constexpr std::string_view kHouseAdTottleCount = "HouseAdTottleCount";
// The options of the main menu: float 0..1, and int 1 vibrate / 0 do not (absent: 1, 1).
inline constexpr std::string_view kMasterVolume = "optionsMasterVolume";
inline constexpr std::string_view kVibration = "optionsVibration";

// int 1: the build site (or decoration site) of this name is built.
inline std::string SiteBuilt(std::string_view siteName) { return std::string(siteName); }
// float: the cash still to pay into a started build site, so what was paid in survives a quit
// or a crash; removed when the site is built. The suffix ends like no other key of the table.
inline constexpr std::string_view kRemainingCostSuffix = "remainingBuildCost";
inline std::string RemainingCost(std::string_view siteName) {
  return std::string(siteName).append(kRemainingCostSuffix);
}
// int: 1 once the establishment was first activated, 2 when the app quit with it built.
inline std::string Machine(std::string_view name) { return std::string(name) + "Machine"; }
// string: quit time plus the establishment's seconds, as date-time text.
inline std::string Time(std::string_view name) { return std::string(name) + "Time"; }
// int 1..10: the establishment's level.
inline std::string UpgradationLevel(std::string_view name) {
  return std::string(name) + "upgradationLevel";
}
// float: fuel left in the establishment's tank.
inline std::string CurrentFuel(std::string_view name) { return std::string(name) + "currentFuel"; }
// int: times the cross-promotion advert with this id was shown.
inline std::string HouseAdShown(std::string_view adId) { return std::string(adId); }

// The suffixes keys built from names carry, for checks that none ends another.
inline constexpr std::string_view kNameSuffixes[] = {"Machine", "Time", "upgradationLevel",
                                                     "currentFuel", kRemainingCostSuffix};

// The plain keys, for checks that scene names do not collide with them.
inline constexpr std::string_view kPlainKeys[] = {
    kCashAvailable,  kLevelNumber,    kOnce,
    kJson,           kFirst,          kAxe1,
    kAxe2,           kAxe3,           kCurrentSelectedAxe,
    kRewardTypePref, kHouseAdCounter, kHouseAdTottleCount,
    kMasterVolume,   kVibration};

}  // namespace fairground::prefs
