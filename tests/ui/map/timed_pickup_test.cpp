/*
 * Drives a pickup that is hidden once collected and comes back 60 seconds later by the wall clock.
 * The fixture replaces the DateTime source with a tick count that the tests set by hand, while
 * frames advance the in-game countdown separately. Load builds the scene and unlocks the parent
 * item, which the pickup needs before it times or saves anything. The start time goes through
 * PlayerPrefs as decimal text, which is how it survives Restart.
 */
#include <gtest/gtest.h>

#include "flow/run/lives_counter.h"
#include "platform/core/date_time.h"
#include "platform/storage/player_prefs.h"
#include "progress/player_progress.h"
#include "support/game_fixture.h"
#include "ui/map/timed_pickup.h"
#include "ui/map/unlockable_map_item.h"

namespace trackway::testing {
namespace {

// A kind-1 item dear enough to carry a timed pickup, whose visual starts hidden, and the lives.
constexpr const char* kPickupScene = R"({"objects": [
  {"id": 1, "name": "Progress", "components": [{"type": "PlayerProgress"}, {"type": "LivesCounter"}]},
  {"id": 2, "name": "Fountain", "position": [3, 0, 0], "components": [{"type": "UnlockableMapItem", "price": 40, "kind": 1}]},
  {"id": 3, "name": "Pickup", "parent": 2, "components": [{"type": "TimedPickup", "visual": {"ref": 4}}]},
  {"id": 4, "name": "Visual", "parent": 3, "active": false, "components": [{"type": "SphereCollider"}]}]})";

constexpr std::int64_t kNoon = 638000000000000000;  // some day at noon, in ticks
constexpr std::int64_t kSecond = 10000000;

class TimedPickupTest : public GameFixture {
 protected:
  TimedPickupTest() { SetClock(kNoon); }
  // The source captures this fixture, so it is replaced before now_ is destroyed.
  ~TimedPickupTest() override { DateTime::SetSource({}); }
  void SetClock(std::int64_t ticks) {
    now_ = ticks;
    DateTime::SetSource([this] { return now_; });
  }
  void Load(bool bought = true) {
    auto err = LoadSceneText(kPickupScene);
    ASSERT_FALSE(err) << *err;
    RunFrames(1);
    // A restart finds the item bought already (its saved key restores it, with its pickup).
    auto* item = GameObject::Find("Fountain")->GetComponent<UnlockableMapItem>();
    // After a restart the saved key may have unlocked the item already, and a second Unlock
    // returns false, which would fail the assertion.
    if (bought && !item->unlocked) {
      ASSERT_TRUE(item->Unlock(true, true));
    }
    RunFrames(1);
  }
  TimedPickup* pickup() { return pickup_ ? pickup_ : (pickup_ = Object::FindObjectOfType<TimedPickup>()); }
  bool shown() { return pickup()->visual->activeSelf(); }
  std::string saved() { return PlayerPrefs::GetString(pickup()->saveKey, "none"); }
  void Restart() {
    // The cached pointer belongs to the scene being torn down; cleared, it makes pickup() search
    // the reloaded one.
    pickup_ = nullptr;
    RestartEngine();
    Load(true);
  }

  std::int64_t now_ = 0;
  TimedPickup* pickup_ = nullptr;
};

TEST_F(TimedPickupTest, ItComesBackAfterItsCooldownOnTheWallClock) {
  Load();
  // Nothing saved: the default is now, so nothing is due; the visual keeps its scene state.
  EXPECT_FALSE(shown());
  EXPECT_EQ(saved(), "none");
  pickup()->Collect();
  EXPECT_EQ(saved(), std::to_string(kNoon));
  EXPECT_EQ(PlayerProgress::Instance()->GetTimedPickups(), 1);

  SetClock(kNoon + 30 * kSecond);
  Restart();
  EXPECT_FALSE(shown());
  EXPECT_NEAR(pickup()->remainingSeconds, 30.0f, 0.1f);

  // The in-game countdown runs out and the clock confirms it: shown, and the new start saved.
  SetClock(kNoon + 61 * kSecond);
  // Of the 60 seconds 30 were left after the restart, so 31 seconds of frames end the countdown,
  // and the clock at 61 agrees.
  RunSeconds(31.0f);
  EXPECT_TRUE(shown());
  EXPECT_EQ(saved(), std::to_string(kNoon + 61 * kSecond));
}

TEST_F(TimedPickupTest, WithManyLivesItStaysHiddenAndItsTimeMovesOn) {
  Load();
  pickup()->Collect();
  LivesCounter::Instance()->SetLives(TimedPickup::kMaxLives + 1);
  SetClock(kNoon + 61 * kSecond);
  pickup()->Refresh(true);
  EXPECT_FALSE(shown());
  EXPECT_EQ(saved(), std::to_string(kNoon + 61 * kSecond));
}

TEST_F(TimedPickupTest, AClockSetBackKeepsItHiddenUntilTheCooldownPassesFromTheSavedTime) {
  Load();
  pickup()->Collect();
  SetClock(kNoon - 100 * kSecond);
  // Minus 100 seconds have passed since the saved noon, so more than a full cooldown remains. The
  // saved time stays at noon, which is why 61 seconds past noon is enough below.
  pickup()->Refresh(false);
  EXPECT_FALSE(shown());
  EXPECT_GT(pickup()->remainingSeconds, 60.0f);
  SetClock(kNoon + 61 * kSecond);
  pickup()->Refresh(false);
  EXPECT_TRUE(shown());
}

TEST_F(TimedPickupTest, ItsTimeIsSavedOnPauseAndQuitOnlyOnceBought) {
  Load(false);
  pickup()->OnApplicationPause(true);
  EXPECT_EQ(saved(), "none");  // not bought: nothing timed or saved
  GameObject::Find("Fountain")->GetComponent<UnlockableMapItem>()->Unlock(true, true);
  pickup()->OnApplicationPause(true);
  EXPECT_EQ(saved(), std::to_string(kNoon));
  SetClock(kNoon + 5 * kSecond);
  pickup()->Collect();
  // Collect has just saved the time, so the key is removed to show that quitting writes it by
  // itself.
  PlayerPrefs::DeleteKey(pickup()->saveKey);
  pickup()->OnApplicationQuit();
  EXPECT_EQ(saved(), std::to_string(kNoon + 5 * kSecond));
}

TEST_F(TimedPickupTest, AStoredTimeThatIsNoNumberCountsAsNow) {
  // The whole text has to be a number that fits 64 bits: trailing letters, a leading space and
  // overflow all give the fallback 7, while a minus sign is accepted.
  for (const char* text : {"", "soon", "12ab", "99999999999999999999999", " 5"})
    EXPECT_EQ(TimedPickup::ParseStoredTime(text, 7), 7) << text;
  EXPECT_EQ(TimedPickup::ParseStoredTime("-42", 7), -42);
  Load(false);
  PlayerPrefs::SetString(pickup()->saveKey, "not a time");
  GameObject::Find("Fountain")->GetComponent<UnlockableMapItem>()->Unlock(true, true);
  EXPECT_FALSE(shown());
  EXPECT_NEAR(pickup()->remainingSeconds, 60.0f, 1e-3f);
}

}  // namespace
}  // namespace trackway::testing
