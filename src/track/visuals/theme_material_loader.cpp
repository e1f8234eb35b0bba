/*
 * Keeps a single themed child under the object. Refresh loads the resources first, then either
 * creates the child or updates the one in Instance; SnapToGround moves that child, so it needs a
 * Refresh before it. Awake and Start give this order.
 */
#include "track/visuals/theme_material_loader.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/storage/resources.h"
#include "track/track_config.h"

namespace trackway {

void ThemeMaterialLoader::Reflect(Fields& f) {
  Super::Reflect(f);
  f("SnapOffset", SnapOffset);
  f("UseSnapOffset", UseSnapOffset);
  f("SnapOnStart", SnapOnStart);
  f("OverrideMaterial", OverrideMaterial);
  f("Instance", Instance);
  f("ThemeIndex", ThemeIndex);
  f("ThemeMaterial", ThemeMaterial);
}

void ThemeMaterialLoader::LoadResources() {
  // An override takes precedence over the default material, which is loaded only while neither is
  // set. A ThemeMaterial already assigned is kept.
  if (!ThemeMaterial && !OverrideMaterial)
    ThemeMaterial = Resources::Load<Material>(track_config::kThemeMaterialResource);
  else if (OverrideMaterial)
    ApplyOverrideMaterial();
  // An index outside 0 to 4 leaves Prefab as it was, so Refresh goes on with the earlier prefab,
  // or does nothing if there was none.
  if (ThemeIndex < 0 || ThemeIndex >= kThemeCount) return;
  Prefab = Resources::Load<GameObject>(track_config::kThemePrefabs[static_cast<size_t>(ThemeIndex)]);
}

void ThemeMaterialLoader::ApplyOverrideMaterial() {
  for (GameObject* go : GameObject::FindGameObjectsWithTag(track_config::kThemeTag))
    if (auto* r = go->GetComponent<Renderer>()) r->setSharedMaterial(OverrideMaterial.get());
}

void ThemeMaterialLoader::Refresh() {
  LoadResources();
  GameObject* prefab = Prefab.get();
  if (!prefab) return;
  // Instance is also a reflected field, so a child already assigned there is updated and no second
  // one is made.
  if (!Instance) {
    GameObject* made = Object::Instantiate(prefab, transform()->position(), transform()->rotation());
    if (!made) return;
    made->transform()->SetParent(transform());
    // The local position is measured from the parent, so it is zeroed after SetParent to put the
    // child exactly at this object's origin.
    made->transform()->setLocalPosition(Vector3::zero());
    if (auto* r = made->GetComponent<Renderer>()) r->setSharedMaterial(ThemeMaterial.get());
    made->setName(prefab->name());
    made->setTag(track_config::kThemeTag);
    Instance = made;
    return;
  }
  auto* filter = Instance->GetComponent<MeshFilter>();
  auto* source = prefab->GetComponent<MeshFilter>();
  if (filter && source) filter->setMesh(source->sharedMesh());
  Instance->setName(prefab->name());
}

bool ThemeMaterialLoader::SnapToGround() {
  const int mask = LayerMask::GetMask(track_config::kGroundLayerA);
  if (!Instance) return false;
  Vector3 origin = transform()->position();
  // The offset lies in the horizontal plane, with its y used as world z: (1, 2) moves the ray's
  // origin by (1, 0, 2).
  if (UseSnapOffset) origin += Vector3(SnapOffset.x, 0.0f, SnapOffset.y);
  RaycastHit hit;
  // A miss returns before the child is touched, so its position and rotation stay as they were.
  if (!Physics::Raycast(origin, Vector3::down(), hit, kSnapReach, mask)) return false;
  Transform* t = Instance->transform();
  // The turn from the child's current up to the ground normal is applied in world space on top of
  // its rotation. Snapping again on the same slope adds no further turn, as up then equals the
  // normal.
  t->setRotation(Quaternion::FromToRotation(t->up(), hit.normal) * t->rotation());
  // The lift is along world up, not the normal: a hit at height 3 puts the child at 3.1.
  t->setPosition(hit.point + Vector3(0.0f, kSnapLift, 0.0f));
  return true;
}

}  // namespace trackway
