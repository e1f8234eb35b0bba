/*
 * Checks how the level map turns saved progress into nodes along a spline, which level becomes
 * current, how far the rig may scroll, and what a node shows and does when selected. Tests hand
 * Load a callback that sets up the progress the map starts from, then read the builder, the rig
 * and the nodes. State changed after loading reaches them through a further builder call: Build,
 * UpdateScrollLimit or SetupAllNodes. Nodes are looked up by level name.
 */
#include <gtest/gtest.h>

#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "platform/ui/text_mesh.h"
#include "ui/hud/tutorial_trigger.h"
#include "ui/map/level_map_fixture.h"
#include "ui/map/node_connector.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

class LevelPathBuilderTest : public LevelMapFixture {};

TEST_F(LevelPathBuilderTest, NodesSitAtTheirSlotCentresAndTheLastOpenLevelIsCurrent) {
  Load(MapScene(), [&] { UnlockFirst(3); });
  ASSERT_TRUE(builder()->built);
  ASSERT_EQ(builder()->NodeCount(), 4);
  // Slots of 10, 14, 10 and 10 from offset 5 with gaps of 2: centres at 10, 24, 38 and 50.
  const struct {
    const char* level;
    float z;
    int index;
  } expected[] = {{"m0", 10, 1}, {"m1", 24, 2}, {"m2", 38, 3}, {"m3", 50, 4}};
  // Level names count from 0 while index counts from 1. The node's own position and its transform
  // are held to the same centre, so the two cannot drift apart.
  for (const auto& e : expected) {
    LevelMapNode* n = node(e.level);
    ASSERT_TRUE(n) << e.level;
    EXPECT_NEAR(n->position.z, e.z, 1e-3f) << e.level;
    EXPECT_NEAR(n->transform()->position().z, e.z, 1e-3f) << e.level;
    EXPECT_EQ(n->index, e.index) << e.level;
  }
  EXPECT_TRUE(GameObject::Find("0_Meadow"));
  // Each connector stretches to the next node's; the last one is hidden.
  NodeConnector* first = node("m0")->GetComponentInChildren<NodeConnector>(true);
  // The length is the distance between the two centres: 24 - 10 = 14.
  EXPECT_NEAR(first->transform()->localScale().y, 14.0f, 1e-3f);
  EXPECT_FALSE(node("m3")->GetComponentInChildren<NodeConnector>(true)->gameObject()->activeSelf());
  // Levels 1-3 open and 4 locked, nothing saved: level 3 is current and its position selected.
  ASSERT_TRUE(builder()->currentLevel);
  EXPECT_EQ(builder()->currentLevel->Name, "m2");
  EXPECT_NEAR(builder()->selectedPosition.z, 38.0f, 1e-3f);
}

TEST_F(LevelPathBuilderTest, ASavedLastLevelIsCurrentAndAnUnknownOneLeavesItAsItWas) {
  Load(MapScene(), [&] {
    UnlockFirst(3);
    GameState::Save<std::string>("m1", flow_config::kLastLevelKey);
  });
  ASSERT_TRUE(builder()->currentLevel);
  EXPECT_EQ(builder()->currentLevel->Name, "m1");

  // m1 has to be current before this rebuild. A fallback to the last open level would give m2, so
  // finding m1 again proves that an unknown name keeps the earlier choice.
  GameState::Save<std::string>("elsewhere", flow_config::kLastLevelKey);
  builder()->Build();
  EXPECT_EQ(builder()->currentLevel->Name, "m1");
  // The value that stands for no level counts as none: the last open level again.
  GameState::Save<std::string>(ui_config::map::kNoLastLevel, flow_config::kLastLevelKey);
  builder()->Build();
  EXPECT_EQ(builder()->currentLevel->Name, "m2");
}

