#pragma once
// Points painted onto surfaces by game code, each with a colour and a normal, that a system's particles are
// born on; a point painted on an object follows it. The list is edited on the main thread; once per frame the
// system publishes the points to its calculation as a snapshot (Publish), so an edit never reaches a
// calculation that runs at the same time.
#include <vector>

#include "particles/texture_color_sampler.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/ray.h"
#include "platform/math/vector3.h"

namespace trackway {

class Transform;

// Ray casts of the paint and projection sources (`paintCollisionType`, `projectionCollisionType`).
enum ParticleRayType : int { kRays3D = 0, kRays2D = 1 };

struct PaintPoint {
  Vector3 paintPosition;
  Color32 paintColor;
  Ref<Transform> paintParent;
  Vector3 paintLocalPosition;
  Vector3 paintNormal;
  Quaternion paintRotation{0.0f, 0.0f, 0.0f, 0.0f};
};

class PaintSource {
 public:
  std::vector<PaintPoint> paintPoints;
  int paintPointCount = 0;
  Vector3 lastPaintPosition;
  int paintCollisionType = kRays3D;
  float paintMinDepth = -1.0f, paintMaxDepth = 1.0f;
  int paintLayerMask = -1;
  TextureColorSampler brush;
  bool exceedMaxPaintPoints = false;
  bool paintInitialized = false;

  void Initialize();
  // Adds a point (at its world position; a point with a parent keeps its place in the parent's space and
  // follows it); returns its index. The oldest point goes when the manager's limit is passed.
  int Paint(Transform* parent, Color32 colour, Vector3 position, Vector3 normal);
  bool PaintByRay(const Ray& ray, Color32 colour);
  bool RemoveWithin(Vector3 position, float radius);
  bool RemoveAt(int i);
  bool RemoveIfOrphan(int i);
  void RemoveOrphans();
  void Clear();
  // Point i modulo the count; the defaults without points.
  Vector3 GetPosition(int i) const;
  Color32 GetColor(int i) const;
  Vector3 GetNormal(int i) const;
  Transform* GetParent(int i) const;
  Quaternion GetRotation(int i) const;
  void RefreshAll();
  void UpdatePoint(int i);
  PaintSource Clone() const;

  // ---- the snapshot the calculation reads ----
  // Copies the points' positions, colours, normals and rotations (no allocation once the arrays are big
  // enough).
  void Publish();
  int publishedCount() const { return static_cast<int>(publishedPositions_.size()); }
  Vector3 PublishedPosition(int i) const;
  Color32 PublishedColor(int i) const;
  Vector3 PublishedNormal(int i) const;
  Quaternion PublishedRotation(int i) const;

 private:
  void Counted() { paintPointCount = static_cast<int>(paintPoints.size()); }
  const PaintPoint* At(int i) const;
  std::vector<Vector3> publishedPositions_;
  std::vector<Color32> publishedColors_;
  std::vector<Vector3> publishedNormals_;
  std::vector<Quaternion> publishedRotations_;
};

}  // namespace trackway
