// The race HUD as built into the first track: where it sits on screens of every common shape,
// whether its pictures exist, and whether the race's sounds name clips the game can make.
#include <gtest/gtest.h>

#include "tests/support/UiFixture.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/HudIcons.h"
#include "content/Scenes.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/text/FontSet.h"
#include "platform/text/ShapeText.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "race/ExtraTextGetter.h"

using namespace platform;

namespace {

using testing_support::Inside;
using testing_support::Overlap;

struct RaceScene : ::testing::Test {
  Engine engine;
  void SetUp() override {
    engine.log().SetQuiet(true);
    ASSERT_GE(content::RegisterScenes(engine), 1);
    ASSERT_TRUE(engine.LoadScene("RaceTrack1_1"));
    engine.RunFrame(1.0 / 60.0);  // the set-up builds the grid
  }
  Scene& scene() { return *engine.activeScene(); }
  Rect RectOf(const UiLayout& layout, const char* name) {
    GameObject* o = scene().Find(name);
    EXPECT_NE(o, nullptr) << name;
    auto r = o ? layout.RectOf(*o) : std::nullopt;
    EXPECT_TRUE(r.has_value()) << name << " is not laid out";
    return r.value_or(Rect{});
  }
};

}  // namespace

TEST_F(RaceScene, HudFitsEveryScreenShapeInsideTheSafeAreaWithoutOverlaps) {
  // The driving buttons are laid out as they are once the mouse has been used.
  scene().Find("Canvas_MobileButtons")->GetComponent<Canvas>()->SetEnabled(true);
  const std::vector<const char*> blocks = {"Player1Position", "Player1LapCounter", "Timer", "Speedometer", "Countdown"};
  const std::vector<const char*> buttons = {"Btn_Left", "Btn_Right", "Btn_Accelerate", "Btn_Brake", "Btn_Respawn"};
  struct Screen {
    Vector2 size;
    std::optional<Rect> safe;
  };
  const Screen screens[] = {
      {{1280, 720}, std::nullopt},  {{1920, 1080}, std::nullopt}, {{2560, 1440}, std::nullopt},
      {{1024, 768}, std::nullopt},  {{800, 600}, std::nullopt},   {{2560, 1080}, std::nullopt},
      {{1280, 800}, std::nullopt},  {{2400, 1080}, Rect{{120, 0}, {2160, 1040}}},  // a phone with a notch
  };
  for (const Screen& sc : screens) {
    UiLayout layout;
    layout.Compute(scene(), sc.size, sc.safe);
    const Rect area = sc.safe.value_or(Rect{{0, 0}, sc.size});
    std::vector<std::pair<std::string, Rect>> placed;
    for (const char* n : blocks) placed.emplace_back(n, RectOf(layout, n));
    for (const char* n : buttons) placed.emplace_back(n, RectOf(layout, n));
    for (std::size_t i = 0; i < placed.size(); ++i) {
      EXPECT_TRUE(Inside(placed[i].second, area)) << placed[i].first << " leaves the screen at " << sc.size.x << "x" << sc.size.y;
      for (std::size_t j = i + 1; j < placed.size(); ++j)
        EXPECT_FALSE(Overlap(placed[i].second, placed[j].second))
            << placed[i].first << " covers " << placed[j].first << " at " << sc.size.x << "x" << sc.size.y;
    }
    // Readable: the smallest letters (the captions) are at least 11 pixels tall.
    EXPECT_GE(18.0f * layout.ScaleOf(*scene().Find("Txt_P1_Caption")), 11.0f) << sc.size.x << "x" << sc.size.y;
  }
}

