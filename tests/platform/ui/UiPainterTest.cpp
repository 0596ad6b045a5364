// Drawing the widgets through the UI pass on an off-screen GL context: rectangles where the
// layout puts them, button states, text alignment, filled images and sprites.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/UiPainter.h"
#include "platform/text/FontSet.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiInputRouter.h"
#include "platform/ui/UiLayout.h"
#include "tests/platform/render/RenderFixture.h"

using namespace platform;
using namespace testing_render;

namespace {

const Vector3 kBackground(0.0f, 0.0f, 0.0f);

// Each test calls Build to load a fresh scene, then Frame for every picture it wants, and judges
// the result from the pixels read back. The fonts and the painter are shared by the whole suite,
// so a test has to undo what it changes on them. The engine, layout, router and clock belong to
// one test.
class UiPainterTest : public GlTest {
 protected:
  static void SetUpTestSuite() {
    GlTest::SetUpTestSuite();
    fonts_ = std::make_unique<FontSet>();
  }
  // The painter holds a raw pointer to the fonts, so it goes first. Both go before the base class
  // tears down, the reverse of the order they were made in.
  static void TearDownTestSuite() {
    painter_.reset();
    fonts_.reset();
    GlTest::TearDownTestSuite();
  }
  void SetUp() override {
    GlTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before anything below goes on to use the painter.
    if (IsSkipped() || HasFatalFailure()) return;
    // Made by the first test that gets this far and kept for the rest. Without usable fonts the
    // painter gets a null pointer, and the text tests skip themselves on the same ok() check.
    if (!painter_) painter_ = std::make_unique<UiPainter>(fonts_->ok() ? fonts_.get() : nullptr);
    // Sprites registered by one test would otherwise still be found by name in the next.
    painter_->sprites().Clear();
  }

  // A scene with a canvas the size of the drawable, then what `build` adds.
  void Build(const std::function<void(Scene&, GameObject& canvas)>& build) {
    // The previous engine is dropped here, so a test that builds in a loop must take its widget
    // pointers anew from each call.
    engine_ = std::make_unique<Engine>();
    // The callback holds `build` by reference. That works because the scene is loaded before Build
    // returns; loading it again later would call through a dead reference.
    engine_->RegisterScene("ui", [&](Scene& s) {
      GameObject* canvas = s.CreateObject("Canvas");
      // With the reference resolution equal to the drawable, one canvas unit is one pixel, so the
      // tests can use the same numbers for layout and for pixel positions.
      canvas->AddComponent<Canvas>()->referenceResolution = {static_cast<float>(width()), static_cast<float>(height())};
      build(s, *canvas);
    });
    engine_->LoadScene("ui");
  }
  // Places a child by its lower-left corner, with y going up. For example, min {40, 60} and size
  // {100, 50} cover columns 40 to 139 and rows 60 to 109.
  static GameObject* Element(Scene& s, GameObject& parent, Vector2 min, Vector2 size) {
    GameObject* o = s.CreateObject("Element", &parent.transform());
    RectTransform* rt = o->AddComponent<RectTransform>();
    // Equal anchors mean nothing stretches with the parent, so sizeDelta is the size itself, and
    // the zero pivot makes anchoredPosition the lower-left corner.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = min;
    rt->sizeDelta = size;
    return o;
  }

  // Routes one frame of pointer input (`pointer` held or not) and draws the UI over a black frame.
  PixelImage Frame(Vector2 pointer = {-100, -100}, bool held = false) {
    // The order matters: the pointer is set before the input frame starts, the layout is computed
    // before the router looks for what lies under the pointer, and painting comes last because it
    // reads both. The default pointer is off the screen and so hovers over nothing.
    Input& input = engine_->input();
    input.SetPointer(pointer, held);
    // The clock carries on across calls, and across a second Build in the same test, so the input
    // and the router see time move forward.
    now_ += 1.0 / 60.0;
    input.NewFrame(now_);
    const Vector2 screen(static_cast<float>(width()), static_cast<float>(height()));
    layout_.Compute(*engine_->activeScene(), screen);
    router_.Route(*engine_->activeScene(), input, layout_, now_);
    Environment env;
    env.clearColor = Vector4(kBackground, 1.0f);
    renderer().BeginFrame(width(), height());
    // Only a camera and an environment are given, so the widgets are painted over plain black and
    // every bright pixel comes from the UI.
    renderer().DrawScene(Camera{}, env);
    canvas().Begin(width(), height());
    // The painter is given the router as well as the layout so that buttons can be coloured by the
    // hover and press state found this frame.
    painter_->Paint(canvas(), layout_, &router_);
    canvas().End();
    return Read();
  }

