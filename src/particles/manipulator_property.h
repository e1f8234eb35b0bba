#pragma once
// One effect of a property manipulator on the particles inside its region: a colour, a velocity, a size, a
// life change, a force, turbulence, or a move onto target points (transforms, a mesh, a skinned mesh, a
// state, a spline). The per-frame part (Update, the hand-out order) runs on the main thread; the per-particle
// part is ParticleSimulator::ApplyManipulator on the calculating thread.
#include <memory>
#include <vector>

#include "particles/bezier_spline.h"
#include "particles/mesh_source.h"
#include "particles/particle_state.h"
#include "particles/simplex_noise.h"
#include "particles/skinned_mesh_source.h"
#include "particles/transform_snapshot.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/gradient.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace trackway {

class BezierSpline;
class Fields;
class GameObject;
class Transform;

// Property effects (`type`).
enum ManipulatorPropertyType : int {
  kPropertyColor = 1,
  kPropertyVelocity = 2,
  kPropertyAdditiveVelocity = 3,
  kPropertySize = 4,
  kPropertyTargets = 5,
  kPropertyLife = 6,
  kPropertyAttract = 7,
  kPropertyAttractFixed = 8,
  kPropertyRepel = 9,
  kPropertyLifetimeColor = 10,
  kPropertyVortex = 11,
  kPropertyMeshTarget = 12,
  kPropertySkinnedMeshTarget = 13,
  kPropertyTurbulence = 14,
  kPropertyStateTarget = 15,
  kPropertySplineTarget = 16
};
// How a property reaches its value (`transition`).
enum ManipulatorTransition : int { kTransitionSet = 0, kTransitionLerp = 1, kTransitionMoveTowards = 2 };
// Orders in which target points are handed out (`targetOrder`).
enum ManipulatorTargetOrder : int { kTargetShuffled = 0, kTargetAscending = 1, kTargetDescending = 2 };

class ManipulatorProperty {
 public:
  int type = 0;
  int transition = kTransitionSet;
  Vector3 direction;
  Vector3 worldDirection;
  Color color = Color::white();
  std::shared_ptr<Gradient> lifetimeColor = std::make_shared<Gradient>();
  float size = 1.0f;
  std::vector<TransformSnapshot> targets;
  int targetIndex = 0;
  MeshSource meshTarget;
  SkinnedMeshSource skinnedMeshTarget;
  bool updateMeshTarget = false;
  Matrix4x4 targetMatrix = Matrix4x4::zero();
  ParticleState stateTarget;
  Ref<BezierSpline> splineTarget;
  bool splineByLifetime = false;
  float splineOffset = 0.0f;
  bool splineReady = false;
  // The spline target as this frame's calculation reads it.
  SplineSnapshot splineSnapshot;
  bool useWorldDirection = false;
  bool restoreColorOnExit = true;
  bool keepLifetimeAlpha = true;
  bool onlyInside = true;
  bool resetSizeOnExit = false;
  float targetDamping = 1.0f;
  float strength = 1.0f;
  int targetOrder = kTargetShuffled;
  std::vector<int> targetIndices;
  bool hasTargetIndices = false;
  int appliedTargetOrder = kTargetShuffled;
  int turbulenceType = 1;
  float turbulenceTimeScale = 1.0f;
  float turbulenceScale = 1.0f;
  std::shared_ptr<SimplexNoise> noise;

  // The per-frame refresh by type (main thread).
  void Update();
  void BuildTargetIndices();
  void SetWorldDirection(Quaternion rotation) { worldDirection = rotation * direction; }
  void UpdateTargetLocalPoints(const Transform& space);
  bool IsTargetValid(int index);
  void RefreshMeshTarget() { meshTarget.RefreshMesh(); }
  void UpdateSkinnedTarget() { skinnedMeshTarget.UpdateVertices(); }
  void SetMeshTargetObject(GameObject* o);
  void SetSkinnedTargetObject(GameObject* o);
  bool IsSplineReady() const { return splineReady; }
  // The number of target points of the target types (0 when the target is not ready).
  int TargetPointCount() const;
  ManipulatorProperty Clone() const;
  void Reflect(Fields& f);
};

}  // namespace trackway
