#pragma once
// TextSize: the factor every text of the UI is drawn at, on top of its own font size and its
// canvas's scale (a player's "larger text" choice: 1 is the size the screens were laid out at).
//
// The game sets it, at the start and whenever the choice changes; the windowed front end hands it
// to its UiPainter before each frame's UI pass, so every screen and the HUD follow at once, with
// no screen of their own to rebuild. A factor that is not a positive number reads as 1. An engine
// service, made on first use.
namespace platform {

class Engine;

class TextSize {
 public:
  static TextSize& Of(Engine& engine);

  float factor() const { return factor_; }
  void SetFactor(float factor);

 private:
  float factor_ = 1.0f;
};

}  // namespace platform