TEST_F(LevelPathBuilderTest, TheScrollLimitStopsBeforeTheFirstDistanceLevelNotYetDone) {
  Load(MapScene(), [&] { UnlockFirst(1); });
  // m1 (distance, best 0, next locked) is the frontier: the limit sits just before its node at 24 / 200.
  EXPECT_NEAR(rig()->scrollLimit, 24.0f / 200.0f - 0.01f, 1e-4f);
  // 1500 is the first distance that counts as done, and the limit then returns to its default. At
  // 1499 it drops back to 0.12 - 0.01 = 0.11, so the update works in both directions.
  record("m1").BestDistance = 1500;
  builder()->UpdateScrollLimit();
  EXPECT_FLOAT_EQ(rig()->scrollLimit, MapScroller::kDefaultScrollLimit);
  record("m1").BestDistance = 1499;
  builder()->UpdateScrollLimit();
  EXPECT_NEAR(rig()->scrollLimit, 24.0f / 200.0f - 0.01f, 1e-4f);
}

TEST_F(LevelPathBuilderTest, SelectingANodeBeforeTheFirstBuildFailsWithALogLine) {
  MakeBareFlowManager();
  // No frame runs between loading and the first selection, so the nodes are not laid out yet. The
  // two frames further down give the builder its chance.
  auto err = LoadSceneText(MapScene());
  ASSERT_FALSE(err) << *err;
  EXPECT_FALSE(builder()->SelectNode(levels()->FindLevel("m0")));
  EXPECT_TRUE(log().Contains("before the nodes are laid out"));
  RunFrames(2);
  EXPECT_TRUE(builder()->SelectNode(levels()->FindLevel("m0")));
  EXPECT_FALSE(builder()->SelectNode(levels()->FindLevel("n0")));  // another group: no node
}

TEST_F(LevelPathBuilderTest, ARefreshedSplineLaysTheNodesOutAgain) {
  Load(MapScene(), [&] { UnlockFirst(1); });
  TrackSpline* path = GameObject::Find("Path")->GetComponent<TrackSpline>();
  path->ControlPoints = {Vector3(10, 0, 0), Vector3(10, 0, 200)};
  // Refresh alone has to trigger the new layout, as Build is not called here. The count of 4 shows
  // that the second layout replaces the nodes instead of adding to them.
  path->Refresh();
  ASSERT_TRUE(node("m0"));
  EXPECT_NEAR(node("m0")->position.x, 10.0f, 1e-3f);
  EXPECT_EQ(builder()->NodeCount(), 4);
}

// ---- the nodes ----

class LevelMapNodeTest : public LevelMapFixture {
 protected:
  // The child must exist and carry a TextMesh, because neither lookup is checked before use.
  std::string Text(LevelMapNode* n, const char* child) {
    return n->transform()->Find(child)->GetComponent<TextMesh>()->text();
  }
};

TEST_F(LevelMapNodeTest, MetersShowTheBestAgainstTheTargetOrTheDistance) {
  Load(MapScene(), [&] {
    UnlockFirst(3);
    record("m0").BestCount = 4;
    record("m0").BestTarget = 10;
    record("m1").BestDistance = 2250;
    record("m2").BestCount = 3;
    record("m2").BestTarget = 0;  // no target: the meter stays empty
  });
  EXPECT_FLOAT_EQ(node("m0")->meterValue, 0.4f);
  EXPECT_EQ(Text(node("m0"), "Best"), "4/10");
  // This level is given no target, and 2250 m fills half of its meter.
  EXPECT_FLOAT_EQ(node("m1")->meterValue, 0.5f);
  EXPECT_EQ(Text(node("m1"), "Best"), "2250 m");
  EXPECT_FLOAT_EQ(node("m2")->meterValue, 0.0f);
  EXPECT_EQ(Text(node("m3"), "Best"), "");
  EXPECT_FLOAT_EQ(node("m3")->meterValue, 0.0f);
  EXPECT_EQ(Text(node("m0"), "Name"), "MEADOW");
}

