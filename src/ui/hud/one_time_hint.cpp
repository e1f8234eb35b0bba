/*
 * Feeds the pages of a hint to the message screen one by one. Start collects the pages unless the
 * preference exists, ShouldShow arms the hint, and Update sends the next page when the gap has
 * passed and the screen is free.
 */
#include "ui/hud/one_time_hint.h"

#include "platform/core/time.h"
#include "platform/storage/player_prefs.h"
#include "ui/hud/message_screen.h"

namespace trackway {

void OneTimeHint::Reflect(Fields& f) {
  Super::Reflect(f);
  f("prefsKey", prefsKey);
}

void OneTimeHint::Start() {
  active = false;
  pageTimer = -1.0f;
  if (PlayerPrefs::HasKey(prefsKey)) {
    alreadySeen = true;
    return;
  }
  pages.clear();
  for (TutorialTrigger* page : GetComponentsInChildren<TutorialTrigger>(true)) pages.emplace_back(page);
}

bool OneTimeHint::ShouldShow(float delay) {
  if (alreadySeen) {
    active = false;
    return false;
  }
  if (active) return true;
  // Before Start has collected the pages this answers false and leaves the preference unwritten,
  // so the hint is not used up.
  if (pages.empty()) return false;
  active = true;
  pageIndex = 0;
  message = std::make_shared<TutorialTrigger::Message>(0, static_cast<int>(pages.size()));
  pageTimer = delay + kPageGap;
  PlayerPrefs::SetInt(prefsKey, 1);
  PlayerPrefs::Save();
  return true;
}

void OneTimeHint::Update() {
  if (!active) return;
  const int count = static_cast<int>(pages.size());
  MessageScreen* screen = message ? message->screen.get() : nullptr;
  // The next page waits until the screen has closed the page before.
  const bool pageShowing = pageIndex > 0 && screen && screen->IsShowing();
  // After the last page the hint stays active until the screen closes it, so ShouldShow keeps
  // answering true until then.
  if (pageIndex >= count) {
    if (!pageShowing) {
      alreadySeen = true;
      active = false;
    }
    return;
  }
  pageTimer -= Time::deltaTime();
  if (pageTimer > 0.0f || pageShowing) return;
  message->page = pageIndex + 1;
  message->pageCount = count;
  TutorialTrigger::ShowMessage(pages[static_cast<size_t>(pageIndex)].get(), *message);
  ++pageIndex;
  if (pageIndex < count) pageTimer = kPageGap;
}

}  // namespace trackway
