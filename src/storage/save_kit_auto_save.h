#pragma once
// Keeps chosen parts of its object in the save storage without code of its own: the world position, world
// rotation, local scale, the mesh of its MeshFilter and its sphere, box, capsule and mesh colliders. Every
// part is one record of one file (Identifier), under the tag ObjectName + the part's suffix. It saves every
// SaveInterval seconds and when the application quits (or, without a quit, when it is destroyed), and loads
// when it starts (LoadOnMessageA), when it wakes (LoadOnSetup) or when it is enabled (LoadOnMessageB).
#include <string>

#include "platform/core/coroutine.h"
#include "platform/core/mono_behaviour.h"
#include "platform/render/mesh.h"
#include "storage/save_kit_settings.h"

namespace trackway {

class SaveKitAutoSave : public MonoBehaviour {
  TRACKWAY_COMPONENT(SaveKitAutoSave, MonoBehaviour)

 public:
  bool SaveOnTeardown = true;
  bool SavePeriodically = true;
  float SaveInterval = 20.0f;
  bool LoadOnMessageA = true;
  bool LoadOnSetup = false;
  bool LoadOnMessageB = false;
  bool Disabled = false;
  // First part of every tag; set to the object's name when first needed, and kept.
  std::string ObjectName;
  bool SavePosition = false;
  bool SaveRotation = false;
  bool SaveScale = false;
  bool SaveMesh = false;
  bool SaveSphereCollider = false;
  bool SaveBoxCollider = false;
  bool SaveCapsuleCollider = false;
  bool SaveMeshCollider = false;
  std::string Identifier{storage_config::kAutoSaveIdentifier};
  // File stands for the platform's default location.
  SaveKitLocation Location = SaveKitLocation::File;
  bool Encrypt = false;
  std::string Password = SaveKitDefaults::password;
  std::string WebUsername = SaveKitDefaults::webUsername;
  std::string WebPassword = SaveKitDefaults::webPassword;
  bool Quitting = false;
  std::shared_ptr<SaveKitSettings> Settings;

  // The parts, in the order they are saved and loaded.
  enum class Part {
    Position,
    Rotation,
    Scale,
    Mesh,
    SphereCollider,
    BoxCollider,
    CapsuleCollider,
    MeshCollider
  };

  // ---- The handlers, bound to engine messages ----
  void Setup();
  void MessageA();
  void MessageB();
  void Quit();
  void Teardown();

  void SaveAll();
  void LoadAll();
  std::string PartIdentifier(std::string_view suffix);
  void MakeSettings();
  Coroutine PeriodicSave();
  void SavePart(Part part);
  void LoadPart(Part part);

  void Awake() override { Setup(); }
  void OnEnable() override { MessageB(); }
  void Start() override { MessageA(); }
  void OnApplicationQuit() override { Quit(); }
  void OnDestroy() override { Teardown(); }
  void Reflect(Fields& f) override;

 private:
  bool Flag(Part part) const;
  // The mesh the last mesh load made, which the next load may replace and destroy.
  Ref<Mesh> loadedMesh_;
};

}  // namespace trackway
