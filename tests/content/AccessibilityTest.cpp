// The player's accessibility choices as the game shows them: the text size of every caption,
// drawn by the windowed front end after the game applied the saved choice, across a restart and
// when the choice changes while a screen is open; the powers' and the police's effects under
// reduced motion.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <string>

#include "content/HudIcons.h"
#include "content/PowerContent.h"
#include "content/ReducedMotion.h"
#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SceneEnvironment.h"
#include "platform/render/WindowedRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "powers/CustomProjectile.h"
#include "powers/NitrosHandler.h"
#include "powers/PoliceCar.h"
#include "saves/Accessibility.h"
#include "saves/Keys.h"
#include "saves/PrefsStore.h"
#include "saves/Profile.h"
#include "saves/SaveStore.h"
#include "tests/platform/render/RenderFixture.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/ColourVision.h"

using namespace platform;
using testing_storage::TempDir;

namespace {

constexpr int kW = 640, kH = 360;

// A white caption in the middle of a black screen.
void BuildCaption(Scene& s) {
  Environment env;
  env.clearColor = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
  s.CreateObject("Sky")->AddComponent<SceneEnvironment>(env);
  GameObject* canvas = s.CreateObject("Canvas");
  canvas->AddComponent<Canvas>()->referenceResolution = Vector2(kW, kH);
  GameObject* label = s.CreateObject("Txt_Caption", &canvas->transform());
  auto* rt = label->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0.5f, 0.5f);
  rt->sizeDelta = Vector2(600, 200);
  auto* text = label->AddComponent<Text>();
  text->text = "Lap 1/3";
  text->fontSize = 40;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = Vector4(1.0f);
}

struct InkBox {
  int width = 0, height = 0;
};

// Draws the caption in a window and measures the box of its bright pixels; the width is 0 when
// no GL context can be had (`skipped` says why).
InkBox DrawCaption(Engine& engine, const std::string& shot, std::string& skipped) {
  testing_render::UseOffscreenVideoUnlessSet();
  engine.RegisterScene("caption", BuildCaption);
  EXPECT_TRUE(engine.LoadScene("caption"));
  WindowedOptions o;
  o.window.width = kW;
  o.window.height = kH;
  o.window.vsync = false;
  o.sound = false;
  o.frameTime = 1.0 / 60.0;
  o.screenshotPath = shot;
  o.screenshotFrames = 2;
  Created<WindowedRunner> made = WindowedRunner::Create(engine, o);
  if (!made) {
    skipped = made.error;
    return {};
  }
  testing_render::KeepGlDriverLibrariesLoaded();
  EXPECT_EQ(made.object->Run(), 0) << made.object->screenshotError();
  if (!made.object->fonts().ok()) {
    skipped = made.object->fonts().error();
    return {};
  }
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(shot.c_str(), &w, &h, &channels, 1);
  if (!data) return {};
  int minX = w, maxX = -1, minY = h, maxY = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (data[y * w + x] > 128) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  stbi_image_free(data);
  return maxX < 0 ? InkBox{} : InkBox{maxX - minX + 1, maxY - minY + 1};
}

}  // namespace

