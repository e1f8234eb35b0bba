/*
 * Saves and loads the chosen parts of a game object, each as a record of its own, driven by the
 * engine's messages. Setup builds the storage settings, may start the periodic save and may load
 * at once; the other handlers test their flags and then call SaveAll or LoadAll. Those two walk
 * the parts in a fixed order and hand each enabled one to SavePart or LoadPart, which derive the
 * same identifier for it, so a load finds what a save wrote. Disabled is tested in the handlers
 * only, so a direct call to SaveAll or LoadAll still works. Quitting is shared by Quit, Teardown
 * and the periodic save.
 */
#include "storage/save_kit_auto_save.h"

#include <array>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/renderer.h"
#include "storage/save_kit.h"
#include "storage/save_kit_object_serializers.h"

namespace trackway {

namespace cfg = storage_config;

namespace {
constexpr std::array<SaveKitAutoSave::Part, 8> kParts{
    SaveKitAutoSave::Part::Position,        SaveKitAutoSave::Part::Rotation,
    SaveKitAutoSave::Part::Scale,           SaveKitAutoSave::Part::Mesh,
    SaveKitAutoSave::Part::SphereCollider,  SaveKitAutoSave::Part::BoxCollider,
    SaveKitAutoSave::Part::CapsuleCollider, SaveKitAutoSave::Part::MeshCollider,
};

std::string_view Suffix(SaveKitAutoSave::Part part) {
  // The enum value is the index, so the configured suffixes must stay in the order of Part.
  // Reordering either one would make existing records load into the wrong part.
  return cfg::kAutoSavePartSuffixes[static_cast<size_t>(part)];
}

template <class C>
void SaveComponent(GameObject* go, const std::string& id, const SaveKitSettings& s) {
  // Without the component nothing is written, and a record stored earlier under this id is left as
  // it was.
  if (C* c = go->GetComponent<C>()) SaveKit::Save(c, id, s);
}

template <class C>
void LoadComponent(GameObject* go, const std::string& id, const SaveKitSettings& s) {
  C* c = go->GetComponent<C>();
  // A load adds the missing component, whereas a save skips it.
  if (!c) c = go->AddComponent<C>();
  SaveKit::LoadInto(id, *c, s);
}
}  // namespace

void SaveKitAutoSave::Reflect(Fields& f) {
  Super::Reflect(f);
  f("SaveOnTeardown", SaveOnTeardown);
  f("SavePeriodically", SavePeriodically);
  f("SaveInterval", SaveInterval);
  f("LoadOnMessageA", LoadOnMessageA);
  f("LoadOnSetup", LoadOnSetup);
  f("LoadOnMessageB", LoadOnMessageB);
  f("Disabled", Disabled);
  f("ObjectName", ObjectName);
  f("SavePosition", SavePosition);
  f("SaveRotation", SaveRotation);
  f("SaveScale", SaveScale);
  f("SaveMesh", SaveMesh);
  f("SaveSphereCollider", SaveSphereCollider);
  f("SaveBoxCollider", SaveBoxCollider);
  f("SaveCapsuleCollider", SaveCapsuleCollider);
  f("SaveMeshCollider", SaveMeshCollider);
  f("Identifier", Identifier);
  // The enum passes through an integer so that a value read from outside can be checked before it
  // is taken. One outside the range from PlayerPrefs to Memory leaves Location unchanged.
  int32_t location = static_cast<int32_t>(Location);
  f("Location", location);
  if (location >= static_cast<int32_t>(SaveKitLocation::PlayerPrefs) &&
      location <= static_cast<int32_t>(SaveKitLocation::Memory))
    Location = static_cast<SaveKitLocation>(location);
  f("Encrypt", Encrypt);
  f("Password", Password);
  f("WebUsername", WebUsername);
  f("WebPassword", WebPassword);
}

// ---- Handlers ----

void SaveKitAutoSave::Setup() {
  // Comes before the Disabled test, so the settings exist even for a disabled component, and
  // before LoadAll, which uses them.
  MakeSettings();
  if (Disabled) return;
  if (SavePeriodically) StartCoroutine(PeriodicSave());
  if (LoadOnSetup) LoadAll();
}

void SaveKitAutoSave::MessageA() {
  if (!Disabled && LoadOnMessageA) LoadAll();
}

void SaveKitAutoSave::MessageB() {
  if (!Disabled && LoadOnMessageB) LoadAll();
}

void SaveKitAutoSave::Quit() {
  if (Disabled) return;
  // Set before saving, so that the Teardown that follows does not save a second time and the
  // periodic loop ends at its next test. The save here does not depend on SaveOnTeardown.
  Quitting = true;
  SaveAll();
}

void SaveKitAutoSave::Teardown() {
  if (!Disabled && SaveOnTeardown && !Quitting) SaveAll();
}

Coroutine SaveKitAutoSave::PeriodicSave() {
  while (!Quitting) {
    // The wait comes first, so the first save happens one interval after the start. SaveInterval
    // is read again on each round, so a change applies from the next wait.
    co_await WaitForSeconds{SaveInterval};
    SaveAll();
  }
}

// ---- Parts ----

std::string SaveKitAutoSave::PartIdentifier(std::string_view suffix) {
  // The name is fixed on first use. Renaming the object later does not change its identifiers, and
  // so its earlier records can still be found.
  if (ObjectName.empty()) ObjectName = gameObject()->name();
  return Identifier + std::string(cfg::kAutoSaveJoiner) + ObjectName + std::string(suffix);
}

// Copies the fields as they are now. A later change to Encrypt, Password or Location has no effect
// on saves and loads until this runs again.
void SaveKitAutoSave::MakeSettings() {
  auto s = SaveKitSettings::FromIdentifier(Identifier);
  s->Location = Location == SaveKitLocation::File ? SaveKitDefaults::DefaultLocation() : Location;
  s->Encrypt = Encrypt;
  s->Password = Password;
  s->WebUsername = WebUsername;
  s->WebPassword = WebPassword;
  Settings = std::move(s);
}

void SaveKitAutoSave::SaveAll() {
  for (Part part : kParts)
    if (Flag(part)) SavePart(part);
}

void SaveKitAutoSave::LoadAll() {
  for (Part part : kParts)
    if (Flag(part)) LoadPart(part);
}

bool SaveKitAutoSave::Flag(Part part) const {
  switch (part) {
    case Part::Position: return SavePosition;
    case Part::Rotation: return SaveRotation;
    case Part::Scale: return SaveScale;
    case Part::Mesh: return SaveMesh;
    case Part::SphereCollider: return SaveSphereCollider;
    case Part::BoxCollider: return SaveBoxCollider;
    case Part::CapsuleCollider: return SaveCapsuleCollider;
    case Part::MeshCollider: return SaveMeshCollider;
  }
  // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
  // about a new part that lacks a case.
  return false;
}

void SaveKitAutoSave::SavePart(Part part) {
  // Covers a call made before Setup has run.
  if (!Settings) MakeSettings();
  const std::string id = PartIdentifier(Suffix(part));
  const SaveKitSettings& s = *Settings;
  GameObject* go = gameObject();
  switch (part) {
    case Part::Position: SaveKit::Save(transform()->position(), id, s); break;
    case Part::Rotation: SaveKit::Save(transform()->rotation(), id, s); break;
    case Part::Scale: SaveKit::Save(transform()->localScale(), id, s); break;
    case Part::Mesh:
      // An object without a filter, or a filter without a mesh, saves nothing.
      if (MeshFilter* filter = go->GetComponent<MeshFilter>(); filter && filter->mesh())
        SaveKit::Save(filter->mesh(), id, s);
      break;
    case Part::SphereCollider: SaveComponent<SphereCollider>(go, id, s); break;
    case Part::BoxCollider: SaveComponent<BoxCollider>(go, id, s); break;
    case Part::CapsuleCollider: SaveComponent<CapsuleCollider>(go, id, s); break;
    case Part::MeshCollider: SaveComponent<MeshCollider>(go, id, s); break;
  }
}

void SaveKitAutoSave::LoadPart(Part part) {
  if (!Settings) MakeSettings();
  const std::string id = PartIdentifier(Suffix(part));
  const SaveKitSettings& s = *Settings;
  // With no record the object stays as it is. This has to come before the switch, where a load
  // would add missing components.
  if (!SaveKit::ExistsWithSettings(id, s)) return;
  GameObject* go = gameObject();
  switch (part) {
    // The type asked for has to be the one SavePart stored under this suffix.
    case Part::Position: transform()->setPosition(SaveKit::Load<Vector3>(id, s)); break;
    case Part::Rotation: transform()->setRotation(SaveKit::Load<Quaternion>(id, s)); break;
    case Part::Scale: transform()->setLocalScale(SaveKit::Load<Vector3>(id, s)); break;
    case Part::Mesh: {
      MeshFilter* filter = go->GetComponent<MeshFilter>();
      if (!filter) filter = go->AddComponent<MeshFilter>();
      // The loaded mesh is built first and takes the old one's place only once the load has succeeded.
      Engine* engine = Engine::CurrentOrNull();
      if (!engine) throw SaveKitNullReferenceException("no running engine to keep a loaded mesh");
      // The engine takes ownership and hands back a plain pointer, so a failed load must destroy
      // the mesh explicitly.
      Mesh* fresh = engine->KeepAsset(std::make_unique<Mesh>());
      try {
        SaveKit::LoadInto(id, *fresh, s);
      } catch (...) {
        Object::DestroyImmediate(fresh);
        // Passed on to the caller with the filter still holding its former mesh.
        throw;
      }
      // Only a mesh this component loaded is destroyed: a shared mesh may be used elsewhere.
      if (loadedMesh_ && loadedMesh_.get() == filter->mesh()) Object::Destroy(loadedMesh_.get());
      filter->setMesh(fresh);
      loadedMesh_ = fresh;
      break;
    }
    case Part::SphereCollider: LoadComponent<SphereCollider>(go, id, s); break;
    case Part::BoxCollider: LoadComponent<BoxCollider>(go, id, s); break;
    case Part::CapsuleCollider: LoadComponent<CapsuleCollider>(go, id, s); break;
    case Part::MeshCollider: LoadComponent<MeshCollider>(go, id, s); break;
  }
}

}  // namespace trackway
