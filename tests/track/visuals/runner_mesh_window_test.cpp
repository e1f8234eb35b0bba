/*
 * Tests a component that enlarges a stretch of spline mesh around the runner as he passes through
 * it. The window is the builder's fraction range widened at both ends; Update compares the
 * runner's track position with it, and the builder asks SampleScale for the size at each sample
 * when it refreshes. The tests write the track position and call Update themselves, so each
 * refresh can be tied to a single call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/spline/spline_mesh_builder.h"
#include "track/track_level.h"
#include "track/visuals/runner_mesh_window.h"

namespace trackway::testing {
namespace {

class RunnerMeshWindowTest : public TrackLevel {
 protected:
  void SetUp() override {
    LoadLevel();
    auto* track = runner()->Spline.get();
    builder_ = Create("Ribbon")->AddComponent<SplineMeshBuilder>();
    builder_->Spline = track;
    builder_->FromFraction = 0.1f;  // 100 .. 200 of the track's 1000
    builder_->ToFraction = 0.2f;
    window_ = runner()->gameObject()->AddComponent<RunnerMeshWindow>();
    window_->MeshBuilder = builder_;
    // These frames let the builder and the window start, so refresh counts are measured from here
    // and not from zero.
    RunFrames(2);
  }
  SplineMeshBuilder* builder_ = nullptr;
  RunnerMeshWindow* window_ = nullptr;
};

TEST_F(RunnerMeshWindowTest, TheStretchIsWidenedByTheWidthAtBothEnds) {
  // The width of 1.5 is 0.0015 of a track 1000 long, so 0.1 becomes 0.0985 and 0.2 becomes 0.2015.
  EXPECT_NEAR(window_->Min, 0.0985f, 1e-5f);
  EXPECT_NEAR(window_->Max, 0.2015f, 1e-5f);
}

TEST_F(RunnerMeshWindowTest, SamplesSwellAroundTheRunnerWhileItIsInside) {
  runner()->TrackPosition = 0.15f;
  window_->Update();
  ASSERT_TRUE(window_->Inside);
  EXPECT_EQ(window_->SampleScale(0.15f), Vector3(2, 2, 2));
  // The scale is one plus the cosine of distance over width. At the runner that is 1 + cos 0 = 2,
  // and at 0.1515, 1.5 away, 1 + cos 1, about 1.54. The sample at 0.16 is 10 away and keeps its
  // normal size.
  const float atWidth = 1.0f + std::cos(1.0f);
  EXPECT_NEAR(window_->SampleScale(0.1515f).x, atWidth, 1e-3f);
  EXPECT_EQ(window_->SampleScale(0.16f), Vector3::one());
  // The builder's own refresh takes the scales.
  const auto& scales = builder_->sampleScales();
  ASSERT_FALSE(scales.empty());
  EXPECT_EQ(scales[16], Vector3(2, 2, 2));  // sample 16 of 32 lies at 0.15
}

TEST_F(RunnerMeshWindowTest, TheMeshRefreshesWhileInsideAndOnceOnLeaving) {
  const int start = builder_->refreshCount();
  runner()->TrackPosition = 0.05f;
  window_->Update();
  EXPECT_EQ(builder_->refreshCount(), start);
  runner()->TrackPosition = 0.2015f;  // the end itself is inside
  window_->Update();
  window_->Update();
  EXPECT_EQ(builder_->refreshCount(), start + 2);
  runner()->TrackPosition = 0.3f;
  window_->Update();
  window_->Update();
  // Of the two updates outside, the first refreshes once more, so that the swelling does not stay
  // in the mesh, and the second does nothing.
  EXPECT_EQ(builder_->refreshCount(), start + 3);
  EXPECT_EQ(window_->SampleScale(0.3f), Vector3::one());
  // Disabled, it leaves the builder's scales alone.
  window_->setEnabled(false);
  // Disabling must also remove the subscription, or the builder would go on calling the window.
  EXPECT_EQ(builder_->OnSampleScale.subscriberCount(), 0u);
}

}  // namespace
}  // namespace trackway::testing
