#pragma once
// CarsType: the ten car types of the garage. The names are also the localization keys of the type
// captions (table "Store_Menu"); the catalogue is ordered by type.
#include <array>
#include <cstddef>
#include <string_view>

namespace game {

enum class CarsType { Antique = 0, Battle = 1, Casual = 2, Civil = 3, Construction = 4, F1 = 5, MonsterTruck = 6,
                      Planes = 7, Sports = 8, Sweet = 9 };

inline constexpr int CarsTypeCount = 10;

// "Antique", "Battle" ...; empty for a value outside the enumeration.
constexpr std::string_view CarsTypeName(CarsType t) {
  constexpr std::array<std::string_view, CarsTypeCount> names{"Antique", "Battle", "Casual", "Civil", "Construction",
                                                              "F1", "MonsterTruck", "Planes", "Sports", "Sweet"};
  const int i = static_cast<int>(t);
  return i >= 0 && i < CarsTypeCount ? names[static_cast<std::size_t>(i)] : std::string_view{};
}

// The catalogue is ordered by type: the first catalogue number of each type, by type value, and
// the number of cars in all. Every part of the game that counts cars by type reads these.
inline constexpr std::array<int, CarsTypeCount> CarsTypeFirstIndex{0, 19, 35, 43, 53, 59, 67, 79, 90, 108};
inline constexpr int CatalogueCarCount = 116;

// How many cars of type value `t` the catalogue holds (0 outside the enumeration).
constexpr int CarsOfType(int t) {
  if (t < 0 || t >= CarsTypeCount) return 0;
  const auto i = static_cast<std::size_t>(t);
  return (t + 1 < CarsTypeCount ? CarsTypeFirstIndex[i + 1] : CatalogueCarCount) - CarsTypeFirstIndex[i];
}

// The type of catalogue number `index`: the last type whose first number it has reached (the
// first type below 0).
constexpr CarsType CatalogueTypeOf(int index) {
  int type = 0;
  for (int t = 0; t < CarsTypeCount; ++t)
    if (index >= CarsTypeFirstIndex[static_cast<std::size_t>(t)]) type = t;
  return static_cast<CarsType>(type);
}

// The model of catalogue number `index` within its type: 0 for the type's first car.
constexpr int CatalogueVariantOf(int index) {
  return index - CarsTypeFirstIndex[static_cast<std::size_t>(CatalogueTypeOf(index))];
}

}  // namespace game
