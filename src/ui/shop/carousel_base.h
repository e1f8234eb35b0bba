#pragma once
// What the two item carousels share: their slots with one 3-D preview each made from a template, the saved
// selection and locked flags, the slot in view moved by the arrows with its animations, and the previews'
// hide routine. Each carousel says under which keys it saves and how its buttons show the slot in view.
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/coroutine.h"
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/render/material.h"
#include "platform/ui/selectable.h"
#include "ui/shop/carousel_item.h"

namespace trackway {

class CarouselBase : public MonoBehaviour {
  TRACKWAY_COMPONENT(CarouselBase, MonoBehaviour)

 public:
  std::vector<CarouselItem> entries;
  Ref<AudioSource> swipeSound;
  Ref<Material> lockedMaterial;
  Ref<GameObject> previewTemplate;
  int selectedIndex = 0;
  int currentIndex = 0;
  Vector3 templatePosition;

  int count() const { return static_cast<int>(entries.size()); }
  // The slot at an index, or null outside the entries.
  CarouselItem* SlotAt(int index);

  // Makes one preview per slot from the template and loads each item's locked flag (a free item is never
  // locked; a never-saved one is).
  void Build();
  // Moves the slot in view one step; at either end, or with fewer than two slots, nothing happens.
  void Move(bool forward);
  // Selects the slot in view: a locked item leaves the selection as it was; an unlocked one is saved,
  // applied and shown.
  void Select();
  // The selection 0 is saved and every item saved as locked; in memory every item but the free ones is
  // locked again and the selection is 0. The shop's reset calls it and, in a developer build, the
  // carousel's reset button (no scene event of the carousel reaches it).
  void ResetAll();
  // Writes the selected item into the stunt picker.
  virtual void ApplySelection() = 0;
  // Shows the buttons for the slot in view.
  virtual void RefreshButtons() = 0;

  // Interactable, and when the button has an animator its highlight trigger set anew.
  static void EnableButton(Selectable* button);

  // Scene events: "Move" (bool forward), "Select".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override;

 protected:
  // The save key of the selection and of an item's locked flag.
  virtual std::string SelectionKey() const = 0;
  virtual std::string ItemKey(const std::string& id) const = 0;
  // The saved selection, 0 when absent or outside the entries.
  int LoadSelection() const;
  // The previews' centre and aside states (other slots hide after a moment) and their materials by lock.
  void ShowSlots(bool applyMaterials);
  // The preview of a slot takes the item's mesh and material (or the locked material).
  void DressPreview(CarouselItem& slot) const;
  // Unlocks the slot's item in memory, dresses its preview and saves its flag as unlocked.
  void UnlockSlot(CarouselItem& slot);
  // Hides the slot's preview root after a moment, unless the slot is in view by then.
  Coroutine HideRoutine(int index);
};

}  // namespace trackway
