/*
 * Decides whether a one-time hint may start, and records it as shown when it starts, not when it
 * ends.
 */
#include "ui/hud_widgets.h"

#include "platform/storage/player_prefs.h"

namespace trackway {

bool OneTimeHint::ShouldShow(float delay) {
  if (Showing) return true;
  if (PageCount < 1 || Key.empty() || PlayerPrefs::HasKey(Key)) return false;
  Showing = true;
  Delay = delay + 0.01f;
  PlayerPrefs::SetInt(Key, 1);
  PlayerPrefs::Save();
  return true;
}

}  // namespace trackway
