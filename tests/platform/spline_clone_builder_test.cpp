/*
 * Lays prefab clones along straight splines and checks their count, order, position and parent.
 * Each test gets a builder over a spline of known length, calls Refresh, and looks at the children
 * of the holder. Refresh returns whether it built anything, which tells a refusal or a needless
 * call from a real build.
 */
#include <gtest/gtest.h>

#include "platform/core/transform.h"
#include "platform/spline/spline_clone_builder.h"
#include "platform/spline_fixture.h"

namespace trackway::testing {
namespace {

class SplineCloneBuilderTest : public SplineTest {
 protected:
  // A straight spline of n segments of length 10 along +x and a builder over it with prefabs A and B.
  SplineCloneBuilder* Builder(int segments) {
    std::vector<Vector3> pts;
    // n segments need n + 1 points, hence the <= in the loop.
    for (int i = 0; i <= segments; ++i) pts.push_back({10.0f * static_cast<float>(i), 0, 0});
    TrackSpline* spline = Make("Track", pts);
    auto* b = spline->gameObject()->AddComponent<SplineCloneBuilder>();
    b->Spline = spline;
    // The null entry takes no turn: clones alternate A, B, A, B.
    b->Prefabs = {Create("A"), nullptr, Create("B")};
    return b;
  }
};

TEST_F(SplineCloneBuilderTest, BuildsOneCloneASegmentCyclingThroughThePrefabs) {
  SplineCloneBuilder* b = Builder(12);
  ASSERT_TRUE(b->Refresh(true));
  ASSERT_EQ(b->cloneCount(), 12);
  for (int i = 0; i < 12; ++i) {
    Transform* clone = b->holder()->GetChild(i);
    EXPECT_EQ(clone->gameObject()->name().substr(0, 1), i % 2 == 0 ? "A" : "B") << i;
    EXPECT_NEAR(clone->position().x, 10.0f * static_cast<float>(i), 1e-3f) << i;
  }
  // Unforced, a builder that already has its clones builds nothing.
  EXPECT_FALSE(b->Refresh(false));
}

TEST_F(SplineCloneBuilderTest, ClearHandsTheClonesToANewHolderAndLeavesNone) {
  SplineCloneBuilder* b = Builder(4);
  b->Refresh(true);
  Transform* first = b->holder()->GetChild(0);
  Transform* old = b->Clear();
  EXPECT_EQ(b->cloneCount(), 0);
  EXPECT_EQ(old->childCount(), 4);
  EXPECT_EQ(first->parent(), old);
  EXPECT_NE(old, b->holder());
  // After Clear the builder has no clones, so even an unforced Refresh builds them again.
  EXPECT_TRUE(b->Refresh(false));
  EXPECT_EQ(b->cloneCount(), 4);
}

TEST_F(SplineCloneBuilderTest, RefusesTwoThousandClonesAndSplinesThatAreNotReady) {
  // A count equal to kMaxClones is already refused, and no partial set is left.
  SplineCloneBuilder* big = Builder(SplineCloneBuilder::kMaxClones);
  EXPECT_FALSE(big->Refresh(true));
  EXPECT_EQ(big->cloneCount(), 0);
  EXPECT_TRUE(log().Contains("limit"));

  // This builder has a prefab but no spline; the next has a spline but no prefabs.
  auto* loose = Create("Loose")->AddComponent<SplineCloneBuilder>();
  loose->Prefabs = {Create("C")};
  EXPECT_FALSE(loose->Refresh(true));
  auto* bare = Builder(3);
  bare->Prefabs.clear();
  EXPECT_FALSE(bare->Refresh(true));
}

}  // namespace
}  // namespace trackway::testing