TEST_F(LevelMapNodeTest, ALockedDistanceLevelShowsHowMuchOfItsRequirementIsPaid) {
  Load(MapScene(), [&] { UnlockFirst(1); });
  struct Case {
    int paid;
    float previousBest;
    const char* text;
    bool ready;
  };
  // Opening takes both the full payment and a best above 0 on the level before. 500 paid with no
  // best is not ready, and its text stops at 300/300.
  for (const Case c :
       {Case{120, 0, "120/300", false}, Case{500, 0, "300/300", false}, Case{500, 5, "", true}}) {
    record("m0").BestCount = c.previousBest;
    map()->paidTotal = c.paid;
    builder()->SetupAllNodes();
    LevelMapNode* n = node("m1");
    // Unlike the text, remaining is not clamped: 500 paid leaves 300 - 500 = -200.
    EXPECT_EQ(n->remaining, 300 - c.paid) << c.paid;
    EXPECT_EQ(n->readyToOpen, c.ready) << c.paid;
    if (!c.ready) {
      EXPECT_EQ(Text(n, "Requirement"), c.text) << c.paid;
    }
    EXPECT_TRUE(n->requirementPlate->activeSelf());
  }
}

TEST_F(LevelMapNodeTest, ASecondSelectionStartsTheLevelUnlessALoadRuns) {
  Load(MapScene(), [&] { UnlockFirst(3); });
  LevelMapNode* n = node("m0");
  n->Select(true);
  EXPECT_TRUE(n->selected);
  EXPECT_EQ(Text(n, "Name"), "1. MEADOW");
  EXPECT_FALSE(levels()->IsLoading());
  // The refused call must leave the node selected, since the next one starts the level without
  // selecting it again.
  levels()->LoadPhase = LevelDatabase::kLoadWaiting;  // a load runs: the second selection does nothing
  n->Select(true);
  EXPECT_FALSE(levels()->CurrentLevel());
  levels()->LoadPhase = LevelDatabase::kLoadIdle;
  n->Select(true);
  ASSERT_TRUE(levels()->CurrentLevel());
  EXPECT_EQ(levels()->CurrentLevel()->Name, "m0");
}

TEST_F(LevelMapNodeTest, ALockedOrdinaryLevelShowsItsHintInsteadOfStarting) {
  // The fragment opens with a comma because it continues the scene's list of objects.
  auto* screen = R"(,
    {"id": 90, "name": "Messages", "components": [{"type": "MessageScreen"}]})";
  Load(MapScene(screen), [&] { UnlockFirst(3); });
  LevelMapNode* n = node("m3");
  n->Select(true);
  n->Select(true);
  EXPECT_FALSE(levels()->CurrentLevel());
  EXPECT_FALSE(levels()->IsLoading());
  EXPECT_EQ(n->lockedHint->textKey, ui_config::map::kLockedHintKey);
}

TEST_F(LevelMapNodeTest, SelectingAReadyNodeOpensTheFirstLockedLevelWithItsEffect) {
  Load(MapScene(), [&] {
    UnlockFirst(1);
    record("m0").BestCount = 5;
  });
  // Exactly the requirement is enough: 300 - 300 leaves 0, and m0 already has a best.
  map()->paidTotal = 300;
  builder()->SetupAllNodes();
  LevelMapNode* n = node("m1");
  ASSERT_TRUE(n->readyToOpen);
  // One selection opens a ready node, whereas an open level needs a second one to start.
  n->Select(true);
  EXPECT_TRUE(record("m1").Unlocked);
  EXPECT_EQ(record("m1").BestCount, 0.0f);  // no seeded bests
  EXPECT_EQ(builder()->currentLevel->Name, "m1");
  EXPECT_TRUE(n->unlockEffect->activeSelf());
  // The two checks bracket the effect's end between about 2.4 and 2.6 seconds after the selection.
  RunSeconds(2.4f);
  EXPECT_TRUE(n->unlockEffect->activeSelf());
  RunSeconds(0.2f);
  EXPECT_FALSE(n->unlockEffect->activeSelf());
}

}  // namespace
}  // namespace trackway::testing
