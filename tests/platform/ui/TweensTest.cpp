// Tweens: easing curves, timing in game and real time, delays, loops, completion, chains, and
// tweens whose targets go away or are cancelled in the middle of a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"

using namespace platform;

namespace {

// Starts tweens on a small scene, runs a known number of engine frames and reads what they left
// behind: positions, values passed to callbacks, completion counts and the list of running tweens.
// The curve test alone needs no engine and calls EaseValue directly. The others follow one order:
// build a Stage, start the tween, let frames pass, then check. Time moves in steps of a sixtieth
// of a second, so 30 frames are half a second of unscaled time. Where a tween has to be over, the
// frame count reaches or passes its nominal length.
constexpr double kFrame = 1.0 / 60.0;

// The scene builder captures this and fills the three pointers. A load outside a frame runs at
// once, so they are set when the constructor returns; a moved or copied Stage would leave the
// builder with the old address.
struct Stage {
  Engine engine;
  Tweens* tweens = nullptr;
  RectTransform* panel = nullptr;
  GameObject* box = nullptr;
  Stage() {
    engine.RegisterScene("ui", [this](Scene& s) {
      tweens = s.CreateObject("Tweens")->AddComponent<Tweens>();
      panel = s.CreateObject("Panel")->AddComponent<RectTransform>();
      box = s.CreateObject("Box");
    });
    engine.LoadScene("ui");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }
};

}  // namespace

TEST(Tweens, EveryEaseStartsAtZeroAndEndsAtOne) {
  // The list is kept by hand, so a new ease is covered only once it is added here.
  const Ease all[] = {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                      Ease::OutCubic, Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine,
                      Ease::InBack, Ease::OutBack, Ease::InOutBack, Ease::OutBounce, Ease::OutElastic};
  for (Ease e : all) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(EaseValue(e, -2.0f), 0.0f, 1e-5f);  // progress is held to 0..1
    EXPECT_NEAR(EaseValue(e, 3.0f), 1.0f, 1e-5f);
  }
  struct Case {
    Ease ease;
    float t, expected;
  };
  // InQuad at half way is 0.5 * 0.5 = 0.25 and OutQuad its mirror, 1 - 0.25 = 0.75. The in-out
  // curves cross their middle at 0.5. OutBounce first touches the end at 1 / 2.75, long before its
  // progress is over.
  const Case cases[] = {{Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},  {Ease::OutQuad, 0.5f, 0.75f},
                        {Ease::InOutQuad, 0.5f, 0.5f},    {Ease::InOutCubic, 0.5f, 0.5f}, {Ease::InOutSine, 0.5f, 0.5f},
                        {Ease::OutBounce, 1.0f / 2.75f, 1.0f}};
  for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f) << static_cast<int>(c.ease);
  // Progress is clamped but the result must not be: the Back curves have to leave 0..1 between
  // their ends. The start values 0 and 1 lie inside the limits, so the samples alone can pass the
  // checks.
  float top = 0.0f, bottom = 1.0f;
  for (int i = 0; i <= 100; ++i) {
    top = std::max(top, EaseValue(Ease::OutBack, i / 100.0f));
    bottom = std::min(bottom, EaseValue(Ease::InBack, i / 100.0f));
  }
  EXPECT_GT(top, 1.05f) << "OutBack overshoots";
  EXPECT_LT(bottom, -0.05f) << "InBack pulls back first";
}

