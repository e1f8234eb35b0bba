// The clone-built demo level: a layout of twelve segments whose window slides on with the run, obstacle
// groups placed ahead of the runner, scenery that scatters, a wave surface and blob shadows.
#include <gtest/gtest.h>

#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/track_runner.h"
#include "platform/core/transform.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/spline/spline_clone_builder.h"
#include "support/level_parts.h"
#include "track/spawners/level_layout_randomizer.h"
#include "track/spawners/placed_object_slot.h"
#include "track/spawners/random_object_set.h"
#include "track/spawners/spawn_registry.h"
#include "track/spawners/spline_object_placer.h"
#include "track/visuals/wave_mesh.h"

namespace trackway::testing {
namespace {

class SegmentsLevelTest : public LevelParts {
 protected:
  void SetUp() override { SpawnRegistry::Spawned().clear(); }
  void TearDown() override { SpawnRegistry::Spawned().clear(); }
  static int ShownSegments(const LevelLayoutRandomizer* layout) {
    int n = 0;
    for (const Ref<RandomObjectSet>& s : layout->Sets) n += s && s->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(SegmentsLevelTest, TheLayoutSlidesThePlacerFillsAheadAndTheSceneryMoves) {
  LoadScene("demo_segments");
  RunFrames(2);
  auto* layout = Object::FindObjectOfType<LevelLayoutRandomizer>();
  ASSERT_NE(layout, nullptr);
  ASSERT_TRUE(layout->Built);
  EXPECT_EQ(layout->Builder->cloneCount(), 12);
  // The craft stands in the first segment's trigger: the window has moved on once.
  EXPECT_EQ(ShownSegments(layout), 7);
  auto* placer = Object::FindObjectOfType<SplineObjectPlacer>();
  ASSERT_NE(placer, nullptr);
  EXPECT_EQ(placer->BrakeThreshold, 6.0f);
  ASSERT_TRUE(placer->SlotAt(1)->CurrentObject);
  GameObject* balloon = GameObject::Find("Balloon0");
  ASSERT_TRUE(balloon);
  EXPECT_NEAR(GameObject::Find("BalloonShadow0")->transform()->localScale().x, 1.5f * -1.9167f, 1e-3f);
  const auto* water = Object::FindObjectOfType<WaveMesh>();
  ASSERT_TRUE(water && water->Mesh);
  const std::vector<Vector3> still = water->Mesh->vertices();

  // The first steer starts the run; the craft rides through the segments' triggers.
  RunSeconds(1.0f);
  input().SetButton(flow_config::kSteerLeftButton, true);
  RunFrames(6);
  input().SetButton(flow_config::kSteerLeftButton, false);
  ASSERT_TRUE(RunUntil([&] { return state()->State == GameState::kRunning; }, 1.0f));
  ASSERT_TRUE(RunUntil([&] { return runner()->transform()->position().x > 400.0f; }, 30.0f));
  // Eight segments shown, the window ending at its head, the runner's own segment among them.
  EXPECT_EQ(ShownSegments(layout), 8);
  const size_t n = layout->Sets.size();
  const size_t head = static_cast<size_t>(layout->WindowHead);
  EXPECT_TRUE(layout->Sets[head]->gameObject()->activeSelf());
  EXPECT_FALSE(layout->Sets[(head + 1) % n]->gameObject()->activeSelf());
  const size_t here = static_cast<size_t>(runner()->transform()->position().x / 60.0f);
  EXPECT_TRUE(layout->Sets[here]->gameObject()->activeSelf());
  EXPECT_GT(placer->CurrentSegment.index, 3);
  int placed = 0;
  for (int cp = 3; cp <= 8; ++cp) placed += placer->SlotAt(cp)->Placed ? 1 : 0;
  EXPECT_GT(placed, 0);
  EXPECT_FALSE(SpawnRegistry::Spawned().empty());
  EXPECT_NE(water->Mesh->vertices(), still);
}

}  // namespace
}  // namespace trackway::testing
