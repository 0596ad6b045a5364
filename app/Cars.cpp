/*
 * Turns the car catalogue into a listing on standard output. CarsMain reads the arguments, has
 * FormatCars build the complete text in memory and then writes it in one go, so nothing is printed
 * before the listing is finished. FormatCars takes one of two paths, a JSON array or an aligned
 * table, and both draw on the same small helpers for type, price and stat bars, so the two forms
 * agree on what a car is. A stat the catalogue lacks travels as -1 until it is turned into text.
 */
#include "app/Cars.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/OutputText.h"
#include "content/Catalogue.h"
#include "platform/files/Quote.h"
#include "saves/CarsList.h"
#include "saves/CarsType.h"

namespace toyrace {

namespace {

const char* const kCarsUsage = R"(toyrace cars - list the car catalogue

Usage: toyrace cars [--json]

Prints every car of the catalogue in the garage's order: its entry (the number that
'toyrace sim --player-car' takes), type, name, price, its five stat bars (speed, acceleration,
handling, nitro, toughness, each 0 to 100) and its rating stars. The price says how a player
gets the car: free, N gold, N diamonds, level N (a level's chest brings it), or several of these
joined by "or".

Options:
  --json              one JSON document: an array of one object per car, with the fields
                      index, type, name, price, goldCost, diamondCost, levelUnlock, speed,
                      acceleration, handling, nitro, toughness and stars
  --help              show this text

Exit status: 0, 1 when the listing cannot be written, 2 on bad usage.
)";

// The stat bars in the catalogue's order, with the names the listing gives them.
constexpr std::array<const char*, 5> kStatNames{"speed", "acceleration", "handling", "nitro", "toughness"};

// Ends the process with status 2, so the argument loop needs no return after a call.
[[noreturn]] void BadUsage(const std::string& message) {
  std::fprintf(stderr, "toyrace cars: %s\nTry 'toyrace cars --help'.\n", message.c_str());
  std::exit(2);
}

// Bar `i` of the car; -1 when the entry has fewer bars.
int Stat(const game::CarDatas& car, std::size_t i) { return i < car.carStats.size() ? car.carStats[i] : -1; }

// A missing bar is a dash in the table but null in the JSON, where a bare dash would not parse. A
// real bar of 0 still prints as 0 in both.
std::string StatText(int bar) { return bar < 0 ? "-" : std::to_string(bar); }
std::string StatJson(int bar) { return bar < 0 ? "null" : std::to_string(bar); }

std::string TypeName(game::CarsType t) {
  // A value with no known name still gets a readable cell, made from its number: "type 9" for the
  // value 9.
  const std::string_view name = game::CarsTypeName(t);
  return name.empty() ? "type " + std::to_string(static_cast<int>(t)) : std::string(name);
}

// The price of catalogue entry `index` as the listing says it.
std::string CarPrice(const game::CarsList& catalogue, int index) {
  // The index is checked here: one outside the catalogue throws std::out_of_range.
  const game::CarDatas& car = catalogue.Cars.at(static_cast<std::size_t>(index));
  // Being free wins over any cost or level the entry also carries, which is why the JSON costs
  // test isFreeCar too.
  if (car.isFreeCar) return "free";
  // Collects the ways in the fixed order level, gold, diamonds. A car with level 12 and 500 gold
  // gives "level 12 or 500 gold"; one with no way at all gives "not offered".
  std::vector<std::string> ways;
  if (car.isLevelUnlockable) ways.push_back("level " + std::to_string(car.levelUnlock));
  if (car.isGoldUnlockable) ways.push_back(std::to_string(car.goldCost) + " gold");
  if (car.isDiamondUnlockable) ways.push_back(std::to_string(car.diamondCost) + (car.diamondCost == 1 ? " diamond" : " diamonds"));
  if (ways.empty()) return "not offered";
  std::string out = ways[0];
  for (std::size_t i = 1; i < ways.size(); ++i) out += " or " + ways[i];
  return out;
}

// The listing of `catalogue`: the table, or the JSON document with `json`.
std::string FormatCars(const game::CarsList& catalogue, bool json) {
  const int count = static_cast<int>(catalogue.Cars.size());
  std::string out;
  if (json) {
    out += "[";
    for (int i = 0; i < count; ++i) {
      const game::CarDatas& car = catalogue.Cars[static_cast<std::size_t>(i)];
      // The separator goes in front of an object, so no comma follows the last one.
      out += i ? ",\n " : "\n ";
      // A cost or level is a number only where CarPrice would name it as a way to get the car.
      // Otherwise it is null, so a leftover number in the catalogue entry is not taken for an
      // offer.
      out += "{\"index\": " + std::to_string(i) + ", \"type\": " + JsonString(TypeName(car.carType)) +
             ", \"name\": " + JsonString(car.carName) + ", \"price\": " + JsonString(CarPrice(catalogue, i)) +
             ", \"goldCost\": " + (car.isGoldUnlockable && !car.isFreeCar ? std::to_string(car.goldCost) : "null") +
             ", \"diamondCost\": " + (car.isDiamondUnlockable && !car.isFreeCar ? std::to_string(car.diamondCost) : "null") +
             ", \"levelUnlock\": " + (car.isLevelUnlockable && !car.isFreeCar ? std::to_string(car.levelUnlock) : "null");
      for (std::size_t s = 0; s < kStatNames.size(); ++s)
        out += ", \"" + std::string(kStatNames[s]) + "\": " + StatJson(Stat(car, s));
      out += ", \"stars\": " + std::to_string(car.reputationStars) + "}";
    }
    // An empty catalogue closes on the same line and gives "[]", still a valid document.
    out += count ? "\n]\n" : "]\n";
    return out;
  }
  // Text columns as wide as their widest cell; the numbers right-aligned under their headers.
  std::size_t typeWidth = TextWidth("type"), nameWidth = TextWidth("name"), priceWidth = TextWidth("price");
  // The widest entry number is the last one, count - 1. With "entry" five columns wide, the column
  // first grows at entry 100000.
  const std::size_t indexWidth = std::max(TextWidth("entry"), std::to_string(count > 0 ? count - 1 : 0).size());
  for (int i = 0; i < count; ++i) {
    const game::CarDatas& car = catalogue.Cars[static_cast<std::size_t>(i)];
    typeWidth = std::max(typeWidth, TextWidth(TypeName(car.carType)));
    nameWidth = std::max(nameWidth, TextWidth(car.carName));
    priceWidth = std::max(priceWidth, TextWidth(CarPrice(catalogue, i)));
  }
  out += Pad("entry", indexWidth) + "  " + PadRight("type", typeWidth) + "  " + PadRight("name", nameWidth) + "  " +
         PadRight("price", priceWidth);
  for (const char* stat : kStatNames) out += "  " + std::string(stat);
  out += "  stars\n";
  for (int i = 0; i < count; ++i) {
    const game::CarDatas& car = catalogue.Cars[static_cast<std::size_t>(i)];
    out += Pad(std::to_string(i), indexWidth) + "  " + PadRight(TypeName(car.carType), typeWidth) + "  " +
           PadRight(car.carName, nameWidth) + "  " + PadRight(CarPrice(catalogue, i), priceWidth);
    // A stat column is as wide as its own header: under "speed" the bar 70 gets three spaces in
    // front.
    for (std::size_t s = 0; s < kStatNames.size(); ++s)
      out += "  " + Pad(StatText(Stat(car, s)), TextWidth(kStatNames[s]));
    out += "  " + Pad(std::to_string(car.reputationStars), TextWidth("stars")) + "\n";
  }
  return out;
}

}  // namespace

int CarsMain(int argc, char** argv) {
  bool json = false;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    // Arguments are taken in order, so help wins only over what follows it: "--help --bogus"
    // prints the help and returns 0, "--bogus --help" ends with status 2.
    if (a == "--help" || a == "-h") {
      std::fputs(kCarsUsage, stdout);
      return 0;
    }
    if (a == "--json")
      json = true;
    else
      BadUsage(a.empty() || a[0] == '-' ? "unknown option " + platform::QuoteValue(a)
                                        : "unexpected argument " + platform::QuoteValue(a));
  }
  // The catalogue is a temporary that lives to the end of this statement, which is enough because
  // FormatCars returns a string of its own.
  const std::string text = FormatCars(*content::MakeCarCatalogue(), json);
  std::fwrite(text.data(), 1, text.size(), stdout);
  // The flush comes before the check because buffered output may first fail when it is really
  // written, for example on a full disk.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "toyrace cars: cannot write the listing: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace toyrace
