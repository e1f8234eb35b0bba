#pragma once
// On the Space key, loads the system's next snapshot at the place and orientation of a reference transform:
// the saved positions are moved through the reference for the load and put back once it has run.
#include "particles/particle_input_emitters.h"
#include "platform/core/coroutine.h"

namespace trackway {

class SnapshotCycler : public ParticleDriver {
  TRACKWAY_COMPONENT(SnapshotCycler, ParticleDriver)

 public:
  Ref<Transform> referenceTransform;
  int fadeCount = -1;
  // The next snapshot; the first cycle takes it modulo the number of snapshots.
  int index = 1;
  bool cycling = false;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
  // What the Space key starts.
  void Cycle();

 private:
  Coroutine SnapshotCycleRoutine();
};

}  // namespace trackway
