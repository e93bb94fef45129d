// The kinds the game's components share: establishments, their categories, decorations,
// reward objects and trees. The int values are stored and index data tables.
#pragma once

namespace fairground {

enum class PropertyType : int {
  JoystickArcade = 0,
  RoundRockets = 1,
  MerryGoRound = 2,
  PirateShip = 3,
  HauntedHouse = 4,
  MilleniumWheel = 5,
  DropTower = 6,
  TopSpin = 7,
  PopcornStand = 8,
  JuiceStand = 9,
  HotDogCart = 10,
  IceCreamCart = 11,
  OriganoDeli = 12,
  FeddysBistro = 13,
};
inline constexpr int kPropertyTypeCount = 14;

enum class EstablishmentCategory : int {
  JuniorRide = 0,
  FamilyRide = 1,
  ThrillerRide = 2,
  Stand = 3,
  Cart = 4,
  Bistro = 5,
};
inline constexpr int kEstablishmentCategoryCount = 6;
// The category's name as the park layout and the state dump write it.
inline const char* EstablishmentCategoryName(EstablishmentCategory c) {
  constexpr const char* kNames[kEstablishmentCategoryCount] = {
      "JuniorRide", "FamilyRide", "ThrillerRide", "Stand", "Cart", "Bistro"};
  const int i = static_cast<int>(c);
  return i >= 0 && i < kEstablishmentCategoryCount ? kNames[i] : "?";
}

enum class DecorType : int { Lamp = 0, Pot = 1, Bench = 2, Gate = 3, Wall = 4 };

enum class RewardType : int { TreasureBox = 0, MoneyBag = 1 };

enum class TreeType : int { _2stagedTree = 0, _3stagedTree = 1 };

}  // namespace fairground
