#pragma once
// Renderers as state: whether they draw and with which materials. A Behaviour for its enabled flag.
// sharedMaterial is the material as assigned; material is this renderer's own copy of it, made on first use
// (as the engine does), so that changing it changes only this renderer. The copies live as long as the
// renderer.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace trackway {

class Renderer : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Renderer";
  const char* typeName() const override { return kTypeName; }
  Renderer();
  ~Renderer() override;

  Material* sharedMaterial() const;
  void setSharedMaterial(Material* m);
  std::vector<Material*> sharedMaterials() const;
  void setSharedMaterials(const std::vector<Material*>& ms);
  Material* material();
  // Whether the renderer draws anything this frame: enabled on an active object. There is no view to miss,
  // so a drawing renderer counts as seen by a camera.
  bool isVisible() const { return isActiveAndEnabled(); }
  void setMaterial(Material* m) { setSharedMaterial(m); }
  std::vector<Material*> materials();
  void setMaterials(const std::vector<Material*>& ms) { setSharedMaterials(ms); }

  void Reflect(Fields& f) override;

 private:
  Material* Instance(size_t slot);
  std::vector<Ref<Material>> materials_;
  std::vector<std::unique_ptr<Material>> instances_;
};

class MeshRenderer : public Renderer {
  TRACKWAY_COMPONENT(MeshRenderer, Renderer)
};

// Holds the mesh that a mesh renderer draws (mesh and sharedMesh are the same object here).
class MeshFilter : public Component {
  TRACKWAY_COMPONENT(MeshFilter, Component)

 public:
  Mesh* sharedMesh() const { return mesh_.get(); }
  void setSharedMesh(Mesh* m) { mesh_ = m; }
  Mesh* mesh() const { return mesh_.get(); }
  void setMesh(Mesh* m) { mesh_ = m; }
  void Reflect(Fields& f) override;

 private:
  Ref<Mesh> mesh_;
};

}  // namespace trackway
