#pragma once
// A trail that shows a main or an alternative material and, once marked done, removes itself: the two calls
// of the rider, which look it shows, and the end, which removes the object at once (without a fade).
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class MaterialFlash : public MonoBehaviour {
  TRACKWAY_COMPONENT(MaterialFlash, MonoBehaviour)

 public:
  Ref<GameObject> ObjectA;
  Ref<GameObject> ObjectB;
  Ref<GameObject> ObjectC;
  bool Done = false;
  bool Hidden = false;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("ObjectA", ObjectA);
    f("ObjectB", ObjectB);
    f("ObjectC", ObjectC);
  }

  // Shows the alternative look (object C) when hidden, else the main one (objects A and B).
  void SetHidden(bool hidden) {
    Hidden = hidden;
    if (ObjectA) ObjectA->SetActive(!hidden);
    if (ObjectB) ObjectB->SetActive(!hidden);
    if (ObjectC) ObjectC->SetActive(hidden);
  }
  void MarkDone() {
    if (Done) return;
    Done = true;
    Object::Destroy(gameObject());
  }
};

}  // namespace trackway