  // Pixels brighter than the black background inside [x0, x1) x [y0, y1), and in the whole frame.
  struct Ink {
    int inside = 0, total = 0;
    // With no ink inside the box these stay at their extremes, so a test should check `inside`
    // before it relies on them.
    int minX = 1 << 30, maxX = -1;
  };
  // Equal `inside` and `total` prove that nothing was drawn outside the box. The column limits
  // follow only the ink inside it. Callers that want just the total pass a dummy box such as 0, 0,
  // 1, 1.
  static Ink Count(const PixelImage& img, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) {
        const Rgb p = PixelAt(img, x, y);
        // A pixel counts as ink from a channel sum of 24, so (8, 8, 8) counts and (8, 8, 7) does
        // not. Very faint edge pixels are left out.
        if (p.r + p.g + p.b < 24) continue;
        ++ink.total;
        if (x >= x0 && x < x1 && y >= y0 && y < y1) {
          ++ink.inside;
          ink.minX = std::min(ink.minX, x);
          ink.maxX = std::max(ink.maxX, x);
        }
      }
    return ink;
  }

  inline static std::unique_ptr<FontSet> fonts_;
  inline static std::unique_ptr<UiPainter> painter_;
  std::unique_ptr<Engine> engine_;
  UiLayout layout_;
  UiInputRouter router_;
  double now_ = 0.0;
};

}  // namespace

TEST_F(UiPainterTest, AButtonIsDrawnAtItsRectangleAndNowhereElse) {
  Build([](Scene& s, GameObject& c) {
    GameObject* o = Element(s, c, {40, 60}, {100, 50});
    o->AddComponent<Image>()->color = Vector4(1, 0, 0, 1);
    o->AddComponent<Button>();
  });
  const PixelImage img = Frame();
  // The centre, then a point one pixel in from each of two opposite corners, which catches a
  // rectangle that is shifted or flipped vertically.
  EXPECT_LT(ColorDistance(PixelAt(img, 90, 85), Rgb{255, 0, 0}), 3.0);
  EXPECT_LT(ColorDistance(PixelAt(img, 41, 61), Rgb{255, 0, 0}), 3.0);
  EXPECT_LT(ColorDistance(PixelAt(img, 138, 108), Rgb{255, 0, 0}), 3.0);
  const Ink ink = Count(img, 40, 60, 140, 110);
  // The count can be exact, 5000 pixels, because the rectangle lies on whole pixels and has no
  // blended edge.
  EXPECT_EQ(ink.inside, 100 * 50);
  EXPECT_EQ(ink.total, ink.inside) << "nothing drawn outside the button";
}

TEST_F(UiPainterTest, ButtonStatesAreDrawnInDifferentColours) {
  Button* button = nullptr;
  Build([&](Scene& s, GameObject& c) {
    GameObject* o = Element(s, c, {40, 60}, {100, 50});
    // The red stays below 1 so that the hover colour has room to come out brighter than the normal
    // one.
    o->AddComponent<Image>()->color = Vector4(0.8f, 0.1f, 0.1f, 1);
    button = o->AddComponent<Button>();
  });
  const Vector2 over(90, 85);
  const Rgb normal = PixelAt(Frame(), 90, 85);
  const Rgb hover = PixelAt(Frame(over, false), 90, 85);
  const Rgb pressed = PixelAt(Frame(over, true), 90, 85);
  // Releases the pointer before the button is disabled, so the last colour is not read while the
  // press from the previous frame is still held.
  Frame(over, false);
  button->interactable = false;
  const Rgb disabled = PixelAt(Frame(over, false), 90, 85);
  // All six pairs must be clearly apart; the brightness checks afterwards fix the direction of
  // each change against the normal state.
  const std::array<Rgb, 4> states{normal, hover, pressed, disabled};
  for (std::size_t i = 0; i < states.size(); ++i)
    for (std::size_t j = i + 1; j < states.size(); ++j)
      EXPECT_GT(ColorDistance(states[i], states[j]), 10.0) << "states " << i << " and " << j;
  EXPECT_GT(hover.Luma(), normal.Luma());
  EXPECT_LT(pressed.Luma(), normal.Luma());
  EXPECT_LT(disabled.Luma(), normal.Luma()) << "half transparent over black";
}

