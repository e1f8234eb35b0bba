/*
 * Runs the tutorial dialogue as a state machine advanced by Step. Start types the intro; after the
 * start delay the lines are played in order, then the outro, and Finish saves the result. Step
 * counts down the timers first and tests the current line last, so a pause between lines holds
 * back all progress. LineCondition reads the craft, rider and run statistics, while
 * SetAnimatorStage may cut in from outside and shares the talk timer and panel colour with the
 * line flow.
 */
#include "ui/hud/dialogue_sequence.h"

#include "flow/audio/audio_manager.h"
#include "flow/craft/craft_audio.h"
#include "flow/craft/craft_controller.h"
#include "flow/craft/rider.h"
#include "flow/device_settings.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/level_definition.h"
#include "flow/run/run_controller.h"
#include "flow/run/run_stats.h"
#include "flow/run/track_runner.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "track/spline/track_follower.h"
#include "ui/hud/hud_mode_layout.h"
#include "ui/hud/typewriter_text.h"
#include "ui/text/localized_text_manager.h"
#include "ui/ui_config.h"

namespace trackway {

void DialogueSequence::Line::Reflect(Fields& f) {
  f("progress", progress);
  f("required", required);
  f("textKey", textKey);
  f("lineObject", lineObject);
}

void DialogueSequence::Reflect(Fields& f) {
  Super::Reflect(f);
  f("panelGraphic", panelGraphic);
  f("highlightColour", highlightColour);
  f("alertColour", alertColour);
  f("typewriter", typewriter);
  f("labels", labels);
  f("labelKeys", labelKeys);
  f("lines", lines);
  f("introKey", introKey);
  f("outroKey", outroKey);
  f("hintObject", hintObject);
}

void DialogueSequence::Start() {
  craft = Object::FindObjectOfType<CraftController>();
  lineSound = GetComponent<AudioSource>();
  // The scene's own colour is remembered so that the panel can return to it after an alert or a
  // highlight.
  if (panelGraphic) baseColour = panelGraphic->color();
  lineIndex = 0;
  startDelay = kStartDelay;
  LocalizedTextManager* texts = LocalizedTextManager::Instance();
  if (texts && typewriter && typewriter->textTarget)
    if (Font* font = texts->GetLanguageFont()) typewriter->textTarget->setFont(font);
  // The intro is typed while startDelay still holds back the first line.
  TypeKey(introKey, kIntroDelay);
  phase = kPhaseLines;
  if (texts)
    for (size_t i = 0; i < labels.size() && i < labelKeys.size(); ++i)
      texts->SetText(labels[i].get(), labelKeys[i]);
}

void DialogueSequence::Update() {
  if (!hintObject) return;
  GameState* state = GameState::Instance();
  if (state && state->State == GameState::kPaused)
    hintObject->SetActive(false);
  else if (phase <= kPhaseOutro && !hintObject->activeSelf())
    hintObject->SetActive(true);
}

void DialogueSequence::FixedUpdate() { Step(Time::fixedDeltaTime()); }

void DialogueSequence::SetPanelColour(const Color& c) {
  if (panelGraphic) panelGraphic->setColor(c);
}

void DialogueSequence::TypeKey(const std::string& key, float delay) {
  if (typewriter) typewriter->SetText(LocalizedTextManager::TextFor(key), delay);
}

void DialogueSequence::TypeLine(float delay) {
  // An index outside the list types nothing.
  if (lineIndex >= 0 && lineIndex < static_cast<int>(lines.size()))
    TypeKey(lines[static_cast<size_t>(lineIndex)].textKey, delay);
}

void DialogueSequence::SetAnimatorStage() {
  ++StageCalls;
  if (typewriter) typewriter->SetTalk(kTalkAlert);
  SetPanelColour(alertColour);
  // The talk timer is shared with finished lines, so the latest reaction replaces an earlier one
  // and gets the full half second.
  talkTimer = kTalkTime;
}

void DialogueSequence::BlinkMarkers(bool on, float seconds) {
  DeviceSettings* device = DeviceSettings::Instance();
  // The markers blink only in the standard layout and without a controller; missing device
  // settings also mean no blink.
  if (!device || device->AltLayout() || device->ControllerConnected()) return;
  RunController* rc = RunController::Instance();
  if (HudModeLayout* layout = rc ? rc->HudLayout.get() : nullptr) layout->Blink(on, on, seconds);
}

void DialogueSequence::Finish() {
  if (hintObject) hintObject->SetActive(false);
  phase = kPhaseFinished;
  lineDoneTimer = kFinishTime;
  // Listening passes from the craft to the audio manager.
  if (AudioManager* audio = AudioManager::Instance()) audio->SetListenerEnabled(true);
  if (CraftAudio* sounds = craft ? craft->Audio.get() : nullptr) sounds->DisableListener();
  // A tutorial already saved as done keeps its stored values.
  if (GameState::SaveExists(ui_config::kTutorialDoneKey)) return;
  LevelDatabase* levels = LevelDatabase::Instance();
  // Without the database or its level A, an empty name is stored under the done key.
  const std::string first = levels && levels->BuiltinLevelA ? levels->BuiltinLevelA->Name : std::string();
  GameState::Save<bool>(true, ui_config::kTutorialFlagKey);
  GameState::Save<std::string>(first, ui_config::kTutorialDoneKey);
}

// Missing objects make a condition false instead of failing, so the line simply waits. A missing
// rider reads as a lean of 0.
bool DialogueSequence::LineCondition() {
  CraftController* c = craft.get();
  PlayerRider* rider = c ? c->Rider.get() : nullptr;
  const float lean = rider ? rider->Lean : 0.0f;
  switch (lineIndex) {
    case kLineLean: {
      // Either direction counts, but a lean of exactly 2 does not.
      const bool leaning = lean < -kLeanThreshold || lean > kLeanThreshold;
      BlinkMarkers(!leaning, leaning ? -1.0f : kBlinkWhileStill);
      return leaning;
    }
    // Here only a positive lean counts, so leaning the other way leaves the line open.
    case kLineLeanLeft: BlinkMarkers(true, kBlinkWhileLeaning); return lean > kLeanThreshold;
    case kLineDistance: {
      TrackRunner* runner = c ? c->Runner.get() : nullptr;
      return runner && runner->TrackPosition > kDistanceLine;
    }
    case kLineFirstItem:
    case kLineFourItems: {
      // At least (not exactly) the count: two items taken at once still finish the line.
      RunStats* stats = RunStats::Instance();
      return stats && stats->ItemCount() >= (lineIndex == kLineFirstItem ? 1 : kFourItems);
    }
    case kLineFollower: {
      TrackFollower* follower = c ? c->Follower.get() : nullptr;
      trackway::Animator* animator = rider ? rider->Animator.get() : nullptr;
      // The rider's animator flag and a follower value above one half must hold in the same step.
      return animator && animator->GetBool(ui_config::kDialogueRiderBool) && follower &&
             follower->Value > kFollowerValue;
    }
    // An index beyond the six known lines has no condition that could add progress.
    default: return false;
  }
}

void DialogueSequence::Step(float dt) {
  if (startDelay > 0.0f) {
    startDelay -= dt;
    if (startDelay < 0.0f) {
      TypeLine(kLineDelay);
      // Set only here, this timer holds back the test of the opening line; afterwards it keeps
      // falling below zero and no longer blocks.
      lineTimer = kLineTime;
    }
    return;
  }
  lineTimer -= dt;
  if (talkTimer > 0.0f) {
    talkTimer -= dt;
    if (talkTimer <= 0.0f) {
      // The talk value is read before it is reset to silent, since it tells an alert from a
      // finished line. After a finished line the highlight stays until the pause ends.
      if (typewriter && typewriter->Talk() == kTalkAlert) SetPanelColour(baseColour);
      if (typewriter) typewriter->SetTalk(TypewriterText::kTalkSilent);
    }
  }
  if (lineDoneTimer > 0.0f) {
    lineDoneTimer -= dt;
    // No line is tested during a pause or the outro.
    if (lineDoneTimer > 0.0f) return;
    if (phase == kPhaseOutro) {
      Finish();
      return;
    }
    // The next line is typed when the pause ends, and its condition can already be tested in this
    // same step.
    if (phase == kPhaseLines) {
      SetPanelColour(baseColour);
      TypeLine(kNextLineDelay);
    }
  }
  if (phase != kPhaseLines || lineTimer > 0.0f) return;
  if (lineIndex < 0 || lineIndex >= static_cast<int>(lines.size())) return;
  Line& line = lines[static_cast<size_t>(lineIndex)];
  // Progress counts the steps on which the condition held, not necessarily in a row. With required
  // at 1, one step raises progress from 0 to 1 and the following step closes the line.
  if (line.progress >= line.required) {
    if (line.lineObject) line.lineObject->SetActive(false);
    if (lineSound) lineSound->Play();
    if (typewriter) typewriter->SetTalk(kTalkLineDone);
    talkTimer = kTalkTime;
    if (lineIndex + 1 < static_cast<int>(lines.size())) {
      ++lineIndex;
      lineDoneTimer = kLinePause;
    } else {
      // After the last line the same timer measures the outro, and its end leads to Finish.
      phase = kPhaseOutro;
      TypeKey(outroKey, kLineDelay);
      lineDoneTimer = kOutroTime;
    }
    SetPanelColour(highlightColour);
    return;
  }
  if (!LineCondition()) return;
  ++line.progress;
  // The first line hands over to the second at once, without the pause after a line.
  if (lineIndex == kLineLean) {
    if (line.lineObject) line.lineObject->SetActive(false);
    lineIndex = kLineLeanLeft;
    BlinkMarkers(false, -1.0f);
    TypeLine(kNextLineDelay);
  }
}

}  // namespace trackway
