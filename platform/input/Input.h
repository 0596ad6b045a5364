#pragma once
// Input (placeholder until the input module lands).
namespace platform {
class Input {
 public:
  void NewFrame(double unscaledTime) { now_ = unscaledTime; }
  void OnSceneLoad(double unscaledTime) { sceneStart_ = unscaledTime; }
 private:
  double now_ = 0.0;
  double sceneStart_ = 0.0;
};
}  // namespace platform
