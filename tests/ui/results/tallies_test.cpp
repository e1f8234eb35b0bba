// The results tallies: the medal tally of item levels, the distance tally and the objective tally; what they
// pay, once per run, and how they count it up.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flow/run_fixture.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_mesh.h"
#include "progress/level_progress_record.h"
#include "progress/player_progress.h"
#include "ui/results/distance_medal_tally.h"
#include "ui/results/medal_tally.h"
#include "ui/results/results_tally.h"

namespace trackway::testing {
namespace {

// A tally object (inactive until the test starts it) with its bars, three medals, the needle, four wheels,
// the first medal's button, the sounds and the award labels; the player's progress and the analytics.
std::string TallyObjects(const std::string& type) {
  return fmt::format(R"(,
  {{"id": 50, "name": "Progress", "components": [{{"type": "PlayerProgress"}}, {{"type": "AnalyticsEvents"}}]}},
  {{"id": 20, "name": "Tally", "active": false, "components": [{{"type": "{0}",
    "runBar": {{"ref": 21, "type": "Transform"}}, "bestBar": {{"ref": 22, "type": "Transform"}},
    "medals": [{{"reachedObject": {{"ref": 23}}, "valueObject": {{"ref": 26}}, "valueText": {{"ref": 26, "type": "TextMesh"}}}},
               {{"reachedObject": {{"ref": 24}}, "valueObject": {{"ref": 27}}, "valueText": {{"ref": 27, "type": "TextMesh"}}}},
               {{"reachedObject": {{"ref": 25}}, "valueObject": {{"ref": 28}}, "valueText": {{"ref": 28, "type": "TextMesh"}}}}],
    "needle": {{"ref": 29, "type": "Transform"}}, "hiddenOnStart": {{"ref": 30, "type": "Transform"}},
    "wheels": [{{"ref": 31, "type": "Transform"}}, {{"ref": 32, "type": "Transform"}}, {{"ref": 33, "type": "Transform"}}, {{"ref": 34, "type": "Transform"}}],
    "firstMedalButton": {{"ref": 35, "type": "Button"}}, "firstMedalObject": {{"ref": 36}},
    "tickSound": {{"ref": 37, "type": "AudioSource"}}, "coinSound": {{"ref": 38, "type": "AudioSource"}},
    "finishSound": {{"ref": 39, "type": "AudioSource"}},
    "firstAwardLabel": {{"ref": 40, "type": "AwardLabel"}}, "secondAwardLabel": {{"ref": 41, "type": "AwardLabel"}},
    "thirdAwardLabel": {{"ref": 42, "type": "AwardLabel"}}}}]}},
  {{"id": 21, "name": "RunBar", "parent": 20}}, {{"id": 22, "name": "BestBar", "parent": 20}},
  {{"id": 23, "name": "Won0", "parent": 20}}, {{"id": 24, "name": "Won1", "parent": 20}}, {{"id": 25, "name": "Won2", "parent": 20}},
  {{"id": 26, "name": "Open0", "parent": 20, "components": [{{"type": "TextMesh"}}]}},
  {{"id": 27, "name": "Open1", "parent": 20, "components": [{{"type": "TextMesh"}}]}},
  {{"id": 28, "name": "Open2", "parent": 20, "components": [{{"type": "TextMesh"}}]}},
  {{"id": 29, "name": "Needle", "parent": 20}}, {{"id": 30, "name": "Hidden", "parent": 20}},
  {{"id": 31, "name": "W0", "parent": 20}}, {{"id": 32, "name": "W1", "parent": 20}}, {{"id": 33, "name": "W2", "parent": 20}},
  {{"id": 34, "name": "W3", "parent": 20}},
  {{"id": 35, "name": "MedalButton", "parent": 20, "components": [{{"type": "Button"}}]}},
  {{"id": 36, "name": "FirstMedal", "parent": 20}},
  {{"id": 37, "name": "Tick", "parent": 20, "components": [{{"type": "AudioSource", "clip": {{"resource": "track/sounds/effect"}}, "loop": true, "playOnAwake": false}}]}},
  {{"id": 38, "name": "Coin", "parent": 20, "components": [{{"type": "AudioSource", "clip": {{"resource": "track/sounds/effect"}}, "loop": true, "playOnAwake": false}}]}},
  {{"id": 39, "name": "Finish", "parent": 20, "components": [{{"type": "AudioSource", "clip": {{"resource": "track/sounds/effect"}}, "playOnAwake": false}}]}},
  {{"id": 40, "name": "Label0", "parent": 20, "components": [{{"type": "Text"}}, {{"type": "AwardLabel", "label": {{"ref": 40, "type": "Text"}}}}]}},
  {{"id": 41, "name": "Label1", "parent": 20, "components": [{{"type": "Text"}}, {{"type": "AwardLabel", "label": {{"ref": 41, "type": "Text"}}}}]}},
  {{"id": 42, "name": "Label2", "parent": 20, "components": [{{"type": "Text"}}, {{"type": "AwardLabel", "label": {{"ref": 42, "type": "Text"}}}}]}})",
                     type);
}

constexpr const char* kObjectiveTally = R"(,
  {"id": 50, "name": "Progress", "components": [{"type": "PlayerProgress"}, {"type": "AnalyticsEvents"}]},
  {"id": 20, "name": "Tally", "active": false, "components": [{"type": "ResultsTally",
    "countText": {"ref": 21, "type": "Text"}, "creditsText": {"ref": 22, "type": "Text"},
    "stageText": {"ref": 23, "type": "Text"}, "completeObject": {"ref": 24}}]},
  {"id": 21, "name": "Count", "parent": 20, "components": [{"type": "Text"}]},
  {"id": 22, "name": "Credits", "parent": 20, "components": [{"type": "Text"}]},
  {"id": 23, "name": "Stage", "parent": 20, "components": [{"type": "Text"}]},
  {"id": 24, "name": "Complete", "parent": 20})";

