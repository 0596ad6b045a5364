// Texts bound to a table entry follow the language: the converter shows its prefix and the entry
// in the selected language and again after a change; the Hindi binding hands its string on as
// it is; the developer's table check logs the entry or "NO WORD".
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Text.h"
#include "saves/LocalizationManager.h"
#include "shell/ExtraStringConverter.h"
#include "shell/HindiFixer.h"
#include "shell/LocalizeStringCustom.h"

using namespace game;

namespace {

// A language whose tables hold "Play" (Power Menu) and, when `withTable`, "opens" (New Table).
struct FakeLanguage {
  // The loader is asked for a language by index and returns its lookup. English gets an empty one,
  // so the key itself is what shows; any other index gets the same German entries. `withTable` is
  // captured by value because the lookup is used after the loader has returned.
  explicit FakeLanguage(bool withTable = true) {
    LocalizationManager::SetLoader([withTable](int index) -> LocalizationManager::Lookup {
      if (index == LocalizationManager::kEnglish) return {};
      return [withTable](std::string_view table, std::string_view key) -> std::optional<std::string> {
        if (table == "Power Menu" && key == "Play") return "Spielen";
        if (withTable && table == "New Table" && key == "opens") return "öffnet";
        return std::nullopt;
      };
    });
  }
  // The language, loader and lookup are static and would reach the next test. English is selected
  // while the loader is still in place, and only then are both removed.
  ~FakeLanguage() {
    LocalizationManager::SelectLocale(LocalizationManager::kEnglish);
    LocalizationManager::SetLoader({});
    LocalizationManager::SetLookup({});
  }
};

TEST(TextBinding, TheConverterShowsItsEntryAndFollowsTheLanguage) {
  FakeLanguage german;
  platform::Engine e;
  e.RegisterScene("S", [](platform::Scene& s) {
    platform::GameObject* o = s.CreateObject("Caption");
    o->AddComponent<platform::Text>();
    // The fields are set while the scene is being built, so they are in place when the first frame
    // runs.
    auto* c = o->AddComponent<ExtraStringConverter>();
    c->acutalString = "Play";
    c->extraString = "1. ";
  });
  ASSERT_TRUE(e.LoadScene("S"));
  e.RunFrame(1.0 / 60.0);
  platform::Text* t = e.activeScene()->Find("Caption")->GetComponent<platform::Text>();
  EXPECT_EQ(t->text, "1. Play");
  LocalizationManager::SelectLocale(5);
  // No frame runs between the selection and this check: the text must change within SelectLocale
  // itself.
  EXPECT_EQ(t->text, "1. Spielen");
  LocalizationManager::SelectLocale(LocalizationManager::kEnglish);
  EXPECT_EQ(t->text, "1. Play");
}

TEST(TextBinding, AConverterThatIsGoneIsNotCalled) {
  FakeLanguage german;
  // The event is shared by the whole process, so the test compares with the count it found and
  // does not assume zero.
  const std::size_t before = LocalizationManager::LocaleChanged().listenerCount();
  {
    platform::Engine e;
    e.RegisterScene("S", [](platform::Scene& s) { s.CreateObject("Caption")->AddComponent<ExtraStringConverter>(); });
    ASSERT_TRUE(e.LoadScene("S"));
    e.RunFrame(1.0 / 60.0);
    EXPECT_EQ(LocalizationManager::LocaleChanged().listenerCount(), before + 1);
  }
  EXPECT_EQ(LocalizationManager::LocaleChanged().listenerCount(), before);
  // The selection has to succeed so that the change is really announced; a listener left behind
  // would be called on a destroyed converter.
  EXPECT_TRUE(LocalizationManager::SelectLocale(5));
}

TEST(TextBinding, TheHindiBindingHandsItsStringOnUnchanged) {
  platform::Engine e;
  e.RegisterScene("S", [](platform::Scene& s) {
    platform::GameObject* o = s.CreateObject("Caption");
    o->AddComponent<platform::Text>();
    o->AddComponent<HindiFixer>();
  });
  ASSERT_TRUE(e.LoadScene("S"));
  platform::GameObject* o = e.activeScene()->Find("Caption");
  // Called directly, with no frame run first: the text must take the string over at once, byte for
  // byte.
  o->GetComponent<HindiFixer>()->ProvideString("हिन्दी क्षत्रिय");
  EXPECT_EQ(o->GetComponent<platform::Text>()->text, "हिन्दी क्षत्रिय");
}

TEST(TextBinding, TheDevelopersTableCheckLogsTheEntryOrNoWord) {
  for (bool withTable : {true, false}) {
    FakeLanguage language(withTable);
    // Index 5 gets the fake tables. Under English the lookup is empty, and the two cases would not
    // differ.
    LocalizationManager::SelectLocale(5);
    platform::EngineConfig config;
    config.developerKeys = true;
    platform::Engine e(config);
    std::string error;
    // The script taps F at 0.05 s, about the third frame. The thirty frames below cover half a
    // second, which leaves time for the tap and for the log line it causes.
    std::optional<platform::ScriptedInput> script = platform::ScriptedInput::Parse("0.05 tap F\n", error);
    ASSERT_TRUE(script) << error;
    e.input().SetScript(std::move(*script));
    e.RegisterScene("S", [](platform::Scene& s) { s.CreateObject("Check")->AddComponent<LocalizeStringCustom>(); });
    ASSERT_TRUE(e.LoadScene("S"));
    for (int i = 0; i < 30; ++i) e.RunFrame(1.0 / 60.0);
    EXPECT_TRUE(e.log().Contains(withTable ? "öffnet" : "NO WORD")) << withTable;
  }
}

}  // namespace
