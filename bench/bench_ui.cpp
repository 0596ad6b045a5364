// What the UI costs per frame for a race HUD at 1280x720: a tree of 60 elements (21 of them
// texts) on a canvas made for 1920x1080.
//
//   ninja -C build-ui bench_ui && ./build-ui/bench/bench_ui
//
// - BM_UiLayout: UiLayout::Compute over the scene (µs per frame).
// - BM_UiLayoutAndRouting: Compute, then UiInputRouter::Route with the pointer sweeping over the
//   HUD and pressing a button every 30 frames (µs per frame).
// - BM_UiPaint: the UI pass of one frame on SDL's off-screen driver (unless SDL_VIDEODRIVER says
//   otherwise): clear, Canvas2D::Begin, UiPainter::Paint, End, then Renderer::Finish so the
//   rasterisation is inside the timing, and Window::Swap (ms per frame). The race timer label
//   changes every frame, as it does in a race (one line shaped per frame); the other labels
//   come from the shape cache.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiPainter.h"
#include "platform/render/Window.h"
#include "platform/text/FontSet.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiInputRouter.h"
#include "platform/ui/UiLayout.h"

using namespace platform;

namespace {

// Both sizes are 2/3 of the canvas's 1920x1080 reference, so the two axes share one scale.
// FrameInput also wraps its pointer sweep at kWidth.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// One benchmark's HUD with the engine that holds its scene. The timer is a borrowed pointer to a
// label in that scene, so it is good only while the scene stays loaded. The two counts are raised
// as the tree is built, and reach 60 and 21.
struct Hud {
  Engine engine;
  Text* timer = nullptr;
  int elements = 0;
  int texts = 0;
};

// Makes a fixed-size element. Both anchors and the pivot are the same point, so the size is taken
// as it is and pos is the offset between that point of the parent and the same point of the
// element: anchor {1, 0} with pos {-40, 40} sits 40 in from the parent's bottom right corner.
GameObject* Place(Scene& s, Hud& h, const char* name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  GameObject* o = s.CreateObject(name, &parent->transform());
  RectTransform* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  ++h.elements;
  return o;
}

Text* Label(Scene& s, Hud& h, GameObject* parent, const std::string& text, float size, TextAnchor align) {
  GameObject* o = s.CreateObject("Label", &parent->transform());
  RectTransform* rt = o->AddComponent<RectTransform>();
  // The anchors span the whole parent, so the label follows the parent's size and sizeDelta is a
  // difference from it: in a 420 wide cell the text gets 404.
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {-16, 0};
  Text* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  ++h.elements;
  ++h.texts;
  return t;
}

// The scene builder keeps a reference to the Hud, so the Hud lives on the heap, where its address
// survives the return. Load the scene once only: a second run of the builder would add to the same
// counts again.
std::unique_ptr<Hud> MakeHud() {
  auto hud = std::make_unique<Hud>();
  Hud& h = *hud;
  h.engine.RegisterScene("hud", [&h](Scene& s) {
    GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<Canvas>()->referenceResolution = {1920, 1080};
    ++h.elements;
    // Top bar: lap, position, timer, best lap.
    GameObject* bar = Place(s, h, "Bar", canvas, {0.5f, 1}, {0, -10}, {1800, 90});
    bar->AddComponent<Image>()->color = Vector4(0, 0, 0, 0.5f);
    const char* tops[] = {"Lap 2/3", "Pos 3/8", "0:00.00", "Best 0:41.27"};
    for (int i = 0; i < 4; ++i) {
      // Cells start at 20, 470, 920 and 1370, so the last one ends at 1790, inside the 1800 wide
      // bar.
      GameObject* cell = Place(s, h, "Cell", bar, {0, 0.5f}, {20.0f + 450.0f * i, 0}, {420, 80});
      Text* t = Label(s, h, cell, tops[i], 40, TextAnchor::MiddleLeft);
      if (i == 2) h.timer = t;
    }
    // Standings: eight rows of a badge and a name.
    GameObject* list = Place(s, h, "Standings", canvas, {0, 0.5f}, {20, 0}, {360, 520});
    list->AddComponent<Image>()->color = Vector4(0, 0, 0, 0.4f);
    for (int i = 0; i < 8; ++i) {
      // Rows are 58 high at a pitch of 63, which leaves gaps of 5. The eighth starts 451 below the
      // list's top and ends at 509, within its 520.
      GameObject* row = Place(s, h, "Row", list, {0, 1}, {10, -10.0f - 63.0f * i}, {340, 58});
      row->AddComponent<Image>()->color = Vector4(0.2f, 0.3f, 0.6f, 0.8f);
      GameObject* badge = Place(s, h, "Badge", row, {0, 0.5f}, {6, 0}, {46, 46});
      badge->AddComponent<Image>()->color = Vector4(1, 0.8f, 0.1f, 1);
      // The label spans the whole row, badge included, and right alignment keeps the short name
      // clear of the badge on the left.
      Label(s, h, row, std::to_string(i + 1) + ". Racer " + std::to_string(i + 1), 30, TextAnchor::MiddleRight);
    }
    // Speed gauge and power-up cool-down rings.
    GameObject* gauge = Place(s, h, "Gauge", canvas, {1, 0}, {-40, 40}, {360, 60});
    gauge->AddComponent<Image>()->color = Vector4(0.1f, 0.1f, 0.1f, 0.7f);
    GameObject* needle = Place(s, h, "Fill", gauge, {0, 0}, {0, 0}, {360, 60});
    Image* fill = needle->AddComponent<Image>();
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->SetFillAmount(0.6f);
    Label(s, h, gauge, "132 km/h", 36, TextAnchor::MiddleCenter);
    for (int i = 0; i < 3; ++i) {
      // The rings run leftwards from the corner with gaps of 20, and start at height 140, above
      // the gauge, which ends at 100.
      GameObject* ring = Place(s, h, "Power", canvas, {1, 0}, {-40.0f - 130.0f * i, 140}, {110, 110});
      Image* r = ring->AddComponent<Image>();
      r->type = ImageType::Filled;
      r->SetFillAmount(0.3f * static_cast<float>(i + 1));
      Place(s, h, "Icon", ring, {0.5f, 0.5f}, {0, 0}, {70, 70})->AddComponent<Image>();
    }
    // On-screen driving buttons and a pause button.
    const char* buttons[] = {"Left", "Right", "Boost", "Brake", "Pause"};
    for (int i = 0; i < 5; ++i) {
      GameObject* b = Place(s, h, buttons[i], canvas, {0, 0}, {40.0f + 190.0f * i, 40}, {170, 120});
      b->AddComponent<Image>()->color = Vector4(0.9f, 0.9f, 0.9f, 0.6f);
      // The listener is empty, so a click would add no work of its own to the timing.
      b->AddComponent<Button>()->onClick.AddListener([] {});
      Label(s, h, b, buttons[i], 34, TextAnchor::MiddleCenter);
    }
    // Countdown and message lines.
    GameObject* centre = Place(s, h, "Centre", canvas, {0.5f, 0.5f}, {0, 120}, {900, 200});
    Label(s, h, centre, "GO!", 96, TextAnchor::MiddleCenter);
    GameObject* msg = Place(s, h, "Message", canvas, {0.5f, 0.5f}, {0, -40}, {900, 60});
    Label(s, h, msg, "New record!", 40, TextAnchor::MiddleCenter);
    GameObject* tip = Place(s, h, "Tip", canvas, {0.5f, 0}, {0, 200}, {900, 50});
    Label(s, h, tip, "Collect stars to boost", 28, TextAnchor::MiddleCenter);
  });
  h.engine.LoadScene("hud");
  return hud;
}

// Turns a frame number at 60 frames a second into minutes, seconds and hundredths: frame 3725
// gives 6208 hundredths, shown as 1:02.08. Multiplying before the division keeps the fraction, and
// as each frame adds one or two hundredths, no two successive texts are equal.
std::string TimerText(long long frame) {
  char buf[32];
  const long long cs = frame * 100 / 60;
  std::snprintf(buf, sizeof buf, "%lld:%02lld.%02lld", cs / 6000, (cs / 100) % 60, cs % 100);
  return buf;
}

void FrameInput(Input& input, long long frame, double t) {
  const float x = static_cast<float>((frame * 7) % kWidth);
  const bool held = frame % 30 < 3;  // a short press every half second
  // While held, the pointer jumps to the Left button, which covers about 27 to 140 by 27 to 107
  // pixels at this scale. Otherwise it moves 7 pixels a frame at height 300 and wraps at the right
  // edge.
  input.SetPointer(held ? Vector2(120, 60) : Vector2(x, 300.0f), held);
  input.NewFrame(t);
}

void SetCounters(benchmark::State& state, const Hud& h) {
  state.counters["elements"] = h.elements;
  state.counters["texts"] = h.texts;
}

void BM_UiLayout(benchmark::State& state) {
  std::unique_ptr<Hud> h = MakeHud();
  UiLayout layout;
  for (auto _ : state) {
    layout.Compute(*h->engine.activeScene(), {kWidth, kHeight});
    // Using the result keeps the compiler from dropping work whose outcome is never read.
    benchmark::DoNotOptimize(layout.elements().data());
  }
  SetCounters(state, *h);
}
BENCHMARK(BM_UiLayout)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutAndRouting(benchmark::State& state) {
  std::unique_ptr<Hud> h = MakeHud();
  UiLayout layout;
  UiInputRouter router;
  Input& input = h->engine.input();
  long long frame = 0;
  for (auto _ : state) {
    // Time comes from the frame count, not a clock, so the input sequence is the same however fast
    // the machine runs.
    const double t = static_cast<double>(++frame) / 60.0;
    FrameInput(input, frame, t);
    // The router takes this frame's rectangles, so the layout has to be computed first.
    layout.Compute(*h->engine.activeScene(), {kWidth, kHeight});
    router.Route(*h->engine.activeScene(), input, layout, t);
    benchmark::DoNotOptimize(router.hovered());
  }
  SetCounters(state, *h);
}
BENCHMARK(BM_UiLayoutAndRouting)->Unit(benchmark::kMicrosecond);

void BM_UiPaint(benchmark::State& state) {
  // The last argument, 0, leaves a value that is already set alone. It has to come before the
  // window is created, when SDL picks its driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  // With vsync on, Swap could wait for the display and the figure would show its refresh rate
  // instead of the cost.
  options.vsync = false;
  options.msaa = 0;
  Created<Window> window = Window::Create(options);
  if (!window) {
    state.SkipWithError(window.error.c_str());
    return;
  }
  window->MakeCurrent();
  {
    // The inner scope destroys everything that draws before the window goes.
    Created<Renderer> renderer = Renderer::Create();
    Created<Canvas2D> canvas = Canvas2D::Create();
    if (!renderer || !canvas) {
      state.SkipWithError("the renderer or the UI pass could not be made");
      return;
    }
    // Declared before the painter, which keeps a pointer to it, so the fonts are destroyed after
    // it.
    FontSet fonts;
    if (!fonts.ok()) {
      state.SkipWithError(fonts.error().c_str());
      return;
    }
    std::unique_ptr<Hud> h = MakeHud();
    UiLayout layout;
    UiInputRouter router;
    UiPainter painter(&fonts);
    Input& input = h->engine.input();
    // The drawable size can differ from the size asked for, so layout and drawing both use what
    // the window reports.
    const int w = window->drawableWidth(), ht = window->drawableHeight();
    long long frame = 0;
    Environment env;
    for (auto _ : state) {
      const double t = static_cast<double>(++frame) / 60.0;
      // Set before layout and paint, so both see this frame's text.
      h->timer->text = TimerText(frame);
      FrameInput(input, frame, t);
      layout.Compute(*h->engine.activeScene(), {static_cast<float>(w), static_cast<float>(ht)});
      router.Route(*h->engine.activeScene(), input, layout, t);
      renderer->BeginFrame(w, ht);
      // A default camera and environment stand in for a race view; the UI pass then draws over the
      // result.
      renderer->DrawScene(Camera{}, env);
      canvas->Begin(w, ht);
      painter.Paint(*canvas, layout, &router);
      canvas->End();
      renderer->Finish();
      window->Swap();
    }
    SetCounters(state, *h);
    state.counters["draw_calls"] = canvas->drawCalls();
  }
}
// A frame here takes far longer than a layout, so a longer minimum time gathers enough of them for
// a steady mean.
BENCHMARK(BM_UiPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
