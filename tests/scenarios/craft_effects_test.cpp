// The craft's particle effects on the demo level: the trail streams while the craft rides, pickups give
// sparks, the drop's landing gives a burst, and the crash into the counted hazard gives the wreck burst.
#include <gtest/gtest.h>

#include "flow/craft/craft_particle_effects.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/run_stats.h"
#include "particles/particle_simulator.h"
#include "support/level_parts.h"

namespace trackway::testing {
namespace {

class CraftEffectsTest : public LevelParts {};

TEST_F(CraftEffectsTest, TheDemoRideStreamsItsTrailAndBurstsOnPickupsLandingsAndTheCrash) {
  LoadScene("demo");
  RunFrames(1);
  auto level = LevelDatabase::Instance()->CurrentLevel();
  ASSERT_TRUE(level && level->Record);
  RunStats::Instance()->BeginLevel(level->Record);
  auto* effects = Object::FindObjectOfType<CraftParticleEffects>();
  ASSERT_TRUE(effects);
  ParticleSimulator* trail = effects->Trail.get();
  ASSERT_TRUE(trail && effects->Sparks && effects->Wreck && effects->Landing);
  EXPECT_FALSE(trail->emit);  // no trail before the run
  RunSeconds(1.0f);
  input().SetButton(flow_config::kSteerLeftButton, true);
  RunFrames(6);
  input().SetButton(flow_config::kSteerLeftButton, false);
  bool streamed = false;
  int sparks = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        streamed = streamed || (trail->emit && trail->IsReady());
        sparks = effects->Sparks->emitIndex;
        return state()->State == GameState::kCrashed;
      },
      16.0f));
  EXPECT_TRUE(streamed);
  EXPECT_EQ(trail->sourceTransform.get(), effects->Craft->transform());
  EXPECT_EQ(sparks, 3 * effects->SparkCount % effects->Sparks->particleCount);  // three items taken
  EXPECT_GT(effects->Landing->emitIndex + effects->Splash->emitIndex, 0);
  RunFrames(1);
  EXPECT_EQ(effects->Wreck->emitIndex, effects->WreckCount % effects->Wreck->particleCount);
  EXPECT_FALSE(trail->emit);
}

}  // namespace
}  // namespace trackway::testing