TEST_F(UiPainterTest, TextIsDrawnInsideItsRectangleAtItsAlignment) {
  if (!fonts_->ok()) GTEST_SKIP() << fonts_->error();
  const int x0 = 20, y0 = 80, w = 280, h = 60;
  struct Case {
    const char* text;
    TextAnchor alignment;
    bool needsArabic;
  };
  // The Arabic cases run under the same limits as the Latin ones: the alignment names a side of
  // the box, whatever direction the script is written in.
  for (const Case& c : {Case{"Lap 1/3", TextAnchor::MiddleLeft, false}, Case{"Lap 1/3", TextAnchor::MiddleRight, false},
                        Case{"Lap 1/3", TextAnchor::MiddleCenter, false},
                        Case{"\xD8\xA7\xD9\x84\xD9\x84\xD9\x81\xD8\xA9 3", TextAnchor::MiddleRight, true},
                        Case{"\xD8\xA7\xD9\x84\xD9\x84\xD9\x81\xD8\xA9 3", TextAnchor::MiddleLeft, true}}) {
    SCOPED_TRACE(std::string(c.text) + " alignment " + std::to_string(static_cast<int>(c.alignment)));
    // A machine without an Arabic face passes over these cases and still runs the others.
    if (c.needsArabic && fonts_->FaceForScript(FontScript::Arabic) < 0) continue;
    Text* text = nullptr;
    Build([&](Scene& s, GameObject& canvasObject) {
      text = Element(s, canvasObject, {float(x0), float(y0)}, {float(w), float(h)})->AddComponent<Text>();
      text->text = c.text;
      text->fontSize = 28;
      text->alignment = c.alignment;
    });
    const PixelImage img = Frame();
    const Ink ink = Count(img, x0, y0, x0 + w, y0 + h);
    // Fatal, because the column limits checked below mean nothing when no letter was drawn.
    ASSERT_GT(ink.inside, 100) << "the letters cover pixels";
    EXPECT_EQ(ink.total, ink.inside) << "nothing outside the text's rectangle";
    // Relies on TextAnchor running left, centre, right within each row, so the remainder is 0, 1
    // or 2 for the column.
    const int column = static_cast<int>(c.alignment) % 3;
    if (column == 0) {
      // The box spans columns 20 to 299. The ink must start by column 25, which leaves at most
      // five empty columns for the space beside the first letter, and end before the middle at
      // 160. The right-aligned branch mirrors this with column 294.
      EXPECT_LT(ink.minX, x0 + 6);
      EXPECT_LT(ink.maxX, x0 + w / 2);
    } else if (column == 2) {
      EXPECT_GT(ink.maxX, x0 + w - 7);
      EXPECT_GT(ink.minX, x0 + w / 2);
    } else {
      EXPECT_NEAR((ink.minX + ink.maxX) / 2, x0 + w / 2, 4);
    }
  }
  // A label that does not change is shaped once.
  const std::uint64_t misses = painter_->shapeCache()->misses();
  Frame();
  Frame();
  EXPECT_EQ(painter_->shapeCache()->misses(), misses);
}

// An interface in a right-to-left language swaps left and right alignment, the way its layout
// mirrors the screen: a label that starts at its box's left edge starts at the right edge.
TEST_F(UiPainterTest, ARightToLeftInterfaceSwapsLeftAndRightAlignment) {
  if (!fonts_->ok()) GTEST_SKIP() << fonts_->error();
  const int x0 = 20, y0 = 80, w = 280, h = 60;
  for (TextAnchor alignment : {TextAnchor::MiddleLeft, TextAnchor::MiddleRight}) {
    Build([&](Scene& s, GameObject& canvasObject) {
      Text* text = Element(s, canvasObject, {float(x0), float(y0)}, {float(w), float(h)})->AddComponent<Text>();
      // The label is Latin, so the swap can only come from the painter's option and not from the
      // direction of the text.
      text->text = "Lap 1/3";
      text->fontSize = 28;
      text->alignment = alignment;
    });
    // Switched on for this one frame only. The option lives on the shared painter and would flip
    // the text of later tests if it stayed set.
    painter_->options().rightToLeft = true;
    const PixelImage img = Frame();
    painter_->options().rightToLeft = false;
    const Ink ink = Count(img, x0, y0, x0 + w, y0 + h);
    ASSERT_GT(ink.inside, 100);
    if (alignment == TextAnchor::MiddleLeft) {
      EXPECT_GT(ink.maxX, x0 + w - 7) << "left-aligned ends at the right edge";
      EXPECT_GT(ink.minX, x0 + w / 2);
    } else {
      EXPECT_LT(ink.minX, x0 + 6) << "right-aligned starts at the left edge";
    }
  }
}

