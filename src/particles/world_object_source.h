#pragma once
// The base of the sources that take their points from an object's mesh: the object, its transform, mesh
// and renderer, the vertex and normal arrays the calculation reads, and the object's local-to-world matrix.
#include <vector>

#include "platform/core/object.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"

namespace trackway {

class GameObject;
class Transform;
class Mesh;
class MeshFilter;
class Renderer;

class WorldObjectSource {
 public:
  Ref<GameObject> sourceGameObject;
  Ref<Transform> sourceTransformRef;
  Ref<MeshFilter> sourceMeshFilter;
  Ref<Mesh> sourceMesh;
  std::vector<Vector3> sourceVertices;
  std::vector<Vector3> sourceNormals;
  bool updateNormals = false;
  int sourceInstanceId = 0;
  bool sourceInitialized = false;
  Matrix4x4 sourceMatrix = Matrix4x4::zero();
  float vertexStep = 1.0f;
  Ref<Renderer> sourceRenderer;

  // TRS(zero, identity, local scale) when local, else the transform's position, rotation and local scale.
  void UpdateMatrix(bool local);
  // The object it was set up from still exists.
  bool HasObject() const { return static_cast<bool>(sourceGameObject); }
  int vertexCount() const { return static_cast<int>(sourceVertices.size()); }

 protected:
  // The object, transform and instance id taken from the transform.
  void TakeObject();
  // The object, transform, renderer, mesh filter, mesh and normals switch (no arrays).
  void CopyBindingTo(WorldObjectSource& copy) const;
};

}  // namespace trackway
