/*
 * Turns a "ResetAll" scene message into a reset of one carousel and passes messages of other names
 * to the base class.
 */
#include "devtools/carousel_developer_actions.h"

#include "platform/core/fields.h"
#include "ui/shop/carousel_base.h"

namespace trackway {

void CarouselDeveloperActions::Reflect(Fields& f) {
  Super::Reflect(f);
  f("carousel", carousel);
}

void CarouselDeveloperActions::ResetAll() {
  // With no reference set and no carousel here, nothing happens.
  CarouselBase* target = carousel ? carousel.get() : GetComponent<CarouselBase>();
  if (target) target->ResetAll();
}

bool CarouselDeveloperActions::OnMessage(const std::string& name, const std::any& arg) {
  if (name != "ResetAll") return Super::OnMessage(name, arg);
  ResetAll();
  return true;
}

}  // namespace trackway
