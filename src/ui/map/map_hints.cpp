/*
 * Shows a map hint as a tutorial message, or nothing for null.
 */
#include "ui/map/map_hints.h"

#include "ui/hud/tutorial_trigger.h"

namespace trackway {

void ShowMapHint(TutorialTrigger* hint) {
  if (!hint) return;
  TutorialTrigger::Message message(1, 1);
  TutorialTrigger::ShowMessage(hint, message);
}

}  // namespace trackway
