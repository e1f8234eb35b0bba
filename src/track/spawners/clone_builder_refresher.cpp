/*
 * Connects a spline clone builder to the segment window: the first build waits in Update until the
 * spline is initialized, then goes through the same ResetState as later rebuilds, which collects
 * the new segments' spawners for AdvanceWindow to work on.
 */
#include "track/spawners/clone_builder_refresher.h"

#include "platform/core/transform.h"
#include "platform/spline/spline_clone_builder.h"
#include "platform/spline/track_spline.h"
#include "track/spawners/random_object_spawner.h"
#include "track/spawners/segment_window.h"

namespace trackway {

void CloneBuilderRefresher::Start() { Builder = GetComponent<SplineCloneBuilder>(); }

void CloneBuilderRefresher::Update() {
  if (Built || !Builder || !Builder->Spline || !Builder->Spline->isInitialized()) return;
  Built = true;
  ResetState(false);
}

// The base body is not run: the refresher keeps nothing of its own to reset.
void CloneBuilderRefresher::ResetState(bool) {
  Transform* holder = segment_window::Rebuild(Builder.get());
  // Without a rebuilt holder the earlier spawners and window bounds stay as they were.
  if (!holder) return;
  WindowHead = segment_window::kHeadAfterRebuild;
  WindowTail = kTailAfterRebuild;
  Spawners = variant_draws::Collect<RandomObjectSpawner>(*holder, true);
  segment_window::ShowFirst(Spawners, Spawners.size());
}

void CloneBuilderRefresher::AdvanceWindow() { segment_window::Advance(Spawners, WindowHead, WindowTail); }

}  // namespace trackway