// A label too long for its box wraps where the box has room for two lines and shrinks where it
// has room for one, so its letters stay inside the box either way.
TEST_F(UiPainterTest, ALongLabelWrapsOrShrinksIntoItsBox) {
  if (!fonts_->ok()) GTEST_SKIP() << fonts_->error();
  struct Case {
    int w, h;
    bool twoLines;
  };
  // The first box is narrow but 80 high, so two lines fit at full size. The second is only 30
  // high, so the label has to shrink to stay on one line.
  for (const Case& c : {Case{150, 80, true}, Case{200, 30, false}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    const int x0 = 20, y0 = 60;
    Build([&](Scene& s, GameObject& canvasObject) {
      Text* text = Element(s, canvasObject, {float(x0), float(y0)}, {float(c.w), float(c.h)})->AddComponent<Text>();
      text->text = "Upgrade Upgrade";
      text->fontSize = 28;
      text->alignment = TextAnchor::MiddleCenter;
    });
    const PixelImage img = Frame();
    const Ink ink = Count(img, x0, y0, x0 + c.w, y0 + c.h);
    ASSERT_GT(ink.inside, 100);
    EXPECT_EQ(ink.total, ink.inside) << "nothing outside the text's rectangle";
    // Two lines of the word cover about twice the rows of one.
    int rows = 0;
    // Counts the rows that hold any ink, with the same threshold of 24 as Count, and leaves a row
    // at its first lit pixel.
    for (int y = y0; y < y0 + c.h; ++y) {
      bool any = false;
      for (int x = x0; x < x0 + c.w && !any; ++x) {
        const Rgb p = PixelAt(img, x, y);
        any = p.r + p.g + p.b >= 24;
      }
      rows += any ? 1 : 0;
    }
    if (c.twoLines) EXPECT_GT(rows, 40);
    else EXPECT_LT(rows, 30);
  }
}

TEST_F(UiPainterTest, RichTextColoursPartsOfALine) {
  if (!fonts_->ok()) GTEST_SKIP() << fonts_->error();
  Build([&](Scene& s, GameObject& canvasObject) {
    Text* t = Element(s, canvasObject, {20, 80}, {280, 60})->AddComponent<Text>();
    t->text = "<color=#00ff00>GO</color> <b>GO</b>";
    t->fontSize = 32;
    t->alignment = TextAnchor::MiddleLeft;
  });
  const PixelImage img = Frame();
  int green = 0, white = 0, split = 0;
  for (int x = 20; x < 300; ++x)
    for (int y = 80; y < 140; ++y) {
      const Rgb p = PixelAt(img, x, y);
      // Green needs little red and white needs all three channels high, so the dim blended pixels
      // at the letter edges fall in neither group.
      if (p.g > 200 && p.r < 60) ++green, split = std::max(split, x);
      if (p.r > 200 && p.g > 200 && p.b > 200) {
        ++white;
        EXPECT_GT(x, split) << "the white word comes after the green one";
      }
    }
  EXPECT_GT(green, 50);
  EXPECT_GT(white, 50) << "the tags are not drawn as text and <b> keeps the base colour";
}

TEST_F(UiPainterTest, ATextShadowFallsBelowAndRightOfTheLetters) {
  if (!fonts_->ok()) GTEST_SKIP() << fonts_->error();
  for (const char* label : {"LAP", "<color=#ffffff>1</color>/3"}) {  // one run, and several
    SCOPED_TRACE(label);
    Build([&](Scene& s, GameObject& canvasObject) {
      Text* t = Element(s, canvasObject, {40, 80}, {240, 80})->AddComponent<Text>();
      t->text = label;
      t->fontSize = 48;
      t->alignment = TextAnchor::MiddleCenter;
      t->shadowColor = Vector4(1, 0, 0, 1);  // red, to tell it from the white letters
      // The y axis points up, so -4 moves the shadow down.
      t->shadowOffset = Vector2(4, -4);
    });
    const PixelImage img = Frame();
    int red = 0, white = 0;
    long redX = 0, redY = 0, whiteX = 0, whiteY = 0;
    // The scan reaches 20 pixels past the text box on every side, so a shadow that falls outside
    // the box is still counted.
    for (int y = 60; y < 180; ++y)
      for (int x = 20; x < 300; ++x) {
        const Rgb p = PixelAt(img, x, y);
        if (p.r > 200 && p.g < 60 && p.b < 60) ++red, redX += x, redY += y;
        if (p.r > 200 && p.g > 200 && p.b > 200) ++white, whiteX += x, whiteY += y;
      }
    // Also keeps the averages below from dividing by zero.
    ASSERT_GT(red, 30);
    ASSERT_GT(white, 30);
    // Compares the average positions of the two colours. The white letters hide part of the red,
    // so only one pixel of difference is asked for and not the full offset of four.
    EXPECT_GT(static_cast<double>(redX) / red, static_cast<double>(whiteX) / white + 1.0) << "to the right";
    EXPECT_LT(static_cast<double>(redY) / red, static_cast<double>(whiteY) / white - 1.0) << "and below (y up)";
  }
}

TEST_F(UiPainterTest, FilledImagesCoverTheirFillAmount) {
  // The covered part follows from the amount: 0.25 of the 200 width is 50, taken from the right
  // for origin 1, which gives columns 210 to 259. 0.3 of the 100 height is 30 rows up from the
  // bottom, 40 to 69.
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    int x0, y0, x1, y1;  // the part that should be covered
  };
  // The image is 200 x 100 at (60, 40).
  for (const Case& c : {Case{FillMethod::Horizontal, 0, 0.5f, 60, 40, 160, 140},
                        Case{FillMethod::Horizontal, 1, 0.25f, 210, 40, 260, 140},
                        Case{FillMethod::Vertical, 0, 0.3f, 60, 40, 260, 70},
                        Case{FillMethod::Vertical, 1, 0.5f, 60, 90, 260, 140}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin));
    Build([&](Scene& s, GameObject& canvasObject) {
      Image* img = Element(s, canvasObject, {60, 40}, {200, 100})->AddComponent<Image>();
      img->type = ImageType::Filled;
      img->fillMethod = c.method;
      img->fillOrigin = c.origin;
      img->SetFillAmount(c.amount);
    });
    const PixelImage frame = Frame();
    const Ink ink = Count(frame, c.x0, c.y0, c.x1, c.y1);
    // Allows for rounding at the moving edge: 400 pixels are two rows or four columns of this
    // image. The next check is exact, so only missing pixels are forgiven, never ones outside the
    // part.
    EXPECT_NEAR(ink.inside, (c.x1 - c.x0) * (c.y1 - c.y0), 200 * 2);
    EXPECT_EQ(ink.total, ink.inside);
  }
}

