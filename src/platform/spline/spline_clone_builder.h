#pragma once
// Repeats prefabs along a spline: one clone per segment, at the segment's start with the spline's
// orientation there, taking the prefabs in list order and starting over when the list runs out. The clones
// hang under a holder object below the builder. A spline of kMaxClones segments or more is refused.
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Fields;
class Transform;
class TrackSpline;

class SplineCloneBuilder : public MonoBehaviour {
  TRACKWAY_COMPONENT(SplineCloneBuilder, MonoBehaviour)

 public:
  static constexpr int kMaxClones = 2000;
  static constexpr const char* kHolderName = "Clones";

  // ---- scene data ----
  Ref<TrackSpline> Spline;
  std::vector<Ref<GameObject>> Prefabs;
  // Builds the clones at Start when the spline is ready.
  bool BuildOnStart = false;

  void Reflect(Fields& f) override;
  void Start() override;

  // Moves the current clones into a new holder object (a sibling of the builder's holder, under the
  // builder) and returns that holder's transform; the builder is left without clones.
  Transform* Clear();
  // Builds the clones from the prefab list: always when forced, else only when the count of clones is not
  // the spline's segment count. Earlier clones are destroyed (at the end of the frame). Nothing is built,
  // with an error logged, when the spline is not ready, the list holds no prefab or the count would reach
  // kMaxClones. Returns whether clones were built.
  bool Refresh(bool force);
  // The number of clones (the holder's child count).
  int cloneCount() const;
  // The holder of the clones; null before the first build.
  Transform* holder() const;

 private:
  Transform* Holder();
  Ref<GameObject> holder_;
};

}  // namespace trackway
