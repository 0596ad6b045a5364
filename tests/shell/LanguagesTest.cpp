// The language files behind SelectLocale: a selected language's texts show, what its file lacks
// shows in English, a broken or missing file is a warning and never a failure, and the lookup
// leaves with the engine that installed it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content/StartScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/system/Device.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLanguage.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "saves/SaveStore.h"
#include "shell/Initialization.h"
#include "shell/Languages.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Runs the language lookup against real files: SetUp writes a small German and a small French file
// into a temporary folder, and Engine() makes an engine and installs the lookup for that folder
// when a test first asks for it. The tests then select a locale through LocalizationManager's
// static calls and read back looked-up words, log lines or a scene's texts. The selection is not
// tied to the engine, so TearDown puts it back to English.
class LanguagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Tests in one process share
    // the path, so each must remove the folder at its end.
    folder_ = fs::temp_directory_path() / ("toyrace-lang-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    Write("de.txt", "[Power Menu]\nPlay = Spielen\nPlay = Los\nBeat Level 3 To Unlock = Schlage Level 3\n");
    Write("fr.txt", "[Power Menu]\nPlay = Jouer\nthis line is broken\n");
  }
  void TearDown() override {
    // The engine goes first, so its lookup is gone before English is selected and the folder is
    // removed.
    engine_.reset();
    LocalizationManager::SelectLocale(LocalizationManager::kEnglish);
    fs::remove_all(folder_);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }
  platform::Engine& Engine() {
    if (!engine_) {
      engine_ = std::make_unique<platform::Engine>(platform::EngineConfig{});
      Languages::Install(*engine_, folder_.string());
    }
    return *engine_;
  }
  bool Logged(const std::string& fragment) { return Engine().log().Contains(fragment); }

  fs::path folder_;
  std::unique_ptr<platform::Engine> engine_;
};

TEST_F(LanguagesTest, ASelectedLanguageShowsItsTextsAndEnglishWhatItLacks) {
  Engine();
  ASSERT_TRUE(LocalizationManager::SelectLocale(5));  // German
  EXPECT_EQ(LocalizationManager::LocalizeWord("Power Menu", "Play"), "Spielen");
  EXPECT_EQ(LocalizationManager::LocalizeWord("Power Menu", "Quit"), "Quit");
  // Keys belong to their section: Play is translated under Power Menu alone, so here the key
  // itself comes back.
  EXPECT_EQ(LocalizationManager::LocalizeWord("Store_Menu", "Play"), "Play");
  // The '3' is replaced in the translated text, so "Schlage Level 3" becomes "Schlage Level 12".
  EXPECT_EQ(LocalizationManager::PutNumber(LocalizationManager::LocalizeWord("Power Menu", "Beat Level 3 To Unlock"), '3', "12"),
            "Schlage Level 12");
  EXPECT_TRUE(Logged("de.txt:3: the key \"Play\" is given twice"));
  ASSERT_TRUE(LocalizationManager::SelectLocale(LocalizationManager::kEnglish));
  EXPECT_EQ(LocalizationManager::LocalizeWord("Power Menu", "Play"), "Play");
}

TEST_F(LanguagesTest, BrokenAndMissingFilesAreWarningsAndShowEnglish) {
  Engine();
  ASSERT_TRUE(LocalizationManager::SelectLocale(4));  // French: one broken line
  EXPECT_EQ(LocalizationManager::LocalizeWord("Power Menu", "Play"), "Jouer");
  EXPECT_TRUE(Logged("fr.txt:3: not an entry"));
  // Selecting still succeeds without a file; the log is what tells. Play must then be English, not
  // the Jouer left from French.
  ASSERT_TRUE(LocalizationManager::SelectLocale(9));  // Japanese: no file
  EXPECT_EQ(LocalizationManager::LocalizeWord("Power Menu", "Play"), "Play");
  EXPECT_TRUE(Logged("ja.txt cannot be read"));
}

TEST_F(LanguagesTest, TheLookupLeavesWithItsEngine) {
  Engine();
  ASSERT_TRUE(LocalizationManager::SelectLocale(5));
  ASSERT_EQ(LocalizationManager::LocalizeWord("Power Menu", "Play"), "Spielen");
  engine_.reset();
  EXPECT_EQ(LocalizationManager::LocalizeWord("Power Menu", "Play"), "Play");
  // Selecting now loads nothing: there is no engine to read for.
  EXPECT_TRUE(LocalizationManager::SelectLocale(5));
  EXPECT_EQ(LocalizationManager::LocalizeWord("Power Menu", "Play"), "Play");
}

TEST_F(LanguagesTest, TheStartUpSelectsTheMachinesLanguageOnAFirstRun) {
  platform::Engine& e = Engine();
  platform::Device& d = platform::Device::Of(e);
  // The region and the encoding play no part: de_AT.UTF-8 gives German, index 5.
  d.language = platform::Device::LanguageFromLocale("de_AT.UTF-8");
  d.fixedReachability = false;
  content::RegisterStartScene(e);
  e.RegisterScene("MainMenu", [](platform::Scene&) {});
  ASSERT_TRUE(e.LoadScene(std::string(content::kStartScene)));
  e.RunFrame(1.0 / 60.0);
  EXPECT_EQ(LocalizationManager::SelectedLocale(), 5);
  EXPECT_EQ(LocalizationManager::LocalizeWord("Power Menu", "Play"), "Spielen");
}

