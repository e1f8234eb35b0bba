/*
 * Exercises the run controller's HUD side: what BeginLevel shows and starts for a level, what the
 * texts and popups say while the runner moves, and how the different ends of a run clean up. A
 * test loads a level, sets values directly on the statistics, the runner or the level record, lets
 * frames pass and reads the texts back. Whatever BeginLevel reads, such as scene flags, the picked
 * item or the leaderboard entry, has to be in place before that call. Tests that go through
 * several levels restart the engine between them and repeat the set-up.
 */
#include <gtest/gtest.h>

#include <string>

#include "flow/camera/camera_fov_easer.h"
#include "flow/craft/craft_controller.h"
#include "flow/craft/stunt_picker.h"
#include "flow/run/checkpoint_manager.h"
#include "flow/run/track_runner.h"
#include "flow/run_hud_fixture.h"
#include "platform/anim/animator.h"
#include "platform/core/time.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "progress/game_center_service.h"
#include "progress/player_progress.h"
#include "track/triggers/fog_blend_zone.h"
#include "ui/shop/carousel_item.h"

namespace trackway::testing {
namespace {

// The level roots of n1 and d1 (a fog look, a fog zone and an animator the load switched off), and the
// objects that show a level's kind.
constexpr const char* kRoots = R"(,
  {"id": 60, "name": "n1", "components": [{"type": "FogSettings", "fogEndDistance": 222, "fogColor": [0.1, 0.2, 0.3, 1]}]},
  {"id": 61, "name": "Zone", "parent": 60, "components": [{"type": "FogBlendZone", "Duration": 1}, {"type": "BoxCollider"}]},
  {"id": 62, "name": "Sign", "parent": 60, "components": [{"type": "Animator", "enabled": false}]},
  {"id": 63, "name": "KindObject", "active": false},
  {"id": 64, "name": "KindSign", "components": [{"type": "MeshRenderer"}]})";

class RunHudTest : public RunHudFixture {
 protected:
  // Also called directly after RestartEngine, so that progress_ points at a component created in
  // the new engine.
  void SetUp() override { progress_ = Create("Progress")->AddComponent<PlayerProgress>(); }
  // kRoots only places the two kind objects in the scene, so the controller's references to them
  // are set here. The frame that follows gives the controller one update with both set before the
  // test goes on.
  void Load(const std::string& level) {
    LoadHudLevel(level, "", kRoots);
    rc()->KindObject = Obj("KindObject");
    rc()->KindRenderer = Obj("KindSign")->GetComponent<Renderer>();
    RunFrames(1);
  }
  PopupText* popup() { return Obj("Popup")->GetComponent<PopupText>(); }

