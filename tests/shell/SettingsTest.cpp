// The settings screen on its own: what each control shows, what it saves and what a restart of
// the game finds; the links it opens and refuses; the texts fitting their boxes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/SettingsScreen.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/DisplayMode.h"
#include "platform/core/Engine.h"
#include "platform/core/QualityLevel.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/system/LinkOpener.h"
#include "platform/text/FontSet.h"
#include "platform/text/ShapeText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextSize.h"
#include "platform/ui/UiLayout.h"
#include "saves/Accessibility.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "saves/PrefsStore.h"
#include "saves/Profile.h"
#include "saves/SaveStore.h"
#include "race/Game_Manager.h"
#include "shell/KeyRebinding.h"
#include "shell/SettingHandler.h"
#include "tests/support/TextBox.h"

using namespace platform;
using game::SettingHandler;
namespace keys = game::keys;

namespace {

// Gives an empty folder of its own to each pair of name and process, so tests running side by side
// do not share saves. Whatever the folder held is deleted first: a test calls this once and hands
// the same string to both of its games, because a second call would wipe what the first one saved.
std::string ProfileFolder(const std::string& name) {
  const char* base = std::getenv("TOYRACE_TEST_TMP");
  // An unset variable and one set to nothing both fall back to /tmp. For the name "volume" in
  // process 4242 that gives /tmp/settings-volume-4242.
  const auto dir = std::filesystem::path(base && *base ? base : "/tmp") / ("settings-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// The settings screen alone in a scene, with a mixer and an opener that only records. With a
// profile folder the stores are files there, so a second Settings on it is the game started again.
struct Settings {
  // The order matters: the profile is opened first, then `saved` writes its values, and only then
  // is the scene built and started. The screen therefore meets those values as if an earlier game
  // had left them.
  explicit Settings(const std::string& profile = {}, const std::function<void(game::SaveStore&)>& saved = {}) {
    if (!profile.empty()) game::OpenProfile(engine, profile, Synchronous::Normal);
    if (saved) saved(game::SaveStore::Of(engine));
    // The mixer has to be registered before the scene loads, since the screen sends its saved
    // levels there as it starts. The fixture keeps its own pointer so that tests can read the
    // levels back.
    engine.services().Set<AudioMixer>(mixer);
    LinkOpener& links = LinkOpener::Of(engine);
    // Three different addresses let a test tell which link was opened, and the plain http one
    // covers the second accepted scheme.
    links.rateUrl = "https://toyrace.test/rate";
    links.privacyUrl = "https://toyrace.test/privacy";
    links.supportUrl = "http://toyrace.test/support";
    // Stands in for starting a browser: it notes the address and reports success. It holds `this`,
    // so a Settings must stay where it was constructed.
    links.launch = [this](const std::string& address) {
      opened.push_back(address);
      return true;
    };
    engine.RegisterScene("Settings", [this](Scene& s) {
      GameObject* ui = s.CreateObject("EventSystem");
      ui->AddComponent<EventSystem>();
      ui->AddComponent<StandaloneInputModule>();
      handler = content::BuildSettingsScreen(s, 30, [this] { ++backs; });
    });
    // EXPECT rather than ASSERT, because a fatal gtest assertion returns from the function and
    // cannot be used in a constructor.
    EXPECT_TRUE(engine.LoadScene("Settings"));
    engine.RunFrames(1);
    // The screen opens: its Start runs once.
    handler->gameObject().SetActive(true);
    engine.RunFrames(1);
  }
  // The selected locale is static and outlives the engine, so without this the next test would
  // begin in the language this one chose. The body runs before the members are destroyed, so the
  // screen is still there when the language changes.
  ~Settings() { game::LocalizationManager::SelectLocale(keys::LocaleDefault); }

  SettingHandler& h() { return *handler; }
  game::SaveStore& save() { return game::SaveStore::Of(engine); }
  // Takes the first object of that name and gives null when there is none. Callers that use the
  // result directly rely on the name being right.
  GameObject* Object(const std::string& name) {
    for (const auto& o : engine.activeScene()->objects())
      if (o->name() == name) return o.get();
    return nullptr;
  }
  // The codes of the language badges that show.
  std::vector<int> ShownFlags() {
    // A list rather than one index, so that comparing it with a single-element vector fails both
    // when no badge shows and when two do.
    std::vector<int> out;
    for (std::size_t i = 0; i < handler->flags.size(); ++i)
      if (handler->flags[i]->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }

  // Declared first and so destroyed last, after the handler reference and the fixture's hold on
  // the mixer are gone.
  Engine engine;
  std::shared_ptr<AudioMixer> mixer = std::make_shared<AudioMixer>();
  std::vector<std::string> opened;
  int backs = 0;
  Ref<SettingHandler> handler;
};

TEST(Settings, TheLanguageButtonGoesRoundTheListAndTheChoiceIsKept) {
  struct Case {
    const char* what;
    std::optional<int> saved;
    int started, next;
  };
  // `started` is the index after loading and `next` the one after a single press. From 14 the step
  // wraps to 0, and a saved 99 is treated like no choice at all, so it starts at 3 and moves to 4.
  const Case cases[] = {
      {"nothing saved: English, then French", std::nullopt, 3, 4},
      {"Spanish, then Turkish", 13, 13, 14},
      {"Turkish, the last, then Arabic, the first", 14, 14, 0},
      {"an index outside the list: English", 99, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied again for each case, so the language kept by the previous case cannot be taken for a
    // saved one.
    const std::string profile = ProfileFolder("language");
    {
      // The inner block ends the first game before the folder is opened a second time, so the
      // restart finds only what was really stored.
      Settings st(profile, [&](game::SaveStore& save) {
        if (c.saved) save.Save(keys::Locale, *c.saved);
      });
      EXPECT_EQ(st.h().activeLanguage, c.started);
      EXPECT_EQ(game::LocalizationManager::SelectedLocale(), c.started);
      EXPECT_EQ(st.ShownFlags(), std::vector<int>{c.started});
      st.h().ChangeLanguagae();
      EXPECT_EQ(st.h().activeLanguage, c.next);
      EXPECT_EQ(game::LocalizationManager::SelectedLocale(), c.next);
      EXPECT_EQ(st.ShownFlags(), std::vector<int>{c.next});
      // The default of -1 is no language index, so a choice that was never written cannot pass.
      EXPECT_EQ(st.save().Load(keys::Locale, -1), c.next);
    }
    Settings again(profile);
    EXPECT_EQ(again.h().activeLanguage, c.next) << "after a restart";
    EXPECT_EQ(again.ShownFlags(), std::vector<int>{c.next}) << "after a restart";
  }
}

TEST(Settings, TheButtonMovesOnEveryPress) {
  Settings st;
  // From 3 it takes eleven presses to reach 14, the twelfth wraps to 0, and three more arrive at 3
  // again.
  for (int press = 1; press <= game::LocalizationManager::kLocaleCount; ++press) st.h().ChangeLanguagae();
  EXPECT_EQ(st.h().activeLanguage, keys::LocaleDefault) << "fifteen presses come round to where they started";
}

TEST(Settings, EachLevelGoesToItsMixerGroupAndShowsMutedAtSilence) {
  struct Case {
    float set, db;
    bool muted;
  };
  // Muted belongs to exactly -80 dB, the bottom of the range, so -79.9 still counts as audible.
  // The limit is applied before that test: -200 becomes -80 and shows muted, while 6 becomes 0.
  const Case cases[] = {
      {0.0f, 0.0f, false}, {-80.0f, -80.0f, true}, {-79.9f, -79.9f, false}, {-30.0f, -30.0f, false},
      // Out of the slider's range (an edited save): brought back into it.
      {-200.0f, -80.0f, true}, {6.0f, 0.0f, false},
  };
  Settings st;
  struct Row {
    const char* group;
    std::string_view key;
    void (SettingHandler::*set)(float);
    Ref<Image> SettingHandler::*image;
  };
  // Pointers to members let both groups run through the same checks. A new group needs a row here
  // and its own pair of looks in the choice below.
  const Row rows[] = {{"Music", keys::MusicValue, &SettingHandler::MusicHandler, &SettingHandler::musicImage},
                      {"SFX", keys::SFXValue, &SettingHandler::SFXHandler, &SettingHandler::sfxImage}};
  for (const Row& r : rows) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(r.group) + " at " + std::to_string(c.set));
      (st.h().*r.set)(c.set);
      EXPECT_FLOAT_EQ(st.mixer->GetGroupVolumeDb(r.group), c.db);
      // The default of 99 lies outside the range, so a level missing from the save cannot match.
      // For the out-of-range cases this also shows that the corrected level is stored, not the one
      // passed in.
      EXPECT_FLOAT_EQ(st.save().Load(r.key, 99.0f), c.db);
      const auto& looks = std::string(r.group) == "Music" ? st.h().musicSpr : st.h().sfxSpr;
      // Look 0 is the audible colour and look 1 the muted one.
      EXPECT_EQ((st.h().*r.image)->color, looks[c.muted ? 1 : 0]);
    }
  }
  // If both looks were equal, the colour checks above would hold whichever one was shown.
  EXPECT_NE(st.h().musicSpr[0], st.h().musicSpr[1]) << "muted looks different from audible";
}

TEST(Settings, MovingASliderSetsItsGroupAndTheLevelsSurviveARestart) {
  const std::string profile = ProfileFolder("volume");
  {
    Settings st(profile);
    // Moves the slider itself instead of calling the handler, so the link from the slider's change
    // to the handler is tested as well.
    st.h().musicSlider->SetValue(-30.0f);
    st.h().sfxSlider->SetValue(-80.0f);
    EXPECT_FLOAT_EQ(st.mixer->GetGroupVolumeDb("Music"), -30.0f);
    EXPECT_FLOAT_EQ(st.mixer->GetGroupVolumeDb("SFX"), -80.0f);
  }
  // This game has a new mixer, so the levels found in it must have come from the profile and been
  // applied while the screen started.
  Settings again(profile);
  EXPECT_FLOAT_EQ(again.h().musicSlider->value(), -30.0f);
  EXPECT_FLOAT_EQ(again.h().sfxSlider->value(), -80.0f);
  EXPECT_FLOAT_EQ(again.mixer->GetGroupVolumeDb("Music"), -30.0f);
  EXPECT_FLOAT_EQ(again.mixer->GetGroupVolumeDb("SFX"), -80.0f);
  EXPECT_EQ(again.h().sfxImage->color, again.h().sfxSpr[1]);
}

TEST(Settings, QualityChoicesMarkOneAndSetTheLevel) {
  struct Case {
    int value, level;
  };
  // Choices count from 1 and levels from 0, so 2 gives level 1. Whatever is not 1 or 2 ends at
  // level 2, including 7, 0 and -1.
  const Case cases[] = {{1, 0}, {2, 1}, {3, 2}, {7, 2}, {0, 2}, {-1, 2}};
  Settings st;
  for (const Case& c : cases) {
    SCOPED_TRACE("QualityHandler(" + std::to_string(c.value) + ")");
    st.h().QualityHandler(c.value);
    // The save holds the level plus one, not the raw argument: after QualityHandler(7) it reads 3.
    // The default of 0 matches no case, so a missing save fails.
    EXPECT_EQ(st.save().Load(keys::QualitySettings, 0), c.level + 1);
    EXPECT_EQ(QualityLevel::Of(st.engine).level(), c.level);
    // Checking all three marks catches an old one left on beside the new one.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(st.h().qualityHandle[static_cast<std::size_t>(i)]->activeSelf(), i == c.level) << "mark " << i;
  }
}

TEST(Settings, TheSavedQualityIsShownAtTheStart) {
  // A saved 2 stands for level 1, so the middle mark shows. It is written before the screen
  // starts, which has to apply it without a press.
  Settings st({}, [](game::SaveStore& save) { save.Save(keys::QualitySettings, 2); });
  EXPECT_EQ(QualityLevel::Of(st.engine).level(), 1);
  EXPECT_TRUE(st.h().qualityHandle[1]->activeSelf());
  EXPECT_FALSE(st.h().qualityHandle[0]->activeSelf());
}

TEST(Settings, TheNotificationSwitchStartsOnAndAFlipIsKept) {
  const std::string profile = ProfileFolder("notification");
  // The stored value is read with the opposite of the expected one as its default, so a missing
  // key fails. Even the first start must therefore write its "on". In both colour lists entry 0 is
  // on and entry 1 off, and the handle sits at 43 or -43 to match.
  auto expectShows = [](Settings& st, bool on, const std::string& what) {
    EXPECT_EQ(st.h().notificationOn(), on) << what;
    EXPECT_EQ(st.save().Load(keys::NotificationOn, !on), on) << what;
    EXPECT_EQ(st.h().notificationToggleBackground->color, st.h().toggleBackgrounds[on ? 0 : 1]) << what;
    EXPECT_EQ(st.h().notificationToggleHandle->color, st.h().toggleHandle[on ? 0 : 1]) << what;
    EXPECT_FLOAT_EQ(st.h().notificationToggleHandle->gameObject().GetComponent<RectTransform>()->anchoredPosition.x, on ? 43.0f : -43.0f)
        << what;
  };
  {
    Settings st(profile);
    expectShows(st, true, "the first start");
    st.h().NotificationOnOff();
    expectShows(st, false, "after a flip");
  }
  Settings again(profile);
  expectShows(again, false, "after a restart");
}

TEST(Settings, TheLinksOpenTheirPagesAsOneArgument) {
  Settings st;
  st.h().RateUs();
  st.h().PrivacyPolicy();
  st.h().Support();
  EXPECT_EQ(st.opened, (std::vector<std::string>{"https://toyrace.test/rate", "https://toyrace.test/privacy", "http://toyrace.test/support"}));
  st.h().ShareGame();
  EXPECT_EQ(st.opened.size(), 3u) << "sharing opens nothing";
}

TEST(Settings, TheOpenerRefusesWhatIsNotAWebPage) {
  // The rows cover other schemes, text beginning with a dash that a command could read as an
  // option, an address with no host, a missing colon, and a space, a line break and quotes inside
  // an otherwise good address.
  const char* refused[] = {
      "javascript:alert(1)",
      "file:///etc/passwd",
      "-https://toyrace.test",
      "--help",
      "https://",
      "https:///path",
      "ftp://toyrace.test/",
      "HTTPS//toyrace.test",
      "https://toyrace.test/a b",
      "https://toyrace.test/\n--new-window",
      "https://toyrace.test/'quoted'",
      "",
  };
  for (const char* address : refused) {
    SCOPED_TRACE(address);
    Settings st;
    // RateUs opens whatever gameUrl holds, so replacing it once the screen has started sends each
    // row through the same path as a real press.
    st.h().gameUrl = address;
    // Counted before the press, so that exactly one new line is required for each refusal, and the
    // last line is known to belong to it.
    const std::size_t lines = st.engine.log().lines().size();
    st.h().RateUs();
    EXPECT_TRUE(st.opened.empty());
    ASSERT_EQ(st.engine.log().lines().size(), lines + 1);
    EXPECT_NE(st.engine.log().lines().back().find("only http:// and https://"), std::string::npos) << st.engine.log().lines().back();
  }
  // The counterpart to the refusals: a query and a fragment are part of a normal address and must
  // stay accepted.
  EXPECT_TRUE(LinkOpener::IsOpenable("https://toyrace.test/page?x=1&y=2#top"));
}

TEST(Settings, AFailedLaunchIsReported) {
  Settings st;
  // Replaces the recording launcher the fixture installed. The address used next is well formed,
  // so the failure can only come from the launch.
  LinkOpener::Of(st.engine).launch = [](const std::string&) { return false; };
  EXPECT_FALSE(LinkOpener::Of(st.engine).Open("https://toyrace.test", st.engine.log()));
  EXPECT_NE(st.engine.log().lines().back().find("did not start"), std::string::npos);
}

TEST(Settings, CreditsShowAndHide) {
  Settings st;
  // The same pointer is used throughout, since the panel is switched on and off and not built
  // anew.
  GameObject* credits = st.h().creditsPanel.get();
  ASSERT_NE(credits, nullptr);
  EXPECT_FALSE(credits->activeSelf());
  st.h().Credits();
  EXPECT_TRUE(credits->activeSelf());
  st.h().Credits();
  EXPECT_FALSE(credits->activeSelf());
}

TEST(Settings, KeyGListsTheLanguages) {
  Settings st;
  const std::size_t before = st.engine.log().lines().size();
  // The key is down for a single frame and then released, so the list is written once.
  st.engine.input().SetKey(KeyCode::G, true);
  st.engine.RunFrames(1);
  st.engine.input().SetKey(KeyCode::G, false);
  const std::vector<std::string>& lines = st.engine.log().lines();
  // ASSERT, because the lines below index up to `before + 14` and would read past the end of a
  // shorter log. Line `before + i` belongs to language i.
  ASSERT_EQ(lines.size(), before + 15);
  EXPECT_NE(lines[before].find("0  Arabic"), std::string::npos) << lines[before];
  EXPECT_NE(lines[before + 3].find("3  English"), std::string::npos) << lines[before + 3];
  EXPECT_NE(lines[before + 14].find("14  Turkish"), std::string::npos) << lines[before + 14];
}

TEST(Settings, ShowingTheScreenSelectsTheLanguageButton) {
  Settings st;
  EventSystem* es = EventSystem::Current(*st.engine.activeScene());
  ASSERT_NE(es, nullptr);
  // Nothing is selected by the test itself: the selection comes from the fixture showing the
  // screen.
  EXPECT_EQ(es->currentSelectedGameObject().get(), st.Object("Settings_Language"));
}

TEST(Settings, TheSafeAreaSetsTheAnchorsAsFractionsOfTheScreen) {
  Settings st;
  GameObject* area = st.Object("Settings_SafeArea");
  ASSERT_NE(area, nullptr);
  const RectTransform* rt = area->GetComponent<RectTransform>();
  EXPECT_EQ(rt->anchorMin, Vector2(0.0f)) << "the desktop's safe area is the whole window";
  EXPECT_EQ(rt->anchorMax, Vector2(1.0f));
  // The rectangle is a position followed by a size. The lower anchors are 64/1280 and 36/720, both
  // 0.05; the upper ones are (64 + 1152)/1280 = 0.95 and (36 + 612)/720 = 0.9.
  area->GetComponent<SafeArea>()->Apply(Rect{Vector2(64.0f, 36.0f), Vector2(1152.0f, 612.0f)}, Vector2(1280.0f, 720.0f));
  EXPECT_FLOAT_EQ(rt->anchorMin.x, 0.05f);
  EXPECT_FLOAT_EQ(rt->anchorMin.y, 0.05f);
  EXPECT_FLOAT_EQ(rt->anchorMax.x, 0.95f);
  EXPECT_FLOAT_EQ(rt->anchorMax.y, 0.9f);
  EXPECT_EQ(st.h().transform().localScale(), Vector3(1.2f)) << "the screen's root is scaled";
}

TEST(Settings, TheAccessibilityControlsMoveTheirKeysOnAndAreKept) {
  const std::string profile = ProfileFolder("access");
  {
    Settings st(profile);
    st.h().ShowMore();
    EXPECT_TRUE(st.h().morePanel->activeSelf());
    EXPECT_FALSE(st.h().settingsPanel->activeSelf()) << "the page stands in for the main one";
    EXPECT_EQ(EventSystem::Current(*st.engine.activeScene())->currentSelectedGameObject().get(), st.Object("Settings_TextSize"));
    // Goes through the Button, so the wiring from control to handler is tested too, and then runs
    // a frame before anything is checked.
    auto press = [&](const char* name) {
      st.Object(name)->GetComponent<Button>()->Press();
      st.engine.RunFrames(1);
    };
    const auto caption = [&](Ref<Text> SettingHandler::*t) { return (st.h().*t)->text; };
    EXPECT_EQ(caption(&SettingHandler::textSizeText), "Normal");
    EXPECT_EQ(caption(&SettingHandler::colourSafeText), "Off");
    press("Settings_TextSize");
    EXPECT_EQ(st.save().Load(keys::TextSize, -1), 1);
    EXPECT_EQ(caption(&SettingHandler::textSizeText), "Large");
    // The size goes 0, 1, 2 and back to 0 in three presses. Two more leave it at 2, which is the
    // value the restart below must find.
    press("Settings_TextSize");
    press("Settings_TextSize");
    EXPECT_EQ(st.save().Load(keys::TextSize, -1), 0) << "Largest goes round to Normal";
    press("Settings_TextSize");
    press("Settings_TextSize");
    EXPECT_EQ(caption(&SettingHandler::textSizeText), "Largest");
    EXPECT_FLOAT_EQ(platform::TextSize::Of(st.engine).factor(), game::TextScale(2)) << "the open screens follow at once";
    // The listener is added after the text size presses, so only the flips are counted. Three
    // switches give two calls, because automatic acceleration is not announced through this event.
    int heard = 0;
    game::AccessibilityChanged(st.engine).AddListener([&](const game::AccessibilityChoices&) { ++heard; });
    struct Flip {
      const char* button;
      Ref<Text> SettingHandler::*caption;
      std::function<bool()> on;
    };
    // Each row reads its choice from the store that keeps it: two are booleans in the save, while
    // automatic acceleration is an integer in the preferences, with 1 for on.
    const Flip flips[] = {
        {"Settings_ColourSafe", &SettingHandler::colourSafeText, [&] { return st.save().Load(keys::ColourSafe, false); }},
        {"Settings_ReducedMotion", &SettingHandler::reducedMotionText, [&] { return st.save().Load(keys::ReducedMotion, false); }},
        {"Settings_AutoAccelerate", &SettingHandler::autoAccelerateText,
         [&] { return game::PrefsStore::Of(st.engine).GetInt(keys::AutoAccelerate, 0) == 1; }},
    };
    for (const Flip& f : flips) {
      SCOPED_TRACE(f.button);
      EXPECT_FALSE(f.on());
      press(f.button);
      EXPECT_TRUE(f.on());
      EXPECT_EQ(caption(f.caption), "On");
    }
    EXPECT_EQ(heard, 2) << "the palette and the motion choices are told to the open screens";
    // Leaves this one switch off while the other two stay on, so the restart has a mix of captions
    // to bring back and not the same one everywhere.
    press("Settings_ReducedMotion");
    EXPECT_FALSE(st.save().Load(keys::ReducedMotion, true)) << "a second press turns it off again";
    press("Settings_More_Back");
    EXPECT_FALSE(st.h().morePanel->activeSelf());
    EXPECT_TRUE(st.h().settingsPanel->activeSelf());
  }
  Settings again(profile);
  EXPECT_EQ(again.h().textSizeText->text, "Largest");
  EXPECT_EQ(again.h().colourSafeText->text, "On");
  EXPECT_EQ(again.h().reducedMotionText->text, "Off");
  EXPECT_EQ(again.h().autoAccelerateText->text, "On");
  EXPECT_EQ(game::PrefsStore::Of(again.engine).GetInt(keys::AutoAccelerate, 0), 1);
}

TEST(Settings, TheWindowSizeGoesRoundTheOfferedSizesAndFullScreenFlips) {
  Settings st;
  DisplayMode& mode = DisplayMode::Of(st.engine);
  int changes = 0;
  mode.onChanged.AddListener([&] { ++changes; });
  struct Case {
    int width, height;
    const char* next;
  };
  // The offered sizes form a ring of three. A size that is not among them goes to the first, as
  // 1024 x 768 does.
  const Case cases[] = {
      {1280, 720, "1600 x 900"}, {1600, 900, "1920 x 1080"}, {1920, 1080, "1280 x 720"},
      {1024, 768, "1280 x 720"},  // a size of the command line's, not on the list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // Puts the starting size in place. The count is read after this line, so only changes made by
    // the handler itself are measured.
    mode.SetQuietly(c.width, c.height, false);
    const int before = changes;
    st.h().WindowSizeHandler();
    EXPECT_EQ(std::to_string(mode.width()) + " x " + std::to_string(mode.height()), c.next);
    EXPECT_EQ(st.h().windowSizeText->text, c.next);
    EXPECT_EQ(changes, before + 1) << "the window and the settings file hear of it once";
  }
  // The last case left the window at 1280 x 720, which is the size expected to outlast both flips.
  st.h().FullScreenOnOff();
  EXPECT_TRUE(mode.fullscreen());
  EXPECT_EQ(st.h().fullScreenText->text, "On");
  EXPECT_EQ(mode.width(), 1280) << "the size is kept";
  st.h().FullScreenOnOff();
  EXPECT_FALSE(mode.fullscreen());
  EXPECT_EQ(st.h().fullScreenText->text, "Off");
  const int before = changes;
  mode.Set(mode.width(), mode.height(), false);
  EXPECT_EQ(changes, before) << "setting what is there already changes nothing";
  // Each side is limited on its own: 10 is raised to the smallest side and 99999 lowered to the
  // largest.
  mode.Set(10, 99999, false);
  EXPECT_EQ(mode.width(), DisplayMode::kMinSide);
  EXPECT_EQ(mode.height(), DisplayMode::kMaxSide);
}

// The controls page: player 1's bindings in the preferences store.
struct Controls {
  // Opens the page and runs a frame before the component is fetched, so its rows are ready to use.
  // `r` points into the scene owned by `st` and is valid only as long as that is.
  explicit Controls(const std::string& profile = {}) : st(profile) {
    st.h().ShowControls();
    st.engine.RunFrames(1);
    r = st.h().controlsPanel->GetComponent<game::KeyRebinding>();
  }
  std::string Binding(const char* device, const char* action) {
    return game::PrefsStore::Of(st.engine).GetString(keys::Binding(1, device, action));
  }
  // Press and release each get a frame of their own, so a waiting row sees the key go down and the
  // next tap starts with it up.
  void Tap(KeyCode key) {
    st.engine.input().SetKey(key, true);
    st.engine.RunFrames(1);
    st.engine.input().SetKey(key, false);
    st.engine.RunFrames(1);
  }
  // Row `choice` waits for a press, and `key` is pressed.
  void Rebind(int choice, KeyCode key) {
    r->Capture(choice);
    Tap(key);
  }
  Settings st;
  game::KeyRebinding* r = nullptr;
};

// Positions in the page's list of rows, used both for Capture and as indexes into bindingTexts.
// They must change along with the order of the rows.
constexpr int kLeft = 0, kRight = 1, kPadRespawn = 5;

TEST(Settings, RebindingAsksBeforeTakingAnotherActionsKeyAndSwapsOrKeeps) {
  struct Case {
    const char* what;
    KeyCode key;
    std::optional<bool> answer;  // the question's answer, when there is one
    const char* left;
    const char* right;
  };
  // `left` and `right` are the bindings once everything is answered. A swap exchanges the two
  // keys, so neither action is left without one; a refusal leaves both as they were.
  const Case cases[] = {
      {"a free key binds at once", KeyCode::A, std::nullopt, "A", "RightArrow"},
      {"Right's key, swapped", KeyCode::RightArrow, true, "RightArrow", "LeftArrow"},
      {"Right's key, kept", KeyCode::RightArrow, false, "LeftArrow", "RightArrow"},
      {"its own key again: nothing to ask", KeyCode::LeftArrow, std::nullopt, "LeftArrow", "RightArrow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case and without a profile, so every row starts from the default keys.
    Controls ct;
    ASSERT_NE(ct.r, nullptr);
    ASSERT_EQ(ct.Binding("Desktop", "Left"), "LeftArrow") << "the race's defaults are there when the page opens";
    ct.Rebind(kLeft, c.key);
    EXPECT_FALSE(ct.r->capturing());
    // By now the capture is over whether or not there is a question; a clash only adds the pending
    // answer.
    EXPECT_EQ(ct.r->asking(), c.answer.has_value());
    EXPECT_EQ(ct.r->askPanel->activeSelf(), c.answer.has_value());
    if (c.answer) {
      EXPECT_EQ(ct.r->askText->text, "RightArrow \u2192 Right\nThis key is already used. Swap?");
      ct.r->AnswerSwap(*c.answer);
      EXPECT_FALSE(ct.r->askPanel->activeSelf());
    }
    EXPECT_EQ(ct.Binding("Desktop", "Left"), c.left);
    EXPECT_EQ(ct.Binding("Desktop", "Right"), c.right);
    EXPECT_EQ(ct.r->bindingTexts[kLeft]->text, c.left);
    EXPECT_EQ(ct.r->bindingTexts[kRight]->text, c.right);
  }
}

TEST(Settings, EscapeCancelsACaptureAndAPadRowTakesOnlyPadButtons) {
  Controls ct;
  StandaloneInputModule* module = ct.st.engine.activeScene()->FindObjectOfType<StandaloneInputModule>();
  ct.r->Capture(kLeft);
  EXPECT_FALSE(module->enabled()) << "the arrows and Enter can be bound: the menu's navigation waits";
  EXPECT_EQ(ct.r->bindingTexts[kLeft]->text, "...");
  EXPECT_NE(ct.r->promptText->text, "");
  // Escape ends the capture without being bound itself: the old key stays, the prompt empties and
  // the menu's navigation is enabled again.
  ct.Tap(KeyCode::Escape);
  EXPECT_FALSE(ct.r->capturing());
  EXPECT_TRUE(module->enabled());
  EXPECT_EQ(ct.Binding("Desktop", "Left"), "LeftArrow");
  EXPECT_EQ(ct.r->promptText->text, "");

  // The wrong kind of key is ignored and does not end the capture, so the same wait goes on until
  // the pad button below.
  ct.Rebind(kPadRespawn, KeyCode::A);
  EXPECT_TRUE(ct.r->capturing()) << "a keyboard key is no pad button";
  ct.Tap(KeyCode::Joystick1Button3);
  EXPECT_FALSE(ct.r->capturing());
  EXPECT_EQ(ct.Binding("Pad", "Respawn"), "Joystick1Button3");
}

TEST(Settings, ResetGivesBackTheRacesDefaultsAndRebindingsSurviveARestart) {
  const std::string profile = ProfileFolder("bindings");
  {
    Controls ct(profile);
    // One change on the keyboard and one on the pad, so the restart and the reset are both checked
    // on each device.
    ct.Rebind(kLeft, KeyCode::A);
    ct.Rebind(kPadRespawn, KeyCode::Joystick1Button2);
    ASSERT_EQ(ct.Binding("Desktop", "Left"), "A");
  }
  {
    Controls again(profile);
    EXPECT_EQ(again.Binding("Desktop", "Left"), "A");
    EXPECT_EQ(again.r->bindingTexts[kLeft]->text, "A");
    EXPECT_EQ(again.Binding("Pad", "Respawn"), "Joystick1Button2");
    again.r->Reset();
    // Compares with the race's own defaults and not with a list kept here, so the page and the
    // race cannot drift apart unnoticed.
    for (std::string_view device : keys::BindingDevices)
      for (std::string_view action : keys::BindingActions)
        EXPECT_EQ(game::PrefsStore::Of(again.st.engine).GetString(keys::Binding(1, device, action)),
                  game::Game_Manager::DefaultBinding(1, device, action))
            << device << " " << action;
    EXPECT_EQ(again.Binding("Desktop", "Left"), "LeftArrow");
  }
  Controls third(profile);
  EXPECT_EQ(third.Binding("Pad", "Respawn"), "Joystick1Button19") << "the reset is kept too";
}

// Every text of the screen, in every language's badge and the credits, fits its box at 1280x720.
TEST(Settings, EveryTextFitsItsBox) {
  FontSet fonts;
  ASSERT_TRUE(fonts.ok());
  Settings st;
  st.h().Credits();
  std::set<std::string> checked;
  // Lays the scene out afresh for each state, because a change of language or page changes which
  // texts show. Empty texts are skipped; the names of the measured ones are gathered for the
  // checks at the end.
  auto check = [&](const std::string& state) {
    SCOPED_TRACE(state);
    UiLayout layout;
    layout.Compute(*st.engine.activeScene(), Vector2(1280.0f, 720.0f));
    for (const UiElement& e : layout.elements()) {
      const Text* t = e.object->GetComponent<Text>();
      if (!t || t->text.empty()) continue;
      testing_support::ExpectTextFitsItsBox(fonts, layout, e, *t);
      checked.insert(e.object->name());
    }
  };
  // Checks before it moves on, so the starting language is measured too and each of the fifteen
  // comes up once.
  for (int i = 0; i < game::LocalizationManager::kLocaleCount; ++i) {
    check("language " + std::to_string(st.h().activeLanguage));
    st.h().ChangeLanguagae();
  }
  // The controls page, waiting for a pad button, and its question.
  st.h().ShowControls();
  game::KeyRebinding* r = st.h().controlsPanel->GetComponent<game::KeyRebinding>();
  // The prompt is empty unless a row is waiting, and an empty text would be skipped by the check.
  r->Capture(kPadRespawn);
  check("the controls page");
  r->CancelCapture();
  // The question is put up by hand with a long key name and action, which saves arranging a real
  // clash for them.
  r->askPanel->SetActive(true);
  r->askText->text = "Joystick1Button19 \u2192 Acceleration\nThis key is already used. Swap?";
  check("the controls page's question");
  r->askPanel->SetActive(false);
  st.h().ShowControls();
  // The accessibility page with its longest choice.
  st.h().Credits();
  st.h().ShowMore();
  // Two steps from Normal, 0 to 1 to 2, reach the choice shown as Largest.
  st.h().TextSizeHandler();
  st.h().TextSizeHandler();
  check("the accessibility page");
  // The screen's texts were all laid out and measured: each language's own name and the credits.
  for (const char* code : {"ar", "zh", "nl", "en", "fr", "de", "hi", "id", "it", "ja", "ko", "pt", "ru", "es", "tr"})
    EXPECT_EQ(checked.count(std::string("Settings_Flag_Name_") + code), 1u) << code;
  // These counts guard the test itself: a text that was renamed or never shown would be left out
  // of the measuring without any failure.
  EXPECT_EQ(checked.count("Settings_Credits_Text"), 1u);
  EXPECT_EQ(checked.count("Settings_Privacy_Text"), 1u);
  EXPECT_EQ(checked.count("Settings_ColourSafe_Label"), 1u);
  EXPECT_EQ(checked.count("Settings_TextSize_Text"), 1u);
  EXPECT_EQ(checked.count("Settings_WindowSize_Text"), 1u);
  EXPECT_EQ(checked.count("Settings_Controls_Prompt"), 1u);
  EXPECT_EQ(checked.count("Settings_Controls_AskText"), 1u);
}

}  // namespace