class TalliesTest : public RunFixture {
 protected:
  void Load(const std::string& level, const std::string& objects) {
    LoadCatalogue(R"([{"Name": "n1", "DisplayName": "Normal One"}, {"Name": "d1", "DistanceLevel": true}])",
                  R"([{"Name": "o2", "Kind": 2}])");
    LoadRunLevel(kLongLine, false, objects);
    RunFrames(1);
    if (level == "o2") {
      auto o2 = db()->FindObjectiveLevel("o2");
      if (!o2->Record) o2->Record = std::make_shared<LevelProgressRecord>();
      db()->SetCurrentLevel(o2);
      GameFlowManager::Instance()->SetCurrentLevelName("o2");
      stats()->BeginLevel(o2->Record);
    } else {
      Play(level);
    }
    progress()->SetCoins(100);
    progress()->SetCredits(50);
    events_ = Analytics::events().size();
  }
  PlayerProgress* progress() { return PlayerProgress::Instance(); }
  GameObject* Tally() { return FindAny("Tally"); }
  void ShowResults() {
    Tally()->SetActive(false);
    Tally()->SetActive(true);
    RunFrames(1);
  }
  size_t EventsSent() const { return Analytics::events().size() - events_; }
  static GameObject* FindAny(const std::string& name) {
    for (int s = 0; s < SceneManager::sceneCount(); ++s)
      for (GameObject* root : SceneManager::GetSceneAt(s)->GetRootGameObjects()) {
        if (root->name() == name) return root;
        for (Transform* t : root->GetComponentsInChildren<Transform>(true))
          if (t->gameObject()->name() == name) return t->gameObject();
      }
    return nullptr;
  }
  static bool Active(const char* name) { return FindAny(name)->activeSelf(); }
  // The digits the wheels show, ones first.
  std::vector<int> Wheels() {
    std::vector<int> out;
    for (const char* w : {"W0", "W1", "W2", "W3"}) {
      const Quaternion q = FindAny(w)->transform()->localRotation();
      int best = -1;
      for (int d = 0; d < 10; ++d)
        if (Quaternion::Angle(q, Quaternion::Euler(36.0f * static_cast<float>(d), 0.0f, 0.0f)) < 0.5f)
          best = d;
      out.push_back(best);
    }
    return out;
  }
  size_t events_ = 0;
};

