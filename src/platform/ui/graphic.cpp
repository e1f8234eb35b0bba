/*
 * Keeps the UI area's list of graphics in step with this element's enabled state; with no current
 * UI area both hooks do nothing. Rectangle and canvas are looked up on every call, so reparenting
 * needs no update.
 */
#include "platform/ui/graphic.h"

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace trackway {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

void Graphic::OnEnable() {
  if (UiSystem* ui = UiSystem::Current()) ui->AddGraphic(this);
}

void Graphic::OnDisable() {
  if (UiSystem* ui = UiSystem::Current()) ui->RemoveGraphic(this);
}

void Graphic::Reflect(Fields& f) {
  Super::Reflect(f);
  f("color", color_);
  f("raycastTarget", raycastTarget);
}

}  // namespace trackway
