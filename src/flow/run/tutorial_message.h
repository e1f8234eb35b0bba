#pragma once
// One shown message of a track hint (a page of a hint sequence): the game state keeps the one of the level's
// start hints, the message screen shows it. The tutorial trigger names it TutorialTrigger::Message.
#include <string>

#include "platform/core/object.h"

namespace trackway {

class MessageScreen;

class TutorialMessage {
 public:
  TutorialMessage(int page_, int pageCount_) : page(page_), pageCount(pageCount_) {}
  int page = 1;  // 1-based
  int pageCount = 1;
  bool hidHud = false;  // showing it hid the HUD's running group
  std::string text;
  Ref<MessageScreen> screen;
  bool stop = false;  // while set the record is not shown again
};

}  // namespace trackway