// Target 20, 12 items, a best of 5: thresholds 5, 10, 15 and 20. The first medal was won before (shown at
// once, unpaid), the second is won now (200 coins paid at start, one analytics event), the third stays open.
// The count lights the second medal; the roll ends with the wheels on the award. Showing the result screen
// again pays nothing; a restart pays the next finish.
TEST_F(TalliesTest, TheMedalTallyPaysNewlyReachedMedalsOncePerRun) {
  Load("n1", TallyObjects("MedalTally"));
  stats()->SetDefaultTarget(20);
  stats()->SetItemCount(12);
  stats()->SetPreviousBestCount(5.0f);
  ShowResults();
  auto* tally = Tally()->GetComponent<MedalTally>();
  EXPECT_EQ(tally->award, 200);
  EXPECT_EQ(progress()->GetCoins(), 300);
  // Saved at once: a fresh load of the progress reads the paid balance.
  progress()->SetCoins(0);
  progress()->Load();
  EXPECT_EQ(progress()->GetCoins(), 300);
  EXPECT_EQ(EventsSent(), 1u);
  EXPECT_EQ(stats()->ExtraValue(), 200);
  EXPECT_TRUE(Active("Won0")) << "won before";
  EXPECT_FALSE(Active("Won1")) << "lights during the count";
  EXPECT_EQ(FindAny("Open2")->GetComponent<TextMesh>()->text(), "15");
  EXPECT_EQ(FindAny("Label0")->GetComponent<Text>()->text(), "+100");
  EXPECT_TRUE(Active("FirstMedal"));
  EXPECT_FALSE(Active("Hidden"));
  EXPECT_NEAR(FindAny("BestBar")->transform()->localScale().y, 0.25f, 1e-6f);
  EXPECT_EQ(FindAny("RunBar")->transform()->localScale().y, 0.0f);
  EXPECT_NEAR(FindAny("Needle")->transform()->localEulerAngles().z, 0.25f * 170.0f, 1e-3f);

  ASSERT_TRUE(RunUntil([&] { return Active("Won1"); }, 6.0f));
  EXPECT_EQ(tally->state, TallyBase::kPause) << "the count pauses at a medal";
  EXPECT_EQ(FindAny("Label1")->GetComponent<Text>()->text(), "+200");
  ASSERT_TRUE(RunUntil([&] { return tally->state == TallyBase::kIdle; }, 8.0f));
  EXPECT_FALSE(Active("Won2"));
  EXPECT_NEAR(FindAny("RunBar")->transform()->localScale().y, 0.6f, 1e-3f);
  EXPECT_EQ(Wheels(), (std::vector<int>{0, 0, 2, 0}));

  ShowResults();
  EXPECT_EQ(progress()->GetCoins(), 300) << "shown again: paid already";
  EXPECT_EQ(EventsSent(), 1u);
  stats()->ResetForRun();
  stats()->SetItemCount(12);
  ShowResults();
  EXPECT_EQ(progress()->GetCoins(), 500) << "the restarted run's finish";
  EXPECT_EQ(EventsSent(), 2u);
}

