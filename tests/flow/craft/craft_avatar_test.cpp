#include "flow/craft/craft_avatar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "flow/flow_config.h"
#include "flow/level_fixture.h"
#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/anim/animator.h"
#include "storage/save_kit.h"
#include "support/flow_support.h"
#include "support/test_folders.h"

namespace trackway::testing {
namespace {

namespace fs = std::filesystem;

// A content folder that shows the game's own content (through links) with a folder of shipped recordings
// that the test can add to.
class RecordingContent {
 protected:
  RecordingContent() {
    const fs::path game = GameContentDir();
    const fs::path root = content_.path();
    auto linkAllBut = [](const fs::path& from, const fs::path& to, const std::string& except) {
      fs::create_directories(to);
      for (const auto& entry : fs::directory_iterator(from))
        if (entry.path().filename() != except) fs::create_symlink(entry.path(), to / entry.path().filename());
    };
    linkAllBut(game, root, "resources");
    linkAllBut(game / "resources", root / "resources", "flow");
    linkAllBut(game / "resources" / "flow", root / "resources" / "flow", "recordings");
    linkAllBut(game / "resources" / "flow" / "recordings", recordings(), "");
  }
  fs::path recordings() const { return fs::path(content_.path()) / "resources" / "flow" / "recordings"; }
  // The record file the shipped recording of the avatar name is read from.
  fs::path RecordingFile(const std::string& avatarName) const {
    return fs::path(content_.path()) / "resources" / flow_config::RecordingResourceIdentifier(avatarName);
  }
  void Ship(const std::string& avatarName, const CraftAvatar::Recording& recording) const {
    SaveKit::Save(recording, RecordingFile(avatarName).string());
  }

  TempDir content_;
};

// 200 frames 0.05 s apart along +x at 30 units per second; drop A on 5 frames and drop B on 3, all beyond the
// lead (the leader starts 1.2 s in), left steering on frames 50 to 59.
CraftAvatar::Recording SyntheticRecording() {
  CraftAvatar::Recording recording;
  for (int i = 0; i < 200; ++i) {
    TransformState frame;
    frame.Position = Vector3(1.5f * static_cast<float>(i), 0.5f, 0.0f);
    frame.EffectFlagA = i == 40 || i == 50 || i == 60 || i == 80 || i == 100;
    frame.EffectFlagB = i == 30 || i == 70 || i == 110;
    frame.AnimatorBoolB = i >= 50 && i < 60;
    recording.Set(0.05f * static_cast<float>(i), frame);
  }
  return recording;
}

class CraftAvatarTest : protected RecordingContent, public LevelFixture {
 protected:
  CraftAvatarTest() : LevelFixture(content_.path()) {}

  // The flow manager in the game panel and a catalogue whose current level has the avatar name and a record.
  void MakeLevel(const std::string& avatarName, float lead = 0.0f) {
    auto* flow = MakeBareFlowManager();
    flow->CurrentPanel = GameFlowManager::kGamePanel;
    flow->InGame = true;
    flow->LevelSceneLoaded = false;
    auto* db = Create("Levels")->AddComponent<LevelDatabase>();
    level_ = std::make_shared<LevelDefinition>();
    level_->Name = "chase_test";
    level_->AvatarName = avatarName;
    level_->AvatarLead = lead;
    level_->Record = std::make_shared<LevelProgressRecord>();
    db->SetCurrentLevel(level_);
  }
  // Loads the level and begins its run at once.
  void LoadAndRun() {
    LoadLevel(kLongLine, false);
    stats()->BeginLevel(level_->Record);
    RunFrames(1);
    runner()->StartRun();
  }
  CraftAvatar* avatar() { return state()->Avatar.get(); }

