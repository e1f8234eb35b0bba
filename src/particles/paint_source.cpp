/*
 * Points enter through Paint, either directly or from the ray hit in PaintByRay, and each edit
 * here ends with Counted so that paintPointCount matches the list. A point with a parent keeps its
 * local position as the lasting value, and UpdatePoint derives the world position from it. Publish
 * copies whatever world positions are stored, so a parent's movement reaches the snapshot only if
 * RefreshAll or UpdatePoint ran before it.
 */
#include "particles/paint_source.h"

#include <algorithm>

#include "particles/particle_manager.h"
#include "particles/source_points.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_2d.h"

namespace trackway {

void PaintSource::Initialize() {
  paintPoints.clear();
  Counted();
  brush = TextureColorSampler();
  lastPaintPosition = ParticleManager::ParkingPosition;
  paintInitialized = true;
}

int PaintSource::Paint(Transform* parent, Color32 colour, Vector3 position, Vector3 normal) {
  PaintPoint p;
  // The world position is known at once, for a point with a parent too; the parent's space keeps it there.
  p.paintPosition = position;
  if (parent) {
    p.paintParent = parent;
    p.paintLocalPosition = parent->InverseTransformPoint(position);
    // With a parent the normal is stored in the parent's space and UpdatePoint leaves it alone;
    // without one it stays as passed in. A reader needs paintRotation to turn it into world space.
    p.paintNormal = parent->InverseTransformDirection(normal);
    p.paintRotation = parent->rotation();
  } else {
    p.paintLocalPosition = position;
    p.paintNormal = normal;
  }
  p.paintColor = colour;
  paintPoints.push_back(p);
  Counted();
  const ParticleManager* m = ParticleManager::Instance.get();
  // At most one point goes per call, so a list already far over a lowered limit does not shrink to
  // it. With a limit of 100, the 101st point pushes out the first and 99 is returned; indices
  // handed out earlier then refer to the next point along. A limit of 0 drops the new point itself
  // and returns -1. Without a manager there is no limit.
  if (!exceedMaxPaintPoints && m && paintPointCount > m->maxPaintPoints) {
    paintPoints.erase(paintPoints.begin());
    Counted();
  }
  return paintPointCount - 1;
}

bool PaintSource::PaintByRay(const Ray& ray, Color32 colour) {
  // Every value other than kRays3D casts in 2D, where the ray's z is dropped and the hit is placed
  // at z = 0.
  if (paintCollisionType != kRays3D) {
    const RaycastHit2D hit =
        Physics2D::Raycast(Vector2(ray.origin.x, ray.origin.y), Vector2(ray.direction.x, ray.direction.y),
                           brush.paintDistance, paintLayerMask, paintMinDepth, paintMaxDepth);
    if (!hit) return false;
    const Vector3 point(hit.point.x, hit.point.y, 0.0f);
    Paint(hit.transform(), colour, point, Vector3(hit.normal.x, hit.normal.y, 0.0f));
    // Set only on a hit; Paint does not touch it, so points added directly leave it unchanged.
    lastPaintPosition = point;
    return true;
  }
  RaycastHit hit;
  if (!Physics::Raycast(ray, hit, brush.paintDistance, paintLayerMask)) return false;
  Paint(hit.transform(), colour, hit.point, hit.normal);
  lastPaintPosition = hit.point;
  return true;
}

bool PaintSource::RemoveWithin(Vector3 position, float radius) {
  const size_t before = paintPoints.size();
  // Measures from the stored world position, which may lag behind a moved parent until it is
  // refreshed. The comparison is strict: a point exactly at radius stays, and a radius of 0
  // removes nothing.
  std::erase_if(paintPoints, [&](const PaintPoint& p) { return Vector3::Distance(p.paintPosition, position) < radius; });
  Counted();
  return paintPoints.size() != before;
}

bool PaintSource::RemoveAt(int i) {
  // An index out of range is refused here, while RemoveIfOrphan wraps it.
  if (i < 0 || i >= static_cast<int>(paintPoints.size())) return false;
  paintPoints.erase(paintPoints.begin() + i);
  Counted();
  return true;
}

bool PaintSource::RemoveIfOrphan(int i) {
  if (paintPoints.empty()) return false;
  const int k = ParticleManager::WrapIndex(i, static_cast<int>(paintPoints.size()));
  if (paintPoints[static_cast<size_t>(k)].paintParent) return false;
  paintPoints.erase(paintPoints.begin() + k);
  Counted();
  return true;
}

void PaintSource::RemoveOrphans() {
  // A point painted without a parent counts as an orphan too, so it is removed as well.
  std::erase_if(paintPoints, [](const PaintPoint& p) { return !p.paintParent; });
  Counted();
}

void PaintSource::Clear() {
  paintPoints.clear();
  Counted();
}

const PaintPoint* PaintSource::At(int i) const {
  if (paintPoints.empty()) return nullptr;
  // The pointer leads into the vector, so it must not be kept across an edit of the list.
  return &paintPoints[static_cast<size_t>(ParticleManager::WrapIndex(i, static_cast<int>(paintPoints.size())))];
}

Vector3 PaintSource::GetPosition(int i) const {
  const PaintPoint* p = At(i);
  return p ? p->paintPosition : Vector3::zero();
}
Color32 PaintSource::GetColor(int i) const {
  const PaintPoint* p = At(i);
  return p ? p->paintColor : Color32{};
}
Vector3 PaintSource::GetNormal(int i) const {
  const PaintPoint* p = At(i);
  return p ? p->paintNormal : Vector3::zero();
}
Transform* PaintSource::GetParent(int i) const {
  const PaintPoint* p = At(i);
  return p ? p->paintParent.get() : nullptr;
}
Quaternion PaintSource::GetRotation(int i) const {
  const PaintPoint* p = At(i);
  // The fallback is all zeros, not the identity, the same value a point painted without a parent
  // carries.
  return p ? p->paintRotation : Quaternion(0.0f, 0.0f, 0.0f, 0.0f);
}

void PaintSource::RefreshAll() {
  for (size_t i = 0; i < paintPoints.size(); ++i)
    if (paintPoints[i].paintParent) UpdatePoint(static_cast<int>(i));
}

void PaintSource::UpdatePoint(int i) {
  if (paintPoints.empty()) return;
  PaintPoint& p = paintPoints[static_cast<size_t>(ParticleManager::WrapIndex(i, static_cast<int>(paintPoints.size())))];
  const Transform* parent = p.paintParent.get();
  if (!parent) return;
  // Derived afresh from the local position each time, so repeated updates accumulate no error.
  p.paintPosition = parent->TransformPoint(p.paintLocalPosition);
  p.paintRotation = parent->rotation();
}

PaintSource PaintSource::Clone() const {
  PaintSource c;
  c.paintPoints = paintPoints;
  c.paintPointCount = paintPointCount;
  c.lastPaintPosition = lastPaintPosition;
  c.paintLayerMask = paintLayerMask;
  c.paintCollisionType = paintCollisionType;
  c.exceedMaxPaintPoints = exceedMaxPaintPoints;
  c.paintInitialized = paintInitialized;
  c.brush = brush.Clone();
  return c;
}

void PaintSource::Publish() {
  const size_t n = paintPoints.size();
  // All four arrays get the same length, so one index means the same point in each, and
  // publishedCount can rely on the positions alone.
  publishedPositions_.resize(n);
  publishedColors_.resize(n);
  publishedNormals_.resize(n);
  publishedRotations_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const PaintPoint& p = paintPoints[i];
    publishedPositions_[i] = p.paintPosition;
    publishedColors_[i] = p.paintColor;
    publishedNormals_[i] = p.paintNormal;
    publishedRotations_[i] = p.paintRotation;
  }
}

Vector3 PaintSource::PublishedPosition(int i) const { return WrapAt(publishedPositions_, i, Vector3::zero()); }
Color32 PaintSource::PublishedColor(int i) const { return WrapAt(publishedColors_, i, Color32{}); }
Vector3 PaintSource::PublishedNormal(int i) const { return WrapAt(publishedNormals_, i, Vector3::zero()); }
Quaternion PaintSource::PublishedRotation(int i) const {
  return WrapAt(publishedRotations_, i, Quaternion(0.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace trackway