TEST(Tweens, AMoveRunsItsDurationEndsExactlyAndCompletesOnce) {
  Stage s;
  s.panel->anchoredPosition = Vector2(-400, 0);
  int done = 0;
  const std::uint64_t id = s.tweens->Move(*s.panel, Vector2(0, 100), 1.0f).SetOnComplete([&] { ++done; }).id();
  s.Frames(30);
  // At an even pace one frame moves x by 400 / 60, about 6.7, so a tolerance of 1 also catches a
  // tween that is a frame early or late.
  EXPECT_NEAR(s.panel->anchoredPosition.x, -200, 1.0f);
  EXPECT_NEAR(s.panel->anchoredPosition.y, 50, 0.5f);
  EXPECT_TRUE(s.tweens->IsRunning(id));
  EXPECT_TRUE(s.tweens->IsTweening(s.panel->gameObject()));
  // This makes 61 frames for a 60-frame tween; the spare one absorbs rounding in the summed frame
  // times. The exact comparison below needs the last step to land on the end value itself.
  s.Frames(31);
  EXPECT_EQ(s.panel->anchoredPosition, Vector2(0, 100));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(s.tweens->IsRunning(id));
  s.Frames(10);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(s.tweens->activeCount(), 0);
}

TEST(Tweens, GameTimeStopsAtTimeScaleZeroRealTimeDoesNot) {
  Stage s;
  float scaled = 0.0f, unscaled = 0.0f;
  s.tweens->Value(0, 1, 0.5f, [&](float v) { scaled = v; });
  s.tweens->Value(0, 1, 0.5f, [&](float v) { unscaled = v; }).SetUnscaledTime();
  s.engine.time().SetTimeScale(0.0f);
  s.Frames(15);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_NEAR(unscaled, 0.5f, 0.02f);
  s.engine.time().SetTimeScale(1.0f);
  // The scaled tween still has its whole half second to go, exactly these 30 frames, so it must
  // have gained and lost nothing while time stood still.
  s.Frames(30);
  EXPECT_EQ(scaled, 1.0f);
  EXPECT_EQ(unscaled, 1.0f);
}

TEST(Tweens, TheStartValueIsReadWhenTheDelayIsOver) {
  Stage s;
  s.tweens->MoveLocal(*s.box, Vector3(10, 0, 0), 0.5f).SetDelay(0.5f);
  s.Frames(15);
  EXPECT_EQ(s.box->transform().localPosition(), Vector3(0.0f)) << "nothing moves during the delay";
  s.box->transform().SetLocalPosition({4, 0, 0});  // moved by someone else meanwhile
  // Frame 31 is just past the 30-frame delay. Starting from 4, x is slightly above 4; a start
  // value of 0 read at creation would put it well below.
  s.Frames(16);
  EXPECT_GT(s.box->transform().localPosition().x, 4.0f) << "the tween starts from where the box is";
  EXPECT_LT(s.box->transform().localPosition().x, 7.5f);
  s.Frames(30);
  EXPECT_EQ(s.box->transform().localPosition(), Vector3(10, 0, 0));
}

TEST(Tweens, PingPongAndLoopPasses) {
  Stage s;
  std::vector<float> seen;
  int done = 0;
  // One extra pass means out and back, 15 frames each, and the two passes together count as a
  // single completion.
  s.tweens->Value(0, 10, 0.25f, [&](float v) { seen.push_back(v); }).SetLoop(TweenLoop::PingPong, 1).SetOnComplete([&] { ++done; });
  s.Frames(40);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 0.0f) << "a ping-pong with one extra pass ends where it began";
  EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 9.0f);
  EXPECT_EQ(done, 1);

  float v = -1.0f;
  const std::uint64_t forever = s.tweens->Value(0, 1, 0.1f, [&](float x) { v = x; }).SetLoop(TweenLoop::Loop).id();
  s.Frames(100);
  EXPECT_TRUE(s.tweens->IsRunning(forever));
  // The start value of -1 lies outside the range, so this also proves that the endless loop called
  // its update.
  EXPECT_GE(v, 0.0f);
  EXPECT_LE(v, 1.0f);
}

