/*
 * Checks how lives and continues are bounded, refilled, saved and reported. The tests wake a
 * counter from a small scene and then compare its values in memory with the save key, because some
 * operations write the key and others must not. Restarting the engine plays the part of the next
 * program start: the data folder stays while the counter is built again from what was saved.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/lives_counter.h"
#include "flow/run/run_stats.h"
#include "flow/screens/game_flow_manager.h"
#include "progress/analytics_events.h"
#include "support/game_fixture.h"

namespace trackway::testing {
namespace {

class LivesCounterTest : public GameFixture {
 protected:
  // A counter woken from scene data (the continues per run).
  LivesCounter* Wake(int continuesPerRun = 0) {
    auto err = LoadSceneText(R"({"objects": [{"id": 1, "name": "Lives", "components": [
      {"type": "LivesCounter", "ContinuesPerRun": )" +
                             std::to_string(continuesPerRun) + "}]}]}");
    EXPECT_FALSE(err) << *err;
    return LivesCounter::Instance();
  }
  static bool Saved() { return GameState::SaveExists(flow_config::kLivesKey); }
  static int SavedLives() { return GameState::Load<int>(flow_config::kLivesKey); }
};

TEST_F(LivesCounterTest, AwakeGivesAtLeastTwoLives) {
  struct Case {
    bool saved;
    int value, lives;
  };
  // The result is the larger of the saved value and 2: nothing saved, 0, 1 and -1 all give 2,
  // while 5 is kept.
  for (const Case& c :
       {Case{false, 0, 2}, Case{true, 0, 2}, Case{true, 1, 2}, Case{true, -1, 2}, Case{true, 5, 5}}) {
    if (c.saved)
      GameState::Save<int>(c.value, flow_config::kLivesKey);
    else
      GameState::SaveDelete(flow_config::kLivesKey);
    // The restart comes after the key is written, so the new counter starts from the saved value.
    RestartEngine();
    LivesCounter* counter = Wake(3);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->Lives(), c.lives) << c.saved << " " << c.value;
    EXPECT_EQ(counter->MinimumLives(), 2);
    EXPECT_EQ(counter->ContinuesLeft(), 3);
    // Waking raises the lives in memory only.
    EXPECT_EQ(Saved(), c.saved);
  }
}

TEST_F(LivesCounterTest, LosingLivesSavesEachStepDownToMinusOne) {
  LivesCounter* counter = Wake();
  counter->SetLives(1);
  // From 1 the losses give 0 and then -1, and the third one stays at -1, the lowest value that
  // losing a life reaches.
  const int expected[] = {0, -1, -1};
  for (int e : expected) {
    counter->AddLife(false);
    EXPECT_EQ(counter->Lives(), e);
    EXPECT_EQ(SavedLives(), e);
  }
  counter->AddLife(true);
  EXPECT_EQ(counter->Lives(), 0);
  EXPECT_EQ(SavedLives(), 0);
  // The next start gives the minimum again.
  RestartEngine();
  EXPECT_EQ(Wake()->Lives(), 2);
}

TEST_F(LivesCounterTest, GainingALifeAtTheIntMaximumStaysThere) {
  LivesCounter* c = Wake();
  c->SetLives(std::numeric_limits<int>::max());
  // One more than the largest int would be signed overflow, so the gain has to stop at the
  // maximum.
  c->AddLife(true);
  EXPECT_EQ(c->Lives(), std::numeric_limits<int>::max());
  EXPECT_EQ(SavedLives(), std::numeric_limits<int>::max());
}

TEST_F(LivesCounterTest, RefillsContinuesAndMinimumsChangeOnlyTheMemory) {
  LivesCounter* counter = Wake(1);
  counter->SetLives(0);
  counter->UseContinue(true, false);
  EXPECT_EQ(counter->ContinuesLeft(), 0);
  EXPECT_EQ(counter->Lives(), 2);
  // With no continue left the lives are still set; the count stays at 0.
  counter->SetLives(-1);
  // The first argument decides how many lives come back: true gave the minimum of 2 above, false
  // gives 1.
  counter->UseContinue(false, false);
  EXPECT_EQ(counter->ContinuesLeft(), 0);
  EXPECT_EQ(counter->Lives(), 1);
  counter->UseContinue(true, false);
  EXPECT_EQ(counter->ContinuesLeft(), 0);
  EXPECT_EQ(counter->Lives(), 2);

  counter->SetContinues(2);
  EXPECT_EQ(counter->ContinuesLeft(), 2);
  EXPECT_EQ(counter->ContinuesPerRun(), 2);
  counter->UseContinue(true, false);
  counter->SetLives(0);
  // Refill restores both counts: lives go from 0 to the minimum of 2, and continues from 1 to the
  // 2 per run set above.
  counter->Refill();
  EXPECT_EQ(counter->Lives(), 2);
  EXPECT_EQ(counter->ContinuesLeft(), 2);

  counter->SetMinimum(4, false);
  EXPECT_EQ(counter->Lives(), 4);
  counter->SetLives(6);
  // With true, lives above the new minimum are brought down to it, so 6 becomes 3.
  counter->SetMinimum(3, true);
  EXPECT_EQ(counter->Lives(), 3);
  counter->SetLives(1);
  counter->Refill();
  EXPECT_EQ(counter->Lives(), 3);
  EXPECT_FALSE(Saved());

  // Unlike the calls before it, this one writes the key, and it returns to 2 although the minimum
  // was last set to 3.
  counter->ResetLives();
  EXPECT_EQ(counter->Lives(), 2);
  EXPECT_EQ(SavedLives(), 2);
}

TEST_F(LivesCounterTest, AContinueSendsTheLevelTheFlagAndTheRunsCrashes) {
  LivesCounter* counter = Wake(1);
  // Without the analytics bridge nothing is sent.
  counter->UseContinue(true, false);
  EXPECT_TRUE(Analytics::events().empty());

  Create("Analytics")->AddComponent<AnalyticsEvents>();
  Create("Flow")->AddComponent<GameFlowManager>()->SetCurrentLevelName("demo");
  Create("Stats")->AddComponent<RunStats>()->SetCrashCount(3);
  // The first call already spent the only continue; the event is sent all the same.
  counter->UseContinue(true, true);
  ASSERT_EQ(Analytics::events().size(), 1u);
  EXPECT_EQ(Analytics::ToJsonLine(Analytics::events()[0]),
            R"({"event":"continue_used","entries":{"level":"demo","flag":true,"crashes":3}})");
}

TEST_F(LivesCounterTest, UnreadableSavedLivesGiveTheDefaultAndStayOnDisk) {
  { std::ofstream(dataDir() + "/" + flow_config::kLivesKey, std::ios::binary) << "not a record file"; }
  RestartEngine();
  LivesCounter* counter = Wake();
  EXPECT_EQ(counter->Lives(), 2);
  // The counter falls back to 2 and logs one error; the unreadable file must still be there
  // afterwards.
  EXPECT_EQ(log().Count(LogType::Error, "saved lives could not be read"), 1);
  EXPECT_TRUE(std::ifstream(dataDir() + "/" + flow_config::kLivesKey).good());
}

}  // namespace
}  // namespace trackway::testing
