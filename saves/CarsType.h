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

}  // namespace game
