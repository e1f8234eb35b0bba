// The game booted from its start scenes in the shipped content: the flow manager, its panels, the music and
// the catalogue come up, and every level the catalogue can load hangs under a root named like it.
#include <gtest/gtest.h>

#include <filesystem>

#include "flow/audio/audio_manager.h"
#include "flow/flow_config.h"
#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "flow/screens/scene_transition.h"
#include "support/game_fixture.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

class BootFlowTest : public GameFixture {};

TEST_F(BootFlowTest, TheStartScenesBringUpTheFlowTheMusicAndTheCatalogue) {
  LoadScene(flow_config::kSceneNames[0]);
  LoadScene(ui_config::kLogoScene, LoadSceneMode::Additive);
  RunFrames(2);
  GameFlowManager* flow = GameFlowManager::Instance();
  ASSERT_TRUE(flow);
  EXPECT_FALSE(flow->InGame);
  EXPECT_TRUE(flow->Visibility);
  for (int id : {GameFlowManager::kIntroPanel, GameFlowManager::kMusicPanel, GameFlowManager::kMessagePanel,
                 GameFlowManager::kMoviePanel})
    EXPECT_TRUE(flow->FindPanel(id)) << id;
  // The main menu comes with the menu scene, which the logo loads as it leaves.
  EXPECT_FALSE(flow->FindPanel(GameFlowManager::kMainMenuPanel));
  EXPECT_TRUE(RunUntil([&] { return flow->FindPanel(GameFlowManager::kMainMenuPanel) != nullptr; }, 10.0f));
  EXPECT_TRUE(SceneTransition::Instance());
  AudioManager* audio = AudioManager::Instance();
  ASSERT_TRUE(audio);
  EXPECT_TRUE(audio->CurrentSource && audio->CurrentSource->isPlaying());
  ASSERT_TRUE(LevelDatabase::Instance());
  EXPECT_FALSE(LevelDatabase::Instance()->Levels.empty());
  EXPECT_EQ(log().Count(LogType::Error), 0);
  EXPECT_EQ(log().Count(LogType::Exception), 0);
}

// A data folder that refuses the boot's marks (folders in their place) still plays: the first start reaches
// the tutorial's run, and the boot mark's failure is one error line.
TEST_F(BootFlowTest, ABootWhoseMarksCannotBeSavedStillReachesTheFirstLevel) {
  for (const char* key : {flow_config::kBootKey, flow_config::kLastLevelKey, flow_config::kFirstLevelKey})
    std::filesystem::create_directories(dataDir() + "/" + key + "/blocked");
  LoadScene(flow_config::kSceneNames[0]);
  LoadScene(ui_config::kLogoScene, LoadSceneMode::Additive);
  GameFlowManager* flow = GameFlowManager::Instance();
  ASSERT_TRUE(flow);
  EXPECT_TRUE(RunUntil(
      [&] {
        return flow->CurrentPanel == GameFlowManager::kGamePanel &&
               flow->CurrentLevelName == flow_config::kBuiltinLevelA &&
               GameObject::Find(flow_config::kBuiltinLevelA);
      },
      30.0f));
  EXPECT_EQ(log().Count(LogType::Error, flow_config::kBootKey), 1);
  EXPECT_EQ(log().Count(LogType::Exception), 0);
}

TEST_F(BootFlowTest, EveryLevelOfTheCatalogueHangsUnderARootNamedLikeIt) {
  LoadScene(flow_config::kSceneNames[0]);
  RunFrames(2);
  LevelDatabase* levels = LevelDatabase::Instance();
  ASSERT_TRUE(levels);
  std::vector<std::string> names = {flow_config::kBuiltinLevelA, flow_config::kBuiltinLevelB};
  for (const auto& level : levels->Levels) names.push_back(level->Name);
  for (const auto& level : levels->ObjectiveLevels) names.push_back(level->Name);
  for (const std::string& name : names) {
    LoadScene(name, LoadSceneMode::Additive);
    GameObject* root = GameObject::Find(name);
    ASSERT_TRUE(root) << name;
    EXPECT_EQ(root->scene()->name(), name);
    EXPECT_EQ(root->scene()->rootCount(), 1) << name;
    Object::DestroyImmediate(root);
  }
}

}  // namespace
}  // namespace trackway::testing
