#pragma once
// A hint: a plain text or a localisation key, shown as a message on the message screen. It holds the fields
// and the static show operation that the game state's start hints use; it has no trigger zone.
#include <string>

#include "flow/track_object.h"
#include "platform/core/fields.h"

namespace trackway {

class MessageScreen;

class TutorialTrigger : public TrackObject {
  TRACKWAY_COMPONENT(TutorialTrigger, TrackObject)

 public:
  // One shown message (a page of a hint sequence).
  class Message {
   public:
    Message(int page_, int pageCount_) : page(page_), pageCount(pageCount_) {}
    int page = 1;  // 1-based
    int pageCount = 1;
    bool hidHud = false;  // showing it deactivated the run controller's object
    std::string text;
    Ref<MessageScreen> screen;
    bool stop = false;  // while set the record is not shown again
  };

  std::string text;     // plain text
  std::string textKey;  // localisation key; wins over the plain text when not empty
  bool alwaysShow = false;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("text", text);
    f("textKey", textKey);
    f("alwaysShow", alwaysShow);
  }

  // Opens the message screen (panel 9) through the flow manager, hides the run controller's object while
  // the message shows, puts the hint's text into the message and shows it. Returns the hid-HUD flag. Without
  // a registered message screen nothing is shown and nothing is hidden.
  static bool ShowMessage(TutorialTrigger* hint, Message& message);
};

}  // namespace trackway