  PlayerProgress* progress_ = nullptr;
};

TEST_F(RunHudTest, BeginLevelStartsTheFlyInAndTheCountdownAndAppliesTheLevelsFog) {
  Load("n1");
  FogBlendZone* zone = Obj("Zone")->GetComponent<FogBlendZone>();
  // Guards the later check: had the zone already saved 222 at load, finding 222 after BeginLevel
  // would prove nothing. The zone has to save its values after the level's own fog is applied.
  ASSERT_NE(zone->SavedFogEnd, 222.0f);
  rc()->BeginLevel();
  EXPECT_EQ(rc()->HudState, RunController::kHudRunning);
  auto* easer = Camera::main()->GetComponent<CameraFovEaser>();
  ASSERT_NE(easer, nullptr);
  // The fly-in lasts 2 s, so the 2.1 s that pass further down end just after it, when the field of
  // view must be back at BaseFov.
  EXPECT_EQ(easer->Duration, 2.0f);
  EXPECT_EQ(easer->FovDrop, 10.0f);
  EXPECT_EQ(runner()->RunState, TrackRunner::kCountdown);
  EXPECT_EQ(RenderSettings::fogEndDistance(), 222.0f);
  EXPECT_EQ(zone->SavedFogEnd, 222.0f);
  EXPECT_FLOAT_EQ(zone->SavedFogColor.b, 0.3f);
  EXPECT_TRUE(Obj("Sign")->GetComponent<Animator>()->enabled());
  EXPECT_EQ(progress_->GetRunsStarted(), 1);
  EXPECT_EQ(progress_->GetDistanceRunsStarted(), 0);
  // The camera eases back to its field of view by the end.
  RunSeconds(2.1f);
  EXPECT_FLOAT_EQ(Camera::main()->fieldOfView(), easer->BaseFov);
}

TEST_F(RunHudTest, InTheBuiltInScenesNoFlyInAndNoCountdown) {
  Load("n1");
  // The flag is set before BeginLevel because that call decides on the fly-in; with scene A active
  // it adds no easer to the camera.
  flow()->SetSceneAActive(true);
  rc()->BeginLevel();
  EXPECT_EQ(Camera::main()->GetComponent<CameraFovEaser>(), nullptr);
  EXPECT_NE(runner()->RunState, TrackRunner::kCountdown);
}

TEST_F(RunHudTest, BeginLevelShowsTheTextsOfTheLevelsKind) {
  struct Case {
    const char* level;
    bool distanceText, objectiveGroup, kindObject;
    // The distance-run counter does not follow distanceText: d1 shows the distance text yet adds
    // 0, while o2 shows the objective group and adds 1.
    int distanceRuns;
  };
  for (const Case& c : {Case{"n1", false, true, false, 0}, Case{"d1", true, false, false, 0},
                        Case{"o2", false, true, true, 1}}) {
    SCOPED_TRACE(c.level);
    Load(c.level);
    ItemModelApplier::Entry item;
    // The value 2 differs from the 3 icons expected for n1 and d1, so a count of 2 for o2 can be
    // told apart as the picked item's value.
    item.statB = 2;
    auto* picker = Create("Picker")->AddComponent<StuntPicker>();
    picker->SelectedItem = item;
    // Both counters are compared as differences from here, so counts carried over from an earlier
    // pass of the loop do not matter.
    const int runs = progress_->GetRunsStarted();
    const int distanceRuns = progress_->GetDistanceRunsStarted();
    rc()->BeginLevel();
    EXPECT_EQ(Shown("DistanceText"), c.distanceText);
    EXPECT_EQ(rc()->BestText->enabled(), c.distanceText);
    EXPECT_EQ(Shown("ObjectiveGroup"), c.objectiveGroup);
    EXPECT_EQ(Shown("KindObject"), c.kindObject);
    // The renderer is the opposite of KindObject: one of the two shows at a time, for o2 the
    // object and for n1 and d1 the renderer.
    EXPECT_EQ(rc()->KindRenderer->enabled(), !c.kindObject);
    EXPECT_EQ(progress_->GetRunsStarted(), runs + 1);
    EXPECT_EQ(progress_->GetDistanceRunsStarted(), distanceRuns + c.distanceRuns);
    EXPECT_EQ(rc()->LifeIcons->ShownCount(), c.distanceRuns ? 2 : 3);
    if (c.distanceText) {
      EXPECT_EQ(Text("BestText"), flow_config::kNoBestPlaceholder);
    }
    // The next case needs a new engine, and progress_ has to be assigned again before Load and
    // BeginLevel use it.
    RestartEngine();
    SetUp();
  }
}

TEST_F(RunHudTest, TheObjectiveTextsCountItemsAgainstTheTarget) {
  Load("n1");
  stats()->SetDefaultTarget(12);
  stats()->SetItemCount(3);
  RunFrames(1);
  EXPECT_EQ(Text("ObjectiveText"), "3 / 12");
  EXPECT_EQ(Text("ObjectiveBestText"), "");
  // The best is a float and is rounded up for display, so 7.2 reads as 8. Before there was a best,
  // the text stayed empty instead of showing "0 / 12".
  stats()->Record()->BestCount = 7.2f;
  RunFrames(1);
  EXPECT_EQ(Text("ObjectiveBestText"), "8 / 12");
}

// Past the level's best distance the record message comes first; then the friends' scores passed pop one
// per frame, in the entry's order.
TEST_F(RunHudTest, TheRecordMessageComesFirstThenOneMilestonePerFrame) {
  Load("d1");
  db()->FindLevel("d1")->Record->BestDistance = 100.0f;
  auto* service = Create("GameCenter")->AddComponent<GameCenterService>();
  service->IsAuthenticated = true;
  LeaderboardEntry entry;
  entry.PlayerRank = 3;
  // With the player at rank 3, the two rows ahead, ann and bob, become milestones and the player's
  // own row does not, hence the size of 2. BeginLevel builds the list, so the entry is stored
  // before it.
  entry.Scores = {{500.0f, "ann", 1}, {150.0f, "bob", 2}, {90.0f, "me", 3}};
  service->Entries["d1"] = entry;
  rc()->BeginLevel();
  ASSERT_TRUE(rc()->Milestones);
  ASSERT_EQ(rc()->Milestones->size(), 2u);
  // 90 lies below both the best of 100 and the nearest friend's 150, so only the distance text
  // changes and nothing pops up.
  runner()->TotalDistance = 90.0f;
  RunFrames(1);
  EXPECT_EQ(Text("DistanceText"), "90");
  EXPECT_EQ(popup()->ShownCount, 0);
  // One jump passes the best of 100, bob's 150 and ann's 500 together. The record takes this
  // frame's popup, ann the next and bob the one after, so no message overwrites another within a
  // frame.
  runner()->TotalDistance = 600.0f;
  RunFrames(1);
  EXPECT_TRUE(rc()->RecordShown);
  EXPECT_EQ(popup()->ShownCount, 1);
  EXPECT_EQ(Text("BestText"), "600");
  RunFrames(1);
  EXPECT_EQ(popup()->LastText, "ann 500");
  RunFrames(1);
  EXPECT_EQ(popup()->LastText, "bob 150");
  // Two further frames show that nothing repeats: the count stays at 3, one record and two
  // friends.
  RunFrames(2);
  EXPECT_EQ(popup()->ShownCount, 3);
  EXPECT_TRUE(rc()->Milestones->empty());
}

TEST_F(RunHudTest, AnUnrankedOrShortEntryGivesNoMilestones) {
  Load("d1");
  auto* service = Create("GameCenter")->AddComponent<GameCenterService>();
  service->IsAuthenticated = true;
  LeaderboardEntry entry;
  entry.PlayerRank = 0;
  entry.Scores = {{500.0f, "ann", 1}, {150.0f, "bob", 2}};
  service->Entries["d1"] = entry;
  rc()->BeginLevel();
  // Milestones is unset here, unlike the list that exists but has been emptied once every friend
  // is passed.
  EXPECT_FALSE(rc()->Milestones);
  service->Entries["d1"].PlayerRank = 2;
  // Rank 2 with a single score left: the entry is shorter than the rank, so BeginLevel again
  // leaves the milestones unset.
  service->Entries["d1"].Scores.pop_back();
  rc()->BeginLevel();
  EXPECT_FALSE(rc()->Milestones);
}

// However a run ends, slow motion and a held link end with it and the time runs at its normal rate.
TEST_F(RunHudTest, TheTimeScaleIsOneAgainWhenARunEnds) {
  struct Case {
    const char* what;
    const char* level;
    std::function<void()> end;
  };
  // The lambdas look up their objects when called, after each pass has loaded its level, so none
  // of them holds a pointer from before a restart.
  const Case cases[] = {
      {"crash on a distance level", "d1", [this] { checkpoints()->OnCrash(); }},
      {"finish", "n1", [this] { state()->SetState(GameState::kFinished); }},
      {"exit", "n1", [this] { rc()->ExitToMenu(); }},
      {"next level", "n1", [this] { rc()->NextLevel(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(c.level);
    StartRunning();
    Steer(true, false);
    RunFrames(2);
    // All three values are set while the run is going, so the single frame after the end must undo
    // each of them. The time scale is written directly to 0.15 so that a missing reset would show.
    craft()->SetSlowMotion(true);
    craft()->LinkHeld = true;
    Time::setTimeScale(0.15f);
    c.end();
    RunFrames(1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(craft()->SlowMotionActive);
    EXPECT_FALSE(craft()->LinkHeld);
    RestartEngine();
    SetUp();
  }
}

TEST_F(RunHudTest, NextLevelSelectsTheNextUnlockedLevelElseReturnsToTheMenu) {
  Load("n1");
  db()->FindLevel("n2")->Record->Unlocked = true;
  rc()->NextLevel();
  EXPECT_EQ(db()->CurrentLevel()->Name, "n2");
  EXPECT_EQ(flow()->CurrentLevelName, "n2");
  EXPECT_FALSE(flow()->ReturnFlag);
  // With n2 now current and d1 locked, no next level is taken, and the controller goes back to the
  // main menu.
  db()->FindLevel("d1")->Record->Unlocked = false;
  rc()->NextLevel();
  EXPECT_TRUE(flow()->ReturnFlag);
  EXPECT_EQ(flow()->PendingPanel, GameFlowManager::kMainMenuPanel);
  EXPECT_EQ(rc()->HudState, RunController::kHudMenu);
}

}  // namespace
}  // namespace trackway::testing
