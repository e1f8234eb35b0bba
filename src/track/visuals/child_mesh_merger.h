#pragma once
// Merges the meshes of its rendered children into one mesh per material when the level starts, to cut draw
// calls: every enabled renderer's mesh below it (its own object's excepted) is collected, by material, as
// instances taken into the merger's space; then the merged meshes are built and the sources destroyed. With
// one material the merged mesh goes on the merger's own object; with several, each goes on a child of its
// own named kMergedChildName.
#include <vector>

#include "platform/core/mono_behaviour.h"
#include "platform/math/matrix4x4.h"
#include "platform/render/mesh_combine.h"

namespace trackway {

class Material;
class MeshFilter;

class ChildMeshMerger : public MonoBehaviour {
  TRACKWAY_COMPONENT(ChildMeshMerger, MonoBehaviour)

 public:
  static constexpr const char* kMergedChildName = "Merged";

  // The instances of one material, in the order they were found.
  struct MaterialInstances {
    Ref<Material> material;
    std::vector<CombineInstance> instances;
  };

  std::vector<Ref<MeshFilter>> Filters;
  Matrix4x4 Inverse = Matrix4x4::identity();
  std::vector<MaterialInstances> Table;

  void Start() override;
  // Destroys its own object at once.
  void DestroySelf();
};

}  // namespace trackway
