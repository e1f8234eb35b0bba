#pragma once
// What the player prints about messages, one line each: the text the message screen shows as a message
// opens (a map or shop hint, a one-time hint page), with its page.
#include <fmt/format.h>

#include <string>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "run_report.h"
#include "ui/hud/message_screen.h"

namespace trackway {

class MessageReport {
 public:
  // After each frame.
  void Poll() {
    using run_report_detail::Say;
    MessageScreen* screen = Object::FindObjectOfType<MessageScreen>();
    const bool showing = screen && screen->IsShowing();
    if (showing && (!showing_ || screen->shownText() != text_ || screen->shownPage() != page_)) {
      text_ = screen->shownText();
      page_ = screen->shownPage();
      const std::string page = screen->shownPageCount() > 1
                                   ? fmt::format(" (page {} of {})", page_, screen->shownPageCount())
                                   : "";
      Say(fmt::format("message \"{}\"{} at {:.2f} s", text_, page, Time::time()));
    }
    showing_ = showing;
  }

 private:
  bool showing_ = false;
  std::string text_;
  int page_ = 0;
};

}  // namespace trackway
