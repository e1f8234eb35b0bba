#pragma once
// The scene fixture with the game's component types registered.
#include "flow/game_components.h"
#include "support/scene_fixture.h"

namespace trackway::testing {

class GameFixture : public SceneFixture {
 protected:
  explicit GameFixture(std::string contentDir = GameContentDir()) : SceneFixture(std::move(contentDir)) {
    AddRegistration([](ComponentRegistry& r) { RegisterGameComponents(r); });
  }
};

}  // namespace trackway::testing
