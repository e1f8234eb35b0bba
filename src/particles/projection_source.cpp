/*
 * Casts the pixels of an image onto scene surfaces as points with a position, normal and colour.
 * Build turns the pixels that take part into a flat grid, UpdateTransform stores the projector's
 * pose, and Project sends one ray per grid point along the projector's forward. This order
 * matters, since Build clears the matrix that Project uses. The grid, colour and result lists run
 * in parallel, one entry per kept pixel. Publish then copies positions, normals and colours into a
 * second set with its own getters.
 */
#include "particles/projection_source.h"

#include "particles/particle_manager.h"
#include "particles/particle_state.h"
#include "particles/source_points.h"
#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_2d.h"
#include "platform/render/texture_2d.h"

namespace trackway {

void ProjectionSource::Initialize() {
  if (projectionTexture) {
    Build(projectionTexture.get(), projectorTransform.get());
    // Without live update the projection is cast once, here. With it, only the grid is built, and
    // the result lists keep their cleared values until Project is called.
    if (!liveUpdate) {
      UpdateTransform();
      ProjectAll();
    }
  }
  hasProjected = false;
  projectionInitialized = true;
}

void ProjectionSource::Build(Texture2D* texture, Transform* projector) {
  const std::vector<Color32> pixels = ParticleManager::GetPixels(texture);
  const int width = texture ? texture->width() : 0;
  projectionColors.clear();
  gridPositions.clear();
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (!ImagePixelTakesPart(pixels[i], false, Color32{}, 0.0f)) continue;
    // Column and row from the pixel's index, as an image state lays them out.
    const float column = static_cast<float>(i % static_cast<size_t>(width));
    const float row = static_cast<float>(i / static_cast<size_t>(width));
    projectionColors.push_back(pixels[i]);
    // Skipped pixels take no entry but leave their gap in the grid, as the place comes from the
    // pixel's index. With width 4 and spacing 0.1, pixel 6 is column 2, row 1, so it lies at (0.2,
    // 0.1, 0).
    gridPositions.emplace_back(column * pixelSpacing, row * pixelSpacing, 0.0f);
  }
  const size_t n = gridPositions.size();
  // All result lists get the grid's length, which lets Project write to them by grid index;
  // results of an earlier build are dropped.
  projectedPositions.assign(n, Vector3::zero());
  projectedNormals.assign(n, Vector3::zero());
  hitTransforms.assign(n, nullptr);
  projectionHits.assign(n, false);
  projectionColorCount = static_cast<int>(projectionColors.size());
  projectionPointCount = static_cast<int>(n);
  projectionTexture = texture;
  projectorTransform = projector;
  // Until UpdateTransform fills the matrix, it maps every grid point to the origin.
  projectorMatrix = Matrix4x4::zero();
}

void ProjectionSource::UpdateTransform() {
  const Transform* t = projectorTransform.get();
  // Without a projector the last stored pose stays in use.
  if (!t) return;
  projectorPosition = t->position();
  projectorDirection = t->forward();
  projectorRotation = t->rotation();
  // The scale is the projector's local one, so the scale of its parents does not change the size
  // of the grid.
  projectorMatrix = Matrix4x4::TRS(projectorPosition, projectorRotation, t->localScale());
}