TEST(TextSize, TheLargestStepDrawsACaptionThirtyPercentLargerAfterARestartAndFollowsAChange) {
  TempDir dir;
  const std::string profile = dir.File("profile");
  {  // the first run: the player picks the largest text
    Engine engine(EngineConfig{1, true});
    ASSERT_EQ(game::OpenProfile(engine, profile, Synchronous::Normal), game::ProfileOpen::Opened);
    game::SaveStore::Of(engine).Save(game::keys::TextSize, 2);
  }
  Engine engine;
  engine.log().SetQuiet(true);
  ASSERT_EQ(game::OpenProfile(engine, profile, Synchronous::Normal), game::ProfileOpen::Opened);
  game::ApplyAccessibility(engine);
  std::string skipped;
  const InkBox largest = DrawCaption(engine, dir.File("largest.png"), skipped);
  if (!skipped.empty()) GTEST_SKIP() << skipped;
  ASSERT_GT(largest.width, 0);

  // Changed while the game runs: the settings save it and apply it.
  int heard = -1;
  game::AccessibilityChanged(engine).AddListener([&](const game::AccessibilityChoices& c) { heard = c.textSize; });
  game::SaveStore::Of(engine).Save(game::keys::TextSize, 0);
  game::ApplyAccessibility(engine);
  EXPECT_EQ(heard, 0);
  const InkBox normal = DrawCaption(engine, dir.File("normal.png"), skipped);
  ASSERT_GT(normal.width, 0);
  const double wider = static_cast<double>(largest.width) / normal.width;
  const double taller = static_cast<double>(largest.height) / normal.height;
  EXPECT_NEAR(wider, 1.3, 0.04) << largest.width << " px against " << normal.width;
  EXPECT_NEAR(taller, 1.3, 0.08) << largest.height << " px against " << normal.height;
}

// --- Reduced motion ----------------------------------------------------------------------------

namespace {

// The first track, watched (effects are drawn for someone watching, the default), after
// `prepare` has written what the race should read.
struct FirstTrack {
  explicit FirstTrack(const std::function<void(Engine&)>& prepare) {
    engine.log().SetQuiet(true);
    prepare(engine);
    EXPECT_GE(content::RegisterScenes(engine), 1);
    EXPECT_TRUE(engine.LoadScene("RaceTrack1_1"));
    engine.RunFrames(2);
  }
  Scene& scene() { return *engine.activeScene(); }
  Engine engine;
};

// The first track with the motion choice saved.
struct WatchedRace : FirstTrack {
  explicit WatchedRace(bool reducedMotion)
      : FirstTrack([=](Engine& e) { game::SaveStore::Of(e).Save(game::keys::ReducedMotion, reducedMotion); }) {}
  const game::PoliceCar* police() const {
    for (const auto& o : engine.activeScene()->objects())
      if (const auto* p = o->GetComponent<game::PoliceCar>()) return p;
    return nullptr;
  }
  // The effects of the storm, the two balls' hits, the police's arrival and its catch.
  std::vector<std::pair<std::string, TemplateRef>> Effects() {
    std::vector<std::pair<std::string, TemplateRef>> out;
    auto* powers = scene().FindObjectOfType<game::NitrosHandler>();
    if (!powers) return out;
    out.emplace_back("storm", powers->thorEffect);
    out.emplace_back("fire ball", content::FireHitBurst());
    GameObject* ball = scene().Instantiate(*powers->grenadeFreeze, Vector3(0.0f, 50.0f, 0.0f), math::Identity());
    out.emplace_back("freeze ball", ball->GetComponent<game::CustomProjectile>()->explodeEffect);
    if (const game::PoliceCar* p = police()) {
      out.emplace_back("police arrival", p->entryEffect);
      out.emplace_back("police lights", p->policeCaughtEffect);
    }
    return out;
  }
};

// The parts of an effect that can flash: particles whose light adds up where they overlap, or
// that start more opaque than a soft glow, and meshes drawn more opaque than that (the bolt), at
// any moment of the effect's first second.
std::vector<std::string> FlashingParts(Engine& engine, GameObject& effect) {
  std::vector<std::string> parts;
  for (const ParticleSystem* p : effect.GetComponentsInChildren<ParticleSystem>(true)) {
    const ParticleSettings& s = p->settings;
    float alpha = std::max(s.startColor.a.a, s.startColor.b.a);
    for (const Vector4& c : s.startColor.palette) alpha = std::max(alpha, c.a);
    if (s.blend == ParticleBlend::Additive || alpha > content::kCalmAlpha) parts.push_back(p->gameObject().name());
  }
  float brightest = 0.0f;
  std::vector<MeshRenderer*> meshes = effect.GetComponentsInChildren<MeshRenderer>(true);
  for (int frame = 0; frame < 60 && !meshes.empty(); ++frame) {
    engine.RunFrame(1.0 / 60.0);
    for (const MeshRenderer* m : meshes)
      if (m->enabled()) brightest = std::max(brightest, m->tint.a);
  }
  if (brightest > content::kCalmAlpha + 1e-4f) parts.push_back("a mesh at opacity " + std::to_string(brightest));
  return parts;
}

}  // namespace

