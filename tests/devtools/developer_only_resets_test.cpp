#include <gtest/gtest.h>

#include <any>

#include "flow/game_components.h"
#include "platform/core/component_registry.h"
#include "platform/core/mono_behaviour.h"

namespace trackway::testing {
namespace {

// The scene events that wipe progress or hand out coins. Scene data can reach them only through the
// developer components: no component type of the game answers any of them, so a scene of the player built
// without the developer switch has no button that resets progress.
constexpr const char* kDeveloperEvents[] = {"ResetProgress",          "ResetMapItems", "AddDeveloperBonus",
                                            "UnlockFirstLockedLevel", "ResetAll",      "ResetBalances"};

TEST(DeveloperOnlyResetsTest, NoGameComponentAnswersAResetOrBonusEvent) {
  ComponentRegistry registry;
  RegisterGameComponents(registry);
  ASSERT_TRUE(registry.Contains("MenuScreen"));
  for (const std::string& type : registry.names()) {
    auto* behaviour = dynamic_cast<MonoBehaviour*>(registry.Create(type).release());
    if (!behaviour) continue;
    const std::unique_ptr<MonoBehaviour> owned(behaviour);
    for (const char* event : kDeveloperEvents)
      EXPECT_FALSE(behaviour->OnMessage(event, std::any(1))) << type << " answers " << event;
  }
}

}  // namespace
}  // namespace trackway::testing
