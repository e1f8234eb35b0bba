/*
 * Update turns the key press into Cycle, which starts the coroutine unless one is under way or
 * there are no snapshots. The coroutine overwrites the saved positions in place, starts the load,
 * waits frame by frame, then restores the positions and advances the index. The cycling flag
 * matters because a second run would take the moved positions for the originals.
 */
#include "particles/snapshot_cycler.h"

#include <vector>

#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"

namespace trackway {

void SnapshotCycler::Reflect(Fields& f) {
  Super::Reflect(f);
  f("referenceTransform", referenceTransform);
  f("fadeCount", fadeCount);
  f("index", index);
}

void SnapshotCycler::Start() { TakeSystem(); }

void SnapshotCycler::Update() {
  if (Input::GetKeyDown(KeyCode::Space)) Cycle();
}

void SnapshotCycler::Cycle() {
  ParticleSimulator* s = system.get();
  if (s && !cycling && !s->snapshots.empty()) StartCoroutine(SnapshotCycleRoutine());
}

Coroutine SnapshotCycler::SnapshotCycleRoutine() {
  ParticleSimulator* s = system.get();
  const int count = static_cast<int>(s->snapshots.size());
  index = ParticleManager::WrapIndex(index, count);
  const std::shared_ptr<ParticleSnapshot> snapshot = s->snapshots[static_cast<size_t>(index)];
  ParticleSimulator* holder = snapshot->holder.get();
  Transform* reference = referenceTransform.get();
  if (!holder || !holder->savedCache || !reference) co_return;
  cycling = true;
  // Holding the shared pointer keeps the cache alive over the frames waited below.
  const std::shared_ptr<ParticleCache> saved = holder->savedCache;
  const std::vector<Vector3> kept(saved->positions, saved->positions + saved->count());
  for (int i = 0; i < saved->count(); ++i)
    saved->positions[i] = reference->TransformPoint(kept[static_cast<size_t>(i)]);
  snapshot->applyTransform = false;
  if (fadeCount < 0)
    s->LoadSnapshot(index);
  else
    s->LoadSnapshot(index, fadeCount);
  // Until the load has run (or, refused or dropped, has not begun within three frames).
  bool seen = false;
  for (int idle = 0; idle < 3;) {
    co_await NextFrame{};
    if (!system) co_return;
    seen = seen || s->loadingSnapshot;
    if (seen && !s->loadingSnapshot && !s->busy) break;
    // Once loading has been seen, idle stays at 0, so the end of the load and not the frame count
    // ends the wait.
    idle = s->loadingSnapshot || s->busy || seen ? 0 : idle + 1;
  }
  std::copy(kept.begin(), kept.end(), saved->positions);
  // With three snapshots, index 2 is followed by 0.
  index = (index + 1) % count;
  cycling = false;
}

}  // namespace trackway
