#pragma once
// The scene fixture with the game's component types registered, whose frames run to the end of their particle
// jobs.
#include "flow/game_components.h"
#include "support/particle_frame_wait.h"
#include "support/scene_fixture.h"

namespace trackway::testing {

class GameFixture : public SceneFixture {
 protected:
  explicit GameFixture(std::string contentDir = GameContentDir()) : SceneFixture(std::move(contentDir)) {
    AddRegistration([](ComponentRegistry& r) { RegisterGameComponents(r); });
    ParticleFrameWait::InstallIn(engine());
  }
  // The engine made again keeps the frames' wait.
  void RestartEngine() {
    SceneFixture::RestartEngine();
    ParticleFrameWait::InstallIn(engine());
  }
  void UseDataFolder(const std::string& folder) {
    SceneFixture::UseDataFolder(folder);
    ParticleFrameWait::InstallIn(engine());
  }
};

}  // namespace trackway::testing
