#pragma once
// Shows a hint of the level map as a one-page message on the message screen.
namespace trackway {

class TutorialTrigger;

// Nothing without a hint; the message screen shows nothing when it is not registered.
void ShowMapHint(TutorialTrigger* hint);

}  // namespace trackway
