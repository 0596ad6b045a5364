// The language files against the game: every key the game looks up is in every language's file,
// every key of a file is one the game looks up, no text is empty and a text keeps the digit its
// key's number is put in for.
//
// The keys the game looks up are gathered from the game itself, three ways:
//   - the literal keys of the lookups in the sources (Word, Store, Sentence, L, LocalizeWord),
//     including both arms of a choice (Store(selected ? "Selected" : "Select"));
//   - every lookup made while the hub, a race and the result board are built and opened (the
//     screens whose captions come from lists of keys);
//   - the data tables the screens look up at run time: the car catalogue's names and types, the
//     level map, the power tables, the rank names and the countdown of every track.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/Catalogue.h"
#include "content/IntroScene.h"
#include "content/LevelMapData.h"
#include "content/PowerUpgradeTable.h"
#include "content/Scenes.h"
#include "content/TrackData.h"
#include "platform/core/Engine.h"
#include "progression/CarSelectionHandler.h"
#include "progression/IapButtonHandler.h"
#include "shell/MainMenu.h"
#include "saves/Accessibility.h"
#include "saves/CarsList.h"
#include "saves/CarsType.h"
#include "saves/LocalizationManager.h"
#include "saves/Rank.h"
#include "saves/StringTables.h"
#include "tests/progression/HubFixture.h"
#include "tests/progression/ResultBoardFixture.h"

using game::LocalizationManager;
using game::StringTables;
namespace fs = std::filesystem;

namespace {

using Key = std::pair<std::string, std::string>;  // table, key

const fs::path kData = TOYRACE_DATA_DIR;
const fs::path kSources = kData / ".." / "..";

bool HasLetter(const std::string& s) {
  for (unsigned char c : s)
    if (std::isalpha(c) || c >= 0x80) return true;
  return false;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The source with its comments blanked out (string literals kept).
std::string WithoutComments(const std::string& s) {
  std::string out = s;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '"') {
      for (++i; i < out.size() && out[i] != '"'; ++i)
        if (out[i] == '\\') ++i;
    } else if (out[i] == '\'') {
      for (++i; i < out.size() && out[i] != '\''; ++i)
        if (out[i] == '\\') ++i;
    } else if (out.compare(i, 2, "//") == 0) {
      while (i < out.size() && out[i] != '\n') out[i++] = ' ';
    }
  }
  return out;
}

// The string literals of `text`, their escapes (\" \n) read.
std::vector<std::string> Literals(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '"') continue;
    std::string lit;
    for (++i; i < text.size() && text[i] != '"'; ++i) {
      if (text[i] == '\\' && i + 1 < text.size()) {
        ++i;
        if (text[i] == 'n') lit += '\n';
        else lit.push_back(text[i]);
      } else {
        lit.push_back(text[i]);
      }
    }
    out.push_back(lit);
  }
  return out;
}

// The text between the bracket at `open` and its match.
std::string Argument(const std::string& s, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < s.size(); ++i) {
    if (s[i] == '"') {
      for (++i; i < s.size() && s[i] != '"'; ++i)
        if (s[i] == '\\') ++i;
    } else if (s[i] == '(') {
      ++depth;
    } else if (s[i] == ')' && --depth == 0) {
      return s.substr(open + 1, i - open - 1);
    }
  }
  return {};
}

