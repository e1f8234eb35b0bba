#pragma once
// One slot of an item carousel: the item, its price in credits (the objective-level carousel only) and the
// preview made for it when the carousel builds; and the parts of the preview template a slot drives.
#include "flow/craft/item_model_applier.h"
#include "platform/anim/animator.h"
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace trackway {

// The preview template's parts: its animator, its renderers and the component whose transform's parent is
// the preview's root object.
class CarouselAnchor : public MonoBehaviour {
  TRACKWAY_COMPONENT(CarouselAnchor, MonoBehaviour)

 public:
  Ref<Animator> animator;
  Ref<SkinnedMeshRenderer> skinnedRenderer;
  Ref<MeshFilter> meshFilter;
  Ref<Component> previewRoot;

  // The object the carousel shows and hides for the slot (null without a root).
  GameObject* RootObject() const;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("animator", animator);
    f("skinnedRenderer", skinnedRenderer);
    f("meshFilter", meshFilter);
    f("previewRoot", previewRoot);
  }
};

struct CarouselItem {
  ItemModelApplier::Entry item;
  int price = 0;
  Ref<CarouselAnchor> preview;

  void Reflect(Fields& f) {
    f("item", item);
    f("price", price);
  }
};

}  // namespace trackway
