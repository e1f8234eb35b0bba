// The brake gate and the brake warning on the small track level.
#include <gtest/gtest.h>

#include "flow/run/level_database.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/sprite_renderer.h"
#include "track/hazards/brake_gate.h"
#include "track/track_level.h"

namespace trackway::testing {
namespace {

// Holds one warning and two gates for the tests, which call OnTriggerEnter on a gate directly
// instead of flying the craft to it. The pointers are null until Build has run.
class BrakeTest : public TrackLevel {
 protected:
  // A warning, an enabling gate and a disabling gate, far from the craft; the current level as given.
  void Build(bool distanceLevel) {
    // The sign is the warning's visual, and the second collider starts disabled so that a test can
    // see it switched on. The BrakeOff gate leaves EnablesBrake out and relies on its default.
    LoadLevel(R"([
      {"id": 20, "name": "Warning", "components": [
        {"type": "SpriteRenderer", "color": [1, 0.5, 0, 0.8]},
        {"type": "AudioSource", "clip": {"resource": "track/sounds/effect"}, "volume": 0.6, "loop": true, "playOnAwake": false},
        {"type": "AudioVisualFade", "Visual": {"ref": 21}}]},
      {"id": 21, "name": "WarningSign", "parent": 20},
      {"id": 22, "name": "BrakeOn", "position": [500, 0, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true}, {"type": "MeshRenderer", "materials": [{"resource": "track/materials/hazard"}]},
        {"type": "ColliderMaterialToggle", "EnablesBrake": true, "SecondCollider": {"ref": 23, "type": "BoxCollider"}}]},
      {"id": 23, "name": "Second", "parent": 22, "components": [{"type": "BoxCollider", "isTrigger": true, "enabled": false}]},
      {"id": 24, "name": "BrakeOff", "position": [520, 0, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true}, {"type": "ColliderMaterialToggle"}]}])");
    // The current level is in place before the first frame, so whatever reads it from then on sees
    // the wanted kind of level. The run starts only after that frame.
    auto* catalogue = GameObject::Find("Level")->AddComponent<LevelDatabase>();
    auto level = std::make_shared<LevelDefinition>();
    level->Name = "plain";
    level->DistanceLevel = distanceLevel;
    catalogue->SetCurrentLevel(level);
    RunFrames(1);
    warning = GameObject::Find("Warning")->GetComponent<AudioVisualFade>();
    on = GameObject::Find("BrakeOn")->GetComponent<ColliderMaterialToggle>();
    off = GameObject::Find("BrakeOff")->GetComponent<ColliderMaterialToggle>();
    SetRunning();
  }
  // The scene text gives the sprite an alpha of 0.8, so that and not 1 is the full fade-in.
  float SpriteAlpha() { return warning->Sprite->color().a; }

  AudioVisualFade* warning = nullptr;
  ColliderMaterialToggle* on = nullptr;
  ColliderMaterialToggle* off = nullptr;
};

TEST_F(BrakeTest, HeldOnTheWarningFadesInOverTwoSecondsAndCrashesTwoTenthsLater) {
  Build(false);
  EXPECT_FALSE(warning->Sprite->enabled());
  EXPECT_EQ(SpriteAlpha(), 0.0f);
  on->OnTriggerEnter(craftCollider());
  // Taken before any frame runs, so the time measured below starts at the touch itself.
  const float onAt = Time::time();
  EXPECT_TRUE(craft()->BrakeEnabled);
  EXPECT_TRUE(runner()->BrakeEnabled) << "mirrored in the runner";
  RunSeconds(1.0f);
  EXPECT_TRUE(warning->Sprite->enabled());
  EXPECT_TRUE(warning->Sound->isPlaying());
  EXPECT_TRUE(GameObject::Find("WarningSign")->activeSelf());
  // One second is about half the fade, so the alpha has to lie strictly between its ends.
  EXPECT_GT(SpriteAlpha(), 0.0f);
  EXPECT_LT(SpriteAlpha(), 0.8f);
  ASSERT_TRUE(RunUntil([&] { return warning->Timer >= 1.0f; }, 1.5f));
  // The tolerance is about two frames of 1/30 s.
  EXPECT_NEAR(Time::time() - onAt, 2.0f, 0.07f);
  EXPECT_NEAR(SpriteAlpha(), 0.8f, 1e-4f);
  // Sound and sprite each end at their own value from the scene text, 0.6 and 0.8.
  EXPECT_NEAR(warning->Sound->volume(), 0.6f, 1e-4f);
  EXPECT_EQ(state()->State, GameState::kRunning);
  // This wait and the next bracket the 0.2 s delay: still running after about 0.15 s, crashed
  // after about 0.25 s.
  RunSeconds(0.15f);
  EXPECT_EQ(state()->State, GameState::kRunning);
  RunSeconds(0.1f);
  EXPECT_EQ(state()->State, GameState::kCrashed) << "0.2 s after the full fade-in";
  EXPECT_FALSE(warning->Sprite->enabled());
}