// skipCredit keeps the balance (and clears itself); no items and no target give no NaN, leave the bar, the
// needle and the medals as set at start and end the count at once.
TEST_F(TalliesTest, SkipCreditAndAnEmptyRunPayNothing) {
  Load("n1", TallyObjects("MedalTally"));
  stats()->SetDefaultTarget(20);
  stats()->SetItemCount(20);
  auto* tally = Tally()->GetComponent<MedalTally>();
  tally->SetSkipCredit(true);
  tally->SetSkipCredit(false);
  ShowResults();
  EXPECT_EQ(tally->award, 600);
  EXPECT_FALSE(tally->skipCredit);
  EXPECT_EQ(progress()->GetCoins(), 100);

  stats()->ResetForRun();
  stats()->SetDefaultTarget(0);
  stats()->SetPreviousBestCount(0.0f);
  ShowResults();
  EXPECT_EQ(tally->itemFraction, 0.0f);
  EXPECT_FALSE(std::isnan(tally->speed));
  EXPECT_EQ(tally->award, 0);
  RunSeconds(1.2f);
  EXPECT_EQ(tally->state, TallyBase::kRoll) << "the count ended on its first update";
  EXPECT_EQ(FindAny("RunBar")->transform()->localScale().y, 0.0f);
  EXPECT_EQ(FindAny("Needle")->transform()->localEulerAngles().z, 0.0f);
  RunSeconds(1.5f);
  EXPECT_EQ(tally->state, TallyBase::kRoll) << "an award of 0 rests in the roll";
  EXPECT_EQ(Wheels(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(progress()->GetCoins(), 100);

  // A level scene started directly counts its test items without adding to the lifetime statistics.
  GameFlowManager::Instance()->LevelSceneLoaded = true;
  const int lifetime = progress()->GetItemsCollected();
  stats()->ResetForRun();
  ShowResults();
  EXPECT_EQ(tally->itemCount, 10);
  EXPECT_EQ(stats()->DefaultTarget(), 50);
  EXPECT_EQ(progress()->GetItemsCollected(), lifetime);
}

// A distance of 3200 against thresholds 400, 1500 and 3000: all three medals, 200 + 400 + 800 coins.
TEST_F(TalliesTest, TheDistanceTallyPaysTwoFourAndEightHundred) {
  Load("d1", TallyObjects("MedalTallyFixedStep"));
  stats()->SetScore(3200.0f);
  stats()->SetPreviousBestDistance(450.0f);
  ShowResults();
  auto* tally = Tally()->GetComponent<MedalTallyFixedStep>();
  EXPECT_EQ(tally->award, 400 + 800) << "the first medal was reached before";
  EXPECT_EQ(progress()->GetCoins(), 1300);
  EXPECT_TRUE(Active("Won0"));
  ASSERT_TRUE(RunUntil([&] { return Active("Won2"); }, 8.0f));
  ASSERT_TRUE(RunUntil([&] { return tally->state == TallyBase::kRoll && tally->countTime >= 1.0f; }, 8.0f));
  RunFrames(2);
  EXPECT_EQ(Wheels(), (std::vector<int>{0, 0, 2, 1}));

  stats()->ResetForRun();
  stats()->SetPreviousBestDistance(0.0f);
  ShowResults();
  EXPECT_EQ(tally->award, 200 + 400 + 800);

  // A medal won before is marked by its own flag: a run past 99999 does not light it again.
  stats()->ResetForRun();
  stats()->SetScore(120000.0f);
  stats()->SetPreviousBestDistance(450.0f);
  ShowResults();
  tally->SetFast(true);
  ASSERT_TRUE(RunUntil([&] { return tally->state == TallyBase::kRoll; }, 8.0f));
  EXPECT_FALSE(tally->passed[0]);
  EXPECT_TRUE(tally->passed[1]);
}

// Objective type 2 with 3 items, completed at stage 1: 3 x 3 x 20 + 2 x 1000 = 2180 credits, counted up in
// 2.5 s; ended by a wreck only the objective's 180.
TEST_F(TalliesTest, TheObjectiveTallyPaysItsCreditsAndTheCompletionBonus) {
  Load("o2", kObjectiveTally);
  db()->CurrentLevel()->Record->Stage = 1;
  stats()->SetItemCount(3);
  ShowResults();
  auto* tally = Tally()->GetComponent<ResultsTally>();
  EXPECT_EQ(tally->credits, 2180.0f);
  EXPECT_EQ(progress()->GetCredits(), 50 + 2180);
  progress()->SetCredits(0);
  progress()->Load();
  EXPECT_EQ(progress()->GetCredits(), 50 + 2180) << "saved at once";
  EXPECT_TRUE(Active("Complete"));
  EXPECT_EQ(FindAny("Stage")->GetComponent<Text>()->text(), "2");
  EXPECT_EQ(FindAny("Credits")->GetComponent<Text>()->text(), "");
  RunSeconds(0.75f + 1.5f);
  const int midway = std::stoi(FindAny("Credits")->GetComponent<Text>()->text());
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 2180);
  RunSeconds(1.2f);
  EXPECT_EQ(FindAny("Credits")->GetComponent<Text>()->text(), "2180");
  EXPECT_EQ(tally->state, TallyBase::kRoll);

  stats()->ResetForRun();
  stats()->SetItemCount(3);
  craft()->CraftState = CraftController::kWrecked;
  ShowResults();
  EXPECT_EQ(tally->credits, 180.0f);
  EXPECT_FALSE(Active("Complete"));
  EXPECT_EQ(ResultsTally::CreditsFor(0, 4), 80.0f);
  EXPECT_FLOAT_EQ(ResultsTally::CreditsFor(1, 100), 90.0f);
  EXPECT_EQ(ResultsTally::CreditsFor(7, 100), 0.0f);
}

}  // namespace
}  // namespace trackway::testing
