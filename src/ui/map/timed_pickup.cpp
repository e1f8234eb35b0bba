/*
 * Shows a pickup whenever a real-time cooldown has run out, and restarts the cooldown when it is
 * collected. Refresh is the one place that decides: it reads the stored start time, compares it
 * with the clock and shows the visual if due. Start, enabling, activation, resuming and the end of
 * the fixed-step countdown all lead there. It needs both Start and Activate to have run, in either
 * order, and Awake before them for the storage key.
 */
#include "ui/map/timed_pickup.h"

#include <fmt/format.h>

#include <charconv>

#include "flow/run/lives_counter.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/date_time.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/saturating.h"
#include "platform/physics/collider.h"
#include "platform/storage/player_prefs.h"
#include "progress/goal_tracker.h"
#include "progress/player_progress.h"
#include "progress/progress_config.h"
#include "ui/map/unlockable_map_item.h"
#include "ui/ui_config.h"

namespace trackway {

void TimedPickup::Reflect(Fields& f) {
  Super::Reflect(f);
  f("cooldownMs", cooldownMs);
  f("visual", visual);
  f("showSound", showSound);
  f("collectSound", collectSound);
  f("animator", animator);
}

std::int64_t TimedPickup::ParseStoredTime(const std::string& text, std::int64_t now) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be one number: "12x", an empty text or a value too large for 64 bits gives
  // now, which restarts the cooldown.
  return ec == std::errc() && stop == end && !text.empty() ? value : now;
}

void TimedPickup::Awake() {
  remainingSeconds = cooldownMs / 1000.0f;
  // The position is part of the key, so pickups in different places keep separate times, and
  // moving one in the scene loses its stored time.
  saveKey = fmt::format(fmt::runtime(progress_config::promo::kTwoPartKeyFormat),
                        ui_config::map::kTimedPickupKeyPrefix, transform()->position().ToString());
}

void TimedPickup::Start() {
  started = true;
  Refresh(false);
}

void TimedPickup::OnEnable() {
  // The first enabling comes before Start, which does its own refresh.
  if (started) Refresh(false);
}

void TimedPickup::Activate() {
  active = true;
  Refresh(false);
}

void TimedPickup::Refresh(bool withSound) {
  if (!active || !started) return;
  const std::int64_t now = DateTime::NowTicks();
  // With nothing stored the cooldown starts now, so a newly bought pickup does not show at once.
  std::int64_t t0 = ParseStoredTime(PlayerPrefs::GetString(saveKey, std::to_string(now)), now);
  const double elapsedMs = static_cast<double>(now - t0) / static_cast<double>(kTicksPerMillisecond);
  // 600,000,000 ticks are 60,000 ms, which is not yet due at the default cooldown; one tick more
  // is.
  const bool due = elapsedMs > static_cast<double>(cooldownMs);
  if (due) t0 = now;
  storedTime = t0;
  // If due, t0 is now and a full cooldown remains; otherwise 45 s elapsed of 60 leave 15.
  remainingSeconds =
      cooldownMs / 1000.0f - static_cast<float>(static_cast<double>(now - t0) / kTicksPerSecond);
  if (!due) return;
  LivesCounter* lives = LivesCounter::Instance();
  // With too many lives, or a pickup still waiting to be collected, the new cooldown is saved but
  // nothing appears or sounds.
  if ((lives && lives->Lives() > kMaxLives) || (visual && visual->activeSelf())) {
    SaveTime();
    return;
  }
  if (animator && animator->enabled()) animator->Play(ui_config::map::kPickupAppear, -1, 0.0f);
  if (visual) {
    visual->SetActive(true);
    if (Collider* collider = visual->GetComponent<Collider>()) collider->setEnabled(true);
  }
  if (withSound && showSound) showSound->Play();
  SaveTime();
}

void TimedPickup::FixedUpdate() {
  if (!active || remainingSeconds <= 0.0f) return;
  remainingSeconds -= Time::fixedDeltaTime();
  // The countdown only picks the moment to look; Refresh decides by the clock and sets the
  // remaining time again.
  if (remainingSeconds < 0.0f) Refresh(true);
}

void TimedPickup::Collect() {
  remainingSeconds = cooldownMs / 1000.0f;
  storedTime = DateTime::NowTicks();
  if (collectSound) collectSound->Play();
  if (visual) visual->SetActive(false);
  if (animator) animator->Play(ui_config::map::kPickupCollect, -1, 0.0f);
  if (PlayerProgress* progress = PlayerProgress::Instance())
    progress->SetTimedPickups(SaturatingAdd(progress->GetTimedPickups(), 1));
  if (GoalTracker* goals = GoalTracker::Instance()) goals->Increment(UnlockableMapItem::kLifeKind);
  SaveTime();
}

void TimedPickup::SaveTime() {
  // Before activation storedTime can still be 0, and saving that would make the cooldown look long
  // over.
  if (!active) return;
  PlayerPrefs::SetString(saveKey, std::to_string(storedTime));
  PlayerPrefs::Save();
}

void TimedPickup::OnApplicationPause(bool paused) {
  if (paused)
    SaveTime();
  else
    Refresh(true);
}

bool TimedPickup::OnMessage(const std::string& name, const std::any& arg) {
  if (name != "Collect") return Super::OnMessage(name, arg);
  Collect();
  return true;
}

}  // namespace trackway
