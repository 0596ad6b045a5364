#include "platform/core/Engine.h"

#include "platform/core/Scene.h"

namespace platform {

namespace {
std::uint64_t Fnv1a(const std::string& s) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}
}  // namespace

Engine::Engine(EngineConfig config) : config_(config) {
  events_.SetClock([this] { return time_.timeSinceLevelLoad(); });
}

Engine::~Engine() { scene_.reset(); }

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

std::vector<std::string> Engine::SceneNames() const {
  std::vector<std::string> out;
  for (const auto& [n, b] : builders_) out.push_back(n);
  return out;
}

bool Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    log_.Error("Scene \"" + name + "\" does not exist");
    return false;
  }
  if (inFrame_)
    pendingLoad_ = name;
  else
    LoadNow(name);
  return true;
}

void Engine::LoadNow(const std::string& name) {
  scene_.reset();  // the old scene's objects hear OnDisable / OnDestroy first
  ++loadCount_;
  time_.MarkLevelLoad();
  input_.OnSceneLoad(time_.unscaledTime(), name);
  // Each scene's random source comes from the run's seed, the scene's name and how many scenes this
  // run has loaded: the same run always draws the same, and a restarted race draws afresh.
  scene_ = std::make_unique<Scene>(*this, name, config_.seed ^ Fnv1a(name) ^ (loadCount_ * 0x9E3779B97F4A7C15ull));
  scene_->BeginBuild();
  builders_.at(name)(*scene_);
  scene_->EndBuild();
  onSceneLoaded.Invoke(*scene_);
}

void Engine::RunFrame(double realDelta) {
  inFrame_ = true;
  time_.BeginFrame(realDelta);
  if (scene_) {
    const int ticks = time_.TakeFixedTicks();
    for (int i = 0; i < ticks && scene_; ++i) {
      scene_->FixedTick();
      if (tickHook) tickHook();
    }
    input_.NewFrame(time_.unscaledTime());
    if (inputHook) inputHook();
    scene_->Update();
    scene_->LateUpdate();
    if (renderHook) renderHook();
    scene_->EndFrame();
  } else {
    input_.NewFrame(time_.unscaledTime());
  }
  inFrame_ = false;
  if (pendingLoad_) {
    std::string name = *pendingLoad_;
    pendingLoad_.reset();
    LoadNow(name);
  }
}

void Engine::RunFrames(int frames, double frameTime) {
  for (int i = 0; i < frames; ++i) RunFrame(frameTime);
}

void Engine::RunUntil(double seconds, double frameTime, const std::function<bool()>& stop) {
  // Guard against a stopped clock (time scale 0) spinning forever: at most the frames that the
  // real time of `seconds` at time scale 1 would take, ten times over.
  const long long maxFrames = static_cast<long long>(seconds / frameTime * 10.0) + 10;
  for (long long i = 0; i < maxFrames; ++i) {
    if (time_.timeSinceLevelLoad() + 1e-9 >= seconds) return;
    if (stop && stop()) return;
    if (quitRequested_) return;
    RunFrame(frameTime);
  }
}

}  // namespace platform