  std::shared_ptr<LevelDefinition> level_;
};

TEST_F(CraftAvatarTest, ARecordingReplaysAheadDropsItsObjectsAndEndsWithTheMarker) {
  Ship("synthetic", SyntheticRecording());
  MakeLevel("synthetic");
  LoadAndRun();
  CraftAvatar* a = avatar();
  ASSERT_TRUE(a->Leader);
  EXPECT_TRUE(a->Leader->activeSelf());
  EXPECT_EQ(a->Leader->transform()->parent(), state()->transform());
  EXPECT_EQ(a->CountA, 5);
  EXPECT_EQ(a->CountB, 3);
  ASSERT_EQ(a->PoolA.size(), 5u);
  ASSERT_EQ(a->PoolB.size(), 3u);
  EXPECT_EQ(level_->Record->RecordTarget, 5);
  ASSERT_TRUE(a->Marker);
  EXPECT_EQ(a->Marker->transform()->position(), Vector3(1.5f * 199.0f, 0.5f, 0.0f));
  const std::vector<Ref<GameObject>> dropsA = a->PoolA;

  // The first flash (frame 30 at 1.5 s) goes 0.4 s after its drop.
  ASSERT_TRUE(RunUntil([&] { return a->PoolB.size() == 2u; }, 2.0f));
  GameObject* flash = nullptr;
  for (Transform* child : state()->transform()->children())
    if (child->gameObject()->activeSelf() && child->gameObject() != a->Leader.get() &&
        child->gameObject() != a->Marker.get() && child->gameObject()->name().find("LeaderFlash") == 0)
      flash = child->gameObject();
  ASSERT_NE(flash, nullptr);
  Ref<GameObject> flashRef(flash);
  RunSeconds(0.3f);
  EXPECT_TRUE(flashRef);
  RunSeconds(0.2f);
  EXPECT_FALSE(flashRef);

  // The leader shows the frame 1.2 s ahead of the run time.
  RunSeconds(0.5f);
  EXPECT_NEAR(a->LastKey, stats()->RunTime() + CraftAvatar::kDefaultLead, 0.1f);
  // It eases toward that frame from behind.
  const float leaderX = a->Leader->transform()->position().x;
  EXPECT_GT(leaderX, 30.0f * stats()->RunTime() + 15.0f);
  EXPECT_LT(leaderX, 30.0f * (stats()->RunTime() + CraftAvatar::kDefaultLead) + 2.0f);

  // Left steering is passed on while the run plays.
  ASSERT_TRUE(RunUntil([&] { return a->LastKey >= 2.55f; }, 3.0f));
  EXPECT_TRUE(a->LeaderAnimator->GetBool(flow_config::kRiderSteerLeftParam));

  // Every flag dropped one object: the collectibles stay on the track, the flashes are gone.
  ASSERT_TRUE(RunUntil([&] { return a->MarkerPlayed; }, 12.0f));
  EXPECT_TRUE(a->PoolA.empty());
  EXPECT_TRUE(a->PoolB.empty());
  for (const auto& drop : dropsA) {
    ASSERT_TRUE(drop);
    EXPECT_TRUE(drop->activeSelf());
    EXPECT_EQ(drop->transform()->parent(), state()->transform());
  }
  EXPECT_EQ(a->MadeA, 0);
  EXPECT_EQ(a->MadeB, 0);
  EXPECT_TRUE(a->MarkerAnimator->GetCurrentAnimatorStateInfo(0).IsName(flow_config::kAvatarMarkerEndState));

  // The leader shrinks away; the marker played once only.
  a->MarkerAnimator->Play(flow_config::kAvatarMarkerStartState, -1, 0.0f);
  RunSeconds(1.5f);
  EXPECT_LT(a->Leader->transform()->localScale().x, 0.01f);
  EXPECT_TRUE(a->MarkerAnimator->GetCurrentAnimatorStateInfo(0).IsName(flow_config::kAvatarMarkerStartState));

  // A restart refills the pools, shows the leader again and resets the marker.
  stats()->SetRunTime(0.0f);
  a->ResetState(false);
  EXPECT_EQ(a->PoolA.size(), 5u);
  EXPECT_EQ(a->PoolB.size(), 3u);
  EXPECT_EQ(a->LastKey, CraftAvatar::kNoKey);
  EXPECT_FALSE(a->MarkerPlayed);
  EXPECT_EQ(a->Leader->transform()->localScale(), Vector3::one());
  EXPECT_EQ(a->Leader->transform()->position(), Vector3(1.5f * 24.0f, 0.5f, 0.0f));
}

TEST_F(CraftAvatarTest, ARespawnShortensTheLeadUntilTheLeaderIsNearOrTenAttemptsAreUsed) {
  Ship("synthetic", SyntheticRecording());
  MakeLevel("synthetic");
  LoadAndRun();
  CraftAvatar* a = avatar();
  struct Case {
    Vector3 craft;
    float lead;  // the lead the respawn ends with
  };
  // At run time 2 the frame at lead l lies at 30 × (2 + l): the craft at x 60 is within 24 from lead 0.8 on
  // (the fifth step, 0.75); a craft far off the track never is, and the tenth step ends at 1.2 − 0.9.
  const Case cases[] = {{Vector3(60.0f, 0.5f, 0.0f), 0.75f}, {Vector3(60.0f, 0.5f, 500.0f), 0.3f}};
  for (const Case& c : cases) {
    stats()->SetRunTime(2.0f);
    craft()->transform()->setPosition(c.craft);
    a->ResetState(true);
    EXPECT_NEAR(a->Lead, c.lead, 1e-4f);
    EXPECT_GE(a->Lead, CraftAvatar::kDefaultLead - 0.9f - 1e-4f);
    const float key = a->Leader->transform()->position().x / 30.0f;
    EXPECT_NEAR(key, 2.0f + c.lead, 0.051f);
  }
}

TEST_F(CraftAvatarTest, WithoutARecordingTheLeaderStaysHiddenAndTheTargetIsLeftAlone) {
  // An absent recording, a damaged one and one without a frame at or after 0.
  { std::ofstream(RecordingFile("damaged"), std::ios::binary) << "not a record"; }
  CraftAvatar::Recording early;
  early.Set(-1.0f, TransformState{});
  early.Set(-0.5f, TransformState{});
  Ship("early", early);
  for (const char* name : {"absent", "damaged", "early"}) {
    SCOPED_TRACE(name);
    RestartEngine();
    MakeLevel(name);
    level_->Record->RecordTarget = 0;
    LoadAndRun();
    CraftAvatar* a = avatar();
    ASSERT_TRUE(a->Leader);
    EXPECT_FALSE(a->Leader->activeSelf());
    EXPECT_TRUE(a->Timeline.empty());
    EXPECT_TRUE(a->PoolA.empty());
    EXPECT_EQ(level_->Record->RecordTarget, 0);
    RunSeconds(0.5f);
    a->ResetState(true);
    // An empty pool drops nothing.
    a->Drop(CraftAvatar::kDropA);
    a->Drop(CraftAvatar::kDropB);
    EXPECT_EQ(a->MadeA, 0);
    EXPECT_EQ(a->MadeB, 0);
    stats()->EndRun(0.0f);
    EXPECT_EQ(level_->Record->RecordTarget, 0);
    EXPECT_EQ(level_->Record->BestTarget, 0);
  }
}

TEST_F(CraftAvatarTest, TheDemoCatalogueLevelPlaysItsShippedRecording) {
  SaveKitSettings resources(SaveKitLocation::Resources);
  LoadScene("demo_chase");
  RunFrames(1);
  LevelDatabase* db = LevelDatabase::Instance();
  ASSERT_NE(db, nullptr);
  LevelDatabase::LevelPtr level = db->FindLevel("demo_chase");
  ASSERT_TRUE(level);
  ASSERT_FALSE(level->AvatarName.empty());
  const std::string identifier = flow_config::RecordingResourceIdentifier(level->AvatarName);
  ASSERT_TRUE(SaveKit::ExistsWithSettings(identifier, resources));
  const auto shipped = SaveKit::LoadWithSettings<CraftAvatar::Recording>(identifier, resources);
  int flagsA = 0;
  for (const auto& [time, frame] : shipped) flagsA += frame.EffectFlagA && !frame.EffectFlagB ? 1 : 0;
  ASSERT_GT(flagsA, 0);

  // As the current level it shows the leader with a pool of one object per drop.
  db->SetCurrentLevel(level);
  CraftAvatar* a = avatar();
  ASSERT_TRUE(a);
  a->SetupAnimator();
  a->ShowModel(true);
  ASSERT_TRUE(a->Leader);
  EXPECT_TRUE(a->Leader->activeSelf());
  EXPECT_EQ(a->Timeline.size(), shipped.size());
  EXPECT_EQ(static_cast<int>(a->PoolA.size()), flagsA);
  EXPECT_EQ(level->Record->RecordTarget, flagsA);
}

}  // namespace
}  // namespace trackway::testing
