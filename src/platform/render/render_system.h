#pragma once
// The render area of one engine: the particle systems' frame step, the material, mesh, cube-map and texture
// resources, the global render settings and the screen size.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/color.h"
#include "platform/render/render_settings.h"
#include "platform/storage/json_asset.h"

namespace trackway {

class Camera;
class Material;
class Mesh;
class Cubemap;
class ParticleSystem;
class Texture2D;

class RenderSystem final : public EngineModule {
 public:
  static constexpr int kDefaultScreenWidth = 1280;
  static constexpr int kDefaultScreenHeight = 720;
  // The largest screen side accepted by SetScreenSize.
  static constexpr int kMaxScreenSide = 4096;

  explicit RenderSystem(Engine& engine) : engine_(engine) {}
  ~RenderSystem() override;
  static RenderSystem* Of(Engine* engine);

  // content/resources/PATH.material.json and PATH.mesh.json, loaded once; null when missing; ContentError
  // when malformed.
  Material* LoadMaterial(const std::string& path);
  Mesh* LoadMesh(const std::string& path);
  Cubemap* LoadCubemap(const std::string& path);

  RenderSettingsValues renderSettings;

  // The screen: its size, clear colour and the picture of the last frame (made when first asked for).
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height);
  Color32 clearColor() const { return clearColor_; }
  void SetClearColor(Color32 c);
  const std::vector<uint8_t>& screenFrame();
  // content/resources/PATH.png, loaded once; null when missing; ContentError when not a PNG.
  Texture2D* LoadTexture(const std::string& path);

  // The main camera (the first enabled camera on an active object tagged MainCamera, in creation order) and
  // every enabled camera on an active object. Both are kept and worked out again, from the engine's list of
  // cameras, only after cameras, tags, activity or the loaded scenes changed.
  Camera* mainCamera();
  const std::vector<Camera*>& enabledCameras();

  void OnFrameStart() override;
  void OnLateFrame() override;
  void OnObjectDestroyed(Object* object) override;
  bool WatchesDestroyOf(const Object* object) const override;

 private:
  friend class ParticleSystem;
  void Register(ParticleSystem* ps);
  void Unregister(ParticleSystem* ps);

  // Brings the main camera and the enabled cameras up to date with the engine's structure.
  void RefreshCameras();

  Engine& engine_;
  std::vector<ParticleSystem*> particles_;
  // The engine's structure version at the last check of the particle systems' activity.
  uint64_t checkedVersion_ = ~uint64_t{0};
  uint64_t camerasVersion_ = 0;
  bool camerasKnown_ = false;
  Camera* mainCamera_ = nullptr;
  std::vector<Camera*> enabledCameras_;
  JsonAssetCache<Material> materials_{"material"};
  JsonAssetCache<Mesh> meshes_{"mesh"};
  int screenWidth_ = kDefaultScreenWidth;
  int screenHeight_ = kDefaultScreenHeight;
  Color32 clearColor_{0, 0, 0, 255};
  std::vector<uint8_t> frame_;
  Color32 frameColour_;
  bool frameStale_ = true;
  JsonAssetCache<Cubemap> cubemaps_{"cubemap"};
  std::map<std::string, Ref<Texture2D>> textures_;
};

}  // namespace trackway
