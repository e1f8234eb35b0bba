/*
 * Switches the in-run HUD between the layouts of its states and colours the two control markers.
 * SetMode finds the layout with LayoutOf, asks the shared level, flow and lives objects for the
 * conditional groups, and turns elements on or off. An element that a layout does not list keeps
 * what an earlier state gave it, so the order of states matters. Update runs two separate timers,
 * blinkTimer (set by Blink) and fadeTimer (set by SetMode), and both end in ApplyMarkers, which
 * has no effect until Start has found the marker graphics.
 */
#include "ui/hud/hud_mode_layout.h"

#include "flow/craft/craft_controller.h"
#include "flow/device_settings.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/level_definition.h"
#include "flow/run/lives_counter.h"
#include "flow/run/run_controller.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/ui/graphic.h"
#include "progress/level_progress_record.h"
#include "ui/hud/hud_widgets.h"
#include "ui/hud/share_panel.h"
#include "ui/ui_config.h"

namespace trackway {

namespace {

// The Set and Share helpers skip a null reference, so SetMode can list its elements without
// testing each one.
void Set(const Ref<GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

void Set(const Ref<ObjectSetActive>& group, bool on) {
  if (group) group->SetActive(on);
}

void Share(const Ref<SharePanel>& panel, bool shown) {
  if (panel) panel->SetVisible(shown);
}

// The current level, or null (no catalogue or no level: a normal level without a next one).
const LevelDefinition* CurrentLevel() {
  LevelDatabase* levels = LevelDatabase::Instance();
  return levels ? levels->CurrentLevel().get() : nullptr;
}

// Without a level this is false, so the pause layout falls back to the plain pauseGroup.
bool DistanceOrObjective(const LevelDefinition* level) {
  return level && (level->DistanceLevel || level->ObjectiveLevel);
}

// Looks for the next level of the same kind in the current level's group. A missing next level, a
// missing record or a locked one all hide the next-level group.
bool NextLevelOpen(const LevelDefinition* level) {
  LevelDatabase* levels = LevelDatabase::Instance();
  if (!level || !levels) return false;
  auto next = levels->NextLevelInGroup(level->Name, level->Kind);
  return next && next->Record && next->Record->Unlocked;
}

// Without a lives counter the answer is 0, which makes the continue layout show noContinueGroup
// instead of the offer.
int ContinuesLeft() {
  LivesCounter* lives = LivesCounter::Instance();
  return lives ? lives->ContinuesLeft() : 0;
}

// On objective levels the run-over extra group shows only while today's counter runs and the craft (the one
// under the game state, else the scene's) was wrecked; on every other level it shows.
bool RunOverExtraShown(const LevelDefinition* level) {
  // Without a level the group shows as well. On an objective level a missing catalogue or craft
  // hides it.
  if (!level || !level->ObjectiveLevel) return true;
  LevelDatabase* levels = LevelDatabase::Instance();
  GameState* state = GameState::Instance();
  CraftController* craft = state ? state->GetComponentInChildren<CraftController>() : nullptr;
  if (!craft) craft = Object::FindObjectOfType<CraftController>();
  return levels && levels->TodayCounter > 0 && craft && craft->CraftState == CraftController::kWrecked;
}

}  // namespace

void HudModeLayout::Reflect(Fields& f) {
  // The nineteen scene references are listed here; the marker graphics, colours and timers are
  // not, as Start and the later calls set them.
  Super::Reflect(f);
  f("pauseGroup", pauseGroup);
  f("pauseDistanceGroup", pauseDistanceGroup);
  f("continueGroup", continueGroup);
  f("controlMarkerA", controlMarkerA);
  f("controlMarkerB", controlMarkerB);
  f("runningGroup", runningGroup);
  f("sharePanel", sharePanel);
  f("runOverGroup", runOverGroup);
  f("hudGroupH", hudGroupH);
  f("hudGroupI", hudGroupI);
  f("hudGroupJ", hudGroupJ);
  f("nextLevelGroup", nextLevelGroup);
  f("hudGroupL", hudGroupL);
  f("hudGroupM", hudGroupM);
  f("continueOfferGroup", continueOfferGroup);
  f("continuePromptGroup", continuePromptGroup);
  f("hudGroupP", hudGroupP);
  f("runOverExtraGroup", runOverExtraGroup);
  f("noContinueGroup", noContinueGroup);
}

int HudModeLayout::LayoutOf(int state) {
  // The range test must come before the shift: state 0 would give a shift of -3, which is
  // undefined.
  if (state < kFirstState || state > kLastState) return kLayoutNone;
  // State 3, for example, shifts the table right by 6 bits, and the lowest three bits are then 3,
  // kLayoutPaused.
  return (kLayoutTable >> (3 * (state - 1))) & 7;
}

void HudModeLayout::SetMode(int state) {
  const int layout = LayoutOf(state);
  if (layout == kLayoutNone) return;
  // Written after the early return, so Mode keeps the last state that had a layout. Setting the
  // same state again is not skipped: it evaluates the level and lives conditions anew.
  Mode = state;
  const LevelDefinition* level = CurrentLevel();
  switch (layout) {
    case kLayoutMenuOrRunning: {
      const bool running = state == RunController::kHudRunning;
      Set(pauseGroup, false);
      Set(pauseDistanceGroup, false);
      Set(continueGroup, false);
      Set(controlMarkerA, running);
      Set(controlMarkerB, running);
      Set(runningGroup, running);
      GameFlowManager* flow = GameFlowManager::Instance();
      LevelDatabase* levels = LevelDatabase::Instance();
      // Must follow the general switch of runningGroup above, because it takes the group away
      // again while scene A is active with argument 0.
      if (flow && flow->SceneAActive && levels && levels->SceneAArgument == 0) Set(runningGroup, false);
      Share(sharePanel, false);
      Set(runOverGroup, false);
      Set(hudGroupH, false);
      Set(hudGroupI, false);
      Set(hudGroupJ, false);
      Set(nextLevelGroup, false);
      Set(hudGroupL, false);
      Set(continueOfferGroup, false);
      Set(continuePromptGroup, false);
      Set(hudGroupP, false);
      Set(runOverExtraGroup, false);
      // Starts the marker highlight that Update plays. Each change to the running state on one of
      // these two levels sets the timer back to its full 2.5, so a fade under way begins again.
      if (running && flow && !flow->SceneAActive &&
          (flow->CurrentLevelName == ui_config::kMarkerHighlightLevelA ||
           flow->CurrentLevelName == ui_config::kMarkerHighlightLevelB))
        fadeTimer = kHighlightTime;
      break;
    }
    case kLayoutPaused: {
      // Exactly one of the two pause groups shows, chosen by the kind of level.
      const bool special = DistanceOrObjective(level);
      Set(pauseGroup, !special);
      Set(pauseDistanceGroup, special);
      Set(continueGroup, false);
      Set(controlMarkerA, false);
      Set(controlMarkerB, false);
      Set(runningGroup, false);
      Share(sharePanel, true);
      Set(runOverGroup, false);
      Set(hudGroupH, false);
      Set(hudGroupI, false);
      Set(hudGroupJ, false);
      Set(nextLevelGroup, false);
      Set(hudGroupL, false);
      Set(hudGroupM, false);
      Set(continueOfferGroup, false);
      Set(continuePromptGroup, false);
      Set(hudGroupP, false);
      Set(runOverExtraGroup, false);
      break;
    }
    // This layout leaves the pause, continue, run-over and extra groups alone. Coming from the
    // running layout they are already off.
    case kLayoutCrashed:
      Set(controlMarkerA, true);
      Set(controlMarkerB, true);
      Set(runningGroup, false);
      Share(sharePanel, false);
      Set(nextLevelGroup, false);
      Set(continueOfferGroup, false);
      Set(continuePromptGroup, false);
      Set(hudGroupP, false);
      break;
    case kLayoutRunOver:
      Set(pauseGroup, false);
      Set(pauseDistanceGroup, false);
      Set(continueGroup, false);
      Set(controlMarkerA, false);
      Set(controlMarkerB, false);
      Set(runningGroup, false);
      Share(sharePanel, true);
      Set(runOverGroup, true);
      Set(hudGroupI, false);
      Set(hudGroupJ, false);
      // Read once, when the layout is set: a level unlocked later does not show up until the next
      // SetMode.
      Set(nextLevelGroup, NextLevelOpen(level));
      Set(hudGroupL, false);
      Set(continuePromptGroup, false);
      Set(hudGroupP, false);
      Set(runOverExtraGroup, RunOverExtraShown(level));
      break;
    case kLayoutOptions:
      Set(pauseGroup, false);
      Set(pauseDistanceGroup, false);
      Set(continueGroup, false);
      Set(controlMarkerA, false);
      Set(controlMarkerB, false);
      Set(runningGroup, false);
      Share(sharePanel, false);
      Set(nextLevelGroup, false);
      Set(hudGroupL, false);
      Set(continueOfferGroup, false);
      Set(continuePromptGroup, false);
      Set(hudGroupP, false);
      break;
    case kLayoutContinue: {
      // One reading of the counter serves both tests below, so exactly one of the offer and
      // no-continue groups is turned on.
      const int continues = ContinuesLeft();
      Set(continueGroup, true);
      Set(controlMarkerA, false);
      Set(controlMarkerB, false);
      Set(runningGroup, false);
      Share(sharePanel, false);
      Set(runOverGroup, false);
      Set(hudGroupI, false);
      Set(nextLevelGroup, false);
      Set(continueOfferGroup, continues > 0);
      Set(continuePromptGroup, true);
      // No other layout switches noContinueGroup, so it keeps this value until the next continue
      // state.
      Set(noContinueGroup, continues < 1);
      break;
    }
    default: break;
  }
}

void HudModeLayout::Blink(bool a, bool b, float seconds) {
  blinkA = a;
  blinkB = b;
  blinkTimer = seconds;
  // Update ignores a timer of 0 or less and would never clear the markers, so they are cleared
  // here, both of them whatever a and b say.
  if (!(seconds > 0.0f)) ApplyMarkers(clearColour, true, true);
}

void HudModeLayout::ApplyMarkers(const Color& colour, bool a, bool b) {
  if (a && markerGraphicA) markerGraphicA->setColor(colour);
  if (b && markerGraphicB) markerGraphicB->setColor(colour);
}

void HudModeLayout::Start() {
  // A marker without a Graphic leaves its reference null, and ApplyMarkers then passes over it.
  markerGraphicA = controlMarkerA ? controlMarkerA->GetComponent<Graphic>() : nullptr;
  markerGraphicB = controlMarkerB ? controlMarkerB->GetComponent<Graphic>() : nullptr;
  // Both colours are white and differ in alpha alone, so a fade changes the opacity and not the
  // tint.
  clearColour = Color(1.0f, 1.0f, 1.0f, 0.0f);
  litColour = Color(1.0f, 1.0f, 1.0f, 0.45f);
  markerColour = litColour;
  fadeTimer = 0.0f;
  ApplyMarkers(clearColour, true, true);
  DeviceSettings* device = DeviceSettings::Instance();
  if (device && device->AltLayout() && runningGroup) {
    Transform* t = runningGroup->transform();
    // The shift is relative to the position in the scene, so it must be applied only once.
    t->setPosition(t->position() - Vector3(kAltLayoutShift, 0.0f, 0.0f));
  }
}

void HudModeLayout::Update() {
  const float dt = Time::deltaTime();
  if (blinkTimer > 0.0f) {
    blinkTimer -= dt;
    // The sine at 30 radians per second gives a flash about every 0.21 seconds. The test for a
    // spent timer forces the clear colour on the last frame; without it a marker could stay lit.
    const bool clear = Mathf::Sin(Time::time() * kBlinkFrequency) >= 0.0f || blinkTimer <= 0.0f;
    ApplyMarkers(clear ? clearColour : litColour, blinkA, blinkB);
  }
  if (fadeTimer > 0.0f) {
    // Above 1 the timer runs at double speed. From 2.5 the fade in takes 0.5 seconds (down to
    // 1.5), the hold 0.25 seconds (down to 1.0) and the fade out 1 second.
    fadeTimer -= dt * (fadeTimer > 1.0f ? 2.0f : 1.0f);
    // The fade out blends from the colour of the previous frame, not from a fixed start, so it
    // drops faster than a straight line. Between 1.5 and 1.0 neither branch applies and the colour
    // holds.
    if (fadeTimer <= 1.0f)
      markerColour = Color::Lerp(markerColour, clearColour, 1.0f - fadeTimer);
    else if (fadeTimer > 1.5f)
      markerColour = Color::Lerp(clearColour, litColour, 2.5f - fadeTimer);
    // Comes after the blink step, so the highlight's colour wins while both timers run.
    ApplyMarkers(markerColour, true, true);
  }
}

}  // namespace trackway
