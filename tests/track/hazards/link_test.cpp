// Link obstacles, their offers and the level's link marker on the small track level.
#include <gtest/gtest.h>

#include "flow/craft/stunt_picker.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "track/hazards/hazard.h"
#include "track/hazards/link_marker.h"
#include "track/hazards/link_obstacle.h"
#include "track/hazards/link_offer_trigger.h"
#include "track/scenery/local_bobbing.h"
#include "track/track_level.h"

namespace trackway::testing {
namespace {

// Each test starts with the obstacle, its offer zone and the marker looked up and the game
// running. The tests call the trigger callbacks directly with the craft's collider, so no contact
// has to come from physics.
class LinkTest : public TrackLevel {
 protected:
  void SetUp() override {
    // An obstacle at x 300 (fraction 0.3) with two pieces, a hazard and a solid part; its offer zone 30
    // before it. Both far from the craft, so only the test touches them.
    LoadLevel(R"([
      {"id": 20, "name": "Obstacle", "position": [300, 0, 0], "components": [{"type": "LinkObstacle"},
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 6]}]},
      {"id": 21, "name": "PieceA", "parent": 20, "position": [0, 1, -1],
        "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false}]},
      {"id": 22, "name": "PieceB", "parent": 20, "position": [0, 1, 1],
        "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false}]},
      {"id": 23, "name": "Danger", "parent": 20, "components": [{"type": "HazardTrigger"},
        {"type": "BoxCollider", "isTrigger": true}]},
      {"id": 24, "name": "Solid", "parent": 20, "components": [{"type": "MeshCollider"}]},
      {"id": 25, "name": "Offer", "parent": 20, "position": [-30, 0, 0],
        "components": [{"type": "LinkOfferTrigger"}, {"type": "BoxCollider", "isTrigger": true}]}])");
    RunFrames(1);
    obstacle = GameObject::Find("Obstacle")->GetComponent<LinkObstacle>();
    offer = GameObject::Find("Offer")->GetComponent<LinkOfferTrigger>();
    marker = state()->LinkMarker.get();
    // A missing part ends SetUp here, and gtest then skips the test body, so the tests use the
    // three pointers without checking them again.
    ASSERT_TRUE(obstacle && offer && marker);
    SetRunning();
  }
  // Both controls keep the given value until the next call, so a test that goes on to another case
  // has to release them itself.
  void Hold(bool both) {
    controls()->LeftPressed = both;
    controls()->RightPressed = both;
  }
  // The craft takes the offered link (as its link mode does when both controls are held).
  void TakeLink() {
    // Copies whatever is on offer, so the offer's OnTriggerEnter must have run first; without it
    // ActiveLink would be set from an empty target.
    craft()->ActiveLink = craft()->LinkTarget;
    craft()->CraftState = CraftController::kLinked;
  }

