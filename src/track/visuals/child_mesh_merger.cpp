/*
 * Bakes the meshes of child objects into one mesh per material and then removes the originals.
 * Start sorts each visible child's submeshes into Table by material, with a matrix that brings
 * them into this object's space. A single material is shown on this object itself; several each
 * get a child of their own.
 */
#include "track/visuals/child_mesh_merger.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace trackway {

namespace {
// The engine keeps ownership of the new mesh, so the returned pointer is not for the caller to
// free.
Mesh* Combined(const std::vector<CombineInstance>& instances) {
  Mesh* mesh = Engine::Current().KeepAsset(std::make_unique<Mesh>());
  CombineMeshes(*mesh, instances);
  return mesh;
}

// Reuses a filter or renderer already on the object and adds only what is lacking.
void Show(GameObject* go, Mesh* mesh, Material* material) {
  auto* filter = go->GetComponent<MeshFilter>();
  if (!filter) filter = go->AddComponent<MeshFilter>();
  auto* renderer = go->GetComponent<MeshRenderer>();
  if (!renderer) renderer = go->AddComponent<MeshRenderer>();
  filter->setMesh(mesh);
  renderer->setSharedMaterial(material);
  renderer->setEnabled(true);
}
}  // namespace

void ChildMeshMerger::Start() {
  Filters.clear();
  Table.clear();
  Inverse = transform()->worldToLocalMatrix();
  std::vector<GameObject*> sources;
  for (MeshFilter* filter : GetComponentsInChildren<MeshFilter>()) {
    // The merger's own object keeps whatever it carries and is never a source.
    if (filter->gameObject() == gameObject()) continue;
    Filters.push_back(filter);
    auto* renderer = filter->GetComponent<Renderer>();
    Mesh* mesh = filter->sharedMesh();
    // Children skipped here are neither merged nor destroyed, though they stay listed in Filters.
    if (!renderer || !renderer->enabled() || !mesh) continue;
    // Goes from child space to world and then into the merger's space, so the result keeps its
    // place when the merger moves.
    const Matrix4x4 matrix = Inverse * filter->transform()->localToWorldMatrix();
    const std::vector<Material*> materials = renderer->sharedMaterials();
    for (size_t j = 0; j < materials.size(); ++j) {
      // Materials beyond the last submesh reuse that submesh: with three materials and two
      // submeshes, the indices are 0, 1 and 1.
      const int sub = std::min(static_cast<int>(j), mesh->subMeshCount() - 1);
      auto it = std::find_if(Table.begin(), Table.end(),
                             [&](const MaterialInstances& m) { return m.material.get() == materials[j]; });
      if (it == Table.end()) it = Table.insert(Table.end(), MaterialInstances{materials[j], {}});
      it->instances.push_back({mesh, sub, matrix});
    }
    sources.push_back(filter->gameObject());
  }
  // The merged meshes are built before any source goes, so no instance reads a destroyed mesh.
  if (Table.size() == 1) {
    Show(gameObject(), Combined(Table[0].instances), Table[0].material.get());
  } else {
    for (const MaterialInstances& m : Table) {
      GameObject* child = GameObject::Create(kMergedChildName);
      // The vertices are already in the merger's space, so the child needs an identity local pose
      // or they would be transformed twice.
      child->transform()->SetParent(transform(), false);
      child->transform()->setLocalPosition(Vector3::zero());
      child->transform()->setLocalRotation(Quaternion::identity());
      child->transform()->setLocalScale(Vector3::one());
      Show(child, Combined(m.instances), m.material.get());
    }
  }
  // Removes whole objects, so other components on a merged child go with it.
  for (GameObject* source : sources) Object::Destroy(source);
}

void ChildMeshMerger::DestroySelf() { Object::DestroyImmediate(gameObject()); }

}  // namespace trackway