// The literal keys of the lookups in the game's sources.
void AddSourceKeys(std::set<Key>& keys) {
  static const std::regex call(R"(\b(Word|Store|Sentence|L|LocalizeWord)\()");
  static const std::regex tabled(R"re(^\s*"([^"]+)"\s*,([\s\S]*)$)re");
  const std::map<std::string, std::string> tableOf = {
      {"Word", "Power Menu"}, {"Store", "Store_Menu"}, {"Sentence", "Long Sentence"}, {"L", "Store_Menu"}};
  for (const char* dir : {"app", "content", "powers", "progression", "race", "saves", "shell", "story"}) {
    for (const auto& f : fs::directory_iterator(kSources / dir)) {
      const std::string ext = f.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      const std::string s = WithoutComments(ReadFile(f.path()));
      for (auto it = std::sregex_iterator(s.begin(), s.end(), call); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        const std::string arg = Argument(s, static_cast<std::size_t>(it->position(0) + it->length(0) - 1));
        std::smatch m;
        std::string table;
        std::string rest = arg;
        if (std::regex_match(arg, m, tabled)) {
          table = m[1];
          rest = m[2];
        } else if (name == "LocalizeWord") {
          continue;  // a table that is not a literal: the lookup's caller names it
        } else {
          table = tableOf.at(name);
        }
        for (const std::string& lit : Literals(rest))
          if (HasLetter(lit)) keys.insert({table, lit});
      }
    }
  }
}

// The lookups made while the hub (with its garage), a race and the result board are built.
void AddScreenKeys(std::set<Key>& keys) {
  LocalizationManager::SetWatcher([&keys](std::string_view table, std::string_view key) {
    if (HasLetter(std::string(key))) keys.insert({std::string(table), std::string(key)});
  });
  {
    hub_test::Hub hub;
    hub.engine.log().SetQuiet(true);
    hub.Open();
    // Every store offer's pop-up, and every car's caption and unlock hint in the garage.
    std::vector<game::IapButtonHandler*> items;
    for (const auto& o : hub.engine.activeScene()->objects())
      if (auto* item = o->GetComponent<game::IapButtonHandler>(); item && !item->rewardData.empty()) items.push_back(item);
    for (game::IapButtonHandler* item : items) item->OpenBuyCanvas();
    // The time trials' room names, shown as the hub's table is turned.
    if (auto* tables = hub.engine.activeScene()->FindObjectOfType<game::MainMenu>())
      for (const std::string& name : tables->TableName) keys.insert({"Power Menu", name});
    hub.OpenGarage();
    auto* garage = hub.engine.activeScene()->FindObjectOfType<game::CarSelectionHandler>();
    ASSERT_NE(garage, nullptr);
    for (int car = 0; car < content::kCatalogueSize; ++car) garage->SetCars(car);
    hub.engine.RunFrames(30);
  }
  {
    platform::Engine race(platform::EngineConfig{1, true});
    race.log().SetQuiet(true);
    content::RegisterScenes(race);
    EXPECT_TRUE(race.LoadScene("RaceTrack1_1"));
    for (int i = 0; i < 600; ++i) race.RunFrame(1.0 / 60.0);
  }
  for (int level : {1, 4, 18}) testing_results::Board board(level);
  {
    // The story's intro, played to its last line.
    platform::Engine intro(platform::EngineConfig{1, true});
    intro.log().SetQuiet(true);
    content::RegisterIntroScene(intro);
    EXPECT_TRUE(intro.LoadScene(content::kIntroPreviewScene));
    for (int i = 0; i < 32 * 60; ++i) intro.RunFrame(1.0 / 60.0);
  }
  LocalizationManager::SetWatcher({});
}

// The keys of the data tables the screens look up at run time.
void AddDataKeys(std::set<Key>& keys) {
  for (const game::CarDatas& car : content::MakeCarCatalogue()->Cars) keys.insert({"Car Menu", car.carName});
  for (int t = 0; t < game::CarsTypeCount; ++t)
    keys.insert({"Store_Menu", std::string(game::CarsTypeName(static_cast<game::CarsType>(t)))});
  for (const content::LevelMapEntry& e : content::LevelMap()) {
    keys.insert({"Power Menu", e.room});
    keys.insert({"Power Menu", e.name});
    keys.insert({"Long Sentence", e.info});
    if (*e.specialError) keys.insert({"Long Sentence", e.specialError});
  }
  for (const content::PowerUpgradeRow& r : content::PowerUpgradeTable()) {
    keys.insert({"Power Menu", std::string(r.powerName)});
    keys.insert({"Power Menu", std::string(r.typeName)});
    keys.insert({"Long Sentence", std::string(r.powerUse)});
    keys.insert({"Long Sentence", std::string(r.powerRecommed)});
  }
  for (std::string_view tab : content::kPowerTabNames) keys.insert({"Power Menu", std::string(tab)});
  for (int r = 0; r < game::RankCount; ++r) keys.insert({"Power Menu", std::string(game::RankName(r))});
  for (std::string_view size : game::kTextSizeNames) keys.insert({"Power Menu", std::string(size)});
  for (const auto& f : fs::directory_iterator(kData / "tracks")) {
    std::string error;
    if (const auto t = content::TrackData::Load(f.path().string(), error))
      for (const std::string& step : t->countdown)
        if (HasLetter(step)) keys.insert({"Power Menu", step});
  }
}

const std::set<Key>& UsedKeys() {
  static const std::set<Key> keys = [] {
    std::set<Key> k;
    AddSourceKeys(k);
    AddScreenKeys(k);
    AddDataKeys(k);
    return k;
  }();
  return keys;
}

struct LanguageFile {
  StringTables tables;
  std::vector<std::string> warnings;
  std::set<Key> keys;
};

LanguageFile Read(const std::string& code) {
  LanguageFile f;
  const fs::path p = kData / "lang" / (code + ".txt");
  f.tables = StringTables::Parse(ReadFile(p), p.filename().string(), f.warnings);
  for (const auto& [table, entries] : f.tables.tables())
    for (const auto& [key, text] : entries) f.keys.insert({table, key});
  return f;
}

// "[table] key", a line break of the key written "\n" as in the files.
std::string Name(const Key& k) {
  std::string key;
  for (char c : k.second) key += c == '\n' ? std::string("\\n") : std::string(1, c);
  return "[" + k.first + "] " + key;
}

TEST(LanguageFiles, EnglishHoldsEveryKeyTheGameLooksUpAndNoOther) {
  const std::set<Key>& used = UsedKeys();
  const LanguageFile en = Read("en");
  for (const std::string& w : en.warnings) ADD_FAILURE() << w;
  for (const Key& k : used)
    if (!en.keys.count(k)) ADD_FAILURE() << "en.txt lacks the key the game looks up: " << Name(k);
  for (const Key& k : en.keys) {
    if (!used.count(k)) ADD_FAILURE() << "en.txt has a key nothing looks up: " << Name(k);
    const std::string* text = en.tables.Find(k.first, k.second);
    if (text && *text != k.second) ADD_FAILURE() << "en.txt's text is not its key: " << Name(k);
  }
}

TEST(LanguageFiles, EveryLanguageHasEveryKeyOfEnglishWithATextThatKeepsItsNumber) {
  const LanguageFile en = Read("en");
  for (int i = 0; i < LocalizationManager::kLocaleCount; ++i) {
    const std::string code(LocalizationManager::LocaleCode(i));
    if (code == "en") continue;
    SCOPED_TRACE(code + ".txt");
    ASSERT_TRUE(fs::exists(kData / "lang" / (code + ".txt")));
    const LanguageFile f = Read(code);
    for (const std::string& w : f.warnings) ADD_FAILURE() << w;
    for (const Key& k : en.keys) {
      const std::string* text = f.tables.Find(k.first, k.second);
      if (!text) {
        ADD_FAILURE() << "missing " << Name(k);
        continue;
      }
      for (char digit = '0'; digit <= '9'; ++digit) {
        const auto inKey = std::count(k.second.begin(), k.second.end(), digit);
        if (inKey > 0 && std::count(text->begin(), text->end(), digit) != inKey)
          ADD_FAILURE() << "the digit " << digit << " of " << Name(k) << " is not kept in \"" << *text << "\"";
      }
    }
    for (const Key& k : f.keys)
      if (!en.keys.count(k)) ADD_FAILURE() << "a key English does not have: " << Name(k);
  }
}

}  // namespace
