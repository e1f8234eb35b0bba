/*
 * Checks a credit purchase before the player's progress carries it out: without progress it fails
 * silently, and a short balance shows the hint instead.
 */
#include "ui/map/credit_payment.h"

#include <fmt/format.h>

#include "platform/core/debug.h"
#include "progress/player_progress.h"
#include "ui/hud/tutorial_trigger.h"
#include "ui/ui_config.h"

namespace trackway {

bool RefuseNegativePrice(int price, std::string_view what) {
  if (price >= 0) return false;
  Debug::LogError(fmt::format(fmt::runtime(ui_config::map::kNegativePriceRefused), what, price));
  return true;
}

bool BuyWithCredits(int price, std::string_view what, TutorialTrigger* notEnoughHint,
                    const std::function<void()>& deliver) {
  PlayerProgress* progress = PlayerProgress::Instance();
  if (!progress) return false;
  // A balance equal to the price is enough: 50 credits pay for 50, while 49 bring up the hint.
  if (progress->GetCredits() < price) {
    TutorialTrigger::Message message(1, 1);
    TutorialTrigger::ShowMessage(notEnoughHint, message);
    return false;
  }
  return progress->Purchase(PlayerProgress::kCredits, price, what, deliver);
}

}  // namespace trackway