TEST_F(RaceScene, TheReverseMarkSitsInTheSpeedometerClearOfItsReading) {
  GameObject* meter = scene().Find("Speedometer");
  ASSERT_NE(meter, nullptr);
  GameObject* mark = nullptr;
  for (Transform* ch : meter->transform().children())
    if (ch->gameObject().name() == "Txt_Reverse") mark = &ch->gameObject();
  ASSERT_NE(mark, nullptr);
  EXPECT_FALSE(mark->activeSelf());  // hidden until the car reverses
  mark->SetActive(true);
  const Text* r = mark->GetComponent<Text>();
  const Text* reading = scene().Find("Txt_KMH")->GetComponent<Text>();
  FontSet fonts;
  ASSERT_TRUE(fonts.ok());
  for (Vector2 size : {Vector2(1280, 720), Vector2(1920, 1080), Vector2(1024, 768), Vector2(800, 600)}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
    UiLayout layout;
    layout.Compute(scene(), size);
    const Rect markRect = RectOf(layout, "Txt_Reverse");
    EXPECT_TRUE(Inside(markRect, RectOf(layout, "Speedometer")));
    // The letters: the R from its box's left edge, a three-digit reading from its box's right.
    const float scale = layout.ScaleOf(*mark);
    const float rEnds = markRect.min.x + ShapeText(fonts, r->text, r->fontSize * scale).advance;
    const float readingStarts = RectOf(layout, "Txt_KMH").max().x - ShapeText(fonts, "KMH: 220", reading->fontSize * scale).advance;
    EXPECT_LT(rEnds + 8.0f * scale, readingStarts);
  }
}

TEST_F(RaceScene, EveryHudPictureIsDrawnAndTheButtonsAreRound) {
  std::set<std::string> drawn;
  for (const std::string& name : content::HudIconNames()) {
    drawn.insert(name);
    const PixelCanvas p = content::DrawHudIcon(name);
    EXPECT_GE(p.width(), 256) << name;
    EXPECT_GT(p.At(p.width() / 2, p.height() / 2).a, 0.5f) << name << " is empty in the middle";
    EXPECT_EQ(p.At(0, 0).a, 0.0f) << name << " has square corners";
  }
  // Every sprite an image of the race names (the wrong-way sign is hidden: look at it too).
  scene().Find("WrongWay")->transform().GetChild(0)->gameObject().SetActive(true);
  int named = 0;
  for (Image* image : scene().FindObjectsOfType<Image>())
    if (!image->sprite.empty()) {
      ++named;
      EXPECT_TRUE(drawn.count(image->sprite)) << image->gameObject().name() << " names the undrawn sprite " << image->sprite;
    }
  EXPECT_GE(named, 9);  // five buttons, four panels
}

TEST_F(RaceScene, EverySoundNamesAClipTheGameMakesAndTheMusicLoops) {
  const std::vector<std::string>& clips = Synth::Names();
  AudioSource* music = nullptr;
  for (AudioSource* a : scene().FindObjectsOfType<AudioSource>()) {
    if (!a->clip) continue;
    EXPECT_NE(std::find(clips.begin(), clips.end(), a->clip->name), clips.end())
        << a->gameObject().name() << " plays the unknown clip " << a->clip->name;
    if (a->clip->name == "music_race") music = a;
  }
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->loop);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->mixerGroup, "Music");
}

// The race screen publishes its texts: the position, the lap count and the clock the race
// writes into are the HUD's own, and the clock shows the race's time once it runs.
TEST_F(RaceScene, TheRaceScreensTextsArePublished) {
  game::ExtraTextGetter* texts = game::ExtraTextGetter::Instance.get();
  ASSERT_NE(texts, nullptr);
  EXPECT_EQ(texts->player1Position.get(), scene().Find("Txt_P1")->GetComponent<Text>());
  EXPECT_EQ(texts->lapPlayer1.get(), scene().Find("Txt_P1_Lap")->GetComponent<Text>());
  EXPECT_EQ(texts->timer.get(), scene().Find("Txt_Timer")->GetComponent<Text>());
  EXPECT_EQ(texts->player2Position.get(), nullptr) << "one player: no second player's texts";
}
