/*
 * Gives each test its own engine on a temporary folder and steps it by hand. MakeEngine is the one
 * place an engine is built: it sets the folders, installs the engine areas, replays the stored
 * registrations and attaches fresh scripted input. Restarts go through it again, so pointers to
 * the old engine's input must not be kept across one.
 */
#include "support/scene_fixture.h"
#include "platform/engine_areas.h"

#include <chrono>
#include <random>
#include <thread>

namespace trackway::testing {

TempDir::TempDir() {
  auto base = std::filesystem::temp_directory_path();
  std::random_device rd;
  for (int i = 0; i < 100; ++i) {
    auto candidate = base / ("trackway-test-" + std::to_string(rd()));
    std::error_code ec;
    // Gives false when the folder already exists, so a name taken by another run leads to a new
    // random name, up to 100 tries.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate.string();
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

SceneFixture::SceneFixture(std::string contentDir) : contentDir_(std::move(contentDir)) { MakeEngine(); }

// Ends the engine first, while the input, the registrations and the temporary folder still exist.
SceneFixture::~SceneFixture() { engine_.reset(); }

void SceneFixture::MakeEngine() {
  EngineOptions options;
  options.dataDir = dataDir();
  options.contentDir = contentDir_;
  engine_ = std::make_unique<Engine>(options);
  InstallEngineAreas(*engine_);
  // Replayed on each new engine, before a test can load a scene that uses these component types.
  for (auto& r : registrations_) r(engine_->components());
  input_ = std::make_shared<ScriptedInput>();
  engine_->input().source = input_;
}

void SceneFixture::AddRegistration(std::function<void(ComponentRegistry&)> registration) {
  registration(engine_->components());
  registrations_.push_back(std::move(registration));
}

void SceneFixture::UseDataFolder(const std::string& folder) {
  // The old engine quits and is destroyed before the folder changes, so its last writes go to the
  // old folder.
  engine_->Quit();
  engine_.reset();
  dataOverride_ = folder;
  MakeEngine();
}

void SceneFixture::RestartEngine() {
  engine_->Quit();
  engine_.reset();
  MakeEngine();
}

void SceneFixture::RunFrames(int n, float dt) {
  for (int i = 0; i < n; ++i) engine_->Frame(dt);
}

void SceneFixture::RunSeconds(float seconds, float dt) {
  // Adding a half rounds to the nearest frame: 1 s at 1/30 s gives 30 even if the division lands
  // just below it.
  int frames = static_cast<int>(seconds / dt + 0.5f);
  RunFrames(frames, dt);
}

bool SceneFixture::RunUntil(const std::function<bool()>& predicate, float maxSeconds, float dt) {
  for (float t = 0; t < maxSeconds; t += dt) {
    if (predicate()) return true;
    engine_->Frame(dt);
  }
  // Looks once more, so that the effect of the last frame counts.
  return predicate();
}

bool SceneFixture::RunUntilRealtime(const std::function<bool()>& predicate, float maxRealSeconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(maxRealSeconds);
  while (!predicate()) {
    if (std::chrono::steady_clock::now() > until) return false;
    engine_->Frame(kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void SceneFixture::LoadScene(const std::string& name, LoadSceneMode mode) {
  auto err = engine_->LoadSceneNow(name, mode);
  // The assertion leaves only this function; the calling test goes on with the failure recorded.
  ASSERT_FALSE(err.has_value()) << *err;
}

std::optional<std::string> SceneFixture::LoadSceneText(const std::string& json, LoadSceneMode mode) {
  return engine_->LoadSceneFromText(json, "test.scene.json", mode);
}

}  // namespace trackway::testing
