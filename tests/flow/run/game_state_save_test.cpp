// The game's four save operations over the file and the player-preferences locations.
#include "flow/run/game_state.h"
#include "support/storage_fixture.h"

namespace trackway::testing {
namespace {

// Runs one sequence of saves, loads, an overwrite and a delete through GameState against whichever
// storage location is the default, so the file test and the preferences test share the same
// checks. RoundTripAll leaves three tags stored, and both callers restart the engine and read one
// of them back. The other tests cover lookups before any save and a refused delete.
class GameStateSaveTest : public StorageFixture {
 protected:
  void RoundTripAll(const std::string& file) {
    const std::string prefix = file + "?tag=";
    EXPECT_FALSE(GameState::SaveExists(prefix + "lives"));
    GameState::Save(true, prefix + "music-off");
    GameState::Save(3, prefix + "lives");
    GameState::Save(12.75f, prefix + "best");
    GameState::Save(std::string("Canyon"), prefix + "last-level");
    EXPECT_TRUE(GameState::SaveExists(prefix + "lives"));
    EXPECT_TRUE(GameState::Load<bool>(prefix + "music-off"));
    EXPECT_EQ(GameState::Load<int>(prefix + "lives"), 3);
    EXPECT_EQ(GameState::Load<float>(prefix + "best"), 12.75f);
    EXPECT_EQ(GameState::Load<std::string>(prefix + "last-level"), "Canyon");
    GameState::Save(2, prefix + "lives");
    EXPECT_EQ(GameState::Load<int>(prefix + "lives"), 2);
    // Deleting one tag must leave the rest of the file alone, which the load of last-level below
    // confirms.
    GameState::SaveDelete(prefix + "lives");
    EXPECT_FALSE(GameState::SaveExists(prefix + "lives"));
    EXPECT_EQ(GameState::Load<std::string>(prefix + "last-level"), "Canyon");
  }
};

TEST_F(GameStateSaveTest, FileLocation) {
  RoundTripAll("progress.dat");
  // The values survive an engine restart on the same data folder.
  RestartEngine();
  EXPECT_EQ(GameState::Load<std::string>("progress.dat?tag=last-level"), "Canyon");
}

TEST_F(GameStateSaveTest, PlayerPreferencesLocation) {
  // Has to come before the first save: the paths name no location, so they follow the default.
  SaveKitDefaults::SetDefaultLocation(SaveKitLocation::PlayerPrefs);
  RoundTripAll("progress");
  RestartEngine();
  EXPECT_EQ(GameState::Load<float>("progress?tag=best"), 12.75f);
  EXPECT_FALSE(std::filesystem::exists(dataDir() + "/progress"));
}

TEST_F(GameStateSaveTest, FirstStartWritesNothing) {
  EXPECT_FALSE(GameState::SaveExists("progress.dat?tag=lives"));
  // Asks about the whole file instead of one tag; neither form of the question may create it.
  EXPECT_FALSE(GameState::SaveExists("progress.dat"));
  EXPECT_FALSE(std::filesystem::exists(dataDir() + "/progress.dat"));
}

// The game's delete goes through the storage's refusal of the whole save folder.
TEST_F(GameStateSaveTest, DeletingTheEmptyKeyIsRefused) {
  GameState::Save(7, "own.dat?tag=own");
  EXPECT_THROW(GameState::SaveDelete(""), SaveKitArgumentException);
  EXPECT_EQ(GameState::Load<int>("own.dat?tag=own"), 7);
}

}  // namespace
}  // namespace trackway::testing
