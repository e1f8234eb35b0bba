// The cloud key-value store and the leaderboard service stand-ins: limits, answers in a later frame, changes
// seen from another device only, and the leaderboard service's scripted results, delays and records.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/native/activity_spinner.h"
#include "platform/native/cloud_key_value_store.h"
#include "platform/native/game_center.h"
#include "support/scene_fixture.h"

namespace trackway {
namespace {

class NativeCloudTest : public testing::SceneFixture {
 protected:
  NativeCloudTest() : SceneFixture(kTestContent) { store()->SetFolder(shared_.path()); }
  static CloudKeyValueStore* store() { return CloudKeyValueStore::Instance(); }
  testing::TempDir shared_;
};

TEST_F(NativeCloudTest, TheStoreKeepsItsLimitsAndAnswersInALaterFrame) {
  struct Case {
    const char* what;
    std::string key;
    size_t valueBytes;
    bool stored;
  };
  const Case cases[] = {
      {"plain", "doc", 10, true},
      {"longest key", std::string(CloudKeyValueStore::kMaxKeyBytes, 'k'), 1, true},
      {"key too long", std::string(CloudKeyValueStore::kMaxKeyBytes + 1, 'k'), 1, false},
      {"empty key", "", 1, false},
      {"largest value", "big", CloudKeyValueStore::kMaxValueBytes, true},
      {"value too large", "huge", CloudKeyValueStore::kMaxValueBytes + 1, false},
      {"path-like key", "../../etc/x", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NativeResult r = store()->SetString(c.key, std::string(c.valueBytes, 'v'));
    EXPECT_EQ(r.succeeded, c.stored) << r.error;
    EXPECT_EQ(r.error.empty(), c.stored);
    EXPECT_EQ(store()->GetString(c.key).has_value(), c.stored);
  }
  // Every value stays inside the store's folder.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(shared_.path()))
    EXPECT_EQ(entry.path().parent_path(), std::filesystem::path(shared_.path()));

  std::vector<CloudKeyValueResult> answers;
  EventSubscription sub =
      CloudKeyValueStore::OnDataReceived([&](CloudKeyValueResult r) { answers.push_back(r); });
  store()->requestDelayFrames = 2;
  // A value that cannot be read (here over-size, put there by other means) is not an absent one.
  std::ofstream(store()->PathOf("big"), std::ios::binary)
      << std::string(CloudKeyValueStore::kMaxValueBytes + 1, 'v');
  store()->RequestDataForKey("doc");
  store()->RequestDataForKey("absent");
  store()->RequestDataForKey("big");
  RunFrames(1);
  EXPECT_TRUE(answers.empty());
  RunFrames(1);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].data, std::string(10, 'v'));
  EXPECT_FALSE(answers[0].error);
  EXPECT_TRUE(answers[1].error);
  EXPECT_TRUE(answers[1].absent);
  EXPECT_FALSE(answers[1].data);
  EXPECT_TRUE(answers[2].error);
  EXPECT_FALSE(answers[2].absent);
  EXPECT_FALSE(answers[2].data);
  EXPECT_FALSE(answers[2].errorText.empty());
  // A released handle hears nothing more.
  sub.reset();
  store()->RequestDataForKey("doc");
  RunFrames(3);
  EXPECT_EQ(answers.size(), 3u);
}

TEST_F(NativeCloudTest, OnlyAnotherDevicesWritesRaiseTheChangeEvent) {
  store()->SetString("doc", "mine");
  std::vector<std::vector<CloudKeyValueResult>> changes;
  EventSubscription sub =
      CloudKeyValueStore::OnStoreChanged([&](std::vector<CloudKeyValueResult> r) { changes.push_back(r); });
  RunFrames(2);
  EXPECT_TRUE(changes.empty());  // our own write

  CloudKeyValueStore other;
  other.SetFolder(shared_.path());
  ASSERT_TRUE(other.SetString("doc", "theirs").succeeded);
  ASSERT_TRUE(other.SetString("second", "also").succeeded);
  RunFrames(1);
  ASSERT_EQ(changes.size(), 1u);
  ASSERT_EQ(changes[0].size(), 2u);
  EXPECT_EQ(changes[0][0].key, "doc");
  EXPECT_EQ(changes[0][0].data, "theirs");
  EXPECT_EQ(changes[0][1].key, "second");
  RunFrames(2);
  EXPECT_EQ(changes.size(), 1u);  // seen once

  // Without polling, the explicit check sees it.
  store()->pollEveryFrame = false;
  ASSERT_TRUE(other.SetString("doc", "again").succeeded);
  RunFrames(2);
  EXPECT_EQ(changes.size(), 1u);
  store()->CheckForExternalChanges();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1][0].data, "again");
  // A handler that drops its own handle during the event is safe.
  EventSubscription self;
  int calls = 0;
  self = CloudKeyValueStore::OnStoreChanged([&](std::vector<CloudKeyValueResult>) {
    ++calls;
    self.reset();
  });
  ASSERT_TRUE(other.SetString("doc", "last").succeeded);
  store()->CheckForExternalChanges();
  store()->CheckForExternalChanges();
  EXPECT_EQ(calls, 1);
}

