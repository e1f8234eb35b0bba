#pragma once
// A push button: its click event runs when it is pressed (by the pointer through the event system, or by
// code such as the controller navigation) while it is usable.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace trackway {

class Button : public Selectable {
  TRACKWAY_COMPONENT(Button, Selectable)

 public:
  UiEvent<>& onClick() { return onClick_; }

  // Raises the click when the button is usable; returns whether it did.
  bool Press();

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("onClick", onClick_.persistentCalls);
  }

 private:
  UiEvent<> onClick_;
};

}  // namespace trackway
