#include <gtest/gtest.h>

#include "platform/core/component_registry.h"
#include "player_session.h"

namespace trackway::testing {
namespace {

// The player knows the developer actions only when it is built with the developer switch (off by default,
// so the player that `make play` builds has none of them).
TEST(DeveloperSwitchTest, ThePlayerRegistersTheDeveloperActionsOnlyWithTheSwitch) {
  ComponentRegistry registry;
  RegisterPlayerComponents(registry);
  EXPECT_TRUE(registry.Contains("LevelMapMenu"));
#ifdef TRACKWAY_DEVELOPER
  constexpr bool kDeveloperBuild = true;
#else
  constexpr bool kDeveloperBuild = false;
#endif
  for (const char* type :
       {"LevelMapDeveloperActions", "MenuScreenDeveloperActions", "CarouselDeveloperActions"})
    EXPECT_EQ(registry.Contains(type), kDeveloperBuild) << type;
}

}  // namespace
}  // namespace trackway::testing
