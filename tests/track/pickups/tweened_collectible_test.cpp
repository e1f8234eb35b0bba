#include <gtest/gtest.h>

#include "flow/run/game_state.h"
#include "flow/run/run_stats.h"
#include "platform/ui/button.h"
#include "track/pickups/pickup.h"
#include "track/pickups/tweened_collectible.h"
#include "track/track_level.h"

namespace trackway::testing {
namespace {

// A scatterer of item copies beside two buttons whose clicks ask it, as scene events do, for one copy and
// for the run's items.
class TweenedCollectibleTest : public TrackLevel {
 protected:
  void SetUp() override {
    LoadLevel(R"([
      {"id": 20, "name": "Scatterer", "components": [{"type": "TweenedCollectible", "Prefab": {"resource": "track/pickups/item"}}]},
      {"id": 21, "name": "OneButton", "components": [{"type": "RectTransform"}, {"type": "Button", "onClick": [
        {"target": {"ref": 20, "type": "TweenedCollectible"}, "method": "Scatter", "mode": 6, "boolArgument": true}]}]},
      {"id": 22, "name": "AllButton", "components": [{"type": "RectTransform"}, {"type": "Button", "onClick": [
        {"target": {"ref": 20, "type": "TweenedCollectible"}, "method": "Scatter", "mode": 6, "boolArgument": false}]}]}])");
    RunFrames(1);
    SetRunning();
    RunFrames(1);
  }
  TweenedCollectible* scatterer() { return Object::FindObjectOfType<TweenedCollectible>(); }
  // The copies flown out so far: they fly under the game state's object.
  std::vector<Pickup*> Flown() {
    std::vector<Pickup*> flown;
    for (Pickup* p : state()->GetComponentsInChildren<Pickup>(false)) flown.push_back(p);
    return flown;
  }
  void Click(const char* button) { GameObject::Find(button)->GetComponent<Button>()->onClick().Invoke(); }
};

TEST_F(TweenedCollectibleTest, AClickFliesOneCopyOrTheRunsItemsUpToTenAndThePoolIsFilledBack) {
  ASSERT_EQ(scatterer()->Pool.size(), static_cast<size_t>(TweenedCollectible::kPoolSize));
  struct Case {
    const char* button;
    int items;
    size_t flown;
  };
  size_t total = 0;
  for (const Case& c : {Case{"OneButton", 0, 1}, Case{"AllButton", 3, 3}, Case{"AllButton", 25, 10},
                        Case{"OneButton", 25, 1}}) {
    RunStats::Instance()->SetItemCount(c.items);
    Click(c.button);
    total += c.flown;
    EXPECT_EQ(Flown().size(), total) << c.button << " with " << c.items << " items";
    EXPECT_EQ(scatterer()->Pool.size(), static_cast<size_t>(TweenedCollectible::kPoolSize)) << c.button;
  }
  // In flight a copy is hidden; once it has landed it is a pickup lying on the track.
  for (Pickup* p : Flown()) EXPECT_TRUE(p->Hidden);
  RunSeconds(TweenedCollectible::kFlightTime + 0.1f);
  for (Pickup* p : Flown()) EXPECT_FALSE(p->Hidden) << p->name();
  EXPECT_EQ(log().Count(LogType::Error), 0);
}

}  // namespace
}  // namespace trackway::testing
