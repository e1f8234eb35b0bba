// Track windows by track position and by trigger zones.
#include <gtest/gtest.h>

#include <cmath>

#include "track/track_level.h"
#include "track/triggers/track_window_activator.h"
#include "track/triggers/trigger_activators.h"

namespace trackway::testing {
namespace {

// Tests set the runner's position by hand or call a zone's OnTriggerEnter, so windows change
// without the craft moving.
class WindowTest : public TrackLevel {
 protected:
  void SetUp() override {
    // Window goes by position, between 0.2 and 0.4 of the track. Pair and Lists use trigger zones
    // wired crosswise: Opener starts Pair and ends Lists, Closer ends Pair and starts Lists.
    LoadLevel(R"([
      {"id": 20, "name": "Window", "position": [50, 0, 0], "components": [
        {"type": "TrackWindowActivator", "Start": 0.2, "End": 0.4, "Content": {"ref": 21}}]},
      {"id": 21, "name": "Group", "parent": 20},
      {"id": 22, "name": "Opener", "position": [500, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
        {"type": "MeshRenderer"}, {"type": "TriggerRendererSwitch"}]},
      {"id": 23, "name": "Closer", "position": [520, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
        {"type": "TriggerRendererSwitch"}]},
      {"id": 24, "name": "Pair", "components": [{"type": "TrackWindowActivator", "ActivationMode": 1,
        "StartTrigger": {"ref": 22, "type": "TriggerRendererSwitch"}, "EndTrigger": {"ref": 23, "type": "TriggerRendererSwitch"}}]},
      {"id": 25, "name": "Lists", "components": [{"type": "TrackWindowActivator", "ActivationMode": 2,
        "StartTriggers": [{"ref": 23, "type": "TriggerRendererSwitch"}], "EndTriggers": [{"ref": 22, "type": "TriggerRendererSwitch"}]}]}])");
    RunFrames(1);
    window = Find("Window");
  }
  static TrackWindowActivator* Find(const char* name) {
    return GameObject::Find(name)->GetComponent<TrackWindowActivator>();
  }
  static TriggerRendererSwitch* Switch(const char* name) {
    return GameObject::Find(name)->GetComponent<TriggerRendererSwitch>();
  }
  // Returns the state after one update. The window remembers whether it was open, so the answer
  // depends on the calls before it, not on p alone.
  bool At(float p) {
    runner()->TrackPosition = p;
    window->UpdateWindow();
    return window->IsActive();
  }
  TrackWindowActivator* window = nullptr;
};

TEST_F(WindowTest, OpensOnStartToEndAndStaysOpenOnItsClosedEnd) {
  GameObject* group = window->Content.get();
  ASSERT_TRUE(group);
  EXPECT_FALSE(group->activeSelf()) << "hidden at Awake";
  struct Step {
    float p;
    bool open;
  };
  const float nan = std::nanf("");
  // The order matters. Opening needs a position from 0.2 up to but not including 0.4, while an
  // open window closes only beyond 0.4: so 0.4 is open after 0.2 but closed after 0.4001. A NaN
  // changes nothing, whichever state the window is in.
  for (Step s : {Step{0.19f, false}, Step{0.2f, true}, Step{0.4f, true}, Step{nan, true},
                 Step{0.4001f, false}, Step{0.4f, false}, Step{nan, false}, Step{0.3f, true}})
    EXPECT_EQ(At(s.p), s.open) << s.p;
  EXPECT_TRUE(group->activeSelf());

  window->Start = 0.5f;  // a start beyond the end: never opens by itself
  // The window is still open from the last step, so it is closed first; after that no position can
  // be both at least 0.5 and below 0.4.
  window->Deactivate();
  for (float p : {0.3f, 0.45f, 0.5f, 0.6f}) EXPECT_FALSE(At(p)) << p;
}

TEST_F(WindowTest, AResetClosesAndRestoresThePoseUnlessProgressIsKept) {
  ASSERT_TRUE(At(0.3f));
  window->transform()->setPosition(Vector3(70, 1, 2));
  // The window stays open only with this flag off and ResetState(true) together; the
  // ResetState(false) below closes it although the flag is still off.
  window->DeactivateOnReset = false;
  window->ResetState(true);
  EXPECT_TRUE(window->IsActive()) << "kept";
  EXPECT_EQ(window->transform()->position(), Vector3(50, 0, 0)) << "the pose comes back anyway";
  window->transform()->setPosition(Vector3(70, 1, 2));
  window->RestorePoseOnReset = false;
  window->ResetState(false);
  EXPECT_FALSE(window->IsActive());
  EXPECT_EQ(window->transform()->position(), Vector3(70, 1, 2));
}

TEST_F(WindowTest, TriggerModesIgnoreThePositionAndFollowTheirZones) {
  TrackWindowActivator* pair = Find("Pair");
  TrackWindowActivator* lists = Find("Lists");
  TriggerRendererSwitch* opener = Switch("Opener");
  TriggerRendererSwitch* closer = Switch("Closer");
  EXPECT_FALSE(opener->GetComponent<Renderer>()->enabled()) << "the zone hides its own renderer";
  runner()->TrackPosition = 0.3f;
  // In position mode a window from 0 to 1 would open at 0.3, so staying closed shows that this
  // mode skips the position.
  pair->Start = 0.0f;
  pair->End = 1.0f;
  pair->UpdateWindow();
  EXPECT_FALSE(pair->IsActive());

  opener->OnTriggerEnter(craftCollider());
  EXPECT_TRUE(pair->IsActive());
  EXPECT_FALSE(lists->IsActive());
  closer->OnTriggerEnter(craftCollider());
  EXPECT_FALSE(pair->IsActive());
  EXPECT_TRUE(lists->IsActive()) << "one zone ends one window and starts another";
  lists->ResetState(false);
  EXPECT_FALSE(lists->IsActive());
  // This object has no player tag, so the zone that opened Pair above must ignore its collider.
  GameObject* stranger = Create("Stranger");
  auto* other = stranger->AddComponent<BoxCollider>();
  opener->OnTriggerEnter(other);
  EXPECT_FALSE(pair->IsActive()) << "only the player";
}

}  // namespace
}  // namespace trackway::testing