// The looks keep the folder open between them: a folder put in the place of the one they had open (removed
// and made again) is the one they read.
TEST_F(NativeCloudTest, AFolderMadeAgainInThePlaceOfTheSharedOneIsTheOneLookedAt) {
  testing::TempDir shared;
  const std::string folder = shared.file("cloud");
  std::filesystem::create_directories(folder);
  CloudKeyValueStore mine, other;
  mine.SetFolder(folder);
  std::vector<std::string> keys;
  const EventSubscription sub = mine.onStoreChanged.Subscribe([&](std::vector<CloudKeyValueResult> r) {
    for (const CloudKeyValueResult& c : r) keys.push_back(c.key);
  });
  other.SetFolder(folder);
  ASSERT_TRUE(other.SetString("before", "1").succeeded);
  mine.CheckForExternalChanges();
  EXPECT_EQ(keys, std::vector<std::string>{"before"});

  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  other.SetFolder(folder);
  ASSERT_TRUE(other.SetString("after", "2").succeeded);
  mine.CheckForExternalChanges();
  EXPECT_EQ(keys, (std::vector<std::string>{"before", "after"}));
}

TEST_F(NativeCloudTest, AValueTheFileHoldsAlreadyIsNotWrittenAgain) {
  // Each write replaces the key's file by a new one, so a file that keeps its inode was not written.
  auto inode = [&] {
    struct stat st {};
    return ::stat(store()->PathOf("doc").c_str(), &st) == 0 ? st.st_ino : 0;
  };
  ASSERT_TRUE(store()->SetString("doc", "v").succeeded);
  const auto first = inode();
  ASSERT_TRUE(store()->SetString("doc", "v").succeeded);
  EXPECT_EQ(inode(), first);
  EXPECT_EQ(store()->stores.size(), 2u);  // still a successful store
  // Another device's value in the file, not yet seen here: the same value as before is written again.
  CloudKeyValueStore other;
  other.SetFolder(shared_.path());
  ASSERT_TRUE(other.SetString("doc", "w").succeeded);
  ASSERT_TRUE(store()->SetString("doc", "v").succeeded);
  EXPECT_EQ(store()->GetString("doc"), "v");
}

TEST_F(NativeCloudTest, AStoreFolderMadeLaterIsSeenInTheNextFrame) {
  // The default folder under the data folder, which does not exist yet.
  store()->SetFolder("");
  const std::string folder = store()->folder();
  ASSERT_FALSE(std::filesystem::exists(folder));
  std::vector<CloudKeyValueResult> changes;
  EventSubscription sub = CloudKeyValueStore::OnStoreChanged(
      [&](std::vector<CloudKeyValueResult> r) { changes.insert(changes.end(), r.begin(), r.end()); });
  RunFrames(2);
  auto writeFromOther = [&](const std::string& value) {
    CloudKeyValueStore other;
    other.SetFolder(folder);
    ASSERT_TRUE(other.SetString("doc", value).succeeded);
  };
  writeFromOther("first");
  RunFrames(1);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].data, "first");
  // The folder goes and comes back with another value.
  std::filesystem::remove_all(folder);
  RunFrames(1);
  writeFromOther("second");
  RunFrames(1);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].data, "second");
  RunFrames(3);
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(NativeCloudTest, TheLeaderboardServiceScriptsResultsDelaysAndRecords) {
  GameCenterState& gc = *GameCenter::State();
  gc.eventDelayFrames = 3;
  std::vector<std::string> seen;
  auto s1 = GameCenter::OnSignInResult([&](NativeResult r) { seen.push_back(r.succeeded ? "in" : "out"); });
  auto s2 = GameCenter::OnAchievementsLoaded([&](NativeResult) { seen.push_back("achievements"); });
  auto s3 = GameCenter::OnScoresLoaded(
      [&](NativeResult r) { seen.push_back(r.succeeded ? "scores" : "no scores"); });
  GameCenter::Initialise();
  GameCenter::Initialise();  // only the first request of a run acts
  EXPECT_EQ(gc.initialiseRequests, 2);
  RunFrames(2);
  EXPECT_TRUE(seen.empty());
  RunFrames(1);
  EXPECT_EQ(seen, std::vector<std::string>{"in"});
  RunFrames(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"in", "achievements"}));

  gc.serverLeaderboards["lb"].scores[{game_center::kAllTime, game_center::kFriends}] = {
      {1, {"p1", 500, 1}}, {2, {"p2", 400, 2}}, {150, {"p3", 1, 150}}};
  GameCenter::ScriptResult(GameCenterCall::LoadScores, NativeResult::Failure("offline"));
  GameCenter::LoadScores("lb", 1, 100, game_center::kAllTime, game_center::kFriends);
  GameCenter::LoadScores("lb", 1, 100, game_center::kAllTime, game_center::kFriends);
  RunFrames(3);
  EXPECT_EQ(seen.back(), "scores");
  EXPECT_EQ(seen[seen.size() - 2], "no scores");
  EXPECT_EQ(GameCenter::GetLeaderboard("lb").GetScores(game_center::kAllTime, game_center::kFriends).size(),
            2u);
  EXPECT_THROW(GameCenter::PlayerById("p1"), GameCenterUnknownPlayer);

  GameCenter::ReportScore(77, "lb", 0);
  GameCenter::ShowLeaderboard("lb", game_center::kAllTime);
  ASSERT_EQ(gc.scoreReports.size(), 1u);
  EXPECT_EQ(gc.scoreReports[0].value, 77);
  ASSERT_EQ(gc.views.size(), 1u);
  EXPECT_EQ(gc.views[0].leaderboardId, "lb");

  // The spinner's shows and hides carry their real times.
  ActivitySpinner::Show();
  RunSeconds(0.5f);
  ActivitySpinner::Hide();
  const auto changes = ActivitySpinner::changes();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_TRUE(changes[0].shown);
  EXPECT_FALSE(changes[1].shown);
  EXPECT_NEAR(changes[1].realTime - changes[0].realTime, 0.5f, 0.05f);
}

}  // namespace
}  // namespace trackway
