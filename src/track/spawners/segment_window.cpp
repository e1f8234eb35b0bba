/*
 * Swaps a builder's clones for fresh ones, hiding the old holder first because its destruction
 * waits until the end of the frame.
 */
#include "track/spawners/segment_window.h"

#include "platform/core/transform.h"
#include "platform/spline/spline_clone_builder.h"

namespace trackway::segment_window {

Transform* Rebuild(SplineCloneBuilder* builder) {
  if (!builder) return nullptr;
  Transform* old = builder->Clear();
  old->gameObject()->SetActive(false);
  builder->Refresh(true);
  Object::Destroy(old->gameObject());
  return builder->holder();
}

}  // namespace trackway::segment_window
