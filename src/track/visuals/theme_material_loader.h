#pragma once
// Makes one of five theme prefabs (by ThemeIndex) a child of its object with the theme material, and can
// snap that child onto the ground below (a ray straight down from the object, shifted by SnapOffset, for at
// most kSnapReach). Later refreshes keep the child and swap only its mesh and name. An override material is
// given to every object carrying the theme tag. Tagged objects and children without a renderer or a mesh
// filter are left as they are.
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector2.h"

namespace trackway {

class GameObject;
class Material;

class ThemeMaterialLoader : public MonoBehaviour {
  TRACKWAY_COMPONENT(ThemeMaterialLoader, MonoBehaviour)

 public:
  static constexpr int kThemeCount = 5;
  static constexpr float kSnapReach = 200.0f;
  static constexpr float kSnapLift = 0.1f;

  Vector2 SnapOffset;
  bool UseSnapOffset = true;
  bool SnapOnStart = false;
  Ref<Material> OverrideMaterial;
  Ref<GameObject> Instance;
  int ThemeIndex = 0;
  Ref<GameObject> Prefab;
  Ref<Material> ThemeMaterial;

  void Reflect(Fields& f) override;

  void Refresh();
  void LoadResources();
  void ApplyOverrideMaterial();
  // Returns whether the ray found the ground.
  bool SnapToGround();

  // The child is made when the object wakes and snapped at Start (on request).
  void Awake() override { Refresh(); }
  void Start() override {
    if (SnapOnStart) SnapToGround();
  }
};

}  // namespace trackway
