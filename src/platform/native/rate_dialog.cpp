/*
 * Works on the rate state of the current engine's NativeServices; without one, calls do nothing,
 * subscriptions come back empty and so does the shown list.
 */
#include "platform/native/rate_dialog.h"

namespace trackway {

namespace {
const std::vector<RateDialogShown> kNone;
}

void RateDialog::Show(const RateDialogShown& dialog) {
  NativeServices* n = NativeServices::Current();
  if (!n) return;
  n->rate.shown.push_back(dialog);
  auto* rate = &n->rate;
  // The button is copied now, so a SetNextButton before delivery changes only later dialogs. The
  // scripted button is not used up.
  n->Deliver([rate, button = rate->nextButton] { rate->onComplete.Invoke(button); });
}

EventSubscription RateDialog::OnComplete(std::function<void(int)> handler) {
  NativeServices* n = NativeServices::Current();
  return n ? n->rate.onComplete.Subscribe(std::move(handler)) : EventSubscription();
}

void RateDialog::SetNextButton(int button) {
  if (NativeServices* n = NativeServices::Current()) n->rate.nextButton = button;
}

const std::vector<RateDialogShown>& RateDialog::shown() {
  NativeServices* n = NativeServices::Current();
  return n ? n->rate.shown : kNone;
}

}  // namespace trackway
