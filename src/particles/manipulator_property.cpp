/*
 * Keeps the target data of one manipulator property ready for the particle calculation. Update
 * refreshes only what the current type uses: it rebuilds a mesh source whose object was swapped,
 * renews matrices and snapshots, and then has the hand-out order checked against the number of
 * points. BuildTargetIndices fills that order and records which ordering it used, which is how a
 * later change of ordering is noticed. A mesh, skinned mesh or state target counts as having
 * points only once it is initialized.
 */
#include "particles/manipulator_property.h"

#include "particles/bezier_spline.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"

namespace trackway {

namespace {

// Rebuilds the hand-out order when it is missing, has another length or was built for another order.
void RefreshIndices(ManipulatorProperty& p, int n) {
  if (!p.hasTargetIndices || static_cast<int>(p.targetIndices.size()) != n ||
      p.appliedTargetOrder != p.targetOrder)
    p.BuildTargetIndices();
}

}  // namespace

void ManipulatorProperty::Update() {
  switch (type) {
    case kPropertyTargets:
      for (TransformSnapshot& t : targets) t.Refresh();
      break;
    case kPropertyMeshTarget: {
      GameObject* o = meshTarget.sourceGameObject.get();
      if (!o) break;
      // The setters store only the object, so a differing instance id is the sign that the source
      // still describes the previous one.
      if (o->GetInstanceID() != meshTarget.sourceInstanceId)
        meshTarget = ParticleSimulator::CreateMeshSource(o->transform());
      if (meshTarget.sourceMesh) {
        if (const Transform* t = meshTarget.sourceTransformRef.get())
          targetMatrix = Matrix4x4::TRS(t->position(), t->rotation(), t->localScale());
        // With updateMeshTarget off the mesh is not read again; the matrix above still follows the
        // object's movement.
        if (updateMeshTarget) RefreshMeshTarget();
      }
      // Comes after the refresh, which can change the vertex count the order has to match.
      if (meshTarget.sourceInitialized) RefreshIndices(*this, meshTarget.vertexCount());
      break;
    }
    case kPropertySkinnedMeshTarget: {
      GameObject* o = skinnedMeshTarget.sourceGameObject.get();
      if (!o) break;
      if (o->GetInstanceID() != skinnedMeshTarget.sourceInstanceId || !skinnedMeshTarget.sourceInitialized)
        skinnedMeshTarget = ParticleSimulator::CreateSkinnedMeshSource(o->transform());
      // A source that could not be built ends the case here; the condition above stays true, so
      // the next update tries again.
      if (!skinnedMeshTarget.sourceInitialized) break;
      if (updateMeshTarget) UpdateSkinnedTarget();
      skinnedMeshTarget.UpdateBones();
      // Skinned by a job on the worker pool, queued before the frame's calculations and never waited for;
      // the calculations read the vertices of the last finished job, which this update (main thread, before
      // the calculations) makes the target's.
      ParticleSources::SkinVerticesInJob(skinnedMeshTarget, skinnedMeshTarget.updateNormals);
      RefreshIndices(*this, skinnedMeshTarget.vertexCount());
      break;
    }
    case kPropertyTurbulence:
      // Created on the first update with this type and kept from then on.
      if (!noise) noise = std::make_shared<SimplexNoise>();
      break;
    case kPropertyStateTarget:
      // Initialization waits for a transform and for a mesh or an image, and is tried on each
      // update until then. The matrix is renewed from the following update on.
      if (!stateTarget.initialized) {
        if ((stateTarget.stateMesh || stateTarget.stateImage) && stateTarget.stateTransform)
          stateTarget.Initialize();
      } else if (const Transform* t = stateTarget.stateTransform.get()) {
        stateTarget.stateMatrix = Matrix4x4::TRS(t->position(), t->rotation(), t->localScale());
      }
      // A separate test, not part of the branches above, so the update that initializes the state
      // also builds its order.
      if (stateTarget.initialized) RefreshIndices(*this, stateTarget.positionCount);
      break;
    case kPropertySplineTarget: {
      const BezierSpline* spline = splineTarget.get();
      // When the spline is missing or its matrix is not ready, splineSnapshot keeps its earlier
      // content, so splineReady has to be checked before it is read.
      splineReady = spline && spline->IsMatrixReady();
      if (splineReady) spline->Snapshot(splineSnapshot);
      break;
    }
    default: break;
  }
}

// Transform targets and splines give 0 as well: the count serves only the types that use
// targetIndices.
int ManipulatorProperty::TargetPointCount() const {
  switch (type) {
    case kPropertyStateTarget: return stateTarget.initialized ? stateTarget.positionCount : 0;
    case kPropertySkinnedMeshTarget:
      return skinnedMeshTarget.sourceInitialized ? skinnedMeshTarget.vertexCount() : 0;
    case kPropertyMeshTarget: return meshTarget.sourceInitialized ? meshTarget.vertexCount() : 0;
    default: return 0;
  }
}

void ManipulatorProperty::BuildTargetIndices() {
  const bool ready = (type == kPropertyStateTarget && stateTarget.initialized) ||
                     (type == kPropertySkinnedMeshTarget && skinnedMeshTarget.sourceInitialized) ||
                     (type == kPropertyMeshTarget && meshTarget.sourceInitialized);
  // Returns without touching the old order or hasTargetIndices, so a target that becomes ready
  // later still gets its order built.
  if (!ready) return;
  const int n = TargetPointCount();
  targetIndex = 0;
  // max keeps a negative count from turning into a huge size in the cast. The zeros remain if
  // targetOrder matches no case below.
  targetIndices.assign(static_cast<size_t>(std::max(n, 0)), 0);
  hasTargetIndices = true;
  // For four points ascending gives 0, 1, 2, 3 and descending 3, 2, 1, 0; shuffling starts from
  // the ascending list, so that each point is in it once.
  switch (targetOrder) {
    case kTargetShuffled:
      for (int k = 0; k < n; ++k) targetIndices[static_cast<size_t>(k)] = k;
      ParticleManager::Shuffle(targetIndices);
      break;
    case kTargetAscending:
      for (int k = 0; k < n; ++k) targetIndices[static_cast<size_t>(k)] = k;
      break;
    case kTargetDescending:
      for (int k = 0; k < n; ++k) targetIndices[static_cast<size_t>(k)] = n - 1 - k;
      break;
    default: break;
  }
  // RefreshIndices compares this with targetOrder and rebuilds when they differ.
  appliedTargetOrder = targetOrder;
}

void ManipulatorProperty::UpdateTargetLocalPoints(const Transform& space) {
  for (TransformSnapshot& t : targets) t.UpdateLocalPoint(space);
}

// An index past the end wraps round to the list's size, which is why an empty list has to return
// first. The snapshot is refreshed before valid is read, so the answer does not rest on the last
// Update.
bool ManipulatorProperty::IsTargetValid(int index) {
  if (targets.empty()) return false;
  TransformSnapshot& t =
      targets[static_cast<size_t>(ParticleManager::WrapIndex(index, static_cast<int>(targets.size())))];
  t.Refresh();
  return t.valid;
}

// Takes effect in the next Update with the matching type, which builds the source; a null object
// makes that case stop early.
void ManipulatorProperty::SetMeshTargetObject(GameObject* o) { meshTarget.sourceGameObject = o; }
void ManipulatorProperty::SetSkinnedTargetObject(GameObject* o) { skinnedMeshTarget.sourceGameObject = o; }

ManipulatorProperty ManipulatorProperty::Clone() const {
  ManipulatorProperty c;
  c.type = type;
  c.transition = transition;
  c.direction = direction;
  c.color = color;
  // Copies the shared pointer, so the clone and the original use the same gradient.
  c.lifetimeColor = lifetimeColor;
  c.size = size;
  c.useWorldDirection = useWorldDirection;
  c.restoreColorOnExit = restoreColorOnExit;
  c.keepLifetimeAlpha = keepLifetimeAlpha;
  c.onlyInside = onlyInside;
  c.targetDamping = targetDamping;
  c.strength = strength;
  c.targetIndex = targetIndex;
  c.targets.reserve(targets.size());
  for (const TransformSnapshot& t : targets) c.targets.push_back(t.Clone());
  c.meshTarget = meshTarget.Clone();
  c.skinnedMeshTarget = skinnedMeshTarget.Clone();
  c.stateTarget = stateTarget.Clone();
  c.turbulenceType = turbulenceType;
  c.turbulenceTimeScale = turbulenceTimeScale;
  c.turbulenceScale = turbulenceScale;
  return c;
}

void ManipulatorProperty::Reflect(Fields& f) {
  f("type", type);
  f("transition", transition);
  f("direction", direction);
  f("color", color);
  // The pointer is public and may be null, and the next line dereferences it.
  if (!lifetimeColor) lifetimeColor = std::make_shared<Gradient>();
  f("lifetimeColor", *lifetimeColor);
  f("size", size);
  f("targets", targets);
  // Only the object references of the mesh targets are listed; Update derives the sources from
  // them.
  f("meshTargetObject", meshTarget.sourceGameObject);
  f("skinnedMeshTargetObject", skinnedMeshTarget.sourceGameObject);
  f("updateMeshTarget", updateMeshTarget);
  f("stateTarget", stateTarget);
  f("splineTarget", splineTarget);
  f("splineByLifetime", splineByLifetime);
  f("splineOffset", splineOffset);
  f("useWorldDirection", useWorldDirection);
  f("restoreColorOnExit", restoreColorOnExit);
  f("keepLifetimeAlpha", keepLifetimeAlpha);
  f("onlyInside", onlyInside);
  f("resetSizeOnExit", resetSizeOnExit);
  f("targetDamping", targetDamping);
  f("strength", strength);
  f("targetOrder", targetOrder);
  f("turbulenceType", turbulenceType);
  f("turbulenceTimeScale", turbulenceTimeScale);
  f("turbulenceScale", turbulenceScale);
}

}  // namespace trackway
