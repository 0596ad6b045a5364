// The car catalogue listing, run as the game's executable: `toyrace cars [--json]`.
#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Catalogue.h"
#include "saves/CarsList.h"
#include "saves/CarsType.h"
#include "tests/app/GameRun.h"

using testing_app::GameResult;
using testing_app::RunGame;

namespace {

GameResult Cars(const std::string& args) { return RunGame("cars " + args, testing_app::GameFolder("cars")); }

// A newline at the end of the text adds no empty line, and empty text gives none, so the size is
// the number of lines printed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Characters, not bytes: a name written in another script takes one column a character.
std::size_t Columns(const std::string& s) {
  std::size_t n = 0;
  // A UTF-8 continuation byte looks like 10xxxxxx, so the mask 0xC0 leaves 0x80 and it is skipped.
  // In a two-byte character such as 0xC3 0xA9 only 0xC3 counts.
  for (char ch : s)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
  return n;
}

// The position here is also the index into carStats, so the order must match it; the same words
// are the JSON fields and the table's headers.
const char* const kStats[] = {"speed", "acceleration", "handling", "nitro", "toughness"};

}  // namespace

TEST(Cars, JsonListsEveryEntryOfTheCatalogueInItsOrder) {
  GameResult r = Cars("--json");
  ASSERT_EQ(r.status, 0) << r.err;
  // parse throws on text after the first value, so a stray line on standard output fails the test.
  const nlohmann::json list = nlohmann::json::parse(r.out);  // one document
  const auto catalogue = content::MakeCarCatalogue();
  ASSERT_TRUE(list.is_array());
  ASSERT_EQ(list.size(), catalogue->Cars.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& car = list[i];
    const game::CarDatas& d = catalogue->Cars[i];
    SCOPED_TRACE(d.carName);
    EXPECT_EQ(car["index"], i);
    EXPECT_EQ(car["name"], d.carName);
    EXPECT_EQ(car["type"], std::string(game::CarsTypeName(d.carType)));
    for (std::size_t s = 0; s < 5; ++s) EXPECT_EQ(car[kStats[s]], d.carStats.at(s)) << kStats[s];
    EXPECT_EQ(car["stars"], d.reputationStars);
    // The price says every way the garage offers the car, with its cost.
    const std::string price = car["price"];
    if (d.isFreeCar) {
      EXPECT_EQ(price, "free");
      continue;
    }
    EXPECT_NE(price, "free");
    // One way to get a car: for a diamondCost of 30 on offer, the price must hold "30 diamond" and
    // the field diamondCost must be 30.
    struct Way {
      bool offered;
      int cost;
      std::string says;
      const char* word;
      const char* field;
    };
    const Way ways[] = {
        {d.isGoldUnlockable, d.goldCost, std::to_string(d.goldCost) + " gold", "gold", "goldCost"},
        {d.isDiamondUnlockable, d.diamondCost, std::to_string(d.diamondCost) + " diamond", "diamond", "diamondCost"},
        {d.isLevelUnlockable, d.levelUnlock, "level " + std::to_string(d.levelUnlock), "level", "levelUnlock"},
    };
    for (const Way& w : ways) {
      if (w.offered) {
        EXPECT_NE(price.find(w.says), std::string::npos) << price;
        EXPECT_EQ(car[w.field], w.cost) << w.field;
      } else {
        // The bare word is searched for, so the way is caught whatever its cost; the field must be
        // null, not 0.
        EXPECT_EQ(price.find(w.word), std::string::npos) << price;
        EXPECT_TRUE(car[w.field].is_null()) << w.field;
      }
    }
  }
}

TEST(Cars, TheTableHasAHeaderAndOneAlignedLineACar) {
  GameResult r = Cars("");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto catalogue = content::MakeCarCatalogue();
  // Prices and bars come from the JSON listing, which the test above checks against the catalogue,
  // so this test is about layout alone.
  const nlohmann::json list = nlohmann::json::parse(Cars("--json").out);
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), catalogue->Cars.size() + 1);
  const std::string& header = lines[0];
  for (const char* column : {"entry", "type", "name", "price", "speed", "acceleration", "handling", "nitro", "toughness", "stars"})
    EXPECT_NE(header.find(column), std::string::npos) << column;
  for (std::size_t i = 0; i < catalogue->Cars.size(); ++i) {
    const std::string& line = lines[i + 1];
    SCOPED_TRACE(line);
    // Every line as wide as the header; the text columns start under their headers and each
    // number ends under the end of its header.
    EXPECT_EQ(Columns(line), Columns(header));
    EXPECT_EQ(line.substr(header.find("name"), catalogue->Cars[i].carName.size()), catalogue->Cars[i].carName);
    const std::string price = list[i]["price"];
    // The space after it shows that the price ends there and is not the start of a longer one.
    EXPECT_EQ(line.substr(header.find("price"), price.size() + 1), price + " ");
    for (const char* stat : kStats) {
      const std::string bar = std::to_string(list[i][stat].get<int>());
      // end is one past the header's last character. If speed starts at 40, end is 45: a bar of 87
      // must fill 43 and 44, with spaces at 45 and 42. The space before rules out a longer number
      // such as 187.
      const std::size_t end = header.find(stat) + std::string(stat).size();
      EXPECT_EQ(line.substr(end - bar.size(), bar.size() + 1), bar + " ") << stat;
      EXPECT_EQ(line[end - bar.size() - 1], ' ') << stat;
    }
  }
}

TEST(Cars, BadUsageIsRefusedWithOneClearMessageAndHelpExplains) {
  for (const char* args : {"--bogus", "--json extra", "list"}) {
    GameResult r = Cars(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_TRUE(r.out.empty()) << args;
    EXPECT_EQ(Lines(r.err).size(), 2u) << r.err;  // the message, then where to find help
    // rfind with position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(r.err.rfind("toyrace cars: ", 0), 0u) << r.err;
  }
  GameResult help = Cars("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* says : {"--json", "price", "speed", "stars", "--player-car"})
    EXPECT_NE(help.out.find(says), std::string::npos) << says;
  EXPECT_NE(RunGame("--help").out.find("cars "), std::string::npos);
}

TEST(Cars, AListingThatCannotBeWrittenIsAFailure) {
  // A full disk is a failure with its reason, not a success with nothing printed.
  GameResult full = testing_app::RunCommand(testing_app::GamePath() + " cars >/dev/full", testing_app::GameFolder("cars-full"));
  // Opening /dev/full works and writing to it fails for lack of space, so the error appears only
  // once output is written. The status is 1 here, against 2 for bad usage.
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("toyrace cars: cannot write the listing"), std::string::npos) << full.err;
}
