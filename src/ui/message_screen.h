#pragma once
// The panel (id 9) that shows in-run messages and hints: it keeps the last message it was given, without a
// typewriter, timers or animation.
#include <string>

#include "flow/game_flow_manager.h"
#include "platform/core/game_object.h"
#include "ui/screen_panel.h"
#include "ui/tutorial_trigger.h"

namespace trackway {

class MessageScreen : public ScreenPanel {
  TRACKWAY_COMPONENT(MessageScreen, ScreenPanel)

 public:
  static constexpr int kPanelId = 9;

  void Awake() override {
    panelId = kPanelId;
    Super::Awake();
  }
  void Show(const TutorialTrigger::Message& message) {
    shownText_ = message.text;
    shownPage_ = message.page;
    shownPageCount_ = message.pageCount;
  }

  // Closes the screen: it leaves the flow manager's panel stack and hides.
  void Close() {
    if (GameFlowManager* flow = GameFlowManager::Instance()) flow->CloseTopPanel();
    gameObject()->SetActive(false);
  }

  const std::string& shownText() const { return shownText_; }
  int shownPage() const { return shownPage_; }
  int shownPageCount() const { return shownPageCount_; }

 private:
  std::string shownText_;
  int shownPage_ = 0;
  int shownPageCount_ = 0;
};

}  // namespace trackway
