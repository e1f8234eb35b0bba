#pragma once
// Builders of states from images and meshes: adding one to a system, and a whole system with one state per
// image or per mesh.
#include <string>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace trackway {

class Material;
class Mesh;
class ParticleSimulator;
class ParticleState;
class Texture2D;
class Transform;

class ParticleStateBuilder {
 public:
  static void AddState(ParticleSimulator& system, ParticleState state);
  static ParticleState& AddStateFromImage(ParticleSimulator& system, Texture2D* image,
                                          const std::string& name, Transform* transform, float scale,
                                          Vector3 offset);
  static ParticleState& AddStateFromImageWithDepth(ParticleSimulator& system, Texture2D* image,
                                                   Texture2D* depthMap, const std::string& name,
                                                   Transform* transform, float depth, float scale,
                                                   Vector3 offset);
  // A new system with one image state per image, its slots for the largest image.
  static ParticleSimulator* CreateSystemFromImages(const std::vector<Texture2D*>& images,
                                                   const std::string& name, Material* material,
                                                   Vector3 position, Quaternion rotation, float scale,
                                                   Vector3 offset);
  static ParticleState& AddStateFromMesh(ParticleSimulator& system, Mesh* mesh, const std::string& name,
                                         Transform* transform, float scale, Vector3 offset);
  static ParticleState& AddStateFromMeshAndTexture(ParticleSimulator& system, Mesh* mesh, Texture2D* texture,
                                                   const std::string& name, Transform* transform, float scale,
                                                   Vector3 offset);
  // A new system with one state per mesh (its texture and offset by the same index; a missing texture
  // leaves the colours clear, a missing offset is zero), its slots for the largest mesh. Null when the
  // system prefab gives no system.
  static ParticleSimulator* Build(const std::vector<Mesh*>& meshes, const std::vector<Texture2D*>& textures,
                                  const std::string& name, const std::vector<Vector3>& offsets,
                                  Material* material, Vector3 position, Quaternion rotation, float scale);
};

}  // namespace trackway
