#pragma once
// What the player prints about the HUD and the run around the craft, one line each: the HUD state as it
// changes, the crash wait and how it ends, the continue offer (which the player takes), the coast after the
// finish and its prompt, links taken and released, slow motion starting and ending, and the camera's arrival
// after a respawn fly-in; the HUD's counters (the coin odometer and the lives) when a run starts and
// whenever what they show changes; and the HUD's panels as they show with what they read: the share panel,
// the rate button, the achievement unlock popup, the results' leaderboard button with its rank and the
// distance results' records.
#include <fmt/format.h>

#include <iterator>
#include <string>
#include <string_view>

#include "flow/camera/follow_camera.h"
#include "flow/craft/craft_controller.h"
#include "flow/run/game_state.h"
#include "flow/run/lives_counter.h"
#include "flow/run/run_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "run_report.h"
#include "shown_texts.h"
#include "ui/hud/achievement_popup.h"
#include "ui/hud/coin_counter.h"
#include "ui/hud/counter_text.h"
#include "ui/hud/hud_mode_layout.h"
#include "ui/hud/rate_prompt.h"
#include "ui/hud/share_panel.h"
#include "ui/menu/leaderboard_button.h"
#include "ui/results/level_record_display.h"

namespace trackway {

class HudReport {
 public:
  static const char* HudName(int state) {
    static const char* names[] = {"menu",     "running", "paused",        "crashed",
                                  "run over", "options", "continue offer"};
    return state >= 1 && state <= 7 ? names[state - 1] : "none";
  }

  // After each frame; takes the continue when one is offered.
  void Poll() {
    using run_report_detail::Say;
    RunController* rc = RunController::Instance();
    GameState* gs = GameState::Instance();
    if (!rc || !gs) return;
    const float now = Time::time();
    if (rc->HudState != hud_) {
      hud_ = rc->HudState;
      Say(fmt::format("hud state {} ({}) at {:.2f} s", hud_, HudName(hud_), now));
      if (hud_ == RunController::kHudContinueOffer) TakeContinue(*rc);
    }
    if (gs->State != state_) {
      OnState(state_, gs->State, now);
      state_ = gs->State;
    }
    if (rc->FinishPrompt && rc->FinishPrompt->activeSelf() && !prompt_)
      Say(fmt::format("finish prompt shown after {:.2f} units of coasting", rc->FinishClock));
    prompt_ = rc->FinishPrompt && rc->FinishPrompt->activeSelf();
    PollCraft(now);
    PollFlyIn();
    PollCounters(*rc, now);
    PollPanels(*rc, now);
  }

 private:
  void OnState(int was, int is, float now) {
    using run_report_detail::Say;
    if (is == GameState::kCrashed) crashAt_ = now;
    if (was == GameState::kCrashed && crashAt_ >= 0.0f)
      Say(fmt::format("crash wait over after {:.2f} s: {}", now - crashAt_,
                      is == GameState::kRespawning ? "respawn" : "left"));
    if (is == GameState::kRespawning) flyInAt_ = now;
    if (was == GameState::kRespawning && is == GameState::kReady && flyInAt_ >= 0.0f)
      Say(fmt::format("camera flew in after {:.2f} s", now - flyInAt_));
    if (is == GameState::kFinished) Say(fmt::format("coasting after the finish from {:.2f} s", now));
    if (was == GameState::kFinished) Say(fmt::format("coast over at {:.2f} s", now));
  }

  void TakeContinue(RunController& rc) {
    using run_report_detail::Say;
    LivesCounter* lives = LivesCounter::Instance();
    const int left = lives ? lives->ContinuesLeft() : 0;
    Say(fmt::format("continue offered with {} continues left", left));
    if (left <= 0) return;
    rc.UseContinue();
    Say(fmt::format("continue taken: lives {}", lives->Lives()));
  }

  // The object the follow camera shows while it flies back after a respawn.
  void PollFlyIn() {
    using run_report_detail::Say;
    const FollowCamera* camera = Object::FindObjectOfType<FollowCamera>();
    const GameObject* shown = camera ? camera->FlyInObject.get() : nullptr;
    const bool active = shown && shown->activeSelf();
    if (active && !flyInShown_)
      Say(fmt::format("fly-in object {} shows as the camera flies back", shown->name()));
    if (!active && flyInShown_ && shown)
      Say(fmt::format("fly-in object {} hides as the camera arrives", shown->name()));
    flyInShown_ = active;
  }

