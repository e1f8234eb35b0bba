// In-run messages: tutorial triggers on the message screen, the typewriter, one-time hints, popups and the
// tutorial dialogue.
#include <gtest/gtest.h>

#include <string>

#include "flow/craft/rider.h"
#include "flow/run_fixture.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/storage/player_prefs.h"
#include "track/spline/track_follower.h"
#include "ui/hud/dialogue_sequence.h"
#include "ui/hud/hud_mode_layout.h"
#include "ui/hud/message_screen.h"
#include "ui/hud/one_time_hint.h"
#include "ui/hud/popup_text.h"
#include "ui/hud/tutorial_trigger.h"
#include "ui/hud/typewriter_text.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

constexpr const char* kMessageObjects = R"(,
  {"id": 20, "name": "Messages", "components": [{"type": "Animator", "controller": {"resource": "ui/hud"}},
    {"type": "MessageScreen", "typewriter": {"ref": 21, "type": "TypewriterText"},
     "messageText": {"ref": 22, "type": "Text"}}]},
  {"id": 21, "name": "Typewriter", "parent": 20, "components": [{"type": "Text"}, {"type": "TypewriterText"},
    {"type": "AudioSource", "clip": {"resource": "track/sounds/effect"}, "playOnAwake": false}]},
  {"id": 22, "name": "MessageText", "parent": 20, "components": [{"type": "Text"}]},
  {"id": 23, "name": "Running"},
  {"id": 24, "name": "Layout", "components": [{"type": "HudModeLayout", "runningGroup": {"ref": 23}}]},
  {"id": 25, "name": "Trigger", "components": [{"type": "BoxCollider", "isTrigger": true},
    {"type": "TutorialTrigger", "text": "Lean into the curve to keep your speed up"}]},
  {"id": 26, "name": "Hint", "components": [{"type": "OneTimeHint", "prefsKey": "hint_pages"}]},
  {"id": 27, "name": "Page1", "parent": 26, "components": [{"type": "TutorialTrigger", "text": "first page"}]},
  {"id": 28, "name": "Page2", "parent": 26, "components": [{"type": "TutorialTrigger", "text": "second page"}]},
  {"id": 29, "name": "Probe", "tag": "Player", "components": [{"type": "BoxCollider"}]})";

class MessagesTest : public RunFixture {
 protected:
  void Load(std::string_view extra = "") {
    PlayerPrefs::DeleteAll();
    LoadCatalogue(R"([{"Name": "n1"}])");
    std::string objects = kMessageObjects;
    objects += extra;
    LoadRunLevel(kLongLine, false, objects, "", R"("HudLayout": {"ref": 24, "type": "HudModeLayout"})");
    RunFrames(1);
    // The HUD running, as the level start sets it.
    RunController::Instance()->SetHudState(RunController::kHudRunning);
    screen = Object::FindObjectOfType<MessageScreen>();
    typewriter = screen ? screen->typewriter.get() : nullptr;
    ASSERT_TRUE(screen && typewriter);
  }
  GameObject* Running() { return RunController::Instance()->HudLayout->runningGroup.get(); }
  Collider* Probe() { return GameObject::Find("Probe")->GetComponent<Collider>(); }
  TutorialTrigger* Trigger() { return GameObject::Find("Trigger")->GetComponent<TutorialTrigger>(); }
  std::string Typed() { return typewriter->textTarget->text(); }
  std::vector<int>& Stack() { return GameFlowManager::Instance()->PanelStack; }
  bool Playing(std::string_view state) {
    return screen->animator->GetCurrentAnimatorStateInfo(0).IsName(state);
  }

  MessageScreen* screen = nullptr;
  TypewriterText* typewriter = nullptr;
};

// The player enters a trigger: panel 9 goes on the stack, the running group hides, the text is typed after
// 1.0 s at about 26 characters a second, stays 3.5 s, hides and closes 1 s later, and the running group is
// back. The trigger fires once.
TEST_F(MessagesTest, ATriggerTypesItsMessageThenClosesItAndBringsTheRunningGroupBack) {
  Load();
  const std::string text = "LEAN INTO THE CURVE TO KEEP YOUR SPEED UP";
  ASSERT_TRUE(Running()->activeSelf());
  Trigger()->OnTriggerEnter(Probe());
  EXPECT_EQ(Stack(), std::vector<int>{MessageScreen::kPanelId});
  EXPECT_FALSE(Running()->activeSelf());
  EXPECT_EQ(screen->shownText(), "Lean into the curve to keep your speed up");
  EXPECT_TRUE(Playing(ui_config::kMessageShowState));
  RunSeconds(0.95f);
  EXPECT_LE(Typed().size(), 1u) << "the start delay shows only the cursor";
  RunSeconds(0.55f);
  EXPECT_GE(Typed().size(), 10u);
  EXPECT_LE(Typed().size(), 17u);
  EXPECT_EQ(text.substr(0, Typed().size()), Typed());
  ASSERT_TRUE(RunUntil([&] { return typewriter->IsIdle(); }, 3.0f));
  RunFrames(1);
  EXPECT_EQ(Typed(), text);
  RunSeconds(3.4f);
  EXPECT_FALSE(screen->closing);
  RunSeconds(0.2f);
  EXPECT_TRUE(screen->closing);
  EXPECT_TRUE(Playing(ui_config::kMessageHideState));
  EXPECT_FALSE(Running()->activeSelf());
  RunSeconds(1.0f);
  EXPECT_TRUE(Stack().empty());
  EXPECT_TRUE(Running()->activeSelf());
  EXPECT_TRUE(Playing(ui_config::kMessageClosedState));
  EXPECT_EQ(Typed(), "");

  Trigger()->OnTriggerEnter(Probe());
  EXPECT_TRUE(Stack().empty()) << "fires once";
  // Only the player fires a trigger.
  Trigger()->triggerCollider->setEnabled(true);
  Trigger()->OnTriggerEnter(GameObject::Find("Trigger")->GetComponent<Collider>());
  EXPECT_TRUE(Stack().empty());
}

