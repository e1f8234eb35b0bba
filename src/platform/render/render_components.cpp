/*
 * Makes the render component types known to an engine and connects asset loading to a
 * RenderSystem. InstallRender registers the components, adds the RenderSystem as a module, then
 * registers one loader per asset type, keyed by the class's kTypeName, which forwards the path to
 * that system.
 */
#include "platform/render/render_components.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/cubemap.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture_2d.h"
#include "platform/render/trail_renderer.h"

namespace trackway {

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<MeshRenderer>();
  registry.Register<SkinnedMeshRenderer>();
  registry.Register<MeshFilter>();
  registry.Register<ParticleSystem>();
  registry.Register<ParticleSystemRenderer>();
  registry.Register<Camera>();
  registry.Register<Light>();
  registry.Register<LineRenderer>();
  registry.Register<SpriteRenderer>();
  registry.Register<TrailRenderer>();
}

void InstallRender(Engine& engine) {
  RegisterRenderComponents(engine.components());
  // The module is made before the loaders because each lambda captures this raw pointer. Ownership
  // goes to the engine through the unique_ptr, so the loaders may be called only while the module
  // exists.
  auto* system = engine.AddModule(std::make_unique<RenderSystem>(engine));
  engine.RegisterAssetLoader(Material::kTypeName, [system](const std::string& path) -> Object* {
    return system->LoadMaterial(path);
  });
  engine.RegisterAssetLoader(Mesh::kTypeName,
                             [system](const std::string& path) -> Object* { return system->LoadMesh(path); });
  engine.RegisterAssetLoader(
      Cubemap::kTypeName, [system](const std::string& path) -> Object* { return system->LoadCubemap(path); });
  engine.RegisterAssetLoader(Texture2D::kTypeName, [system](const std::string& path) -> Object* {
    return system->LoadTexture(path);
  });
}

}  // namespace trackway
