#include "ui/ui_components.h"

#include "platform/core/component_registry.h"
#include "ui/carousel_item.h"
#include "ui/item_model_applier.h"
#include "ui/life_icon_row.h"
#include "ui/localized_text_manager.h"
#include "ui/menu_screen.h"
#include "ui/message_screen.h"
#include "ui/screen_panel.h"
#include "ui/slow_motion_vignette.h"
#include "ui/tutorial_trigger.h"

namespace trackway {

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<ScreenPanel>();
  registry.Register<MessageScreen>();
  registry.Register<MenuScreen>();
  registry.Register<TutorialTrigger>();
  registry.Register<LocalizedTextManager>();
  registry.Register<CarouselItem>();
  registry.Register<ItemModelApplier>();
  registry.Register<SlowMotionVignette>();
  registry.Register<LifeIconRow>();
}

}  // namespace trackway
