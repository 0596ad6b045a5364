#pragma once
// PassCars: the car pass's fifteen cars, the day's car for each day of the pass.
#include <array>

namespace content {

// Catalogue numbers (Catalogue.h), day 1 first.
const std::array<int, 15>& PassCars();

}  // namespace content
