/*
 * Holds the render state of one engine: it steps particle systems, caches loaded assets, picks the
 * cameras and fills a screen picture of a single colour. The camera list and the particle systems'
 * activity are worked out again only when the engine's structure version moves. The
 * Resources::Load specialisations go through the current engine to the same caches. The screen
 * setters store a value and mark the picture stale; screenFrame fills it when asked.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/indexed_list.h"
#include "platform/render/camera.h"
#include "platform/render/cubemap.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/texture_2d.h"
#include "platform/storage/file_system.h"
#include "platform/storage/json_asset.h"
#include "platform/storage/resources.h"

namespace trackway {

namespace {

// Taking the loader as a member pointer lets one body serve the texture, material and mesh
// specialisations. Without a current engine, or without this module in it, the result is null and
// nothing is loaded.
template <class T>
T* LoadLogged(T* (RenderSystem::*load)(const std::string&), const std::string& path) {
  RenderSystem* system = RenderSystem::Of(Engine::CurrentOrNull());
  return system ? LoadLoggingContentErrors([&] { return (system->*load)(path); }) : nullptr;
}

}  // namespace

RenderSystem::~RenderSystem() {
  // A particle system still registered may outlive this module, so its back pointer is cleared to
  // keep it from reaching a destroyed one.
  for (ParticleSystem* ps : particles_) ps->system_ = nullptr;
}

RenderSystem* RenderSystem::Of(Engine* engine) {
  return engine ? engine->GetModule<RenderSystem>() : nullptr;
}

void RenderSystem::Register(ParticleSystem* ps) {
  indexed_list::Add<&ParticleSystem::systemIndex_>(particles_, ps);
}

void RenderSystem::Unregister(ParticleSystem* ps) {
  indexed_list::Remove<&ParticleSystem::systemIndex_>(particles_, ps);
}

void RenderSystem::RefreshCameras() {
  // Any camera that went, or changed its tag, activity or enabled flag, changed the engine's structure; so
  // while it stands the cameras kept are live and still the answer.
  if (camerasKnown_ && camerasVersion_ == engine_.structureVersion()) return;
  // Cleared first because the loop keeps the first tagged camera it meets; a second one with the
  // tag still joins enabledCameras_ but does not replace it.
  mainCamera_ = nullptr;
  enabledCameras_.clear();
  for (Camera* c : Object::FindObjectsOfType<Camera>()) {
    if (!c->enabled()) continue;
    enabledCameras_.push_back(c);
    if (!mainCamera_ && c->gameObject()->CompareTag(Camera::kMainCameraTag)) mainCamera_ = c;
  }
  // The flag is needed beside the version: camerasVersion_ starts at 0, which the engine's own
  // version could equal before the first search.
  camerasKnown_ = true;
  camerasVersion_ = engine_.structureVersion();
}

Camera* RenderSystem::mainCamera() {
  RefreshCameras();
  return mainCamera_;
}

// The reference is to the kept vector, so a later call that refreshes the cameras changes what the
// caller sees.
const std::vector<Camera*>& RenderSystem::enabledCameras() {
  RefreshCameras();
  return enabledCameras_;
}

bool RenderSystem::WatchesDestroyOf(const Object* object) const {
  return dynamic_cast<const ParticleSystem*>(object) != nullptr;
}

void RenderSystem::OnObjectDestroyed(Object* object) {
  if (auto* ps = dynamic_cast<ParticleSystem*>(object)) {
    Unregister(ps);
    ps->system_ = nullptr;
  }
}

void RenderSystem::OnFrameStart() {
  // A particle system's activity can only have changed with the engine's structure (see AudioSystem).
  if (engine_.structureVersion() == checkedVersion_) return;
  // Stored before the loop, so a structure change made while activity is noted is picked up on the
  // next frame.
  checkedVersion_ = engine_.structureVersion();
  for (ParticleSystem* ps : particles_) {
    GameObject* go = ps->gameObject();
    // Active means having a game object that lies outside the asset scene and is active in its
    // hierarchy. The null test comes first because the other two dereference go.
    ps->NoteActivity(go && go->scene() != engine_.assetScene() && go->activeInHierarchy());
  }
}

void RenderSystem::OnLateFrame() {
  const float dt = engine_.time().deltaTime;
  // Inactive systems are advanced too; what their noted activity means for the step is left to
  // Advance.
  for (ParticleSystem* ps : particles_) ps->Advance(dt);
}

Material* RenderSystem::LoadMaterial(const std::string& path) { return materials_.Load(engine_, path); }

Mesh* RenderSystem::LoadMesh(const std::string& path) { return meshes_.Load(engine_, path); }

Texture2D* RenderSystem::LoadTexture(const std::string& path) {
  if (auto it = textures_.find(path); it != textures_.end()) {
    if (it->second) return it->second.get();
    // The entry's texture is gone, so the entry is dropped and the file is read again.
    textures_.erase(it);
  }
  // Both "ui/logo" and "ui/logo.png" look for "ui/logo.png". The cache key stays the path as
  // given.
  auto file = Resources::Locate(path.ends_with(".png") ? path : path + ".png");
  // A miss is not cached, so a file that appears later is found by the next call.
  if (!file) return nullptr;
  auto bytes = FileSystem::ReadAllBytes(*file);
  // The 1 by 1 size is a placeholder; LoadImage takes the real size and format from the file.
  auto texture = std::make_unique<Texture2D>(1, 1);
  // When the bytes could not be read, LoadImage is skipped and error() is empty, so the message
  // has no reason in brackets. Throwing here leaves neither a kept asset nor a cache entry.
  if (!bytes || !texture->LoadImage(*bytes))
    throw ContentError(*file + ": not a readable PNG" +
                       (texture->error().empty() ? "" : " (" + texture->error() + ")"));
  texture->setName(std::filesystem::path(*file).stem().string());
  // Ownership passes to the engine; textures_ holds only a Ref to the texture.
  Texture2D* raw = engine_.KeepAsset(std::move(texture));
  textures_[path] = raw;
  return raw;
}

template <>
Texture2D* Resources::Load<Texture2D>(const std::string& path) {
  return LoadLogged(&RenderSystem::LoadTexture, path);
}

Cubemap* RenderSystem::LoadCubemap(const std::string& path) { return cubemaps_.Load(engine_, path); }

template <>
Material* Resources::Load<Material>(const std::string& path) {
  return LoadLogged(&RenderSystem::LoadMaterial, path);
}

template <>
Mesh* Resources::Load<Mesh>(const std::string& path) {
  return LoadLogged(&RenderSystem::LoadMesh, path);
}

}  // namespace trackway

namespace trackway {

void RenderSystem::SetScreenSize(int width, int height) {
  // Each side is clamped on its own: a request for 0 by 5000 gives 1 by 4096. A side of at least 1
  // keeps the picture from being empty.
  screenWidth_ = std::clamp(width, 1, kMaxScreenSide);
  screenHeight_ = std::clamp(height, 1, kMaxScreenSide);
  frameStale_ = true;
}

void RenderSystem::SetClearColor(Color32 c) {
  clearColor_ = c;
  frameStale_ = true;
}

const std::vector<uint8_t>& RenderSystem::screenFrame() {
  // The frame is cleared to the main camera's background colour (the clear colour without one).
  Color32 colour = clearColor_;
  if (Camera* camera = Camera::main()) colour = Color32(camera->backgroundColor());
  // The camera's background can change without a call to this class, so the colour is compared
  // with the one last filled. The stale flag covers a change of size.
  if (frameStale_ || colour != frameColour_) {
    size_t pixels = static_cast<size_t>(screenWidth_) * static_cast<size_t>(screenHeight_);
    // Three bytes per pixel without alpha: 1280 by 720 takes 2764800 bytes.
    frame_.resize(pixels * 3);
    for (size_t i = 0; i < pixels; ++i) {
      frame_[i * 3] = colour.r;
      frame_[i * 3 + 1] = colour.g;
      frame_[i * 3 + 2] = colour.b;
    }
    frameColour_ = colour;
    frameStale_ = false;
  }
  return frame_;
}

}  // namespace trackway
