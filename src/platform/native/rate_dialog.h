#pragma once
// The system's rate dialog: a title, a message and three buttons (the first opens the store's rating page);
// the completion event reports the pressed button's index. The stand-in records each dialog and completes it
// with the scripted button on the next frame.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/native/native_services.h"

namespace trackway {

class RateDialog {
 public:
  static constexpr int kRateButton = 0;

  static void Show(const RateDialogShown& dialog);
  [[nodiscard]] static EventSubscription OnComplete(std::function<void(int)> handler);

  // ---- the stand-in's controls ----
  static void SetNextButton(int button);
  static const std::vector<RateDialogShown>& shown();
};

}  // namespace trackway
