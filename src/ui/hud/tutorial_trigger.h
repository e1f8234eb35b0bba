#pragma once
// A hint on the track: a plain text or a localisation key. Entered by the player it shows its text once as a
// message on the message screen (panel 9); any trigger also serves as a hint source for code that shows its
// text (Show, ShowMessage). Showing a message hides the HUD's running group while it shows.
#include <string>

#include "flow/run/track_object.h"
#include "flow/run/tutorial_message.h"
#include "platform/core/fields.h"
#include "platform/math/color.h"

namespace trackway {

class Collider;
class GameObject;

class TutorialTrigger : public TrackObject {
  TRACKWAY_COMPONENT(TutorialTrigger, TrackObject)

 public:
  // One shown message (a page of a hint sequence).
  using Message = TutorialMessage;

  Color gizmoColour{0.0f, 0.9f, 0.5f, 0.75f};
  std::string text;     // plain text
  std::string textKey;  // localisation key; wins over the plain text when not empty
  std::string prefsKey;
  Ref<Collider> triggerCollider;
  bool alwaysShow = false;

  void Reflect(Fields& f) override;

  void Start() override;
  void OnTriggerEnter(Collider* other) override;
  // Writes 1 under prefsKey in the player preferences and saves them.
  void MarkSeen();

  // The trigger's text as a one-page message; returns whether showing it hid the running group.
  static bool Show(TutorialTrigger* trigger);
  // Opens the message screen through the flow manager, hides the running group while the message shows,
  // puts the trigger's text into the message and shows it. Returns whether this showing hid the running
  // group. Without a registered message screen nothing is shown, nothing is hidden and the result is false.
  static bool ShowMessage(TutorialTrigger* trigger, Message& message);
  // The HUD's running group (of the run controller's HUD layout), or null.
  static GameObject* RunningGroup();
};

}  // namespace trackway