  LinkObstacle* obstacle = nullptr;
  LinkOfferTrigger* offer = nullptr;
  LinkMarker* marker = nullptr;
};

// The marker's parent tells which state it is in: it hangs under the obstacle while the link is
// offered and returns under the game state's object when the offer is withdrawn.
TEST_F(LinkTest, TheOfferShowsTheMarkerAndLeavingWithdrawsItUnlessTheLinkWasTaken) {
  offer->OnTriggerEnter(craftCollider());
  EXPECT_EQ(craft()->LinkTarget.get(), obstacle);
  EXPECT_TRUE(marker->Shown);
  EXPECT_TRUE(marker->gameObject()->activeInHierarchy());
  EXPECT_EQ(marker->transform()->parent(), obstacle->transform());
  EXPECT_FALSE(marker->Visual->activeSelf()) << "shown once the link is held";
  EXPECT_FALSE(marker->Settled);

  offer->OnTriggerExit(craftCollider());
  EXPECT_FALSE(craft()->LinkTarget);
  EXPECT_FALSE(marker->Shown);
  EXPECT_EQ(marker->transform()->parent(), state()->transform());

  offer->OnTriggerEnter(craftCollider());
  TakeLink();
  // The offer zone lies 30 before the obstacle, so a craft on its way to the link leaves the zone
  // first. Once the link is active, that exit must not withdraw the target or the marker.
  offer->OnTriggerExit(craftCollider());
  EXPECT_EQ(craft()->LinkTarget.get(), obstacle);
  EXPECT_TRUE(marker->Shown);
}

TEST_F(LinkTest, HeldUntilTheMarkerSettlesTheLinkBreaksTheObstacleAndAResetMakesItWhole) {
  ASSERT_EQ(obstacle->Bodies.size(), 2u);
  // The scene text never asks for kinematic bodies, so this flag comes from the obstacle, which
  // holds its pieces still until it breaks.
  EXPECT_TRUE(obstacle->Bodies[0]->isKinematic());
  offer->OnTriggerEnter(craftCollider());
  TakeLink();
  Hold(true);
  // Settling is what separates breaking through from crashing, so the test stops here if the
  // marker has not settled within 10 seconds.
  ASSERT_TRUE(RunUntil([&] { return marker->Settled; }, 10.0f));
  EXPECT_TRUE(marker->Visual->activeSelf());
  EXPECT_EQ(marker->Renderer->sharedMaterial(), marker->NearMaterial.get());
  obstacle->OnTriggerEnter(craftCollider());
  EXPECT_TRUE(obstacle->Broken);
  EXPECT_EQ(state()->State, GameState::kRunning);
  for (auto& body : obstacle->Bodies) {
    EXPECT_FALSE(body->isKinematic());
    EXPECT_GT(body->velocity().x, 0.0f) << "thrown ahead of the craft";
  }
  // Find returning nothing stands for the hidden solid part; the same lookup has to succeed again
  // after the reset.
  EXPECT_FALSE(GameObject::Find("Solid")) << "hidden";
  EXPECT_FALSE(craft()->LinkTarget);
  EXPECT_FALSE(craft()->ActiveLink);
  EXPECT_EQ(craft()->CraftState, CraftController::kSideStepping);
  EXPECT_FALSE(marker->Shown);

  obstacle->SetMembersFlag(false);
  RunFrames(2);
  obstacle->ResetState(false);
  EXPECT_FALSE(obstacle->Broken);
  EXPECT_TRUE(obstacle->Bodies[0]->isKinematic());
  // This is PieceA's local position from the scene text. The piece was thrown with a positive x
  // velocity above, so the reset has to undo both its place and its motion.
  EXPECT_EQ(obstacle->Bodies[0]->transform()->localPosition(), Vector3(0, 1, -1));
  EXPECT_EQ(obstacle->Bodies[0]->velocity(), Vector3::zero());
  EXPECT_TRUE(GameObject::Find("Solid"));
  EXPECT_TRUE(GameObject::Find("Danger")->GetComponent<HazardTrigger>()->Armed());
}

// The same offer is taken twice: first the obstacle is touched before the marker settles, then the
// craft passes it without a touch.
TEST_F(LinkTest, UnsettledATouchCrashesAndPassingOnlyDropsTheLink) {
  offer->OnTriggerEnter(craftCollider());
  TakeLink();
  obstacle->OnTriggerEnter(craftCollider());
  EXPECT_EQ(state()->State, GameState::kCrashed);
  EXPECT_FALSE(obstacle->Broken);

  // The crash ended the first half, so the game is set running again and the link is offered and
  // taken afresh.
  state()->SetState(GameState::kRunning);
  offer->OnTriggerEnter(craftCollider());
  TakeLink();
  // Time is slowed by hand so that the final check can show that dropping the link puts the scale
  // back to 1.
  Time::setTimeScale(0.15f);
  RunFrames(1);
  EXPECT_NEAR(obstacle->SplinePosition, 0.3f, 1e-3f);
  // Past the obstacle: the craft and its runner both beyond it, so the link travel (a slow ease towards the
  // marker) leaves the runner past it.
  craft()->transform()->setPosition(Vector3(310.0f, 0.0f, 0.0f));
  runner()->PlaceAt(Vector3(310.0f, 0.0f, 0.0f));
  RunFrames(1);
  EXPECT_EQ(state()->State, GameState::kRunning);
  EXPECT_FALSE(obstacle->Broken);
  EXPECT_FALSE(craft()->LinkTarget);
  EXPECT_FALSE(marker->Shown);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(LinkTest, TheStuntSlotSizesTheMarkerAndNoSlotDividesByZero) {
  auto* picker = Create("Stunts")->AddComponent<StuntPicker>();
  // AmplitudeDivisor is static and is handed no picker, so the test first makes sure that the
  // shared instance is the one whose SlotA it changes.
  ASSERT_EQ(StuntPicker::Instance(), picker);
  EXPECT_EQ(picker->SlotA, 1) << "nothing sets it: 1";
  struct Case {
    int slot;
    float k;
  };
  // Slots 1, 5 and 0 fit (slot + 3) / 4, giving 1, 2 and 0.75. Slot -3 would give 0 that way and
  // -9 a negative value; both are held at 0.25.
  for (Case c : {Case{1, 1.0f}, Case{5, 2.0f}, Case{0, 0.75f}, Case{-3, 0.25f}, Case{-9, 0.25f}}) {
    picker->SlotA = c.slot;
    EXPECT_EQ(LinkMarker::AmplitudeDivisor(), c.k) << c.slot;
    // The amplitude may differ from one show to the next, so the range is tested over twenty
    // shows. With divisor 2, z must lie in 3 to 6 and y in 3.5 to 5; with 0.25, in 24 to 48 and 28
    // to 40.
    for (int i = 0; i < 20; ++i) {
      marker->ShowAt(obstacle->transform());
      EXPECT_TRUE(marker->Amplitude.z >= 6.0f / c.k && marker->Amplitude.z <= 12.0f / c.k) << c.slot;
      EXPECT_TRUE(marker->Amplitude.y >= 7.0f / c.k && marker->Amplitude.y <= 10.0f / c.k) << c.slot;
      EXPECT_EQ(marker->Amplitude.x, 0.0f);
    }
    // Held, the bobbing speeds up by a finite amount whatever the slot.
    Hold(true);
    RunFrames(2);
    EXPECT_TRUE(std::isfinite(marker->Bobbing->Speed)) << c.slot;
    EXPECT_TRUE(std::isfinite(marker->Visual->transform()->localPosition().y)) << c.slot;
    // Released so that the next slot's shows start with the controls free.
    Hold(false);
  }
}

// The offset runs from 0 to the amplitude and not to both sides of the rest position: x rests at 1
// and stays in -1 to 1, z rests at 3 and stays in 3 to 3.5.
TEST_F(LinkTest, LocalBobbingRunsEachAxisWithinItsAmplitudeAndItsSign) {
  GameObject* go = Create("Bob");
  go->transform()->setLocalPosition(Vector3(1, 2, 3));
  auto* bob = go->AddComponent<LocalBobbing>();
  bob->AmplitudeX = -2.0f;
  bob->AmplitudeZ = 0.5f;
  bob->Speed = 3.0f;
  // The largest offsets from rest seen on each axis. The range checks alone would also pass for an
  // object that never moves, so these prove that most of each amplitude is reached.
  float minX = 0, maxZ = 0;
  for (int i = 0; i < 60; ++i) {
    RunFrames(1);
    const Vector3 p = go->transform()->localPosition();
    EXPECT_EQ(p.y, 2.0f) << "amplitude 0 never moves";
    EXPECT_TRUE(p.x <= 1.0f && p.x >= -1.0f) << p.x;
    EXPECT_TRUE(p.z >= 3.0f && p.z <= 3.5f) << p.z;
    minX = std::min(minX, p.x - 1.0f);
    maxZ = std::max(maxZ, p.z - 3.0f);
  }
  EXPECT_LT(minX, -1.5f) << "runs towards negative x";
  EXPECT_GT(maxZ, 0.4f);
}

}  // namespace
}  // namespace trackway::testing
