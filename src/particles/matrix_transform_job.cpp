/*
 * Transforms a vertex list in place as a queued task, by bone weights or, without bones, by one
 * matrix. The state passes ownership of the list: Queue marks it queued, Run publishes the
 * outcome, and TakeInto swaps a finished result out and returns to idle.
 */
#include "particles/matrix_transform_job.h"

#include "particles/particle_manager.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace trackway {

void MatrixTransformJob::Queue() {
  state_.store(kQueued, std::memory_order_relaxed);
  // Set before queuing, because Run moves this reference out to stay alive.
  self_ = shared_from_this();
  ParticleManager::QueueTask(*this);
}

bool MatrixTransformJob::TakeInto(std::vector<Vector3>& target) {
  if (state_.load(std::memory_order_acquire) != kFinished) return false;
  target.swap(vertices);
  state_.store(kIdle, std::memory_order_release);
  return true;
}

void MatrixTransformJob::Run() {
  // The record lives until this run has ended, whatever became of its source.
  const std::shared_ptr<MatrixTransformJob> self = std::move(self_);
  int outcome = kIdle;
  // Publishes the outcome on each way out; declared after self, it is destroyed before that
  // reference is released.
  struct Done {
    MatrixTransformJob& job;
    int& outcome;
    ~Done() { job.state_.store(outcome, std::memory_order_release); }
  } done{*this, outcome};
  if (boneMatrices.empty()) {
    for (index = 0; index < static_cast<int>(vertices.size()); ++index)
      vertices[static_cast<size_t>(index)] =
          bakeMatrix.MultiplyPoint3x4(vertices[static_cast<size_t>(index)]);
    outcome = kFinished;
    return;
  }
  // With too few weights the outcome stays idle, so TakeInto returns false.
  if (boneWeights.size() < vertices.size()) return;
  for (index = 0; index < static_cast<int>(vertices.size()); ++index) {
    const auto i = static_cast<size_t>(index);
    vertices[i] = SkinnedMeshRenderer::SkinMatrix(boneWeights[i], boneMatrices).MultiplyPoint3x4(vertices[i]);
  }
  outcome = kFinished;
}

}  // namespace trackway
