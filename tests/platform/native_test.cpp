// The native stand-ins: event subscriptions as handles, the screen recorder's states and results, social
// posts with their image and outbox file, the rate dialog's scripted completion, and the analytics recorder
// with its JSON lines.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/analytics/analytics.h"
#include "platform/core/event.h"
#include "platform/native/rate_dialog.h"
#include "platform/native/replay_kit.h"
#include "platform/native/social_sharing.h"
#include "support/scene_fixture.h"

namespace trackway {
namespace {

class NativeTest : public testing::SceneFixture {
 protected:
  NativeTest() : SceneFixture(kTestContent) {}
};

TEST(EventTest, SubscriptionsEndWithTheirHandles) {
  Event<int> event;
  int a = 0, b = 0;
  // The subscription lasts as long as the returned handle, so the handle has to be kept in a
  // variable for the handler to stay connected.
  EventSubscription subA = event.Subscribe([&](int v) { a += v; });
  {
    EventSubscription subB = event.Subscribe([&](int v) { b += v; });
    event.Invoke(1);
  }
  // Only subA is left by now, so a goes from 1 to 3 while b stays at the 1 it got inside the
  // block.
  event.Invoke(2);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(event.subscriberCount(), 1u);
  // A handler that drops another one during the call: the dropped one is not called afterwards.
  EventSubscription subC;
  // The lambda captures subC by reference while subC is still empty. Subscribing this handler
  // before the counting one matters: the test needs it to run first, so that it can drop a handler
  // the same Invoke has yet to reach.
  EventSubscription subD = event.Subscribe([&](int) { subC.reset(); });
  int c = 0;
  subC = event.Subscribe([&](int) { ++c; });
  // Dropped before Invoke(5), so a must stay at 3; a handle can be ended by hand as well as by
  // leaving its scope.
  subA.reset();
  event.Invoke(5);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(a, 3);
  // A handle that outlives its event releases nothing and does not crash.
  EventSubscription late;
  {
    Event<> gone;
    late = gone.Subscribe([] {});
  }
  late.reset();
}

TEST_F(NativeTest, RecorderStatesAndResultsArriveOnTheNextFrame) {
  // One list takes the messages of all four subscriptions, so the order between different kinds of
  // results can be checked too.
  std::vector<std::string> seen;
  auto s1 = ReplayKit::OnRecordStart(
      [&](NativeResult r) { seen.push_back(r.succeeded ? "start ok" : "start fail"); });
  auto s2 =
      ReplayKit::OnRecordStop([&](NativeResult r) { seen.push_back(r.succeeded ? "stop ok" : "stop fail"); });
  auto s3 = ReplayKit::OnRecordInterrupted([&](NativeResult r) { seen.push_back("interrupted " + r.error); });
  auto s4 = ReplayKit::OnShareResult(
      [&](std::vector<std::string> a) { seen.push_back("shared " + std::to_string(a.size())); });

  ReplayKit::StartRecording(true);
  EXPECT_TRUE(ReplayKit::IsRecording());
  EXPECT_TRUE(seen.empty());  // results come later, on the main thread
  RunFrames(1);
  EXPECT_EQ(seen, std::vector<std::string>{"start ok"});
  ReplayKit::StopRecording();
  EXPECT_FALSE(ReplayKit::IsRecording());
  EXPECT_TRUE(ReplayKit::IsRecordingReady());
  ReplayKit::SetNextShareActivities({"mail"});
  ReplayKit::ShowPreview();
  // Opening the preview uses up the finished recording at once, while the stop and share results
  // still wait for the next frame.
  EXPECT_FALSE(ReplayKit::IsRecordingReady());
  EXPECT_EQ(ReplayKit::previewsOpened(), 1);
  // One frame delivers both waiting results, in the order of the calls: "stop ok", then "shared 1"
  // for the single scripted activity.
  RunFrames(1);
  ReplayKit::StartRecording(false);
  ReplayKit::Interrupt("call");
  EXPECT_FALSE(ReplayKit::IsRecording());
  // No recording is running here, so this result stays in store for the next StopRecording. The
  // interruption does not use it up, which is why no "stop fail" appears in the list below.
  ReplayKit::SetNextStopResult(NativeResult::Failure("disk full"));
  RunFrames(1);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"start ok", "stop ok", "shared 1", "start ok", "interrupted call"}));

  ReplayKit::StartRecording(true);
  ReplayKit::StopRecording();
  EXPECT_FALSE(ReplayKit::IsRecordingReady());  // the scripted failure
  ReplayKit::SetAvailable(false);
  ReplayKit::StartRecording(true);
  EXPECT_FALSE(ReplayKit::IsRecording());
  // Three results are due in this frame: "start ok", "stop fail" and "start fail". The checks
  // below read the last two from the back.
  RunFrames(1);
  EXPECT_EQ(seen.back(), "start fail");
  EXPECT_EQ(seen[seen.size() - 2], "stop fail");
}