  void PollCraft(float now) {
    using run_report_detail::Say;
    CraftController* craft = Object::FindObjectOfType<CraftController>();
    if (!craft) return;
    const bool linked = craft->CraftState == CraftController::kLinked;
    if (linked && !linked_) Say(fmt::format("link taken at {:.2f} s", now));
    if (linked && linked_ && held_ && !craft->LinkHeld)
      Say(fmt::format("link released at {:.2f} s, time scale {:.2f}", now, Time::timeScale()));
    if (!linked && linked_) Say(fmt::format("link ended at {:.2f} s", now));
    linked_ = linked;
    held_ = craft->LinkHeld;
    if (craft->SlowMotionActive != slow_)
      Say(fmt::format("slow motion {} at {:.2f} s, time scale {:.2f}", craft->SlowMotionActive ? "on" : "off",
                      now, Time::timeScale()));
    slow_ = craft->SlowMotionActive;
  }

  void PollCounters(RunController& rc, float now) {
    using run_report_detail::Say;
    // A level's controller of its own: its run starts the counters' lines again.
    if (controller_.get() != &rc) {
      controller_ = &rc;
      counting_ = settled_ = false;
    }
    if (rc.HudState != RunController::kHudRunning && !counting_) return;
    // The counters show the run's values from its first frame on (they start in that frame).
    if (!counting_ && !settled_) {
      settled_ = true;
      return;
    }
    CoinCounter* coins = Object::FindObjectOfType<CoinCounter>();
    CounterText* lives = Object::FindObjectOfType<CounterText>();
    if (!coins && !lives) return;
    // What they show, written into the buffer's own storage: a frame in which it stays the same allocates
    // nothing.
    fmt::memory_buffer line;
    auto out = std::back_inserter(line);
    out = coins ? fmt::format_to(out, "coins {}", coins->shownValue) : fmt::format_to(out, "coins -");
    fmt::format_to(
        out, ", lives {}",
        lives && lives->livesText ? std::string_view(lives->livesText->text()) : std::string_view("-"));
    const std::string_view shown(line.data(), line.size());
    if (counting_ && shown == counters_) return;
    Say(fmt::format("hud counters {}: {} at {:.2f} s", counting_ ? "change" : "at the run's start", shown,
                    now));
    counting_ = true;
    counters_ = shown;
  }

  void PollPanels(RunController& rc, float now) {
    using run_report_detail::Say;
    SharePanel* share = rc.HudLayout ? rc.HudLayout->sharePanel.get() : nullptr;
    const bool shareShown = share && share->Visible;
    if (shareShown && !shareShown_)
      Say(fmt::format("share panel shows: {} at {:.2f} s", ShownTexts(share->gameObject(), " | "), now));
    shareShown_ = shareShown;
    RatePrompt* rate = Object::FindObjectOfType<RatePrompt>();
    const bool rateShown = rate && rate->RateButton && rate->RateButton->activeInHierarchy();
    if (rateShown && !rateShown_)
      Say(fmt::format("rate button shows \"{}\" at {:.2f} s", ShownTexts(rate->RateButton.get()), now));
    rateShown_ = rateShown;
    LeaderboardButton* board = nullptr;
    for (LeaderboardButton* b : Object::FindObjectsOfType<LeaderboardButton>())
      if (b->gameObject()->activeInHierarchy() && b->rankText && !b->rankText->text().empty()) board = b;
    if (board && !boardShown_)
      Say(fmt::format("leaderboard button shows rank \"{}\" at {:.2f} s", board->rankText->text(), now));
    boardShown_ = board != nullptr;
    DistanceRecordDisplay* records = Object::FindObjectOfType<DistanceRecordDisplay>();
    // Shown once the display has written its row (at its start, a frame after it shows).
    const std::string recordTexts = records ? ShownTexts(records->gameObject(), " | ") : std::string();
    const bool recordsShown = !recordTexts.empty();
    if (recordsShown && !recordsShown_)
      Say(fmt::format("distance records: {} at {:.2f} s", recordTexts, now));
    recordsShown_ = recordsShown;
    // A show starts the popup's timer again, so a timer above the last one seen is a new show.
    if (AchievementPopup* popup = rc.UnlockPopup.get()) {
      if (popup->Timer > popupTimer_)
        Say(fmt::format("achievement popup \"{}\" at {:.2f} s", ShownTexts(popup->gameObject()), now));
      popupTimer_ = popup->Timer;
    }
  }

  bool shareShown_ = false;
  bool rateShown_ = false;
  bool boardShown_ = false;
  bool recordsShown_ = false;
  float popupTimer_ = 0.0f;
  int hud_ = 0;
  bool counting_ = false;
  bool settled_ = false;
  Ref<RunController> controller_;
  std::string counters_;
  int state_ = -1;
  float crashAt_ = -1.0f;
  float flyInAt_ = -1.0f;
  bool flyInShown_ = false;
  bool prompt_ = false;
  bool linked_ = false;
  bool held_ = false;
  bool slow_ = false;
};

}  // namespace trackway
