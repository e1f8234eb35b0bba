#include "flow/game_components.h"
#include "ui/localized_text_manager.h"
#include "ui/message_screen.h"
#include "ui/screen_panel.h"
#include "ui/tutorial_trigger.h"

namespace trackway {

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<ScreenPanel>();
  registry.Register<MessageScreen>();
  registry.Register<TutorialTrigger>();
  registry.Register<LocalizedTextManager>();
}

}  // namespace trackway