// A message while the running group is already hidden (the crash or continue state) leaves it hidden when
// it closes; with no message screen registered nothing is hidden and the answer is false.
TEST_F(MessagesTest, AMessageRestoresTheRunningGroupOnlyWhenItHidItAndNeedsAScreen) {
  Load();
  Running()->SetActive(false);
  EXPECT_FALSE(TutorialTrigger::Show(Trigger()));
  ASSERT_TRUE(RunUntil([&] { return Stack().empty(); }, 10.0f));
  EXPECT_FALSE(Running()->activeSelf());

  Running()->SetActive(true);
  GameFlowManager::Instance()->Panels.clear();
  TutorialTrigger::Message message(1, 1);
  message.hidHud = true;
  EXPECT_FALSE(TutorialTrigger::ShowMessage(Trigger(), message));
  EXPECT_FALSE(message.screen);
  EXPECT_TRUE(Running()->activeSelf());
  EXPECT_TRUE(Stack().empty());
}

// The typewriter runs on real time: a paused game (time scale 0) still types.
TEST_F(MessagesTest, TheTypewriterTypesWhileTheGameIsPaused) {
  Load();
  Time::setTimeScale(0.0f);
  typewriter->SetText("paused text", 0.2f);
  RunSeconds(2.0f);
  EXPECT_TRUE(typewriter->IsIdle());
  EXPECT_EQ(Typed(), "PAUSED TEXT");
  Time::setTimeScale(1.0f);
  typewriter->SetText("", 0.0f);
  EXPECT_TRUE(typewriter->IsIdle()) << "an empty text is ignored";
}

// A hint of two pages: shown once (its mark written when armed, so a restart does not show it again), its
// second page typed 0.35 s after the screen closed the first.
TEST_F(MessagesTest, AOneTimeHintShowsItsPagesOneAfterAnotherOnlyOnce) {
  Load();
  auto* hint = GameObject::Find("Hint")->GetComponent<OneTimeHint>();
  ASSERT_EQ(hint->pages.size(), 2u);
  EXPECT_TRUE(hint->ShouldShow(0.5f));
  EXPECT_TRUE(PlayerPrefs::HasKey("hint_pages"));
  EXPECT_TRUE(hint->ShouldShow(0.5f)) << "showing";
  RunSeconds(0.4f);
  EXPECT_TRUE(Stack().empty()) << "the delay";
  RunSeconds(0.2f);
  EXPECT_EQ(screen->shownPage(), 1);
  EXPECT_EQ(screen->shownPageCount(), 2);
  EXPECT_EQ(screen->shownText(), "first page");
  RunSeconds(1.0f);
  EXPECT_EQ(screen->shownPage(), 1) << "the second page waits for the first to close";
  ASSERT_TRUE(RunUntil([&] { return screen->shownPage() == 2; }, 10.0f));
  EXPECT_TRUE(Running()->activeSelf() == false);
  RunSeconds(0.3f);
  EXPECT_LE(Typed().size(), 1u) << "a later page waits 0.35 s";
  RunSeconds(0.2f);
  EXPECT_GT(Typed().size(), 1u);
  ASSERT_TRUE(RunUntil([&] { return !hint->active; }, 10.0f));
  EXPECT_TRUE(hint->alreadySeen);
  EXPECT_TRUE(Running()->activeSelf());
  EXPECT_FALSE(hint->ShouldShow(0.0f));

  // A restart loads the hint again: its mark keeps it from showing.
  Load();
  auto* again = GameObject::Find("Hint")->GetComponent<OneTimeHint>();
  PlayerPrefs::SetInt("hint_pages", 1);
  again->Start();
  EXPECT_FALSE(again->ShouldShow(0.0f));
  RunSeconds(1.0f);
  EXPECT_TRUE(Stack().empty());
}

