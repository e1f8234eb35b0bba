#pragma once
// Skins a copy of a skinned mesh's vertices on a worker. The main thread fills the record (the mesh's
// vertices, their bone weights and each bone's local-to-world matrix times its bind pose; for a mesh without
// bones the renderer's baked vertices and the bake matrix) and queues it;
// the job skins the copy in place; the main thread later swaps the skinned copy in as a source's vertices
// (TakeInto), so nothing reads a half-skinned array and nothing is allocated once the arrays have their size.
// The record keeps itself alive while it is queued or running, so its source may go meanwhile.
#include <atomic>
#include <memory>
#include <vector>

#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"
#include "platform/render/bone_weight.h"
#include "platform/threading/worker_pool.h"

namespace trackway {

class MatrixTransformJob final : public WorkerPool::Task,
                                 public std::enable_shared_from_this<MatrixTransformJob> {
 public:
  // Where the record stands.
  enum State : int {
    kIdle = 0,      // free to be filled and queued
    kQueued = 1,    // queued or running
    kFinished = 2,  // skinned, waiting to be taken
  };

  // The vertex being worked on.
  int index = 0;
  std::vector<Vector3> vertices;
  std::vector<BoneWeight> boneWeights;
  std::vector<Matrix4x4> boneMatrices;
  // Places the vertices when there are no bone matrices (a baked mesh).
  Matrix4x4 bakeMatrix = Matrix4x4::identity();

  // Main thread.
  bool IsIdle() const { return state_.load(std::memory_order_acquire) == kIdle; }
  // Queues a run through the particle manager's job queue (the record is filled first).
  void Queue();
  // A finished run's vertices become target's (the arrays are swapped); false when none is finished.
  bool TakeInto(std::vector<Vector3>& target);

  // The run: every vertex skinned by its own weighted bone matrix, or placed by the bake matrix without
  // bone matrices. A copy with bone matrices but without a weight per vertex is left as it is and not handed
  // over.
  void Run() override;

 private:
  std::atomic<int> state_{kIdle};
  std::shared_ptr<MatrixTransformJob> self_;
};

}  // namespace trackway
