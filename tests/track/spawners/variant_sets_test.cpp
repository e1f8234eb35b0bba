/*
 * Checks the random variation of track scenery and collectibles on the small level. Rotators speed
 * up when their group is hidden or as the runner's distance grows, and collectibles show one
 * variant when touched. Draws are either passed in directly or made repeatable by seeding the
 * shared generator, so the seed must be set right before the calls under test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "flow/run/track_runner.h"
#include "platform/math/random.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/renderer.h"
#include "track/pickups/random_variant_collectible.h"
#include "track/scenery/fixed_step_motion.h"
#include "track/spawners/random_object_spawner.h"
#include "track/spawners/random_variant_selector.h"
#include "track/track_level.h"

namespace trackway::testing {
namespace {

class VariantSetsTest : public TrackLevel {
 protected:
  void SetUp() override { LoadLevel(); }
};

TEST_F(VariantSetsTest, ASelectorHiddenThreeTimesTurnsItsRotatorsFasterUntilRestored) {
  GameObject* group = Create("Group");
  GameObject* wheel = Create("Wheel");
  // The wheel is hung under the group with its Step set before the selector wakes, since that 2 is
  // the value to be restored later.
  wheel->transform()->SetParent(group->transform());
  auto* turner = wheel->AddComponent<FixedStepTurner>();
  turner->Step = {0, 2, 0};
  auto* selector = group->AddComponent<RandomVariantSelector>();
  selector->Awake();
  for (int i = 0; i < 3; ++i) {
    group->SetActive(false);
    group->SetActive(true);
  }
  // Each hiding multiplies the step by 1.05, and 1.05 cubed is 1.157625, so 2 becomes 2.31525.
  EXPECT_NEAR(turner->Step.y, 2.0f * 1.157625f, 1e-5f);
  selector->RestoreRotations();
  EXPECT_EQ(turner->Step, Vector3(0, 2, 0));
}

TEST_F(VariantSetsTest, TheSpawnerDistanceFactorBoostsPastItsThreshold) {
  struct Case {
    float distance;
    int draw;
    float k;
  };
  // The base factor is distance / 3000, held at 2.5: 16000 would give 5.33. A boost multiplies it
  // by 1.5, as in 2.5 to 3.75, and the draw needed for it falls with distance: above 65 at 3000,
  // above 42 at 7500, above 0 at 16000.
  for (const Case& c : {Case{0, 99, 0.0f}, Case{3000, 65, 1.0f}, Case{3000, 66, 1.5f}, Case{7500, 42, 2.5f},
                        Case{7500, 43, 3.75f}, Case{16000, 1, 3.75f}, Case{16000, 0, 2.5f}})
    EXPECT_NEAR(RandomObjectSpawner::DistanceFactor(c.distance, c.draw), c.k, 1e-5f)
        << c.distance << " " << c.draw;
}

TEST_F(VariantSetsTest, SpawnerRotatorSpeedsStayInTheirRangesByDistance) {
  GameObject* segment = Create("Segment");
  auto* turner = Create("Fan")->AddComponent<FixedStepTurner>();
  auto* spawner = segment->AddComponent<RandomObjectSpawner>();
  spawner->Rotators = {turner};
  spawner->Awake();
  ASSERT_EQ(spawner->Runner.get(), runner());
  Random::InitState(3);
  struct Case {
    float distance;
    float k;
  };
  for (const Case& c : {Case{0, 0.0f}, Case{3000, 1.0f}, Case{7500, 2.5f}}) {
    runner()->TotalDistance = c.distance;
    bool positive = false, negative = false, boosted = false;
    for (int i = 0; i < 300; ++i) {
      spawner->Randomize();
      if (!turner->enabled()) continue;
      const float f = std::fabs(turner->Step.y);
      const bool plain = f >= c.k + 1.0f - 1e-4f && f <= c.k + 1.5f + 1e-4f;
      // For k = 1 the plain range is 2 to 2.5 and the boosted one 2.5 to 3. They touch, so a speed
      // counts as boosted only when it is not also plain. For k = 0 they coincide, hence the k > 0
      // test.
      const bool boost = c.k > 0 && f >= 1.5f * c.k + 1.0f - 1e-4f && f <= 1.5f * c.k + 1.5f + 1e-4f;
      EXPECT_TRUE(plain || boost) << c.distance << ": " << f;
      boosted = boosted || (boost && !plain);
      (turner->Step.y > 0 ? positive : negative) = true;
    }
    EXPECT_TRUE(positive && negative) << c.distance;
    EXPECT_EQ(boosted, c.k > 0) << c.distance;
  }
}

TEST_F(VariantSetsTest, ACollectibleWithFewVariantsKeepsItsDrawAndShowsNothingPastThem) {
  auto make = [this](int variants) {
    GameObject* go = Create("Gem");
    go->AddComponent<MeshRenderer>();
    go->AddComponent<BoxCollider>();
    auto* c = go->AddComponent<RandomVariantCollectible>();
    for (int i = 0; i < variants; ++i) c->Variants.push_back(Create("V" + std::to_string(i)));
    c->Activate();
    return c;
  };
  RandomVariantCollectible* two = make(2);
  RandomVariantCollectible* four = make(4);
  state()->SetState(GameState::kRunning);
  for (int seed = 0; seed < 12; ++seed) {
    Random::InitState(seed);
    four->Activate();
    four->OnTriggerEnter(craftCollider());
    // The generator's state after a pickup is compared, so both collectibles must use up the same
    // draws whatever their variant count.
    const auto after = Random::state();
    int shownFour = -1;
    for (int i = 0; i < 4; ++i)
      if (four->Variants[i]->activeSelf()) shownFour = i;
    Random::InitState(seed);
    two->Activate();
    two->OnTriggerEnter(craftCollider());
    EXPECT_EQ(Random::state(), after) << seed;
    // When the shared draw picks variant 2 or 3, i never equals shownFour and both variants of the
    // smaller one must be hidden.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(two->Variants[i]->activeSelf(), i == shownFour) << seed;
    EXPECT_TRUE(two->Collected);
    EXPECT_FALSE(two->GetComponent<MeshRenderer>()->enabled());
  }
  const int items = stats()->ItemCount();
  EXPECT_EQ(items, 24);
  // Taken already, or touched outside the running state: nothing happens.
  two->OnTriggerEnter(craftCollider());
  // Activating again makes it collectable, so only the paused state can be what blocks this touch.
  four->Activate();
  state()->SetState(GameState::kPaused);
  four->OnTriggerEnter(craftCollider());
  EXPECT_FALSE(four->Collected);
  EXPECT_EQ(stats()->ItemCount(), items);
}

}  // namespace
}  // namespace trackway::testing