TEST_F(MessagesTest, APopupWritesItsLabelAndPlaysItsState) {
  Load(
      R"(, {"id": 40, "name": "Popup", "components": [{"type": "Animator", "controller": {"resource": "ui/hud"}},
      {"type": "Text"}, {"type": "PopupText", "Label": {"ref": 40, "type": "Text"}}]})");
  auto* popup = Object::FindObjectOfType<PopupText>();
  popup->Show("+1 LIFE");
  EXPECT_EQ(popup->Label->text(), "+1 LIFE");
  RunFrames(1);
  EXPECT_TRUE(popup->animator->GetCurrentAnimatorStateInfo(0).IsName(ui_config::kPopupState));
}

// The tutorial dialogue: after its start delay each line waits for what it asks (line 0 hands over to line 1
// at once), the item lines take "at least" their count (two items at once still finish them), and after the
// outro the tutorial is saved as done.
TEST_F(MessagesTest, TheTutorialDialogueRunsItsSixLinesAndSavesTheDoneKey) {
  Load(R"(,
    {"id": 40, "name": "Dialogue", "components": [{"type": "Image"}, {"type": "DialogueSequence",
      "panelGraphic": {"ref": 40, "type": "Image"}, "typewriter": {"ref": 41, "type": "TypewriterText"},
      "introKey": "loc_level", "outroKey": "loc_finish", "hintObject": {"ref": 42},
      "lines": [{"textKey": "loc_score", "lineObject": {"ref": 43}}, {"textKey": "loc_best"}, {"textKey": "loc_lives"},
                {"textKey": "loc_coins"}, {"textKey": "loc_coins"}, {"textKey": "loc_finish"}]}]},
    {"id": 41, "name": "Speech", "components": [{"type": "Text"}, {"type": "Animator", "controller": {"resource": "ui/hud"}},
      {"type": "TypewriterText", "animator": {"ref": 41, "type": "Animator"}}]},
    {"id": 42, "name": "DialogueHint"}, {"id": 43, "name": "LineZero"},
    {"id": 44, "name": "Rider", "components": [{"type": "Animator", "controller": {"resource": "flow/rider"}},
      {"type": "PlayerRider", "Animator": {"ref": 44, "type": "Animator"}}]},
    {"id": 45, "name": "Carrier", "components": [{"type": "TrackFollower"}]})");
  auto* dialogue = Object::FindObjectOfType<DialogueSequence>();
  auto* rider = Object::FindObjectOfType<PlayerRider>();
  craft()->Rider = rider;
  craft()->Follower = Object::FindObjectOfType<TrackFollower>();
  auto first = std::make_shared<LevelDefinition>();
  first->Name = "tutorial";
  db()->BuiltinLevelA = first;
  ASSERT_EQ(dialogue->lines.size(), 6u);
  auto line = [&] { return dialogue->lineIndex; };

  RunSeconds(8.0f);
  rider->Lean = 3.0f;
  RunSeconds(1.3f);
  EXPECT_EQ(line(), 0) << "the start delay, then a second before the first line is tested";
  RunSeconds(0.4f);
  // Line 0 handed over at once and the lean finished line 1 too; its pause follows.
  EXPECT_EQ(line(), 2);
  EXPECT_EQ(dialogue->lines[0].progress, 1);
  EXPECT_FALSE(GameObject::Find("LineZero"));
  EXPECT_GT(dialogue->lineDoneTimer, 2.0f);
  rider->Lean = 0.0f;
  runner()->SetTrackPosition(0.3f);
  RunSeconds(4.0f);
  EXPECT_EQ(line(), 2) << "not far enough";
  runner()->SetTrackPosition(0.4f);
  ASSERT_TRUE(RunUntil([&] { return line() == 3; }, 4.0f));
  stats()->SetItemCount(2);
  ASSERT_TRUE(RunUntil([&] { return line() == 4; }, 4.0f)) << "two items at once finish the first-item line";
  stats()->SetItemCount(5);
  ASSERT_TRUE(RunUntil([&] { return line() == 5; }, 4.0f)) << "five items finish the four-items line";
  craft()->Follower->Value = 0.6f;
  RunSeconds(4.0f);
  EXPECT_EQ(dialogue->phase, DialogueSequence::kPhaseLines) << "not on the follower";
  rider->Animator->SetBool(ui_config::kDialogueRiderBool, true);
  ASSERT_TRUE(RunUntil([&] { return dialogue->phase == DialogueSequence::kPhaseOutro; }, 2.0f));
  EXPECT_FALSE(GameState::SaveExists(ui_config::kTutorialDoneKey));
  ASSERT_TRUE(RunUntil([&] { return dialogue->phase == DialogueSequence::kPhaseFinished; }, 9.0f));
  EXPECT_EQ(GameState::Load<std::string>(ui_config::kTutorialDoneKey), "tutorial");
  EXPECT_TRUE(GameState::Load<bool>(ui_config::kTutorialFlagKey));
  EXPECT_FALSE(GameObject::Find("DialogueHint"));

  dialogue->SetAnimatorStage();
  EXPECT_EQ(dialogue->panelGraphic->color(), dialogue->alertColour);
  RunSeconds(0.6f);
  EXPECT_EQ(dialogue->panelGraphic->color(), dialogue->baseColour);
}

}  // namespace
}  // namespace trackway::testing
