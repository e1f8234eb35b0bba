// The scene transition: a wait of 1.4 timer units, the additive load, the hidden root held for 1.2 units,
// then the overlay state 8 and the root shown; one transition at a time; and a root that never appears.
#include <gtest/gtest.h>

#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "flow/screens/scene_transition.h"
#include "platform/core/time.h"
#include "support/flow_support.h"
#include "support/game_fixture.h"
#include "ui/menu/panel_base.h"
#include "ui/menu/screen_panel.h"

namespace trackway::testing {
namespace {

class SceneTransitionTest : public GameFixture {
 protected:
  void SetUp() override {
    flow_ = MakeBareFlowManager();
    flow_->InGame = false;
    transition_ = Create("Transition")->AddComponent<SceneTransition>();
    auto err = LoadSceneText(R"({"objects": [{"id": 1, "name": "Menu",
      "components": [{"type": "ScreenPanel", "panelId": 0}]}]})");
    ASSERT_FALSE(err) << *err;
    // Two further scenes: one whose root carries a sub-panel, one with a plain root.
    SceneManager::RegisterScene("with_panel",
                                [](Scene&) { GameObject::Create("with_panel")->AddComponent<PanelBase>(); });
    SceneManager::RegisterScene("plain", [](Scene&) { GameObject::Create("plain"); });
    SceneManager::RegisterScene("rootless", [](Scene&) { GameObject::Create("other_name"); });
  }
  // Updates (one fixed step each) until the transition ends.
  int UpdatesUntilDone(int limit) {
    for (int n = 1; n <= limit; ++n) {
      RunFrames(1);
      if (!transition_->IsActive) return n;
    }
    return -1;
  }

  GameFlowManager* flow_ = nullptr;
  SceneTransition* transition_ = nullptr;
};

TEST_F(SceneTransitionTest, ThePanelSwitchComesAfterTheWaitAndTheHoldAndTheRootIsShown) {
  struct Case {
    const char* scene;
    bool panel;
  };
  for (const Case& c : {Case{"with_panel", true}, Case{"plain", false}}) {
    transition_->Begin(c.scene);
    ASSERT_TRUE(transition_->IsActive);
    // A second start during the transition is ignored, also with another scene.
    transition_->Begin("rootless");
    EXPECT_EQ(transition_->TargetScene, c.scene);
    RunFrames(1);
    // The wait counts one fixed step per update: 1.4 / 0.02, then the load; the hold 1.2 / 0.02 more.
    const int updates = UpdatesUntilDone(200);
    const int expected = 1 + 70 + 1 + 60;
    EXPECT_NEAR(updates + 1, expected, 2) << c.scene;
    GameObject* root = GameObject::Find(c.scene);
    ASSERT_TRUE(root) << c.scene;
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FALSE(transition_->SceneRoot);
    EXPECT_EQ(flow_->PendingPanel, GameFlowManager::kOverlayPanel);
    PanelBase* panel = root->GetComponent<PanelBase>();
    EXPECT_EQ(panel != nullptr, c.panel);
    EXPECT_TRUE(!panel || panel->visible);
    RunSeconds(2.0f);
    EXPECT_EQ(flow_->CurrentPanel, GameFlowManager::kOverlayPanel);
  }
}

TEST_F(SceneTransitionTest, NoTransitionStartsWhileALevelLoads) {
  auto* levels = Create("Levels")->AddComponent<LevelDatabase>();
  levels->LoadPhase = LevelDatabase::kLoadWaiting;
  transition_->Begin("plain");
  EXPECT_FALSE(transition_->IsActive);
}

TEST_F(SceneTransitionTest, ARootThatNeverAppearsIsGivenUpAfterThirtySeconds) {
  transition_->Begin("rootless");
  // Within the timeout the transition keeps looking.
  RunSeconds(25.0f);
  EXPECT_TRUE(transition_->IsActive);
  EXPECT_TRUE(transition_->LoadStarted);
  RunSeconds(10.0f);
  EXPECT_FALSE(transition_->IsActive);
  EXPECT_EQ(log().Count(LogType::Error, "did not appear"), 1);
  // The menu comes back, and the next transition is not blocked.
  RunSeconds(2.0f);
  EXPECT_EQ(flow_->CurrentPanel, GameFlowManager::kMainMenuPanel);
  EXPECT_TRUE(flow_->FindPanel(GameFlowManager::kMainMenuPanel)->gameObject()->activeSelf());
  transition_->Begin("plain");
  EXPECT_TRUE(transition_->IsActive);
  EXPECT_GT(UpdatesUntilDone(200), 0);
  EXPECT_EQ(log().Count(LogType::Error, "did not appear"), 1);
}

}  // namespace
}  // namespace trackway::testing