void ProjectionSource::Project(int i) {
  if (gridPositions.empty()) return;
  const size_t p = static_cast<size_t>(ParticleManager::WrapIndex(i, static_cast<int>(gridPositions.size())));
  // The offset is added before the matrix, so it turns and scales with the projector. Grid point
  // (0.2, 0.1, 0) with offset (-0.2, 0), an unrotated projector at (0, 5, 0) and scale 2 gives (0,
  // 5.2, 0).
  const Vector3 origin = projectorMatrix.MultiplyPoint3x4(gridPositions[p] + Vector3(originOffset.x, originOffset.y, 0.0f));
  // A 2D ray drops z from both origin and direction, so the projector's forward needs an x or y
  // part; one along z alone leaves the ray no direction.
  if (projectionCollisionType != kRays3D) {
    const RaycastHit2D hit =
        Physics2D::Raycast(Vector2(origin.x, origin.y), Vector2(projectorDirection.x, projectorDirection.y),
                           projectionDistance, projectionLayerMask, projectionMinDepth, projectionMaxDepth);
    if (hit) {
      // Lifts the point off the surface along its normal: a hit at (3, 1) with normal (0, 1) and
      // offset 0.05 is stored as (3, 1.05).
      const Vector2 at = hit.point + hit.normal * surfaceOffset;
      projectedPositions[p] = Vector3(at.x, at.y, 0.0f);
      projectedNormals[p] = Vector3(hit.normal.x, hit.normal.y, 0.0f);
      hitTransforms[p] = hit.transform();
      projectionHits[p] = true;
      return;
    }
  } else {
    RaycastHit hit;
    if (Physics::Raycast(origin, projectorDirection, hit, projectionDistance, projectionLayerMask)) {
      projectedPositions[p] = hit.point + hit.normal * surfaceOffset;
      projectedNormals[p] = hit.normal;
      hitTransforms[p] = hit.transform();
      projectionHits[p] = true;
      return;
    }
  }
  // A miss overwrites the entry, so a hit from an earlier cast does not linger; callers can tell
  // it apart through HasHit.
  projectedPositions[p] = ParticleManager::ParkingPosition;
  projectedNormals[p] = Vector3::forward();
  projectionHits[p] = false;
  hitTransforms[p] = nullptr;
}

void ProjectionSource::ProjectAll() {
  for (size_t i = 0; i < gridPositions.size(); ++i) Project(static_cast<int>(i));
}

Color32 ProjectionSource::GetColor(int i) const { return WrapAt(projectionColors, i, Color32{}); }
Vector3 ProjectionSource::GetPosition(int i) const { return WrapAt(projectedPositions, i, Vector3::zero()); }
Vector3 ProjectionSource::GetNormal(int i) const { return WrapAt(projectedNormals, i, Vector3::zero()); }
Transform* ProjectionSource::GetHitTransform(int i) const {
  return hitTransforms.empty() ? nullptr : WrapAt(hitTransforms, i, Ref<Transform>()).get();
}
bool ProjectionSource::HasHit(int i) const {
  // There is no range to wrap into before a grid is built, so the answer is no hit.
  if (projectionHits.empty()) return false;
  return projectionHits[static_cast<size_t>(ParticleManager::WrapIndex(i, static_cast<int>(projectionHits.size())))];
}

// The three lists are copied together, so the published getters keep returning one matching set
// while Project changes the working lists, until the next call. Hit flags and hit transforms are
// not part of it.
void ProjectionSource::Publish() {
  publishedPositions_ = projectedPositions;
  publishedNormals_ = projectedNormals;
  publishedColors_ = projectionColors;
}

Vector3 ProjectionSource::PublishedPosition(int i) const { return WrapAt(publishedPositions_, i, Vector3::zero()); }
Vector3 ProjectionSource::PublishedNormal(int i) const { return WrapAt(publishedNormals_, i, Vector3::zero()); }
Color32 ProjectionSource::PublishedColor(int i) const { return WrapAt(publishedColors_, i, Color32{}); }

void ProjectionSource::Reflect(Fields& f) {
  // Only settings are listed; the grid and the results are left out because Build and Project make
  // them anew.
  f("projectionTexture", projectionTexture);
  f("originOffset", originOffset);
  f("projectorTransform", projectorTransform);
  f("projectionDistance", projectionDistance);
  f("pixelSpacing", pixelSpacing);
  f("projectionLayerMask", projectionLayerMask);
  f("projectionCollisionType", projectionCollisionType);
  f("projectionMinDepth", projectionMinDepth);
  f("projectionMaxDepth", projectionMaxDepth);
  f("surfaceOffset", surfaceOffset);
  f("liveUpdate", liveUpdate);
}

}  // namespace trackway
