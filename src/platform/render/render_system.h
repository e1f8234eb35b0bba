#pragma once
// The render area of one engine: the particle systems' frame step and the material and mesh resources.
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace trackway {

class Material;
class Mesh;
class ParticleSystem;

class RenderSystem final : public EngineModule {
 public:
  explicit RenderSystem(Engine& engine) : engine_(engine) {}
  ~RenderSystem() override;
  static RenderSystem* Of(Engine* engine);

  // content/resources/PATH.material.json and PATH.mesh.json, loaded once; null when missing; ContentError
  // when malformed.
  Material* LoadMaterial(const std::string& path);
  Mesh* LoadMesh(const std::string& path);

  void OnFrameStart() override;
  void OnLateFrame() override;
  void OnObjectDestroyed(Object* object) override;

 private:
  friend class ParticleSystem;
  void Register(ParticleSystem* ps) { particles_.push_back(ps); }
  void Unregister(ParticleSystem* ps);

  Engine& engine_;
  std::vector<ParticleSystem*> particles_;
  std::map<std::string, Ref<Material>> materials_;
  std::map<std::string, Ref<Mesh>> meshes_;
};

}  // namespace trackway
