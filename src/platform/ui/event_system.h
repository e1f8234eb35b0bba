#pragma once
// The UI event system: which object is selected, and the pointer (mouse button 0 at the mouse position):
// a press over a control selects it, and a release over the same button clicks it. The current event system
// is the one enabled last.
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Selectable;

class EventSystem : public MonoBehaviour {
  TRACKWAY_COMPONENT(EventSystem, MonoBehaviour)

 public:
  // The current event system, or null.
  static EventSystem* current();

  // Selected when the event system is enabled, unless something is selected already.
  Ref<GameObject> firstSelectedGameObject;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go) { selected_ = go; }
  // The pointer is over a UI element that takes pointer hits.
  bool IsPointerOverGameObject() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Reflect(Fields& f) override;

 private:
  // The usable control under the pointer (the hit graphic's nearest selectable), or null.
  Selectable* SelectableUnderPointer() const;
  Ref<GameObject> selected_;
  Ref<Selectable> pressed_;
};

}  // namespace trackway