TEST_F(BrakeTest, OffAtOneSecondTheWarningFadesOutAndNeverCrashes) {
  Build(false);
  on->OnTriggerEnter(craftCollider());
  RunSeconds(1.0f);
  // Kept as the mark to compare with, since the fade has to turn back from here and not from full.
  const float halfway = SpriteAlpha();
  off->OnTriggerEnter(craftCollider());
  EXPECT_FALSE(craft()->BrakeEnabled);
  RunSeconds(0.5f);
  EXPECT_LT(SpriteAlpha(), halfway);
  // By now 4.5 s have passed since the brake came on, well over the 2.2 s that lead to a crash
  // when it stays on.
  RunSeconds(3.0f);
  EXPECT_EQ(state()->State, GameState::kRunning);
  EXPECT_FALSE(warning->Sprite->enabled());
  EXPECT_FALSE(warning->Sound->isPlaying());
}

TEST_F(BrakeTest, OnADistanceLevelTheBrakeNeverCrashes) {
  Build(true);
  on->OnTriggerEnter(craftCollider());
  // Nearly twice the 2.2 s after which the same touch crashes on an ordinary level.
  RunSeconds(4.0f);
  EXPECT_EQ(state()->State, GameState::kRunning);
  EXPECT_FALSE(warning->Sprite->enabled());
}

TEST_F(BrakeTest, TheGateBlinksFasterWhileTheModeLastsAndOnlyOneKindSwitches) {
  // A distance level, so that the brake can stay on for the whole test without ending the run.
  Build(true);
  Material* m = on->Material.get();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->color().a, 0.0f) << "invisible until it blinks";
  EXPECT_TRUE(on->OwnCollider->enabled());
  EXPECT_FALSE(off->OwnCollider->enabled()) << "a disabling gate's collider starts off";

  off->OnTriggerEnter(craftCollider());  // the mode is off already: the clock only
  EXPECT_FALSE(craft()->BrakeEnabled);
  EXPECT_EQ(off->BlinkClock, 4.5f);

  on->OnTriggerEnter(craftCollider());
  EXPECT_TRUE(craft()->BrakeEnabled);
  // Entering swaps the gate's colliders: its own goes off and the second comes on.
  EXPECT_FALSE(on->OwnCollider->enabled());
  EXPECT_TRUE(on->SecondCollider->enabled());
  // The clock grows by half of itself per second of fixed time: 4.5 e^(t/2).
  RunSeconds(1.4f);
  // 4.5 times e^0.7 is about 9.06. Growth in fixed steps falls slightly short of the smooth curve,
  // hence the tolerance.
  EXPECT_NEAR(on->BlinkClock, 4.5f * std::exp(0.7f), 0.25f);
  // PingPong folds the clock into a rise and fall between 0 and 1, so 9.06 would give 0.94. As the
  // clock grows ever faster, so does the blinking.
  EXPECT_EQ(m->color().a, Mathf::PingPong(on->BlinkClock, 1.0f));
  on->OnTriggerEnter(craftCollider());  // passed again with the mode on: the clock restarts
  EXPECT_EQ(on->BlinkClock, 4.5f);
  EXPECT_TRUE(craft()->BrakeEnabled);

  // Ends the mode without a gate; the gate notices by itself in the next frame and hides its
  // material.
  craft()->ToggleBrake();
  RunFrames(1);
  EXPECT_EQ(m->color().a, 0.0f);
  on->ResetState(true);
  EXPECT_TRUE(on->OwnCollider->enabled());
  EXPECT_TRUE(on->SecondCollider->enabled()) << "left as it is";
}

}  // namespace
}  // namespace trackway::testing
