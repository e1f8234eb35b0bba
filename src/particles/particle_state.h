#pragma once
// A fixed cloud of points with a colour and a normal each, built from an image (one point per pixel), a mesh
// (one per vertex) or a mesh with a texture (colours sampled at the vertices' texture coordinates). Points
// are read by index modulo their count, so a state answers for any slot.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"

namespace trackway {

class Fields;
class Mesh;
class Texture2D;
class Transform;

// Whether an image pixel becomes a point: opaque (or transparent pixels included by the manager) and, with
// a chroma key, not the key colour (every channel within the spread of the key's).
bool ImagePixelTakesPart(Color32 pixel, bool applyChromaKey, Color32 key, float spread);

class ParticleState {
 public:
  std::vector<Color32> stateColors;
  std::vector<Vector3> statePositions;
  std::vector<Vector3> stateNormals;
  Ref<Texture2D> stateImage;
  Ref<Texture2D> stateDepthMap;
  float stateDepth = 1.0f;
  Ref<Mesh> stateMesh;
  std::string stateName;
  float stateScale = 1.0f;
  Vector3 stateOffset;
  Ref<Transform> stateTransform;
  Matrix4x4 stateMatrix = Matrix4x4::zero();
  bool initialized = false;
  int colorCount = 0;
  int positionCount = 0;
  bool applyChromaKey = false;
  Color32 chromaKey{0, 0, 0, 0};
  float chromaKeySpread = 0.0f;
  bool initializing = false;

  // Rebuilds the state from its image, mesh or both; logs and builds nothing without either.
  void Initialize();
  void FromImage(Texture2D* image, const std::string& name, Transform* transform, float scale,
                 Vector3 offset);
  // Throws std::out_of_range, changing nothing, when the mesh has fewer texture coordinates than vertices.
  void FromMeshAndTexture(Mesh* mesh, Texture2D* texture, const std::string& name, Transform* transform,
                          float scale, Vector3 offset);
  void FromMesh(Mesh* mesh, const std::string& name, Transform* transform, float scale, Vector3 offset);
  // Moves every point back along z by the depth map's brightness.
  void ApplyDepthMap();
  void UpdateMatrix(bool local);

  Color32 GetColor(int i) const;
  Vector3 GetLocalPosition(int i) const;
  Vector3 GetPosition(int i) const;
  Vector3 GetLocalNormal(int i) const;
  // The normal turned by the state's matrix as a direction.
  Vector3 GetNormal(int i) const;
  Vector3 GetPositionThroughTransform(int i) const;
  std::vector<Color32> GetColors() const { return stateColors; }
  std::vector<Vector3> GetPositions() const { return statePositions; }
  std::vector<Vector3> GetNormals() const { return stateNormals; }
  // Write one element; std::out_of_range (nothing written) outside the array.
  void SetColor(int i, Color32 c);
  void SetPosition(int i, Vector3 p);
  void SetNormal(int i, Vector3 n);
  bool IsInitializing() const { return initializing; }
  // The inputs; the arrays stay empty until the copy is initialised.
  ParticleState Clone() const;
  void Reflect(Fields& f);

 private:
  // The mesh's vertices and normals (forward without normals) and the inputs; the colours are set.
  void TakeMesh(Mesh* mesh, const std::string& name, Transform* transform, float scale, Vector3 offset);
};

}  // namespace trackway