TEST(ReducedMotion, ThePowersAndThePoliceFlashOnlyWhenTheChoiceIsOff) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    WatchedRace race(reduced);
    const auto effects = race.Effects();
    ASSERT_EQ(effects.size(), 5u);
    int flashing = 0;
    for (const auto& [name, effect] : effects) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(effect);
      GameObject* o = race.scene().Instantiate(*effect, Vector3(0.0f, 0.5f, 0.0f), math::Identity());
      const std::vector<std::string> parts = FlashingParts(race.engine, *o);
      if (reduced) {
        EXPECT_TRUE(parts.empty()) << parts.front();
      } else {
        flashing += parts.empty() ? 0 : 1;
      }
    }
    // Full motion: the storm's flash and bolt, both balls' bursts and the police lights.
    if (!reduced) {
      EXPECT_GE(flashing, 4);
    }
  }
}

TEST(ReducedMotion, ThePoliceLightsOverACaughtCarGlowSteadilyInsteadOfFlashing) {
  // The number of lit particles each frame over two seconds of a catch: flashing lights go dark
  // between pulses, steady ones keep about the same number lit.
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    WatchedRace race(reduced);
    const game::PoliceCar* police = race.police();
    ASSERT_NE(police, nullptr);
    GameObject* lights = race.scene().Instantiate(*police->policeCaughtEffect, Vector3(0.0f, 0.5f, 0.0f), math::Identity());
    std::vector<ParticleSystem*> systems = lights->GetComponentsInChildren<ParticleSystem>(true);
    ASSERT_FALSE(systems.empty());
    int fewest = 1 << 20, most = 0;
    for (int frame = 0; frame < 180; ++frame) {
      race.engine.RunFrame(1.0 / 60.0);
      if (frame < 60) continue;  // a second to light up
      int lit = 0;
      for (const ParticleSystem* p : systems) lit += p->particleCount();
      fewest = std::min(fewest, lit);
      most = std::max(most, lit);
    }
    if (reduced) {
      EXPECT_GT(fewest, 0);
      EXPECT_LE(most, 2 * fewest) << fewest << " to " << most << " lit";
    } else {
      EXPECT_GT(most, 2 * fewest) << "full motion flashes: " << fewest << " to " << most << " lit";
    }
  }
}

// --- Colour-safe palette -----------------------------------------------------------------------

namespace {

using PowerType = game::PowerPickUp::PowerType;

// The first track with the palette choice saved, the fire balls spent and the nitro held.
struct ColourRace : FirstTrack {
  explicit ColourRace(bool colourSafe)
      : FirstTrack([=](Engine& e) {
          game::SaveStore::Of(e).Save(game::keys::ColourSafe, colourSafe);
          game::PrefsStore::Of(e).SetInt(game::KindOf(PowerType::Fireball).countKey, 0);
          game::PrefsStore::Of(e).SetInt(game::KindOf(PowerType::Nitro).countKey, 3);
        }) {}
  GameObject* SpentMark(PowerType kind) {
    auto* powers = scene().FindObjectOfType<game::NitrosHandler>();
    return powers ? powers->powerSpentMarks[static_cast<std::size_t>(game::KindOf(kind).wheelImage)].get() : nullptr;
  }
  // The wrong-way sign, shown.
  GameObject* WrongWaySign() {
    GameObject* holder = scene().Find("WrongWay");
    if (!holder || holder->transform().childCount() == 0) return nullptr;
    GameObject* sign = &holder->transform().GetChild(0)->gameObject();
    sign->SetActive(true);
    engine.RunFrames(1);
    return sign;
  }
};

bool Shown(const GameObject* o) { return o && o->activeSelf(); }

GameObject* Child(GameObject& parent, const std::string& name) {
  for (Transform* c : parent.transform().children())
    if (c->gameObject().name() == name) return &c->gameObject();
  return nullptr;
}

}  // namespace