TEST_F(NativeTest, PostsAreRecordedWithTheirImageAndWrittenToTheOutbox) {
  int results = 0;
  auto sub =
      SocialSharing::OnPostResult(SocialNetwork::Facebook, [&](NativeResult r) { results += r.succeeded; });
  // Adds 100 rather than 1, so a Facebook result that also reached the Twitter handler would show
  // up as 101.
  auto other = SocialSharing::OnPostResult(SocialNetwork::Twitter, [&](NativeResult) { results += 100; });
  SocialSharing::SetOutbox(dataDir() + "/outbox");
  Texture2D image(5, 3, TextureFormat::RGB24);
  SocialSharing::Post(SocialNetwork::Facebook, "text", "", &image);
  RunFrames(1);
  EXPECT_EQ(results, 1);
  ASSERT_EQ(SocialSharing::posts().size(), 1u);
  const SocialPost& post = SocialSharing::posts()[0];
  EXPECT_EQ(post.network, SocialNetwork::Facebook);
  EXPECT_EQ(post.text, "text");
  EXPECT_EQ(post.imageWidth, 5);
  EXPECT_EQ(post.imageHeight, 3);
  EXPECT_EQ(post.imageFormat, TextureFormat::RGB24);
  std::ifstream file(post.outboxFile, std::ios::binary);
  // The empty braces give a default-constructed iterator, which marks the end of the stream, so
  // the whole file is read. Binary mode keeps the PNG bytes unchanged for the comparison.
  std::vector<uint8_t> written((std::istreambuf_iterator<char>(file)), {});
  EXPECT_EQ(written, post.png);
  // Starts at 1 by 1, so a width of 5 can only come from decoding the written file.
  Texture2D back(1, 1);
  ASSERT_TRUE(back.LoadImage(written));
  EXPECT_EQ(back.width(), 5);
}

TEST_F(NativeTest, RateDialogCompletesWithTheScriptedButton) {
  int pressed = -1;
  auto sub = RateDialog::OnComplete([&](int b) { pressed = b; });
  RateDialog::SetNextButton(2);
  RateDialog::Show({"t", "m", "a", "b", "c"});
  // Show itself must not call the handler; -1 is the mark for no answer yet.
  EXPECT_EQ(pressed, -1);
  RunFrames(1);
  EXPECT_EQ(pressed, 2);
  ASSERT_EQ(RateDialog::shown().size(), 1u);
  EXPECT_EQ(RateDialog::shown()[0].thirdButton, "c");
}

TEST_F(NativeTest, AnalyticsKeepsEventsAndWritesOneJsonLineEach) {
  // The rejected event leaves no trace: events() below counts just the two accepted ones.
  EXPECT_EQ(Analytics::CustomEvent("", {}), AnalyticsResult::InvalidData);
  std::string file = dataDir() + "/analytics.jsonl";
  Analytics::SetLogFile(file);
  EXPECT_EQ(
      Analytics::CustomEvent("a", {{"i", int64_t{3}}, {"f", 2.0f}, {"b", true}, {"s", std::string("q\"")}}),
      AnalyticsResult::Ok);
  EXPECT_EQ(Analytics::CustomEvent("b", {}), AnalyticsResult::Ok);
  ASSERT_EQ(Analytics::events().size(), 2u);
  std::ifstream in(file);
  std::string line1, line2, line3;
  std::getline(in, line1);
  std::getline(in, line2);
  EXPECT_FALSE(std::getline(in, line3));
  // The entries keep the order in which they were passed, 2.0f is written as 2.0 and not as 2, and
  // the quote inside the string is escaped.
  EXPECT_EQ(line1, R"({"event":"a","entries":{"i":3,"f":2.0,"b":true,"s":"q\""}})");
  EXPECT_EQ(line2, R"({"event":"b","entries":{}})");
}

}  // namespace
}  // namespace trackway
