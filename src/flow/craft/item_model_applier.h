#pragma once
// Dresses the rider's model in a level with the item chosen in a carousel: on objective levels the item of
// the objective-level carousel, on every other level that of the secondary carousel (both held by the stunt
// picker). Started directly in a level scene or in a built-in special scene, the model keeps its own look and
// the item is a default one.
#include <string>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace trackway {

class ItemModelApplier : public MonoBehaviour {
  TRACKWAY_COMPONENT(ItemModelApplier, MonoBehaviour)

 public:
  // One item definition of the carousels, configured in scene data. `locked` is run-time state set when a
  // carousel builds. Name and the two lean bonuses are what the run reads of the item (a name holding the
  // special-item text gives the special stunts); statB is the number of life icons on objective levels.
  struct Entry {
    std::string id;
    bool locked = false;
    bool free = false;
    Ref<Mesh> skinnedMesh;
    Ref<Material> material;
    Ref<Mesh> mesh;
    float riderValue = 0.0f;
    int statA = 0;
    int statB = 0;
    int statC = 0;
    std::string Name;
    int LeanBonus = 0;
    int LeanLimitBonus = 0;

    void Reflect(Fields& f) {
      f("id", id);
      f("free", free);
      f("skinnedMesh", skinnedMesh);
      f("material", material);
      f("mesh", mesh);
      f("riderValue", riderValue);
      f("statA", statA);
      f("statB", statB);
      f("statC", statC);
      f("Name", Name);
      f("LeanBonus", LeanBonus);
      f("LeanLimitBonus", LeanLimitBonus);
    }
  };

  Ref<SkinnedMeshRenderer> skinnedRenderer;
  Ref<MeshFilter> meshFilter;

  // The applied item (a default one before Start and outside the game's menus).
  const Entry& GetItem() const { return item_; }
  void SetItem(const Entry& item) { item_ = item; }

  void Start() override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("skinnedRenderer", skinnedRenderer);
    f("meshFilter", meshFilter);
  }

 private:
  Entry item_;
};

}  // namespace trackway
