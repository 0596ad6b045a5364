// Every text of the hub (main screen, level map, level panel, garage, store, chests, powers,
// wheel), the race's screens (HUD, pause menu) and the result board fits its box in every
// language, at the smallest and the largest text size, by the painter's own fitting rule
// (platform/text/TextFit.h): wrapped where its box has room for more lines, shrunk to no less
// than 70 percent of its size. Boxes are measured on the 1280 x 720 reference canvas, where a
// canvas unit is a pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/text/FontSet.h"
#include "platform/text/ShapeCache.h"
#include "platform/text/TextFit.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "saves/Accessibility.h"
#include "saves/Keys.h"
#include "saves/LocalizationManager.h"
#include "shell/Languages.h"
#include "tests/progression/HubFixture.h"
#include "tests/progression/ResultBoardFixture.h"

using game::LocalizationManager;
using namespace platform;
namespace fs = std::filesystem;

namespace {

const fs::path kLang = fs::path(TOYRACE_DATA_DIR) / "lang";

// The box of `o` on its screen canvas's 1280 x 720 reference, or none when it is not on one.
std::optional<Rect> BoxOf(const GameObject& o) {
  std::vector<const GameObject*> chain;
  const GameObject* canvas = nullptr;
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    const GameObject& g = t->gameObject();
    if (const Canvas* c = g.GetComponent<Canvas>(); c && c->renderMode != CanvasRenderMode::WorldSpace) canvas = &g;
    chain.push_back(&g);
  }
  if (!canvas) return std::nullopt;
  Rect r{Vector2(0.0f), Vector2(1280.0f, 720.0f)};
  bool below = false;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (*it == canvas) {
      below = true;
      continue;
    }
    if (!below) continue;
    if (const RectTransform* rt = (*it)->GetComponent<RectTransform>()) r = rt->RectIn(r);
  }
  return r;
}

struct Misfit {
  std::string where;
};

class TextsFit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fonts_ = std::make_unique<FontSet>(); }
  static void TearDownTestSuite() { fonts_.reset(); }

  // Every text of `scene` that does not fit its box at text size `step`.
  void Check(Scene& scene, const std::string& language, int step, std::vector<std::string>& misfits) {
    ShapeCache shapes(*fonts_);
    FitOptions options;
    options.shaping.language = language;
    for (const auto& o : scene.objects()) {
      const Text* t = o->GetComponent<Text>();
      if (!t || t->text.empty()) continue;
      const std::optional<Rect> box = BoxOf(*o);
      if (!box || box->size.x <= 0.0f || box->size.y <= 0.0f) continue;
      const FitResult r = FitText(shapes, t->text, t->fontSize * game::TextScale(step), box->size, options);
      if (!r.fits)
        misfits.push_back(language + " step " + std::to_string(step) + ": " + o->name() + " \"" + t->text + "\" needs " +
                          std::to_string(static_cast<int>(r.size.x)) + " x " + std::to_string(static_cast<int>(r.size.y)) +
                          " in " + std::to_string(static_cast<int>(box->size.x)) + " x " +
                          std::to_string(static_cast<int>(box->size.y)));
    }
  }

  static inline std::unique_ptr<FontSet> fonts_;
};

TEST_F(TextsFit, EveryScreensTextFitsItsBoxInEveryLanguageAtEveryTextSize) {
  if (!fonts_->ok()) GTEST_SKIP() << fonts_->error();
  std::vector<std::string> misfits;
  for (int index = 0; index < LocalizationManager::kLocaleCount; ++index) {
    const std::string code(LocalizationManager::LocaleCode(index));
    ASSERT_TRUE(fs::exists(kLang / (code + ".txt"))) << code;
    const std::string tag = game::Languages::TagOf(index);
    for (int step : {0, game::kTextSizeSteps - 1}) {
      {
        hub_test::Hub hub;
        hub.engine.log().SetQuiet(true);
        game::Languages::Install(hub.engine, kLang.string());
        hub.save().Save(game::keys::Locale, index);
        LocalizationManager::SelectLocale(index);
        hub.Open();
        hub.OpenGarage();
        Check(hub.scene(), tag, step, misfits);
      }
      {
        platform::Engine race(platform::EngineConfig{1, true});
        race.log().SetQuiet(true);
        game::Languages::Install(race, kLang.string());
        LocalizationManager::SelectLocale(index);
        content::RegisterScenes(race);
        ASSERT_TRUE(race.LoadScene("RaceTrack1_1"));
        race.RunFrames(5);
        Check(*race.activeScene(), tag, step, misfits);
      }
      for (int level : {1, 18}) {
        testing_results::Board board(level, {}, [&](platform::Engine& e) {
          game::Languages::Install(e, kLang.string());
          LocalizationManager::SelectLocale(index);
        });
        Check(board.scene(), tag, step, misfits);
      }
    }
  }
  LocalizationManager::SelectLocale(LocalizationManager::kEnglish);
  for (const std::string& m : misfits) ADD_FAILURE() << m;
}

}  // namespace