TEST_F(UiPainterTest, SpritesAreDrawnByNameAndUnknownNamesDrawTheColour) {
  const std::vector<std::uint8_t> green = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
  ASSERT_EQ(painter_->sprites().Register("flag", 2, 2, green), "");
  Image* image = nullptr;
  Build([&](Scene& s, GameObject& c) {
    image = Element(s, c, {40, 60}, {100, 50})->AddComponent<Image>();
    // White leaves the sprite's own green unchanged, and is easy to tell from it once the colour
    // is drawn alone.
    image->color = Vector4(1, 1, 1, 1);
    image->sprite = "flag";
  });
  EXPECT_LT(ColorDistance(PixelAt(Frame(), 90, 85), Rgb{0, 255, 0}), 3.0);
  // Changing the name on the live widget is enough; the next Frame picks it up without a new
  // Build.
  image->sprite = "no such sprite";
  EXPECT_LT(ColorDistance(PixelAt(Frame(), 90, 85), Rgb{255, 255, 255}), 3.0);
}

TEST_F(UiPainterTest, SliderAndToggleShowTheirValues) {
  Slider* slider = nullptr;
  Toggle* toggle = nullptr;
  Build([&](Scene& s, GameObject& c) {
    slider = Element(s, c, {40, 150}, {200, 20})->AddComponent<Slider>();
    toggle = Element(s, c, {40, 40}, {60, 60})->AddComponent<Toggle>();
  });
  // The expected colours are read from the painter's options, so a change of palette does not
  // break the test.
  const Rgb fill = ToRgb(Vector3(painter_->options().sliderFill));
  const Rgb check = ToRgb(Vector3(painter_->options().toggleCheck));
  slider->SetValue(0.25f);
  PixelImage img = Frame();
  // The slider covers columns 40 to 239, so at 0.25 the fill ends near column 90: column 50 is
  // inside it and column 200 is not until the value reaches 1. The toggle is sampled at its centre
  // and starts out on.
  EXPECT_LT(ColorDistance(PixelAt(img, 50, 160), fill), 3.0);
  EXPECT_GT(ColorDistance(PixelAt(img, 200, 160), fill), 30.0);
  EXPECT_LT(ColorDistance(PixelAt(img, 70, 70), check), 3.0) << "on";
  slider->SetValue(1.0f);
  toggle->SetIsOn(false);
  img = Frame();
  EXPECT_LT(ColorDistance(PixelAt(img, 200, 160), fill), 3.0);
  EXPECT_GT(ColorDistance(PixelAt(img, 70, 70), check), 30.0) << "off";
}

