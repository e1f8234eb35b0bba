#pragma once
// A payment in credits, the shop's second currency: with a balance below the price the hint shows and
// nothing is charged; otherwise the price is deducted and the lifetime statistics saved at once, so the
// balance is on disk before whatever the payment unlocks is saved or pushed.
namespace trackway {

class TutorialTrigger;

// Returns whether the price was paid.
bool PayCredits(int price, TutorialTrigger* notEnoughHint);

}  // namespace trackway