TEST(Tweens, CancelStopsOrCompletesAndGoneTargetsEndSilently) {
  Stage s;
  int done = 0;
  const std::uint64_t a = s.tweens->ScaleLocal(*s.box, Vector3(2.0f), 1.0f).SetOnComplete([&] { ++done; }).id();
  s.Frames(30);
  // Completing on cancel takes effect within the call: the end scale and the callback are checked
  // with no frame in between.
  EXPECT_TRUE(s.tweens->Cancel(a, true));
  EXPECT_EQ(s.box->transform().localScale(), Vector3(2.0f));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(s.tweens->Cancel(a));

  s.tweens->MoveLocal(*s.box, Vector3(5, 0, 0), 1.0f).SetOnComplete([&] { ++done; });
  s.tweens->RotateLocal(*s.box, math::Euler({0, 90, 0}), 1.0f).SetOnComplete([&] { ++done; });
  s.Frames(10);
  EXPECT_EQ(s.tweens->CancelAll(*s.box), 2);
  const Vector3 held = s.box->transform().localPosition();
  // Seventy frames outlast both cancelled tweens, so a late move or callback would show. The count
  // stays at the 1 from the completed cancel above.
  s.Frames(70);
  EXPECT_EQ(s.box->transform().localPosition(), held);
  EXPECT_EQ(done, 1);

  // An image faded out while its object is destroyed: the tween ends without its callback.
  GameObject* icon = s.engine.activeScene()->CreateObject("Icon");
  Image* img = icon->AddComponent<Image>();
  s.tweens->Color(*img, Vector4(1, 1, 1, 0), 1.0f).SetOnComplete([&] { ++done; });
  s.Frames(5);
  EXPECT_LT(img->color.a, 1.0f);
  s.engine.activeScene()->Destroy(icon);
  s.Frames(70);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(s.tweens->activeCount(), 0);
}

TEST(Tweens, RotationsTakeTheShortArcAndReachTheirEnd) {
  Stage s;
  s.box->transform().SetLocalRotation(math::Euler({0, 170, 0}));
  s.tweens->RotateLocal(*s.box, math::Euler({0, -170, 0}), 0.5f);
  s.Frames(15);
  // Halfway along the short way round (20 degrees through 180), not the long way through 0.
  EXPECT_NEAR(std::abs(s.box->transform().localEulerAngles().y), 180.0f, 2.0f);
  s.Frames(20);
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(std::abs(glm::dot(s.box->transform().localRotation(), math::Euler({0, -170, 0}))), 1.0f, 1e-5f);
}

TEST(Tweens, ChainsStepOnceAFrameAndSelfCancelIsSafe) {
  Stage s;
  std::vector<std::uint64_t> frames;
  std::function<void(int)> step = [&](int left) {
    frames.push_back(s.engine.time().frameCount());
    // A tween of zero length with no update serves as a wait for the next frame. left is captured
    // by value because the parameter is gone when the callback runs.
    if (left > 0) s.tweens->Value(0, 1, 0.0f, nullptr).SetOnComplete([&, left] { step(left - 1); });
  };
  s.tweens->Value(0, 1, 0.0f, nullptr).SetOnComplete([&] { step(3); });
  s.Frames(10);
  ASSERT_EQ(frames.size(), 4u);
  // step(3) down to step(0) record four frames. Consecutive numbers show that a tween started from
  // a completion callback waits for the next frame and is not finished in the same pass.
  for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i], frames[i - 1] + 1);

  // A tween whose update cancels itself (and another) in the middle of a pass.
  std::uint64_t self = 0, other = 0;
  int updates = 0;
  // Both ids are captured by reference because they are assigned after the lambda is made, yet
  // before the first frame calls it.
  self = s.tweens->Value(0, 1, 1.0f, [&](float) {
    ++updates;
    s.tweens->Cancel(self);
    s.tweens->Cancel(other);
  }).id();
  float otherValue = -1.0f;
  other = s.tweens->Value(0, 1, 1.0f, [&](float v) { otherValue = v; }).id();
  s.Frames(5);
  EXPECT_EQ(updates, 1);
  // The tween started first runs first, so the other is cancelled before its turn in that same
  // pass and its update is never called.
  EXPECT_EQ(otherValue, -1.0f);
  EXPECT_EQ(s.tweens->activeCount(), 0);
}
