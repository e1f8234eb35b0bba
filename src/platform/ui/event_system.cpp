/*
 * Turns mouse button 0 into selection and clicks. Going down on a usable selectable selects its
 * object and remembers it; coming up over the same one presses it if it is a Button. UiSystem
 * finds the graphic hit and names the current event system, the only one that handles input.
 */
#include "platform/ui/event_system.h"

#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace trackway {

EventSystem* EventSystem::current() {
  UiSystem* ui = UiSystem::Current();
  return ui ? ui->currentEventSystem() : nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
  UiSystem* ui = UiSystem::Current();
  const Vector3 p = Input::mousePosition();
  return ui && ui->GraphicAt(p.x, p.y) != nullptr;
}

Selectable* EventSystem::SelectableUnderPointer() const {
  UiSystem* ui = UiSystem::Current();
  const Vector3 p = Input::mousePosition();
  Graphic* hit = ui ? ui->GraphicAt(p.x, p.y) : nullptr;
  // The graphic hit may be a child of the selectable, such as a button's label.
  Selectable* s = hit ? hit->GetComponentInParent<Selectable>() : nullptr;
  return s && s->IsUsable() ? s : nullptr;
}

void EventSystem::OnEnable() {
  if (UiSystem* ui = UiSystem::Current()) ui->AddEventSystem(this);
  // A selection that still exists survives disabling and enabling.
  if (!selected_ && firstSelectedGameObject) selected_ = firstSelectedGameObject;
}

void EventSystem::OnDisable() {
  if (UiSystem* ui = UiSystem::Current()) ui->RemoveEventSystem(this);
  pressed_ = nullptr;
}

void EventSystem::Update() {
  if (current() != this) return;
  if (Input::GetMouseButtonDown(0)) {
    pressed_ = SelectableUnderPointer();
    if (pressed_) selected_ = pressed_->gameObject();
  }
  // Tested apart from the down case, so a press and release within one frame still clicks.
  if (Input::GetMouseButtonUp(0)) {
    Selectable* released = SelectableUnderPointer();
    Selectable* pressed = pressed_.get();
    pressed_ = nullptr;
    if (pressed && released == pressed)
      if (auto* button = dynamic_cast<Button*>(pressed)) button->Press();
  }
}

void EventSystem::Reflect(Fields& f) {
  Super::Reflect(f);
  f("firstSelectedGameObject", firstSelectedGameObject);
}

}  // namespace trackway
