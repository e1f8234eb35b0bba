#include "ui/map/credit_payment.h"

#include "progress/player_progress.h"
#include "ui/hud/tutorial_trigger.h"

namespace trackway {

bool PayCredits(int price, TutorialTrigger* notEnoughHint) {
  PlayerProgress* progress = PlayerProgress::Instance();
  if (!progress) return false;
  if (progress->GetCredits() < price) {
    TutorialTrigger::Message message(1, 1);
    TutorialTrigger::ShowMessage(notEnoughHint, message);
    return false;
  }
  progress->SetCredits(progress->GetCredits() - price);
  progress->Save();
  return true;
}

}  // namespace trackway