TEST(ColourSafe, ASpentPowerSlotWearsItsStrikeOnlyWithTheColourSafePalette) {
  for (const bool colourSafe : {false, true}) {
    SCOPED_TRACE(colourSafe ? "colour-safe" : "own colours");
    ColourRace race(colourSafe);
    GameObject* spent = race.SpentMark(PowerType::Fireball);
    GameObject* ready = race.SpentMark(PowerType::Nitro);
    ASSERT_TRUE(spent && ready);
    EXPECT_EQ(Shown(spent), colourSafe);
    EXPECT_FALSE(Shown(ready));
  }
}

TEST(ColourSafe, AFireBallPickedUpTakesTheStrikeOffItsSlot) {
  ColourRace race(true);
  auto* powers = race.scene().FindObjectOfType<game::NitrosHandler>();
  ASSERT_NE(powers, nullptr);
  ASSERT_TRUE(Shown(race.SpentMark(PowerType::Fireball)));
  powers->AddPower(PowerType::Fireball, 1);
  EXPECT_FALSE(Shown(race.SpentMark(PowerType::Fireball)));
}

TEST(ColourSafe, TheWrongWaySignIsFramedInYellowOnVermillionAndFollowsAChange) {
  ColourRace race(true);
  GameObject* sign = race.WrongWaySign();
  ASSERT_NE(sign, nullptr);
  GameObject* frame = Child(*sign, "WrongWayFrame");
  GameObject* plate = Child(*sign, "WrongWayPlate");
  ASSERT_TRUE(frame && plate);
  EXPECT_TRUE(Shown(frame));
  const Vector4 plateColour = plate->GetComponent<Image>()->color;
  const Vector4 frameColour = frame->GetComponent<Image>()->color;
  EXPECT_GT(testing_support::DeuteranopeContrast(plateColour, frameColour), 2.0f) << "the frame stands out from the plate";

  game::SaveStore::Of(race.engine).Save(game::keys::ColourSafe, false);
  game::ApplyAccessibility(race.engine);
  EXPECT_FALSE(Shown(frame)) << "the game's own sign again";
  EXPECT_EQ(plate->GetComponent<Image>()->sprite, content::hud_sprites::WrongWay);
}

TEST(AccessibilityChoices, EveryChoiceSurvivesARestartAndAFreshProfileHasNone) {
  TempDir dir;
  const std::string profile = dir.File("profile");
  auto read = [&] {
    Engine engine(EngineConfig{1, true});
    EXPECT_EQ(game::OpenProfile(engine, profile, Synchronous::Normal), game::ProfileOpen::Opened);
    return game::ReadAccessibility(engine);
  };
  const game::AccessibilityChoices fresh = read();
  EXPECT_EQ(fresh.textSize, 0);
  EXPECT_FALSE(fresh.colourSafe);
  EXPECT_FALSE(fresh.reducedMotion);
  {
    Engine engine(EngineConfig{1, true});
    ASSERT_EQ(game::OpenProfile(engine, profile, Synchronous::Normal), game::ProfileOpen::Opened);
    game::SaveStore& save = game::SaveStore::Of(engine);
    save.Save(game::keys::TextSize, 1);
    save.Save(game::keys::ColourSafe, true);
    save.Save(game::keys::ReducedMotion, true);
  }
  const game::AccessibilityChoices kept = read();
  EXPECT_EQ(kept.textSize, 1);
  EXPECT_TRUE(kept.colourSafe);
  EXPECT_TRUE(kept.reducedMotion);
}
