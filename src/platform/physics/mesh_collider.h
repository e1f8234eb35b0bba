#pragma once
// A collider made of triangles: a mesh resource, or vertices and triangle indices given in the data. Rays hit
// the front faces only (the side that Cross(b - a, c - a) points to) unless Physics::queriesHitBackfaces is
// on. Overlaps test the triangles; a convex mesh also overlaps what lies inside its bounds. As in the engine
// the triangles are taken when the mesh is assigned: editing a mesh afterwards needs a new assignment.
#include <functional>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/triangle_bvh.h"

namespace trackway {

class Mesh;

class MeshCollider : public Collider {
  TRACKWAY_COMPONENT(MeshCollider, Collider)

 public:
  MeshCollider();
  ~MeshCollider() override;

  Mesh* sharedMesh() const;
  void setSharedMesh(Mesh* mesh);
  // Triangles from code: vertex positions and three indices per triangle (used when no mesh is set).
  void SetTriangles(std::vector<Vector3> vertices, std::vector<int> triangles);
  bool convex() const { return convex_; }
  void setConvex(bool convex);
  // Triangles in use after baking (indices naming missing vertices are left out).
  size_t triangleCount() const;

  void Reflect(Fields& f) override;

  // World triangles whose boxes meet the world box; stops when visit returns true. Returns whether it
  // stopped.
  bool ForEachWorldTriangle(const physics_geometry::Aabb& worldBox,
                            const std::function<bool(const physics_geometry::Triangle&)>& visit) const;

 protected:
  void BuildWorldShape(const Matrix4x4& localToWorld, const Quaternion& rotation,
                       const Vector3& lossyScale) override;
  bool RaycastWorld(const physics_geometry::RaySegment& ray, float maxDistance, bool hitBackfaces,
                    RaycastHit& hit) const override;

 private:
  void Bake();

  Ref<Mesh> sharedMesh_;
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  bool convex_ = false;
  bool bakeNeeded_ = true;
  physics_geometry::TriangleBvh bvh_;
  Matrix4x4 localToWorld_;
  Matrix4x4 worldToLocal_;
};

}  // namespace trackway
