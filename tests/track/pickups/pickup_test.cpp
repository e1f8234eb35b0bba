/*
 * Takes pickups through their life on the small track level: placed from a prefab, started,
 * touched by the craft, hidden, and then brought back, left taken or removed by a reset. A test
 * places a pickup, runs a frame so that it starts, and sets the game running before the touch,
 * because a touch at any other time is ignored. Other tests cover the magnet, the view check and
 * the placing on the ground. The coin bundle tests also restart the engine, so that what they read
 * afterwards comes from the saved files and not from memory.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "flow/craft/stunt_picker.h"
#include "flow/run/level_database.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/storage/file_system.h"
#include "progress/goal_tracker.h"
#include "progress/player_progress.h"
#include "progress/progress_config.h"
#include "storage/save_kit.h"
#include "track/hazards/strike_trap.h"
#include "track/pickups/timed_activator.h"
#include "track/scenery/ground_glider.h"
#include "track/track_level.h"
#include "ui/shop/carousel_item.h"

namespace trackway::testing {
namespace {

// The prefab of each kind, by kind.
constexpr std::array<const char*, 11> kPrefabs = {
    "track/pickups/item",        "track/pickups/boost",        "track/pickups/token",
    "track/pickups/scene_exit",  "track/pickups/extra_life",   "track/pickups/coin_bundle",
    "track/pickups/slow_motion", "track/pickups/trap_trigger", "track/pickups/reset_item",
    "track/pickups/sound_item",  "track/pickups/trap_arming"};

// The two static helpers read the renderer on the Visual object and the pickup's own collider, so
// a test can tell a pickup that looks gone from one that can no longer be touched.
class PickupTest : public TrackLevel {
 protected:
  // The kind is used as an index into kPrefabs and must be 0 to 10. The overrides are a piece of
  // JSON with field values, such as "SpinSpeed": 3, and an empty one changes nothing. The result
  // is null if the prefab cannot be placed.
  Pickup* PlacePickup(int kind, const Vector3& at, const std::string& overrides = "") {
    GameObject* go = Place(kPrefabs[static_cast<size_t>(kind)], at, overrides);
    return go ? go->GetComponent<Pickup>() : nullptr;
  }
  static bool VisualShown(Pickup* p) { return p->Visual->GetComponent<Renderer>()->enabled(); }
  static bool ColliderOn(Pickup* p) { return p->GetComponent<Collider>()->enabled(); }
};

// What a collected pickup looks like after a reset.
enum class After { Back, Taken, Gone, Untouched };

const char* Name(After a) {
  switch (a) {
    case After::Back: return "back";
    case After::Taken: return "taken";
    case After::Gone: return "gone";
    case After::Untouched: return "untouched";
  }
  // Reached only by a value that is none of the four; the switch has no default, so a compiler can
  // warn when a new one is left out.
  return "?";
}

// The columns run in order on one loaded level, and that order matters: the first checkpoint
// record is made in column 0, so the record made in column 1 is a later one.
TEST_F(PickupTest, ResetMatrixOfEveryKindAtRespawnsAndRestart) {
  // Columns: a respawn at the level's first checkpoint and one at a later checkpoint (pickups keep their
  // progress at both), and the restart (nothing is kept).
  struct Row {
    int kind;
    After keep, restart;
  };
  // Read a row as kind, result of a respawn, result of a restart. A token, kind 2, stays taken at
  // a respawn and is gone after a restart, while a boost, kind 1, stays taken and then comes back.
  const Row rows[] = {
      {0, After::Back, After::Back},           {1, After::Taken, After::Back}, {2, After::Taken, After::Gone},
      {3, After::Untouched, After::Untouched}, {4, After::Back, After::Back},  {5, After::Taken, After::Gone},
      {6, After::Taken, After::Back},          {7, After::Gone, After::Gone},  {8, After::Gone, After::Gone},
      {9, After::Taken, After::Back},          {10, After::Back, After::Back},
  };
  LoadLevel();
  RunFrames(1);
  const char* columns[] = {"respawn at the first checkpoint", "respawn at a later checkpoint", "restart"};
  for (int column = 0; column < 3; ++column) {
    // Each column places its own eleven pickups, at z -200, -160 and -120, so that survivors of an
    // earlier column do not overlap them. They are held as Refs because some are destroyed by the
    // reset.
    std::vector<std::pair<const Row*, Ref<Pickup>>> placed;
    for (const Row& row : rows)
      placed.emplace_back(
          &row, PlacePickup(row.kind, Vector3(100.0f + 10.0f * row.kind, 1.0f, 40.0f * column - 200.0f)));
    RunFrames(1);
    SetRunning();
    for (auto& [row, p] : placed) {
      // A reset does nothing to a pickup that has not started, so every one must have started
      // before its result means anything.
      ASSERT_TRUE(p && p->Started) << row->kind;
      Touch(p->gameObject());
      // A trap trigger acts on the touch but is never marked as collected.
      EXPECT_EQ(p->Collected, row->kind != Pickup::kTrapTrigger) << row->kind;
    }
    RunSeconds(0.2f);  // hidden by now
    if (column < 2) {
      checkpoints()->RecordCheckpoint();
      SetRunning();
      checkpoints()->Respawn();
      // After one recorded checkpoint the last record is also the first, and after the second it
      // no longer is. This makes sure that each column tests the respawn it is named after.
      EXPECT_EQ(checkpoints()->LastRecord == checkpoints()->FirstRecord, column == 0);
    } else {
      checkpoints()->Restart();
    }
    // The frame gives objects destroyed by the reset time to go before their references are read.
    RunFrames(1);
    for (auto& [row, p] : placed) {
      const After expected = column < 2 ? row->keep : row->restart;
      SCOPED_TRACE(std::string(columns[column]) + ", kind " + std::to_string(row->kind) + ", expected " +
                   Name(expected));
      if (expected == After::Gone) {
        EXPECT_FALSE(p);
        continue;
      }
      ASSERT_TRUE(p);
      switch (expected) {
        case After::Back:
          EXPECT_FALSE(p->Collected);
          EXPECT_FALSE(p->Hidden);
          EXPECT_TRUE(ColliderOn(p));
          EXPECT_TRUE(VisualShown(p));
          break;
        case After::Taken:
          EXPECT_TRUE(p->Collected);
          EXPECT_FALSE(ColliderOn(p));
          EXPECT_FALSE(VisualShown(p));
          break;
        case After::Untouched:
          // The reset leaves a scene exit just as the touch left it: collected, hidden and with
          // its collider off.
          EXPECT_TRUE(p->Collected);
          EXPECT_TRUE(p->Hidden);
          EXPECT_FALSE(ColliderOn(p));
          break;
        // Handled by the continue above; the case is there to keep the switch complete.
        case After::Gone: break;
      }
    }
  }
}

// The fixed step turns whatever object Visual names at the time: one put in its place turns from then on and
// the one before stops, and a visual that went stops the turning without harm.
TEST_F(PickupTest, TheSpinTurnsTheVisualOfTheMoment) {
  LoadLevel();
  Pickup* p = PlacePickup(Pickup::kBoost, Vector3(100, 1, 0), R"("SpinSpeed": 3)");
  RunFrames(1);
  ASSERT_TRUE(p && p->Visual);
  GameObject* first = p->Visual;
  const Quaternion firstAtStart = first->transform()->localRotation();
  RunSeconds(0.2f);
  ASSERT_NE(first->transform()->localRotation(), firstAtStart);  // the pickup is in view and spins

  GameObject* second = Create("second visual");
  // Keeps the new object's local rotation at identity, so any other rotation found below comes
  // from the spin.
  second->transform()->SetParent(p->transform(), false);
  p->Visual = second;
  // Taken after the swap, so the first visual must hold exactly this rotation for as long as the
  // second one is in its place.
  const Quaternion firstBefore = first->transform()->localRotation();
  RunSeconds(0.2f);
  EXPECT_EQ(first->transform()->localRotation(), firstBefore);
  EXPECT_NE(second->transform()->localRotation(), Quaternion::identity());

  Object::Destroy(second);
  RunSeconds(0.2f);
  // The reference reads as empty once the object is destroyed. The steps in between ran with no
  // visual to turn.
  EXPECT_FALSE(p->Visual);
  p->Visual = first;
  RunSeconds(0.2f);
  // The spin picks up again on the first visual without a restart of the pickup, since the step
  // looks at Visual anew.
  EXPECT_NE(first->transform()->localRotation(), firstBefore);
}

TEST_F(PickupTest, ResetsBeforeStartDoNothingAndAFullResetRestoresPlaceSpinAndScale) {
  LoadLevel();
  // Kind 8 is the strictest choice here, because once started it is removed by a respawn and by a
  // restart alike.
  Ref<Pickup> early = PlacePickup(Pickup::kResetRunItem, Vector3(100, 1, 0));
  early->ResetState(false);  // not started yet: not even kind 8 goes
  RunFrames(1);
  ASSERT_TRUE(early);

  Pickup* p = PlacePickup(Pickup::kBoost, Vector3(120, 1, 0), R"("SpinSpeed": 3)");
  RunFrames(1);
  SetRunning();
  Touch(p->gameObject());
  EXPECT_EQ(p->SpinSpeed, 15.0f);  // spins faster once taken
  // The place and the scale are both disturbed by hand so that the reset has something to put
  // back.
  p->transform()->setLocalPosition(Vector3(121, 2, 0));
  p->Visual->transform()->setLocalScale(Vector3(0.1f, 0.1f, 0.1f));
  p->ResetState(false);
  // The spin goes back to 1 and not to the 3 that the pickup was placed with.
  EXPECT_EQ(p->SpinSpeed, 1.0f);
  EXPECT_EQ(p->transform()->localPosition(), Vector3(120, 1, 0));
  EXPECT_EQ(p->Visual->transform()->localScale(), p->VisualRestScale);
  EXPECT_EQ(p->CollectTimer, 0.0f);
}

TEST_F(PickupTest, RunTimeCopiesSurviveOnlyAResetThatKeepsProgress) {
  LoadLevel();
  Ref<Pickup> a = PlacePickup(Pickup::kRunItem, Vector3(100, 1, 0), R"("SpawnedAtRunTime": true)");
  Ref<Pickup> b = PlacePickup(Pickup::kRunItem, Vector3(110, 1, 0), R"("SpawnedAtRunTime": true)");
  RunFrames(1);
  // The argument says whether progress is kept: true, as at a respawn, leaves the run-time copy,
  // and false, as at a restart, removes it.
  a->ResetState(true);
  b->ResetState(false);
  RunFrames(1);
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
}

TEST_F(PickupTest, ABoostHandsItsValuesToTheRunnerAndTheSoundRisesWithTheStreak) {
  LoadLevel();
  RunFrames(1);
  Pickup* boost = PlacePickup(Pickup::kBoost, Vector3(200, 1, 0));
  Pickup* fixed = PlacePickup(Pickup::kBoost, Vector3(210, 1, 0), R"("BoostAmount": 0.5, "BoostSpeed": 50)");
  RunFrames(1);
  runner()->StartRun();
  // The expected boost is worked out from the maximum speed, so the runner must have reached its
  // cruise, with a maximum of 30, before the touch.
  ASSERT_TRUE(RunUntil([&] { return runner()->RunState == TrackRunner::kCruise; }, 2.0f));
  ASSERT_EQ(runner()->MaxSpeed, 30.0f);

  stats()->SetStreak(3.0f);
  Touch(boost->gameObject());
  // The boost was placed without a BoostSpeed of its own, so the target is 30 x 1.5 = 45.
  EXPECT_EQ(runner()->BoostTarget, 45.0f);  // -1: one and a half times the maximum speed
  EXPECT_EQ(runner()->BoostAmount, 1.0f);
  EXPECT_GT(runner()->BoostTime, 0.0f);
  // At a streak of 3 the pitch is 3 x 0.1 + 0.9.
  EXPECT_NEAR(boost->Sound->pitch(), 1.2f, 1e-6f);
  EXPECT_TRUE(boost->Sound->isPlaying());

  Touch(fixed->gameObject());
  // A speed given in the scene is used as it stands and replaces the earlier target of 45.
  EXPECT_EQ(runner()->BoostTarget, 50.0f);
  EXPECT_EQ(runner()->BoostAmount, 0.5f);
}

TEST_F(PickupTest, RunItemsCountAndPitchTheirSoundByTheStreak) {
  LoadLevel();
  RunFrames(1);
  // Both kinds go through the same checks, so kind 8 must differ from a plain run item only in how
  // it resets.
  for (int kind : {Pickup::kRunItem, Pickup::kResetRunItem}) {
    SCOPED_TRACE(kind);
    Pickup* p = PlacePickup(kind, Vector3(100.0f + kind, 1, 0));
    RunFrames(1);
    SetRunning();
    stats()->SetStreak(3.0f);
    const int items = stats()->ItemCount();
    Touch(p->gameObject());
    // A run item sounds at 1.3 for the same streak of 3 at which a boost sounds at 1.2.
    EXPECT_NEAR(p->Sound->pitch(), 1.3f, 1e-6f);
    EXPECT_EQ(stats()->ItemCount(), items + 1);
    EXPECT_EQ(stats()->Streak(), 4.0f);
    EXPECT_TRUE(p->Collected);
    EXPECT_EQ(p->SpinSpeed, 1.0f);  // no common tail
    EXPECT_EQ(p->ChildAnimator->GetCurrentAnimatorStateInfo(0).IsName("Collect"), true);
    EXPECT_FALSE(p->Shadow->GetComponent<Renderer>()->enabled());
    // A second touch counts nothing.
    Touch(p->gameObject());
    EXPECT_EQ(stats()->ItemCount(), items + 1);
  }
}

// Three touches are refused, each for a different reason: the game is not running, the collider is
// not the craft's, or the pickup is hidden.
TEST_F(PickupTest, CollectsOnlyWhileRunningAndOnlyThePlayer) {
  LoadLevel();
  Pickup* p = PlacePickup(Pickup::kRunItem, Vector3(100, 1, 0));
  RunFrames(1);
  Touch(p->gameObject());  // game state 0
  EXPECT_FALSE(p->Collected);
  SetRunning();
  GameObject* other = Create("Stone");
  auto* stone = other->AddComponent<BoxCollider>();
  p->OnTriggerEnter(stone);
  EXPECT_FALSE(p->Collected);
  // A refused touch leaves the collider on, so the player can still take the pickup later.
  EXPECT_TRUE(ColliderOn(p));
  p->Hidden = true;
  Touch(p->gameObject());
  EXPECT_FALSE(p->Collected);
}

TEST_F(PickupTest, APickupHidesATenthOfASecondAfterItsCollect) {
  LoadLevel();
  RunFrames(1);
  Pickup* boost = PlacePickup(Pickup::kBoost, Vector3(100, 1, 0));
  Pickup* item = PlacePickup(Pickup::kRunItem, Vector3(110, 1, 0));
  RunFrames(1);
  SetRunning();
  Touch(boost->gameObject());
  Touch(item->gameObject());
  // 0.08 s lies before the tenth of a second and 0.08 + 0.06 = 0.14 s after it, which leaves room
  // for the fixed step of 0.02 s on either side.
  RunSeconds(0.08f);  // four fixed steps
  EXPECT_FALSE(boost->Hidden);
  EXPECT_TRUE(VisualShown(boost));
  RunSeconds(0.06f);
  EXPECT_TRUE(boost->Hidden);
  EXPECT_FALSE(VisualShown(boost));
  EXPECT_TRUE(item->Hidden);
  EXPECT_TRUE(VisualShown(item));  // a run item's Animator carries the collect
}

TEST_F(PickupTest, OutsideTheViewNothingSpinsMovesOrCounts) {
  LoadLevel();
  GameObject* cam = Create("MainCamera");
  cam->setTag("MainCamera");
  cam->transform()->setPosition(Vector3(100, 1, -10));  // looking along +z at the first pickup
  cam->AddComponent<Camera>();
  RunFrames(1);
  Pickup* seen = PlacePickup(Pickup::kBoost, Vector3(100, 1, 0));
  // The second pickup is 300 to the side of a camera that stands only 10 back from the first, so
  // it is far outside the view.
  Pickup* unseen = PlacePickup(Pickup::kBoost, Vector3(400, 1, 0));
  RunFrames(1);
  const Quaternion spin = unseen->Visual->transform()->localRotation();
  SetRunning();
  Touch(seen->gameObject());
  Touch(unseen->gameObject());
  RunSeconds(0.5f);
  EXPECT_TRUE(seen->Hidden);
  // Both were touched at the same moment, but the delay before hiding does not run out of view:
  // after half a second the timer still stands at 0.
  EXPECT_FALSE(unseen->Hidden);
  EXPECT_EQ(unseen->CollectTimer, 0.0f);
  EXPECT_EQ(unseen->Visual->transform()->localRotation(), spin);
  EXPECT_NE(seen->Visual->transform()->localRotation(), spin);
}

TEST_F(PickupTest, TheMagnetPullsInsideItsRadiusUpToItsSpeedCap) {
  LoadLevel();
  auto* goals = GameObject::Find("Level")->AddComponent<GoalTracker>();
  goals->Goals.resize(1);
  goals->Goals[0].Count = 2;  // strength 2
  RunFrames(1);
  const Vector3 craftAt = craft()->transform()->position();
  // The two distances lie on either side of the radius of 7 that goes with strength 2, in opposite
  // directions so that the pickups keep clear of each other.
  Pickup* inside = PlacePickup(Pickup::kRunItem, craftAt + Vector3(0, 0, 6.9f));
  Pickup* outside = PlacePickup(Pickup::kRunItem, craftAt + Vector3(0, 0, -7.1f));
  RunFrames(1);
  SetRunning();
  const Vector3 outsideAt = outside->transform()->position();
  RunSeconds(0.2f);
  EXPECT_LT(Vector3::Distance(inside->transform()->position(), craftAt), 6.9f);
  EXPECT_EQ(outside->transform()->position(), outsideAt);
  EXPECT_EQ(outside->MagnetSpeed, 0.0f);
  EXPECT_NEAR(inside->MagnetSpeed, 8.0f, 1e-4f);  // 40 per second for 0.2 s
  RunSeconds(0.1f);
  // Without the cap the speed would be 40 x 0.3 = 12 by now. The cap is half the strength plus 8,
  // and the next check shows that it holds.
  EXPECT_NEAR(inside->MagnetSpeed, 9.0f, 1e-4f);  // 2 x 0.5 + 8
  RunSeconds(0.2f);
  EXPECT_NEAR(inside->MagnetSpeed, 9.0f, 1e-4f);

  // Without a goal count there is no pull.
  goals->Goals[0].Count = 0;
  Pickup* still = PlacePickup(Pickup::kRunItem, craftAt + Vector3(0, 0, 3.0f));
  const Vector3 stillAt = still->transform()->position();
  RunSeconds(0.2f);
  EXPECT_EQ(still->transform()->position(), stillAt);
}

TEST_F(PickupTest, OnObjectiveLevelsTheSelectedItemsIconsWidenTheMagnet) {
  LoadLevel();
  GameObject* level = GameObject::Find("Level");
  auto* catalogue = level->AddComponent<LevelDatabase>();
  auto objective = std::make_shared<LevelDefinition>();
  objective->Name = "objective";
  objective->ObjectiveLevel = true;
  // The objective flag on the current level is what makes the selected item's value count. There
  // is no GoalTracker in this test, so the pull can only come from the item.
  catalogue->SetCurrentLevel(objective);
  auto* picker = level->AddComponent<StuntPicker>();
  ItemModelApplier::Entry item;
  item.statB = 1;  // strength 2, radius 9
  picker->SelectedItem = item;
  RunFrames(1);
  const Vector3 craftAt = craft()->transform()->position();
  // 8.9 and 9.1 lie on either side of the radius of 9. Goals of the same strength gave a radius of
  // 7, which would leave both of these alone.
  Pickup* inside = PlacePickup(Pickup::kRunItem, craftAt + Vector3(0, 0, 8.9f));
  Pickup* outside = PlacePickup(Pickup::kRunItem, craftAt + Vector3(0, 0, -9.1f));
  RunFrames(1);
  SetRunning();
  RunSeconds(0.5f);
  // Half a second at 40 per second would give 20, so this is the cap again: 2 x 0.5 + 8 = 9.
  EXPECT_NEAR(inside->MagnetSpeed, 9.0f, 1e-4f);
  EXPECT_EQ(outside->MagnetSpeed, 0.0f);
}

TEST_F(PickupTest, KindActionsLivesSlowMotionTrapsAndTheSpecialSound) {
  LoadLevel();
  RunFrames(1);
  Pickup* life = PlacePickup(Pickup::kExtraLife, Vector3(100, 1, 0));
  Pickup* slow = PlacePickup(Pickup::kSlowMotion, Vector3(110, 1, 0));
  Pickup* released = PlacePickup(Pickup::kTrapTrigger, Vector3(120, 1, 0));
  Pickup* arming = PlacePickup(Pickup::kTrapArming, Vector3(130, 1, 0));
  Pickup* sound = PlacePickup(Pickup::kSoundItem, Vector3(140, 1, 0));
  Pickup* plainSound = PlacePickup(Pickup::kSoundItem, Vector3(150, 1, 0));
  RunFrames(1);
  SetRunning();

  const int livesBefore = lives()->Lives();
  Touch(life->gameObject());
  EXPECT_EQ(lives()->Lives(), livesBefore + 1);

  Touch(slow->gameObject());
  EXPECT_TRUE(craft()->SlowMotionActive);
  ASSERT_TRUE(slow->Effect);
  EXPECT_TRUE(slow->Effect->gameObject()->activeSelf());
  // No frame has run since the touch, so the countdown still has its full starting value.
  EXPECT_EQ(slow->Effect->Countdown, TimedActivator::kShowSeconds);

  Touch(released->gameObject());
  EXPECT_FALSE(released->Collected);  // a trap trigger is never taken
  EXPECT_FALSE(released->GetComponent<Collider>()->enabled());
  EXPECT_TRUE(
      released->TrapObject->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Strike"));
  // Releasing hangs the trap under the game state's object and switches its StrikeTrap on, so from
  // then on it no longer moves or goes with the pickup.
  released->ReleaseTrap();
  EXPECT_EQ(released->TrapObject->transform()->parent(), state()->transform());
  EXPECT_TRUE(released->TrapObject->GetComponent<StrikeTrap>()->enabled());

  Touch(arming->gameObject());
  auto* trapAnimator = arming->TrapObject->GetComponent<Animator>();
  EXPECT_TRUE(arming->TrapObject->GetComponent<StrikeTrap>()->Armed);
  EXPECT_EQ(trapAnimator->speed(), 1.5f);
  EXPECT_TRUE(trapAnimator->GetCurrentAnimatorStateInfo(0).IsName("Strike"));
  // Even a reset that keeps progress sends the trap back to rest, which agrees with kind 10 coming
  // back in both columns of the reset matrix.
  arming->ResetState(true);
  EXPECT_TRUE(trapAnimator->GetCurrentAnimatorStateInfo(0).IsName("Rest"));

  // The extra count decides the sound: at 5 the special clip plays once over the source, and at 4
  // the usual clip plays with a pitch that follows the count.
  stats()->SetExtraCount(5);
  Touch(sound->gameObject());
  ASSERT_FALSE(sound->Sound->history().empty());
  EXPECT_TRUE(sound->Sound->history().front().oneShot);
  EXPECT_EQ(sound->Sound->history().front().clip, sound->SpecialClip);
  stats()->SetExtraCount(4);
  Touch(plainSound->gameObject());
  for (const auto& played : plainSound->Sound->history()) EXPECT_FALSE(played.oneShot);
  EXPECT_NEAR(plainSound->Sound->pitch(), 1.3f, 1e-6f);  // 4 x 0.1 + 0.9
}

TEST_F(PickupTest, ALevelTokenAlreadyHeldByTheRecordIsReplaced) {
  LoadLevel();
  auto* catalogue = GameObject::Find("Level")->AddComponent<LevelDatabase>();
  auto level = std::make_shared<LevelDefinition>();
  level->Name = "tokens";
  level->Record = std::make_shared<LevelProgressRecord>();
  // Only index 1 is marked as held. The record has five entries, so the token placed with index 7
  // falls outside it.
  level->Record->Flags = {0, 1, 0, 0, 0};
  catalogue->SetCurrentLevel(level);
  RunFrames(1);
  Ref<Pickup> open = PlacePickup(Pickup::kLevelToken, Vector3(100, 1, 0), R"("ItemIndex": 0)");
  Ref<Pickup> held = PlacePickup(Pickup::kLevelToken, Vector3(110, 1, 0), R"("ItemIndex": 1)");
  Ref<Pickup> bad = PlacePickup(Pickup::kLevelToken, Vector3(120, 1, 0), R"("ItemIndex": 7)");
  RunFrames(1);
  EXPECT_TRUE(open);
  EXPECT_FALSE(held);
  // The copy may carry the clone suffix or the plain name, so both are tried before the test gives
  // up.
  GameObject* replacement = GameObject::Find("TokenTaken(Clone)");
  if (!replacement) replacement = GameObject::Find("TokenTaken");
  ASSERT_NE(replacement, nullptr);
  // The replacement stands exactly where the held token was placed.
  EXPECT_EQ(replacement->transform()->position(), Vector3(110, 1, 0));
  EXPECT_TRUE(bad);  // a scene error is logged and the token stays
  EXPECT_TRUE(log().Contains("outside the level record"));
}

TEST_F(PickupTest, PlacingOnTheGroundPutsShadowsDownLiftsSlowMotionAndGlidesOnceOverWater) {
  // A strip of moving water beside the ground box, tagged as ground.
  LoadLevel(R"(, {"id": 20, "name": "Water", "layer": 8, "tag": "Ground", "position": [300, -0.5, 100],
                  "components": [{"type": "BoxCollider", "size": [40, 1, 40]}, {"type": "WindowWaveMesh"}]})");
  RunFrames(1);
  Pickup* low = PlacePickup(Pickup::kRunItem, Vector3(100, 1, 0));
  Pickup* high = PlacePickup(Pickup::kRunItem, Vector3(110, 8, 0));
  Pickup* slow = PlacePickup(Pickup::kSlowMotion, Vector3(120, 6, 0));
  Pickup* wet = PlacePickup(Pickup::kRunItem, Vector3(300, 1, 100));
  RunFrames(1);
  // Called directly, so the test does not depend on when the pickups would do this by themselves.
  for (Pickup* p : {low, high, slow, wet}) p->PlaceOnGroundNow();
  auto* shadow = low->Shadow->GetComponent<Renderer>();
  EXPECT_TRUE(shadow->enabled());
  EXPECT_NEAR(low->Shadow->transform()->position().y, 0.2f, 1e-4f);  // the offset above the hit
  EXPECT_EQ(shadow->sharedMaterial(), low->ShadowMaterial.get());
  // This pickup hangs at height 8 with the ground at 0, beyond the reach of 5, so it gets no
  // shadow.
  EXPECT_FALSE(high->Shadow->GetComponent<Renderer>()->enabled());  // ground farther than 5 below
  // The slow motion pickup was placed at 6 and ends at 2.2, so its height follows from the ground
  // and not from where the scene put it.
  EXPECT_NEAR(slow->transform()->position().y, 2.2f, 1e-4f);
  EXPECT_FALSE(low->GetComponent<GroundGlider>());
  auto* glider = wet->GetComponent<GroundGlider>();
  ASSERT_TRUE(glider);
  EXPECT_EQ(glider->HeightOffset, 0.1f);
  EXPECT_EQ(glider->HeightReference.get(), wet->transform());
  // Every full reset places the pickup again; it still has one glider.
  wet->ResetState(false);
  wet->PlaceOnGroundNow();
  // Placing over water adds a glider only if there is none yet; otherwise every reset would leave
  // one more on the pickup.
  EXPECT_EQ(wet->GetComponents<GroundGlider>().size(), 1u);
}

class CoinBundleTest : public PickupTest {
 protected:
  // Adds the PlayerProgress object to the level. The tests call it again after each engine
  // restart, because the restart takes the loaded level with it.
  void LoadWithProgress() {
    LoadLevel(R"(, {"id": 20, "name": "Progress", "components": [{"type": "PlayerProgress"}]})");
  }
  // Reads the balance from the save and not from PlayerProgress, so it shows what a later start
  // would find. The result is -1 when nothing is saved, which keeps that apart from a balance of
  // 0.
  static int SavedCoins() {
    const std::string key(progress_config::stat_key::kCoins);
    return GameState::SaveExists(key) ? GameState::Load<int>(key) : -1;
  }
};

TEST_F(CoinBundleTest, TheCoinsAndTheTakenFlagAreSavedInOneWrite) {
  LoadWithProgress();
  RunFrames(1);
  ASSERT_EQ(PlayerProgress::Instance()->GetCoins(), progress_config::kDefaultCoins);
  Pickup* bundle = PlacePickup(Pickup::kCoinBundle, Vector3(100, 1, 0), R"("CoinAmount": 10)");
  RunFrames(1);
  ASSERT_TRUE(bundle->Effect);
  SetRunning();
  Touch(bundle->gameObject());
  // The default balance is 5, and the bundle adds 10.
  EXPECT_EQ(PlayerProgress::Instance()->GetCoins(), 15);
  // Saved at once, with no statistics save: both live in the balance's record file.
  EXPECT_EQ(SavedCoins(), 15);
  EXPECT_TRUE(GameState::SaveExists(bundle->BundleKey()));
  auto tags = SaveKit::GetTags(std::string(progress_config::stat_key::kCoins));
  // The balance and the taken flag are the two tags in one file, so one write stores both and
  // neither can be saved without the other.
  EXPECT_EQ(tags.size(), 2u);

  // A later statistics save keeps the bundle's flag beside the balance.
  PlayerProgress::Instance()->Save();
  EXPECT_TRUE(GameState::SaveExists(bundle->BundleKey()));

  // A process that ends without any further save still has both on the next start.
  RestartEngine();
  LoadWithProgress();
  RunFrames(1);
  EXPECT_EQ(PlayerProgress::Instance()->GetCoins(), 15);
  // The same place in the same level gives the same key, so the new bundle finds the saved flag
  // and removes itself.
  Ref<Pickup> again = PlacePickup(Pickup::kCoinBundle, Vector3(100, 1, 0), R"("CoinAmount": 10)");
  RunFrames(1);
  EXPECT_FALSE(again);  // gone at Start on the next load of the level
}

TEST_F(CoinBundleTest, BundlesAtTheSameSpotOfTwoLevelsHaveTheirOwnKeys) {
  LoadWithProgress();
  RunFrames(1);
  // The last argument names the scene. Both bundles stand at the same spot, so only that name can
  // make their keys differ.
  GameObject* a = Place("track/pickups/coin_bundle", Vector3(100, 1, 0), "", "Pickup", "alpha");
  GameObject* b = Place("track/pickups/coin_bundle", Vector3(100, 1, 0), "", "Pickup", "beta");
  RunFrames(1);
  Pickup* inAlpha = a->GetComponent<Pickup>();
  Pickup* inBeta = b->GetComponent<Pickup>();
  EXPECT_NE(inAlpha->BundleKey(), inBeta->BundleKey());
  EXPECT_NE(inAlpha->BundleKey().find("alpha"), std::string::npos);
  SetRunning();
  // Only the bundle in alpha is taken, so after the restart the one in beta must still be there.
  Touch(inAlpha->gameObject());

  RestartEngine();
  LoadWithProgress();
  RunFrames(1);
  Ref<GameObject> gone2 = Place("track/pickups/coin_bundle", Vector3(100, 1, 0), "", "Pickup", "alpha");
  Ref<GameObject> alive2 = Place("track/pickups/coin_bundle", Vector3(100, 1, 0), "", "Pickup", "beta");
  RunFrames(1);
  EXPECT_FALSE(gone2);
  EXPECT_TRUE(alive2);

  // The current level's name wins over the scene's.
  auto* catalogue = GameObject::Find("Level")->AddComponent<LevelDatabase>();
  auto level = std::make_shared<LevelDefinition>();
  level->Name = "gamma";
  catalogue->SetCurrentLevel(level);
  // The key is worked out when it is asked for: the same bundle, placed under beta, now answers
  // with the name of the level set just above.
  EXPECT_NE(alive2->GetComponent<Pickup>()->BundleKey().find("gamma"), std::string::npos);
}

TEST_F(CoinBundleTest, ADamagedCoinSaveIsKeptAsideAndTheBundleStays) {
  // Keeps each temporary folder until the end of the test, because the engine is still using the
  // last one when a pass through the loop ends.
  std::vector<std::unique_ptr<TempDir>> folders;
  // Bytes that are no record image, and a record cut short.
  for (const std::string& damage :
       {std::string("\x55\x01\x02", 3), std::string("\x7E\x00\x0A\x00\x00\x00\xFF", 7)}) {
    SCOPED_TRACE(damage.size());
    // A fresh data folder that holds only the damaged coin save when the engine starts on it.
    folders.push_back(std::make_unique<TempDir>());
    const std::string file = folders.back()->file(std::string(progress_config::stat_key::kCoins));
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the engine starts on the folder.
    std::ofstream(file, std::ios::binary) << damage;
    UseDataFolder(folders.back()->path());
    LoadWithProgress();
    RunFrames(1);
    Ref<Pickup> bundle = PlacePickup(Pickup::kCoinBundle, Vector3(100, 1, 0), R"("CoinAmount": 10)");
    RunFrames(1);
    // An unreadable save must not cost the player the bundle, so it stays and can still be taken.
    ASSERT_TRUE(bundle);  // counts as not taken
    EXPECT_TRUE(bundle->Effect);
    EXPECT_EQ(log().Count(LogType::Error, "saved coin bundles could not be read"), 1);
    // The damaged file is renamed and not deleted: its bytes remain under the new name, and the
    // old name is free for a new save.
    EXPECT_TRUE(FileSystem::FileExists(file + ".corrupt-1"));
    EXPECT_FALSE(FileSystem::FileExists(file));
    // The next start is clean, and taking the bundle saves afresh.
    RestartEngine();
    LoadWithProgress();
    RunFrames(1);
    Ref<Pickup> again = PlacePickup(Pickup::kCoinBundle, Vector3(100, 1, 0), R"("CoinAmount": 10)");
    RunFrames(1);
    ASSERT_TRUE(again);
    // With the damaged file out of the way, the second start finds no save to complain about.
    EXPECT_EQ(log().Count(LogType::Error), 0);
    SetRunning();
    Touch(again->gameObject());
    // The flag can be read back after the touch, so the new save works in the folder that held the
    // damaged one.
    EXPECT_TRUE(again->BundleTaken());
  }
}

TEST_F(CoinBundleTest, WithoutTheStatisticsTheSavedBalanceIsRaised) {
  // Loaded without the PlayerProgress object, so the bundle has to raise the saved balance itself.
  // Nothing is saved yet, so it starts from the default: 5 + 3 = 8.
  LoadLevel();
  RunFrames(1);
  Pickup* bundle = PlacePickup(Pickup::kCoinBundle, Vector3(100, 1, 0), R"("CoinAmount": 3)");
  RunFrames(1);
  SetRunning();
  Touch(bundle->gameObject());
  EXPECT_EQ(SavedCoins(), progress_config::kDefaultCoins + 3);
}

}  // namespace
}  // namespace trackway::testing
