/*
 * Places prefab copies along a spline by asking it for the start fraction of a segment, then for
 * the position and orientation there. Refresh runs its checks first, so a refused build leaves the
 * earlier clones standing. The holder is created on first need, and its child count serves as the
 * record of what was built.
 */
#include "platform/spline/spline_clone_builder.h"

#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/spline/track_spline.h"

namespace trackway {

void SplineCloneBuilder::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Spline", Spline);
  f("Prefabs", Prefabs);
  f("BuildOnStart", BuildOnStart);
}

void SplineCloneBuilder::Start() {
  if (BuildOnStart && Spline && Spline->isInitialized()) Refresh(true);
}

Transform* SplineCloneBuilder::holder() const { return holder_ ? holder_->transform() : nullptr; }

Transform* SplineCloneBuilder::Holder() {
  if (!holder_) {
    holder_ = GameObject::Create(kHolderName);
    holder_->transform()->SetParent(transform(), false);
  }
  return holder_->transform();
}

int SplineCloneBuilder::cloneCount() const { return holder_ ? holder_->transform()->childCount() : 0; }

// The holder itself stays and its children move out, so cloneCount is 0 at once, although
// destroyed objects last until the end of the frame.
Transform* SplineCloneBuilder::Clear() {
  Transform* current = Holder();
  GameObject* old = GameObject::Create(kHolderName);
  old->transform()->SetParent(transform(), false);
  while (current->childCount() > 0) current->GetChild(0)->SetParent(old->transform(), true);
  return old->transform();
}

bool SplineCloneBuilder::Refresh(bool force) {
  const TrackSpline* spline = Spline.get();
  if (!spline || !spline->isInitialized()) {
    Debug::LogError("SplineCloneBuilder {}: the spline is not ready; no clones built", gameObject()->name());
    return false;
  }
  const int count = spline->segmentCount();
  // Compares counts alone: a spline that changed shape but kept its segment count needs force.
  if (!force && cloneCount() == count) return false;
  std::vector<GameObject*> prefabs;
  // Empty entries drop out before the cycling: with A, empty, B the segments 0, 1, 2 take A, B, A.
  for (const Ref<GameObject>& p : Prefabs)
    if (p) prefabs.push_back(p.get());
  if (prefabs.empty()) {
    Debug::LogError("SplineCloneBuilder {}: no prefabs; no clones built", gameObject()->name());
    return false;
  }
  if (count >= kMaxClones) {
    Debug::LogError("SplineCloneBuilder {}: {} clones asked, the limit is below {}; no clones built",
                    gameObject()->name(), count, kMaxClones);
    return false;
  }
  if (cloneCount() > 0) Object::Destroy(Clear()->gameObject());
  Transform* h = Holder();
  for (int i = 0; i < count; ++i) {
    // Local 0 is the segment's start, so on an open spline the last control point gets no clone.
    const float f = spline->SegmentToFraction(i, 0.0f);
    GameObject* clone = Object::Instantiate(prefabs[static_cast<size_t>(i) % prefabs.size()], h, false);
    clone->transform()->setPosition(spline->PositionAt(f));
    clone->transform()->setRotation(spline->OrientationAt(f));
  }
  return true;
}

}  // namespace trackway
