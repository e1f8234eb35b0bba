/*
 * Checks small menu components one at a time, each in a tiny scene of its own: a leaderboard
 * button, a sprite swap, a click toggle and an object meant for touch play. The tests act through
 * button presses, simulated mouse input and direct calls, let frames or seconds pass, and then
 * read the objects or the simulated native services. What a component picks up at its start has to
 * be set before the first frame runs.
 */
#include <gtest/gtest.h>

#include "flow/device_settings.h"
#include "flow/run/game_state.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/native/activity_spinner.h"
#include "platform/native/game_center.h"
#include "progress/game_center_service.h"
#include "support/game_fixture.h"
#include "ui/menu/leaderboard_button.h"
#include "ui/menu/small_widgets.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

class SmallWidgetsTest : public GameFixture {
 protected:
  // Gives null when no active object has that name, as Find skips inactive ones. The callers use
  // the result at once, so the object has to exist and be active.
  template <class T>
  T* Get(const char* objectName) {
    GameObject* go = GameObject::Find(objectName);
    return go ? go->GetComponent<T>() : nullptr;
  }
};

TEST_F(SmallWidgetsTest, TheLeaderboardButtonShowsThePlaceholderAndOpensWithTheSpinner) {
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Flow", "components": [{"type": "GameFlowManager"}, {"type": "GameCenterService"}]},
    {"id": 2, "name": "Board", "components": [{"type": "LeaderboardButton", "rankText": {"ref": 3, "type": "TextMesh"}}]},
    {"id": 3, "name": "Rank", "parent": 2, "components": [{"type": "TextMesh", "text": "?"}]},
    {"id": 4, "name": "Open", "components": [{"type": "Button", "onClick": [
      {"target": {"ref": 2, "type": "LeaderboardButton"}, "method": "Open"}]}]}]})");
  ASSERT_FALSE(err) << *err;
  // The current level decides which board opens: "demo_loop" leads to the loop leaderboard checked
  // further down.
  GameFlowManager::Instance()->SetCurrentLevelName("demo_loop");
  // Only the button asks for the sign-in here: the saved key keeps the screen flow from asking at start.
  GameState::Save<bool>(true, std::string(GameCenterService::SaveKey));
  // The key has to be saved before this first frame. Otherwise the screen flow's own sign-in
  // request would add to the count of one expected below.
  RunFrames(1);
  // Nothing loaded: rank 0 shows the placeholder.
  EXPECT_EQ(Get<TextMesh>("Rank")->text(), ui_config::kRankPlaceholder);

  // Not signed in: opening asks the native service for the sign-in; the spinner shows for a second.
  GameCenterService* service = GameCenterService::Instance();
  ASSERT_TRUE(Get<Button>("Open")->Press());
  EXPECT_EQ(GameCenter::State()->initialiseRequests, 1);
  EXPECT_TRUE(GameCenter::State()->views.empty());
  EXPECT_TRUE(ActivitySpinner::IsShowing());
  // The two waits close in on the one-second limit: the spinner still shows after 0.9 seconds and
  // is gone after 1.1.
  RunSeconds(0.9f);
  EXPECT_TRUE(ActivitySpinner::IsShowing());
  RunSeconds(0.2f);
  EXPECT_FALSE(ActivitySpinner::IsShowing());

  // Signed in, the current level's board opens.
  service->IsAuthenticated = true;
  Get<LeaderboardButton>("Board")->Open();
  ASSERT_EQ(GameCenter::State()->views.size(), 1u);
  EXPECT_EQ(GameCenter::State()->views[0].leaderboardId, "trackway.leaderboard.loop");
  // Hidden while the spinner waits: the spinner goes with it.
  EXPECT_TRUE(ActivitySpinner::IsShowing());
  // No time passes between opening and hiding, so the spinner's second is not over and only the
  // deactivation can have removed it.
  GameObject::Find("Board")->SetActive(false);
  EXPECT_FALSE(ActivitySpinner::IsShowing());
  // One showing for each of the two openings, before and after the sign-in.
  EXPECT_EQ(ActivitySpinner::timesShown(), 2);
}

