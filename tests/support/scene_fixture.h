#pragma once
// The scene fixture: a fresh engine per test with a temporary data folder, scripted input, a captured log and
// fixed 1/30 s frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "support/test_folders.h"

namespace trackway::testing {

// A temporary folder removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

class SceneFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 30.0f;

  // contentDir: the content the engine loads (the game's own by default; kTestContent for the engine's
  // tests).
  explicit SceneFixture(std::string contentDir = GameContentDir());
  static inline const std::string& kTestContent = TestContentDir();
  ~SceneFixture() override;

  Engine& engine() { return *engine_; }
  LogBuffer& log() { return engine_->log(); }
  ScriptedInput& input() { return *input_; }
  const std::string& dataDir() const { return dataOverride_.empty() ? data_.path() : dataOverride_; }
  // Restarts the engine on another data folder (for tests that must see what happens around it).
  void UseDataFolder(const std::string& folder);

  // Restarts the engine on the same data folder (saved data survives, memory does not).
  void RestartEngine();
  void RunFrames(int n, float dt = kFrame);
  void RunSeconds(float seconds, float dt = kFrame);
  // Runs frames until the predicate holds or the time runs out; returns whether it held.
  bool RunUntil(const std::function<bool()>& predicate, float maxSeconds, float dt = kFrame);
  // The same against the wall clock, for work that takes real time (web requests, file reads on a worker):
  // frames of 1/30 s with a short sleep between them until the predicate holds or the real time runs out.
  bool RunUntilRealtime(const std::function<bool()>& predicate, float maxRealSeconds = 10.0f);
  GameObject* Create(const std::string& name = "GameObject") { return GameObject::Create(name); }
  // Loads a scene now; fails the test on an error.
  void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Builds a scene from JSON text; returns the error, if any.
  std::optional<std::string> LoadSceneText(const std::string& json,
                                           LoadSceneMode mode = LoadSceneMode::Additive);
  // Registers component types now and for every engine made by RestartEngine.
  void AddRegistration(std::function<void(ComponentRegistry&)> registration);
  template <class T>
  void RegisterComponent() {
    AddRegistration([](ComponentRegistry& r) { r.Register<T>(); });
  }

 private:
  void MakeEngine();
  std::string contentDir_;
  TempDir data_;
  std::string dataOverride_;
  std::unique_ptr<Engine> engine_;
  std::shared_ptr<ScriptedInput> input_;
  std::vector<std::function<void(ComponentRegistry&)>> registrations_;
};

}  // namespace trackway::testing
