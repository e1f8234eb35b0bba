#pragma once
// An image projected from a projector object along its forward axis: one ray per opaque pixel, laid out as
// a grid in the projector's plane; each ray that hits a collider gives a point with the pixel's colour and
// the surface normal, a miss parks its point. The rays are cast on the main thread; the calculation reads
// the snapshot published after each projection (Publish), never the arrays being cast into.
#include <vector>

#include "particles/paint_source.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace trackway {

class Fields;
class Texture2D;
class Transform;

class ProjectionSource {
 public:
  std::vector<Color32> projectionColors;
  std::vector<Vector3> gridPositions;
  std::vector<Vector3> projectedPositions;
  std::vector<Vector3> projectedNormals;
  std::vector<bool> projectionHits;
  std::vector<Ref<Transform>> hitTransforms;
  Ref<Texture2D> projectionTexture;
  Vector2 originOffset;
  Ref<Transform> projectorTransform;
  Matrix4x4 projectorMatrix = Matrix4x4::zero();
  Vector3 projectorPosition, projectorDirection;
  Quaternion projectorRotation = Quaternion::identity();
  float projectionDistance = 1000.0f;
  float pixelSpacing = 0.1f;
  int projectionLayerMask = -1;
  int projectionCollisionType = kRays3D;
  float projectionMinDepth = -1.0f, projectionMaxDepth = 1.0f;
  float surfaceOffset = 0.0f;
  bool liveUpdate = true;
  bool hasProjected = false;
  bool projectionInitialized = false;
  int projectionColorCount = 0, projectionPointCount = 0;

  void Initialize();
  void Build(Texture2D* texture, Transform* projector);
  void UpdateTransform();
  void Project(int i);
  void ProjectAll();
  // Element i modulo the point count (the colour modulo the colour count); the defaults without points.
  Color32 GetColor(int i) const;
  Vector3 GetPosition(int i) const;
  Vector3 GetNormal(int i) const;
  Transform* GetHitTransform(int i) const;
  bool HasHit(int i) const;
  ProjectionSource Clone() const { return *this; }
  void Reflect(Fields& f);

  // ---- the snapshot the calculation reads ----
  void Publish();
  int publishedCount() const { return static_cast<int>(publishedPositions_.size()); }
  Vector3 PublishedPosition(int i) const;
  Vector3 PublishedNormal(int i) const;
  Color32 PublishedColor(int i) const;

 private:
  std::vector<Vector3> publishedPositions_;
  std::vector<Vector3> publishedNormals_;
  std::vector<Color32> publishedColors_;
};

}  // namespace trackway