TEST_F(UiPainterTest, TheFocusedWidgetWearsACrispAmberRingAndOnlyIt) {
  Button* first = nullptr;
  Button* second = nullptr;
  EventSystem* events = nullptr;
  Build([&](Scene& s, GameObject& c) {
    GameObject* a = Element(s, c, {40, 60}, {100, 50});
    a->AddComponent<Image>()->color = Vector4(0.2f, 0.2f, 0.8f, 1);
    first = a->AddComponent<Button>();
    GameObject* b = Element(s, c, {200, 60}, {100, 50});
    b->AddComponent<Image>()->color = Vector4(0.2f, 0.2f, 0.8f, 1);
    second = b->AddComponent<Button>();
    GameObject* es = s.CreateObject("EventSystem");
    events = es->AddComponent<EventSystem>();
    es->AddComponent<StandaloneInputModule>();
  });
  const Rgb amber = ToRgb(Vector3(painter_->options().focusRing));
  // The outer edge is 110 x 60 and the inner edge 104 x 54, so the ring has 6600 - 5616 = 984
  // pixels.
  const int ringPixels = (100 + 4 + 6) * (50 + 4 + 6) - (100 + 4) * (50 + 4);  // 3 px wide, 2 px out

  // Nothing selected: the two buttons and nothing else.
  EXPECT_EQ(Count(Frame(), 0, 0, 1, 1).total, 2 * 100 * 50);

  events->SetSelectedGameObject(&first->gameObject());
  PixelImage img = Frame();
  // The button covers columns 40 to 139 and rows 60 to 109. Past the two-pixel gap the ring takes
  // columns 35 to 37 and 142 to 144, and rows 55 to 57 and 112 to 114.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{35, 85}, {37, 85}, {90, 56}, {90, 113}, {144, 57}})
    EXPECT_LT(ColorDistance(PixelAt(img, x, y), amber), 3.0) << x << "," << y;
  // Columns 38 and 39 are the gap, column 34 and row 115 lie just beyond the ring, and column 196
  // is where the second button's ring would be.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{38, 85}, {39, 85}, {34, 85}, {196, 85}, {90, 115}})
    EXPECT_EQ(PixelAt(img, x, y).r + PixelAt(img, x, y).g, 0) << x << "," << y << " is outside the ring";
  EXPECT_EQ(Count(img, 0, 0, 1, 1).total, 2 * 100 * 50 + ringPixels) << "whole pixels: no blurred edge";

  events->SetSelectedGameObject(&second->gameObject());
  img = Frame();
  EXPECT_LT(ColorDistance(PixelAt(img, 196, 85), amber), 3.0) << "the ring follows the selection";
  EXPECT_EQ(PixelAt(img, 37, 85).r, 0);

  second->interactable = false;  // a button that cannot be pressed shows no focus
  // Back to the two buttons alone: the disabled one is dimmer but still bright enough to count as
  // ink.
  EXPECT_EQ(Count(Frame(), 0, 0, 1, 1).total, 2 * 100 * 50);
}