TEST_F(LanguagesTest, TheHubsManagerSelectsTheSavedLanguage) {
  platform::Engine& e = Engine();
  // Saved before the scene loads, since the manager in it takes the language from the save; 4 is
  // not English, so a mere default cannot pass.
  SaveStore::Of(e).Save(keys::Locale, 4);
  e.RegisterScene("Hub", [](platform::Scene& s) { s.CreateObject("LocalizationManager")->AddComponent<LocalizationManager>(); });
  ASSERT_TRUE(e.LoadScene("Hub"));
  e.RunFrame(1.0 / 60.0);
  EXPECT_EQ(LocalizationManager::SelectedLocale(), 4);
  EXPECT_EQ(LocalizationManager::LocalizeWord("Power Menu", "Play"), "Jouer");
  EXPECT_TRUE(Logged("LOADED"));
}

TEST_F(LanguagesTest, TheUiIsToldTheLanguagesTagAndDirection) {
  platform::Engine& e = Engine();
  struct Case {
    int index;
    const char* tag;
    bool rightToLeft;
  };
  // The folder holds no file for these languages, so the tag and the direction do not depend on
  // one. Arabic comes first so that Chinese must turn right-to-left off again.
  for (const Case& c : {Case{0, "ar", true}, Case{1, "zh-Hans", false}, Case{9, "ja", false}, Case{3, "en", false}}) {
    LocalizationManager::SelectLocale(c.index);
    EXPECT_EQ(platform::UiLanguage::Of(e).tag, c.tag);
    EXPECT_EQ(platform::UiLanguage::Of(e).rightToLeft, c.rightToLeft) << c.tag;
  }
}

// A language change with a screen in view puts its looked-up texts into the new language, and
// leaves alone what no lookup gave (a number, a text put together from parts).
TEST_F(LanguagesTest, TheShownTextsFollowALanguageChange) {
  platform::Engine& e = Engine();
  e.RegisterScene("Screen", [](platform::Scene& s) {
    const auto label = [&s](const char* name, std::string text, bool active = true) {
      platform::GameObject* o = s.CreateObject(name);
      o->AddComponent<platform::Text>()->text = std::move(text);
      o->SetActive(active);
    };
    // Built while English is selected, so the looked-up labels start as Play.
    label("Caption", LocalizationManager::LocalizeWord("Power Menu", "Play"));
    label("Hidden", LocalizationManager::LocalizeWord("Power Menu", "Play"), false);
    label("Score", "42");
    label("Composed", LocalizationManager::LocalizeWord("Power Menu", "Play") + " 3");
  });
  ASSERT_TRUE(e.LoadScene("Screen"));
  const auto shown = [&e](std::string_view name) {
    for (const auto& o : e.activeScene()->objects())
      if (o->name() == name) return o->GetComponent<platform::Text>()->text;
    ADD_FAILURE() << name << " is not in the scene";
    return std::string();
  };
  struct Step {
    int index;
    const char* caption;
  };
  // German to French with no English between, French twice, then English: a translation on show
  // must still be traced to its key.
  for (const Step& step : {Step{5, "Spielen"}, Step{4, "Jouer"}, Step{4, "Jouer"}, Step{3, "Play"}}) {
    LocalizationManager::SelectLocale(step.index);
    EXPECT_EQ(shown("Caption"), step.caption) << step.index;
    EXPECT_EQ(shown("Hidden"), step.caption) << "a page out of view follows too";
    EXPECT_EQ(shown("Score"), "42");
    EXPECT_EQ(shown("Composed"), "Play 3");
  }
}

TEST(LocaleIndex, TheMachinesLocaleGivesItsLanguageIndex) {
  struct Case {
    const char* locale;
    int index;
  };
  // Both Chinese locales share index 1; C, POSIX and Polish fall back to English, 3.
  const Case cases[] = {{"pt_BR.UTF-8", 11}, {"zh_TW", 1}, {"zh_CN.UTF-8", 1}, {"C", 3}, {"POSIX", 3},
                        {"ar_EG.UTF-8", 0},  {"tr_TR", 14}, {"ko_KR.UTF-8", 10}, {"pl_PL", 3}};
  for (const Case& c : cases)
    EXPECT_EQ(Initialization::LanguageIndexOf(platform::Device::LanguageFromLocale(c.locale)), c.index) << c.locale;
  // Code and index must be inverses over the whole range, so two languages sharing a code would
  // fail here.
  for (int i = 0; i < LocalizationManager::kLocaleCount; ++i)
    EXPECT_EQ(LocalizationManager::LocaleIndexOf(LocalizationManager::LocaleCode(i)), i);
  EXPECT_EQ(LocalizationManager::LocaleIndexOf("xx"), -1);
  EXPECT_TRUE(LocalizationManager::LocaleCode(15).empty());
}

}  // namespace