TEST_F(SmallWidgetsTest, SpriteSwapShowsTheAlternativeAndBackTheSpriteOfTheStart) {
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Icon", "components": [{"type": "Image"},
      {"type": "SpriteSwap", "alternativeSprite": null}]}]})");
  ASSERT_FALSE(err) << *err;
  auto* image = Get<Image>("Icon");
  auto* swap = Get<SpriteSwap>("Icon");
  // Sprites made in code stand for two shipped ones.
  Sprite* first = engine().KeepAsset(std::make_unique<Sprite>());
  Sprite* second = engine().KeepAsset(std::make_unique<Sprite>());
  // Has to be set before the first frame, because the swap remembers the sprite it finds at its
  // start as the default.
  image->setSprite(first);
  swap->alternativeSprite = second;
  RunFrames(1);
  // The scene text gives the swap no image reference, so it has found the image on its own object.
  EXPECT_EQ(swap->image.get(), image);
  EXPECT_EQ(swap->defaultSprite.get(), first);
  // Showing the default while it already shows has to change nothing.
  swap->ShowDefault();
  EXPECT_EQ(image->sprite(), first);
  EXPECT_FALSE(swap->swapped());
  swap->ShowAlternative();
  EXPECT_EQ(image->sprite(), second);
  EXPECT_TRUE(swap->swapped());
  swap->ShowDefault();
  EXPECT_EQ(image->sprite(), first);
  EXPECT_FALSE(swap->swapped());
}

TEST_F(SmallWidgetsTest, AnyClickTogglesTheTarget) {
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Toggle", "components": [{"type": "ClickToggleObject", "target": {"ref": 2}}]},
    {"id": 2, "name": "Panel"}]})");
  ASSERT_FALSE(err) << *err;
  GameObject* panel = GameObject::Find("Panel");
  // No pointer position is set, as a click anywhere counts. The toggle reacts to the button going
  // down, so three held frames switch the panel once; a toggle per frame would also end on
  // inactive.
  input().SetMouseButton(0, true);
  RunFrames(3);  // held: one toggle
  EXPECT_FALSE(panel->activeSelf());
  // A frame with the button up has to run in between, or the second press would look like the
  // first one still held.
  input().SetMouseButton(0, false);
  RunFrames(1);
  input().SetMouseButton(0, true);
  RunFrames(1);
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(SmallWidgetsTest, TouchOnlyObjectsHideForControllersAndTheirFlags) {
  // The controller and layout flags take effect only when device is true, since without it there
  // is no settings object to carry them.
  struct Case {
    const char* flags;
    bool device, controller, altLayout;
    bool shown;
  };
  // With hideWithController the object shows only if device settings exist and neither a
  // controller nor the alternative layout is on, so a missing device hides it too. hideA hides it
  // with no controller connected, and hideB even without device settings. In the last row no
  // hiding flag is on, so controller and layout do not matter.
  const Case cases[] = {
      {R"("hideWithController": true)", true, false, false, true},
      {R"("hideWithController": true)", true, true, false, false},
      {R"("hideWithController": true)", true, false, true, false},
      {R"("hideWithController": true)", false, false, false, false},
      {R"("hideA": true)", true, false, false, false},
      {R"("hideB": true)", false, false, false, false},
      {R"("hideA": false)", true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flags) + (c.device ? " device" : "") + (c.controller ? " controller" : "") +
                 (c.altLayout ? " alt" : ""));
    // Removes the device settings of the case before, which would otherwise be found in the cases
    // that need them missing.
    RestartEngine();
    if (c.device) {
      auto* device = Create("Device")->AddComponent<DeviceSettings>();
      device->SetControllerConnected(c.controller);
      device->SetAltLayout(c.altLayout);
    }
    auto err = LoadSceneText(std::string(R"({"objects": [{"id": 1, "name": "Touch", "components": [
      {"type": "TouchOnlyObject", )") +
                             c.flags + "}]}]}");
    ASSERT_FALSE(err) << *err;
    // No frame has run since the load, so the object has to decide while it is loaded, and the
    // device settings must exist by then. Find skips inactive objects, so null stands for hidden.
    EXPECT_EQ(GameObject::Find("Touch") != nullptr, c.shown);
  }
}

}  // namespace
}  // namespace trackway::testing
