#pragma once
// A purchase in credits, the shop's second currency: with a balance below the price the hint shows and
// nothing is charged; otherwise the price is deducted and the lifetime statistics saved at once, so the
// balance is on disk before whatever the payment unlocks is saved or pushed. When either save fails the
// balance is put back (in memory and on disk) and one error line is logged.
#include <functional>
#include <string_view>

namespace trackway {

class TutorialTrigger;

// A price below zero would pay the player: it is refused with an error line naming `what` (the caller
// keeps the item from being bought). Answers whether the price was refused.
bool RefuseNegativePrice(int price, std::string_view what);

// `deliver` unlocks and saves what was bought (and must change nothing in memory when its save throws).
// Returns whether the purchase happened; nothing throws.
bool BuyWithCredits(int price, std::string_view what, TutorialTrigger* notEnoughHint,
                    const std::function<void()>& deliver);

}  // namespace trackway
