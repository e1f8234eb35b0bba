/*
 * Unlocks and selects a carousel item, then presses a scene button whose click handler calls
 * ResetAll on the developer component. The checks read both the live carousel and the saved
 * values, so a reset that reached just one of the two would fail.
 */
#include <gtest/gtest.h>

#include "devtools/developer_components.h"
#include "flow/run/game_state.h"
#include "platform/ui/button.h"
#include "support/game_fixture.h"
#include "ui/shop/secondary_item_carousel.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

// The secondary carousel (its second item free) with the developer's reset beside it and a button bound to
// the reset in scene data.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Progress", "components": [{"type": "PlayerProgress"}, {"type": "StuntPicker"}]},
  {"id": 2, "name": "Wings", "components": [{"type": "SecondaryItemCarousel",
    "entries": [{"item": {"id": "w0"}}, {"item": {"id": "w1", "free": true}}, {"item": {"id": "w2"}}]},
    {"type": "CarouselDeveloperActions"}]},
  {"id": 3, "name": "Reset", "components": [{"type": "Button", "onClick": [{"target": {"ref": 2,
    "type": "CarouselDeveloperActions"}, "method": "ResetAll"}]}]}]})";

class CarouselDeveloperActionsTest : public GameFixture {
 protected:
  // The scene text names the developer component by type, so its registration has to be in place
  // before LoadSceneText runs.
  CarouselDeveloperActionsTest() {
    AddRegistration([](ComponentRegistry& r) { RegisterDeveloperComponents(r); });
  }
};

TEST_F(CarouselDeveloperActionsTest, TheResetButtonLocksTheCarouselOnItsObjectAgain) {
  auto err = LoadSceneText(kScene);
  ASSERT_FALSE(err) << *err;
  RunFrames(1);
  auto* wings = GameObject::Find("Wings")->GetComponent<SecondaryItemCarousel>();
  wings->UnlockNext();
  wings->UnlockNext();  // w0, then w2 past the free w1
  // Moving the shown index alone selects nothing; Select then turns index 2 into the selection.
  wings->currentIndex = 2;
  wings->Select();
  ASSERT_EQ(wings->selectedIndex, 2);
  ASSERT_TRUE(GameObject::Find("Reset")->GetComponent<Button>()->Press());
  EXPECT_TRUE(wings->entries[0].item.locked);
  EXPECT_FALSE(wings->entries[1].item.locked) << "free";
  EXPECT_TRUE(wings->entries[2].item.locked);
  // The value saved under an item's id is its locked flag, so true means locked again.
  EXPECT_TRUE(GameState::Load<bool>("w2"));
  // The selection falls back to index 0 even though that item has just been locked.
  EXPECT_EQ(wings->selectedIndex, 0);
  EXPECT_EQ(GameState::Load<int>(ui_config::kSecondaryCarouselSelectionKey), 0);
}

}  // namespace
}  // namespace trackway::testing
