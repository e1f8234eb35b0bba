/*
 * Loads small shop scenes from JSON, drives the two item carousels through moves, purchases,
 * unlocks and resets, and compares the outcome with the player's credits, the saved values and the
 * item handed to StuntPicker. The saved flag of an item means locked, so false stands for an
 * unlocked one. Saves that a carousel should start from have to be written before the scene is
 * loaded. Where persistence matters, a test restarts the engine and loads the scene again, so the
 * values can come only from disk. The last test follows the picked items on to the rider's model.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "flow/craft/item_model_applier.h"
#include "flow/craft/stunt_picker.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "progress/cloud_progress_sync.h"
#include "progress/player_progress.h"
#include "support/game_fixture.h"
#include "ui/shop/item_carousel.h"
#include "ui/shop/secondary_item_carousel.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

// The shop's scene: statistics and the cloud sync, the stunt picker, the objective-level carousel with a free
// item and two priced ones, and the secondary carousel with three items of which the second is free. Both
// build their previews from one template.
constexpr const char* kShopScene = R"({"objects": [
  {"id": 1, "name": "Progress", "components": [{"type": "PlayerProgress"}, {"type": "CloudProgressSync"},
    {"type": "StuntPicker"}]},
  {"id": 2, "name": "Shop", "components": [{"type": "ItemCarousel",
    "entries": [{"item": {"id": "free", "free": true, "statB": 1}}, {"item": {"id": "red", "statB": 2,
      "material": {"resource": "flow/craft"}}, "price": 300}, {"item": {"id": "blue"}, "price": 900}],
    "lockedMaterial": {"resource": "flow/craft_blink"}, "previewTemplate": {"ref": 3},
    "previousButton": {"ref": 6, "type": "Button"}, "nextButton": {"ref": 7, "type": "Button"},
    "selectButton": {"ref": 8, "type": "Button"}, "selectedMark": {"ref": 9},
    "priceLabel": {"ref": 10, "type": "CountLabel"}}]},
  {"id": 3, "name": "Template", "parent": 2, "position": [0, 1, 0], "components": [{"type": "CarouselAnchor",
    "skinnedRenderer": {"ref": 4, "type": "SkinnedMeshRenderer"}, "previewRoot": {"ref": 4, "type": "Transform"}}]},
  {"id": 4, "name": "Body", "parent": 3, "components": [{"type": "SkinnedMeshRenderer"}]},
  {"id": 6, "name": "Previous", "parent": 2, "components": [{"type": "Button"}]},
  {"id": 7, "name": "Next", "parent": 2, "components": [{"type": "Button"}]},
  {"id": 8, "name": "Select", "parent": 2, "components": [{"type": "Button"}]},
  {"id": 9, "name": "Selected", "parent": 2},
  {"id": 10, "name": "Price", "parent": 2, "components": [{"type": "CountLabel"}]},
  {"id": 11, "name": "Wings", "components": [{"type": "SecondaryItemCarousel",
    "entries": [{"item": {"id": "w0"}}, {"item": {"id": "w1", "free": true}}, {"item": {"id": "w2"}},
      {"item": {"id": "w3"}}, {"item": {"id": "w4"}}]}]}]})";

// Holds pointers into the loaded scene. The scene owns those objects, so after RestartEngine the
// pointers have to be fetched again by another Load before they are used.
class ItemCarouselTest : public GameFixture {
 protected:
  // The frame run after loading lets the components start, so the entries have their flags and
  // previews by the time a test looks at them.
  void Load() {
    auto err = LoadSceneText(kShopScene);
    ASSERT_FALSE(err) << *err;
    RunFrames(1);
    shop = ItemCarousel::Instance();
    wings = GameObject::Find("Wings")->GetComponent<SecondaryItemCarousel>();
  }
  PlayerProgress* progress() { return PlayerProgress::Instance(); }
  // Returns the material itself, not a copy, so a test can tell the locked look from the item's
  // own by comparing pointers. The slot has to be a valid index with a built preview.
  Material* PreviewMaterial(int slot) {
    return shop->entries[static_cast<size_t>(slot)].preview->skinnedRenderer->sharedMaterial();
  }

  ItemCarousel* shop = nullptr;
  SecondaryItemCarousel* wings = nullptr;
};

TEST_F(ItemCarouselTest, ItemsLoadTheirFlagsAndASavedSelectionOutsideTheEntriesFallsBackToTheFirst) {
  GameState::Save<bool>(true, ItemCarousel::FlagKey("free"));  // a free item is unlocked whatever is saved
  // False means unlocked, so blue starts out owned although it is neither free nor bought here,
  // while red has no save and stays locked.
  GameState::Save<bool>(false, ItemCarousel::FlagKey("blue"));
  // Both saved selections miss the lists: 7 lies past the shop's three entries and -2 lies below
  // zero. Each has to end at index 0, since the selection is used to index the entries.
  GameState::Save<int>(7, ui_config::kCarouselSelectionKey);
  GameState::Save<int>(-2, ui_config::kSecondaryCarouselSelectionKey);
  Load();
  EXPECT_FALSE(shop->entries[0].item.locked);
  EXPECT_TRUE(shop->entries[1].item.locked) << "never saved";
  EXPECT_FALSE(shop->entries[2].item.locked);
  EXPECT_EQ(shop->selectedIndex, 0);
  EXPECT_EQ(shop->currentIndex, 0);
  EXPECT_EQ(wings->selectedIndex, 0);
  ASSERT_TRUE(StuntPicker::Instance()->SelectedItem);
  EXPECT_EQ(StuntPicker::Instance()->SelectedItem->id, "free");
  // One preview per slot under the carousel, in the template's place; the template is put away.
  EXPECT_FALSE(GameObject::Find("Shop")->transform()->Find("Template")->gameObject()->activeSelf());
  // The preview stands at the template's own local position, (0, 1, 0), and red wears the locked
  // material because its flag was never saved.
  EXPECT_EQ(shop->entries[1].preview->transform()->localPosition(), Vector3(0, 1, 0));
  EXPECT_EQ(PreviewMaterial(1), shop->lockedMaterial.get());
}

TEST_F(ItemCarouselTest, BuyingALockedItemChargesSavesTheBalanceFirstSelectsItAndPushes) {
  Load();
  progress()->SetCredits(500);
  // Moving changes only which item is in view. The selection stays at 0 until Select or Buy
  // accepts the item.
  shop->Move(true);
  ASSERT_EQ(shop->currentIndex, 1);
  EXPECT_TRUE(shop->priceLabel->gameObject()->activeSelf());
  shop->Select();  // a locked item is not selected: the buttons keep showing the selection as it is
  EXPECT_EQ(shop->selectedIndex, 0);
  // Buy acts on the item in view: 500 credits less the price of 300 leave 200. The one call also
  // clears the lock in memory and in the save, selects the item, hands it to the picker and leaves
  // a cloud push pending.
  shop->Buy();
  EXPECT_EQ(progress()->GetCredits(), 200);
  EXPECT_FALSE(shop->entries[1].item.locked);
  EXPECT_FALSE(GameState::Load<bool>(ItemCarousel::FlagKey("red")));
  EXPECT_EQ(shop->selectedIndex, 1);
  EXPECT_EQ(GameState::Load<int>(ui_config::kCarouselSelectionKey), 1);
  EXPECT_EQ(StuntPicker::Instance()->SelectedItem->id, "red");
  EXPECT_EQ(PreviewMaterial(1), shop->entries[1].item.material.get());
  EXPECT_TRUE(CloudProgressSync::Instance()->PushPending());
  // For the selected item the mark replaces both the select button and the price; the three are
  // checked together because they share one place in the purchase flow.
  EXPECT_TRUE(shop->selectedMark->activeSelf());
  EXPECT_FALSE(shop->selectButton->gameObject()->activeSelf());
  EXPECT_FALSE(shop->priceLabel->gameObject()->activeSelf());

  // An unlocked item is never charged again; a short balance changes nothing.
  shop->Buy();
  EXPECT_EQ(progress()->GetCredits(), 200);
  // Blue costs 900 against the 200 left, so this Buy has to leave both the balance and the lock as
  // they are.
  shop->Move(true);
  shop->Buy();
  EXPECT_EQ(progress()->GetCredits(), 200);
  EXPECT_TRUE(shop->entries[2].item.locked);

  RestartEngine();  // the balance was saved with the purchase
  Load();
  EXPECT_EQ(progress()->GetCredits(), 200);
  EXPECT_EQ(shop->selectedIndex, 1);
}

// The item's own save fails: the credits are back in memory and on disk, the item stays locked and
// unselected, nothing is pushed, and one error line says so.
TEST_F(ItemCarouselTest, APurchaseWhoseItemCannotBeSavedKeepsTheCredits) {
  Load();
  progress()->SetCredits(500);
  shop->Move(true);
  const std::string flag = dataDir() + "/" + ItemCarousel::FlagKey("red");
  // A directory standing at the path of the flag's file makes that write fail, and the folder
  // inside keeps it from being empty, so it cannot simply be replaced by a file. The balance is
  // saved elsewhere and can still be written.
  std::filesystem::create_directories(flag + "/blocked");
  shop->Buy();
  EXPECT_EQ(progress()->GetCredits(), 500);
  EXPECT_TRUE(shop->entries[1].item.locked);
  EXPECT_EQ(shop->selectedIndex, 0);
  EXPECT_FALSE(CloudProgressSync::Instance()->PushPending());
  EXPECT_EQ(log().Count(LogType::Error), 1);
  RunFrames(2);  // the frame goes on

  // The obstacle goes before the restart, so the second Load starts from an ordinary data folder.
  // Finding 500 there shows that the returned credits reached the disk and not just memory.
  std::filesystem::remove_all(flag);
  RestartEngine();
  Load();
  EXPECT_EQ(progress()->GetCredits(), 500);
  EXPECT_TRUE(shop->entries[1].item.locked);
}

TEST_F(ItemCarouselTest, ANegativePriceIsRefusedAtLoadAndTheItemCannotBeBought) {
  std::string scene = kShopScene;
  // The 12 is the length of the text "price": 900 with its quotes, so exactly the last item's
  // price is swapped. A change to that entry in the scene text has to be matched here.
  scene.replace(scene.find(R"("price": 900)"), 12, R"("price": -50)");
  // A bad price does not fail the scene: loading succeeds, and the refusal shows up as one logged
  // error.
  ASSERT_FALSE(LoadSceneText(scene));
  RunFrames(1);
  ItemCarousel* carousel = ItemCarousel::Instance();
  EXPECT_EQ(log().Count(LogType::Error, "below zero"), 1);
  progress()->SetCredits(10);
  carousel->Move(true);
  carousel->Move(true);
  ASSERT_EQ(carousel->currentIndex, 2);
  // Charging -50 would raise the balance from 10 to 60, so the unchanged 10 shows that the price
  // was not applied. Buy also adds no second error.
  carousel->Buy();
  EXPECT_EQ(progress()->GetCredits(), 10);
  EXPECT_TRUE(carousel->entries[2].item.locked);
  EXPECT_EQ(log().Count(LogType::Error), 1);
}

TEST_F(ItemCarouselTest, TheArrowsAndMovesStopAtTheEnds) {
  Load();
  Selectable* previous = shop->previousButton.get();
  Selectable* next = shop->nextButton.get();
  EXPECT_FALSE(previous->interactable());
  EXPECT_TRUE(next->interactable());
  shop->Move(false);
  EXPECT_EQ(shop->currentIndex, 0);
  // Two moves reach index 2, the last of three entries. The third move below has to stay there and
  // not wrap round to the first.
  shop->Move(true);
  shop->Move(true);
  EXPECT_TRUE(previous->interactable());
  EXPECT_FALSE(next->interactable());
  shop->Move(true);
  EXPECT_EQ(shop->currentIndex, 2);
  // The previews out of view are hidden a moment after a move, the one in view shown.
  RunSeconds(0.5f);
  // Slot 1 was passed on the way to slot 2, so its preview was in view and has to be put away
  // again.
  EXPECT_FALSE(shop->entries[1].preview->gameObject()->activeSelf());
  EXPECT_TRUE(shop->entries[2].preview->gameObject()->activeSelf());
}

TEST_F(ItemCarouselTest, CarouselsOfOneEntryOrNoneStayPut) {
  // The three carousels differ in what they lack: One has a single item and both arrows but no
  // template, while None and Bare have no entries and no buttons at all. The shared calls below
  // must cope with each of these gaps.
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Progress", "components": [{"type": "PlayerProgress"}, {"type": "StuntPicker"}]},
    {"id": 2, "name": "One", "components": [{"type": "ItemCarousel", "entries": [{"item": {"id": "solo"},
      "price": 10}], "previousButton": {"ref": 5, "type": "Button"}, "nextButton": {"ref": 6, "type": "Button"}}]},
    {"id": 3, "name": "None", "components": [{"type": "ItemCarousel"}]},
    {"id": 4, "name": "Bare", "components": [{"type": "SecondaryItemCarousel"}]},
    {"id": 5, "name": "Previous", "parent": 2, "components": [{"type": "Button"}]},
    {"id": 6, "name": "Next", "parent": 2, "components": [{"type": "Button"}]}]})");
  ASSERT_FALSE(err) << *err;
  RunFrames(1);
  progress()->SetCredits(5);
  for (const char* name : {"One", "None", "Bare"}) {
    SCOPED_TRACE(name);
    // Fetched by name through the common base, because the scene holds two ItemCarousels and
    // Instance could stand for just one of them.
    auto* carousel = GameObject::Find(name)->GetComponent<CarouselBase>();
    carousel->Move(true);
    carousel->Move(false);
    carousel->Select();
    carousel->RefreshButtons();
    carousel->ApplySelection();
    // The indices read 0 even where the list is empty, so an index of 0 does not prove that there
    // is an entry to read.
    EXPECT_EQ(carousel->currentIndex, 0);
    EXPECT_EQ(carousel->selectedIndex, 0);
  }
  auto* one = GameObject::Find("One")->GetComponent<ItemCarousel>();
  // With one entry the first and the last are the same, so both arrows are off at once.
  EXPECT_FALSE(one->previousButton->interactable());
  EXPECT_FALSE(one->nextButton->interactable());
  // Buy and UnlockNext look for an item in an empty list here; they have to return without
  // charging anything.
  GameObject::Find("None")->GetComponent<ItemCarousel>()->Buy();
  GameObject::Find("Bare")->GetComponent<SecondaryItemCarousel>()->UnlockNext();
  EXPECT_EQ(progress()->GetCredits(), 5);
}

TEST_F(ItemCarouselTest, AResetLocksEveryItemButTheFreeOnesInMemoryAndInTheSave) {
  // Red starts both unlocked and selected, so the reset has a lock, a selection and a preview
  // material to put back.
  GameState::Save<bool>(false, ItemCarousel::FlagKey("red"));
  GameState::Save<int>(1, ui_config::kCarouselSelectionKey);
  Load();
  ASSERT_FALSE(shop->entries[1].item.locked);
  shop->ResetAll();
  EXPECT_EQ(shop->selectedIndex, 0);
  EXPECT_EQ(GameState::Load<int>(ui_config::kCarouselSelectionKey), 0);
  EXPECT_FALSE(shop->entries[0].item.locked);
  EXPECT_TRUE(shop->entries[1].item.locked);
  // True is the locked state, so the reset writes the lock into the save; otherwise the item would
  // be unlocked again at the next load.
  EXPECT_TRUE(GameState::Load<bool>(ItemCarousel::FlagKey("red")));
  EXPECT_EQ(PreviewMaterial(1), shop->lockedMaterial.get());
}

TEST_F(ItemCarouselTest, TheSecondaryCarouselUnlocksItsNextLockedItemsInListOrder) {
  Load();
  // Three calls unlock w0, w2 and w3. The free w1 uses up none of them, which leaves w4 as the one
  // locked item.
  for (int i = 0; i < 3; ++i) wings->UnlockNext();
  std::vector<bool> locked;
  for (const CarouselItem& slot : wings->entries) locked.push_back(slot.item.locked);
  EXPECT_EQ(locked, (std::vector<bool>{false, false, false, false, true}));
  // This carousel saves its flags under the bare item id, so an id has to stay clear of the other
  // keys in the save.
  EXPECT_FALSE(GameState::Load<bool>("w3"));
  EXPECT_FALSE(GameState::SaveExists("w1")) << "the free item is passed over";
  // Sets the view straight to w3 without moving. Select then takes it because it was unlocked
  // above, and ApplySelection makes sure that the picker holds it.
  wings->currentIndex = 3;
  wings->Select();
  wings->ApplySelection();
  EXPECT_EQ(StuntPicker::Instance()->SelectedSecondItem->id, "w3");
}

TEST_F(ItemCarouselTest, TheRiderWearsTheObjectiveItemOnObjectiveLevelsAndTheOtherElsewhere) {
  Load();
  StuntPicker* picker = StuntPicker::Instance();
  ItemModelApplier::Entry wing;
  wing.id = "wing";
  picker->SelectedSecondItem = wing;
  // Gives the free item a material that can be recognised later. The wing has none, so the two
  // rounds of the loop expect different materials on the rider.
  picker->SelectedItem->material = shop->lockedMaterial;
  auto* flow = Create("Flow")->AddComponent<GameFlowManager>();
  flow->LevelSceneLoaded = false;  // the menus' levels, not a level scene started directly
  auto* levels = Create("Levels")->AddComponent<LevelDatabase>();
  for (bool objective : {true, false}) {
    auto level = std::make_shared<LevelDefinition>();
    level->ObjectiveLevel = objective;
    levels->SetCurrentLevel(level);
    GameObject* rider = Create("Rider");
    // The rider stays inactive until its renderer is assigned, so the applier already has it when
    // activation lets it start and dress the model.
    rider->SetActive(false);
    auto* applier = rider->AddComponent<ItemModelApplier>();
    applier->skinnedRenderer = rider->AddComponent<SkinnedMeshRenderer>();
    rider->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(applier->GetItem().id, objective ? "free" : "wing");
    EXPECT_EQ(applier->skinnedRenderer->sharedMaterial(), objective ? shop->lockedMaterial.get() : nullptr);
  }
  // Started in a built-in special scene the model keeps its look.
  GameFlowManager::Instance()->SetSceneAActive(true);
  // The picker still holds the wing and the current level is still the second one, so the empty id
  // comes from the special scene and not from a missing selection.
  auto* own = Create("Own")->AddComponent<ItemModelApplier>();
  RunFrames(1);
  EXPECT_EQ(own->GetItem().id, "");
}

}  // namespace
}  // namespace trackway::testing
