// The six analytics events with their exact dictionaries, and the senders' test for the analytics instance.
#include <gtest/gtest.h>

#include "flow/run/lives_counter.h"
#include "flow/run/run_stats.h"
#include "flow/screens/game_flow_manager.h"
#include "progress/analytics_events.h"
#include "progress/promo_feed.h"
#include "support/game_fixture.h"

namespace trackway {
namespace {

// Fires one fixed series of game actions through the analytics senders and compares what was
// recorded as JSON lines. SendAll drives both tests, so the only difference between them is the
// scene built beforehand: with an AnalyticsEvents component the six events are expected, without
// one none. The recorded events and opened links are static state, read after the calls.
class AnalyticsEventsTest : public testing::GameFixture {
 protected:
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const auto& e : Analytics::events()) out.push_back(Analytics::ToJsonLine(e));
    return out;
  }
  PromoFeed* FeedWithEntry() {
    auto* feed = Create("Feed")->AddComponent<PromoFeed>();
    auto entry = std::make_shared<PromoFeedEntry>();
    entry->Id = "com.other.game";
    entry->Url = "https://example.org/app";
    // With a single entry, the random pick in ShowRandom can only give this link, which keeps the
    // expected lines fixed.
    feed->Entries = std::vector<PromoEntryPtr>{entry};
    return feed;
  }
  void SendAll() {
    AnalyticsEvents::SendRunResult(42);
    Create("Lives")->AddComponent<LivesCounter>()->UseContinue(true, false);
    AnalyticsEvents::SendLevelLoaded(7.0f);
    PromoFeed* feed = FeedWithEntry();
    // A failed ASSERT leaves only this helper, not the calling test, so the later comparisons
    // still run.
    ASSERT_TRUE(feed->ShowRandom());
    feed->OpenCurrent();
    // Takes the entry directly, with no ShowRandom before it, and is expected as promo_banner_tap
    // instead of promo_display_tap.
    PromoFeed::OpenEntry(FeedWithEntry()->Entries->front());
  }
};

TEST_F(AnalyticsEventsTest, SixEventsWithTheirDictionaries) {
  Create("Analytics")->AddComponent<AnalyticsEvents>();
  Create("Flow")->AddComponent<GameFlowManager>()->SetCurrentLevelName("demo");
  Create("Stats")->AddComponent<RunStats>()->SetCrashCount(2);
  SendAll();
  // Comparing whole strings also pins the order of events and keys, and the number format: 42 but
  // 7.0.
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         R"({"event":"run_result","entries":{"level":"demo","value":42,"crashes":2}})",
                         R"({"event":"continue_used","entries":{"level":"demo","flag":false,"crashes":2}})",
                         R"({"event":"level_loaded","entries":{"level":"demo","value":7.0}})",
                         R"({"event":"promo_display_shown","entries":{"link":"https://example.org/app"}})",
                         R"({"event":"promo_display_tap","entries":{"link":"https://example.org/app"}})",
                         R"({"event":"promo_banner_tap","entries":{"link":"https://example.org/app"}})",
                     }));
  // The value key carries an int in one event and a float in the other.
  EXPECT_TRUE(std::holds_alternative<int64_t>(Analytics::events()[0].entries[1].second));
  EXPECT_TRUE(std::holds_alternative<float>(Analytics::events()[2].entries[1].second));
}

// No AnalyticsEvents component is created here; the two links come from OpenCurrent and OpenEntry.
TEST_F(AnalyticsEventsTest, WithoutAnInstanceNothingIsSent) {
  SendAll();
  EXPECT_TRUE(Analytics::events().empty());
  // The feed still opened its links.
  EXPECT_EQ(Application::openedURLs().size(), 2u);
}

}  // namespace
}  // namespace trackway
