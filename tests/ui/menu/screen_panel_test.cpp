/*
 * Loads small scenes written as JSON text and checks how menu panels react: they register with the
 * flow manager, hide, move to the persistent scene, show on request and apply their fog. Where
 * registration is tested, the order counts: the flow manager is made first and the scene is loaded
 * after it, under a name that decides whether a scene panel opens at once. Panels are then read
 * back from the manager's Panels map. The later tests need no flow manager and drive sub-panels,
 * the navigator and bound buttons directly.
 */
#include <gtest/gtest.h>

#include "flow/device_settings.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/render/render_settings.h"
#include "support/game_fixture.h"
#include "ui/menu/menu_navigator.h"
#include "ui/menu/panel_base.h"
#include "ui/menu/plain_panel.h"
#include "ui/menu/scene_screen_panel.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

// A sub-panel that counts the calls that reach its override.
class CountingPanel : public PanelBase {
  TRACKWAY_COMPONENT(CountingPanel, PanelBase)

 public:
  // Goes up by one for a show and for a hide alike, after the base class has done its work.
  // Comparing it before and after a call proves that the call went through the virtual override
  // and did not just change the panel's state.
  int calls = 0;
  void SetVisible(bool show) override {
    Super::SetVisible(show);
    ++calls;
  }
};

class ScreenPanelTest : public GameFixture {
 protected:
  // Done before a test body runs, because scene texts name this test-only type as a string and the
  // loader has to know it by then.
  ScreenPanelTest() { RegisterComponent<CountingPanel>(); }

  // A persistent flow manager, as the game keeps one.
  GameFlowManager* MakeFlow() {
    // Call this before loading the panels, since a panel that finds no manager stays unregistered.
    // Without DontDestroyOnLoad the next LoadNamed, which replaces the loaded scenes, would take
    // the manager and its Panels map with it.
    GameObject* go = Create("Flow");
    auto* flow = go->AddComponent<GameFlowManager>();
    Object::DontDestroyOnLoad(go);
    return flow;
  }
  // Loads a scene of that name from text, replacing the loaded ones.
  void LoadNamed(const std::string& sceneName, const std::string& json) {
    // The name is handed over as the scene's own name too, which a scene panel compares with its
    // home scene. A failed assertion here leaves only this helper, so the calling test still goes
    // on.
    auto err = engine().LoadSceneFromText(json, sceneName + ".scene.json", LoadSceneMode::Single, sceneName);
    ASSERT_FALSE(err) << *err;
  }
  // A scene panel with its content and scene root, as scene data places it.
  static std::string PanelScene(int firstId, const char* name) {
    // Uses three ids in a row, so two panels in one scene need first ids at least three apart.
    // PanelScene(1, "First") gives First id 1, FirstContent id 2 as its child and FirstRoot id 3
    // with no parent. The result is a bare list of objects, which the caller puts inside the
    // "objects" brackets.
    const std::string id = std::to_string(firstId);
    const std::string content = std::to_string(firstId + 1);
    const std::string root = std::to_string(firstId + 2);
    return R"({"id": )" + id + R"(, "name": ")" + name +
           R"(", "components": [{"type": "SceneScreenPanel", "content": {"ref": )" + content +
           R"(}, "sceneRoot": {"ref": )" + root + R"(}}]},
      {"id": )" +
           content + R"(, "name": ")" + name + R"(Content", "parent": )" + id + R"(},
      {"id": )" +
           root + R"(, "name": ")" + name + R"(Root"})";
  }
  static const char* Home() { return ui_config::kSceneScreenPanelHomeScene; }
  // Kept across scene loads: in the persistent scene.
  static bool Kept(GameObject* go) { return go && go->scene() && go->scene()->name() == "DontDestroyOnLoad"; }
};

TEST_F(ScreenPanelTest, PanelsRegisterHideThemselvesAndOutliveSceneLoads) {
  GameFlowManager* flow = MakeFlow();
  LoadNamed("menu", R"({"objects": [
    {"id": 1, "name": "Panel", "components": [{"type": "ScreenPanel", "panelId": 3}]},
    {"id": 2, "name": "Child", "parent": 1}]})");
  // Find does not return inactive objects, so null here means that the panel switched itself off
  // during the load, before a frame ran.
  GameObject* go = GameObject::Find("Panel");
  EXPECT_EQ(go, nullptr) << "hidden at once";
  ASSERT_TRUE(flow->Panels.count(3));
  // Taken from the map, because GetPanel would switch the panel on and spoil the hidden check that
  // follows.
  ScreenPanel* panel = flow->Panels[3].get();
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(Kept(panel->gameObject()));
  EXPECT_FALSE(panel->refused());

  LoadNamed("elsewhere", R"({"objects": [{"id": 1, "name": "Other"}]})");
  ASSERT_TRUE(flow->Panels[3]);
  // GetPanel does more than look up: the panel it returns is left active, as the next check shows.
  // The equal pointer proves that the same object came through the load.
  EXPECT_EQ(flow->GetPanel(3), panel);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
}

TEST_F(ScreenPanelTest, InItsHomeSceneAPanelAndItsSceneRootOpenAtOnce) {
  struct Case {
    std::string scene;
    bool open;
  };
  const Case cases[] = {{Home(), true}, {"elsewhere", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // The panel of the case before sits in the persistent scene and holds its id. Without a fresh
    // engine the second case's panel could be refused as a duplicate.
    RestartEngine();
    GameFlowManager* flow = MakeFlow();
    LoadNamed(c.scene, "{\"objects\": [" + PanelScene(1, "Scene") + "]}");
    ASSERT_TRUE(flow->Panels.count(SceneScreenPanel::kPanelId));
    // The map holds the base type, while content and scene root are reached through the scene
    // panel type.
    auto* panel = dynamic_cast<SceneScreenPanel*>(flow->Panels[SceneScreenPanel::kPanelId].get());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->gameObject()->activeSelf(), c.open);
    // The scene root is not a child of the panel, so hiding the panel would not hide it. Placed
    // active by the scene, it can be inactive in the other scene only because the panel switched
    // it off.
    EXPECT_EQ(panel->sceneRoot->activeSelf(), c.open);
    // Shown, it shows its content.
    EXPECT_EQ(panel->content->activeSelf(), c.open);
    EXPECT_TRUE(Kept(panel->gameObject()));
    if (!c.open) {
      // Asking for the panel has to switch on both the panel and its content, as activeInHierarchy
      // is true only when the object and its parents are active.
      flow->GetPanel(SceneScreenPanel::kPanelId);
      EXPECT_TRUE(panel->content->activeInHierarchy());
    }
  }
}

TEST_F(ScreenPanelTest, ShowingAPanelAppliesItsLookUnlessItSaysNot) {
  for (bool applyFog : {true, false}) {
    SCOPED_TRACE(applyFog);
    RestartEngine();
    GameFlowManager* flow = MakeFlow();
    // Both start values differ from the scene's (off against on, 0.01 against 0.05), so an applied
    // look can be told from one that was left alone.
    RenderSettings::setFog(false);
    RenderSettings::setFogDensity(0.01f);
    // The scene must not carry the home name: there the panel would open during the load and apply
    // its fog before the first check.
    LoadNamed("elsewhere", std::string(R"({"objects": [{"id": 1, "name": "Scene", "components": [
      {"type": "SceneScreenPanel", "applyFog": )") +
                               (applyFog ? "true" : "false") + R"(},
      {"type": "FogSettings", "fog": true, "fogDensity": 0.05}]}]})");
    auto* panel = flow->Panels[SceneScreenPanel::kPanelId].get();
    // The scene text gives the panel no reference to the fog component, so a filled field shows
    // that the panel found it by itself.
    ASSERT_TRUE(panel && panel->fogSettings);
    EXPECT_FALSE(RenderSettings::fog()) << "not before it is shown";
    flow->GetPanel(SceneScreenPanel::kPanelId);
    EXPECT_EQ(RenderSettings::fog(), applyFog);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), applyFog ? 0.05f : 0.01f);
  }
}

TEST_F(ScreenPanelTest, WithoutAFlowManagerAPanelIsHiddenAndKeptButNotRegistered) {
  LoadNamed("elsewhere", R"({"objects": [{"id": 1, "name": "Other"}]})");
  // Held in a Ref because it is tested after a scene load. A Ref to a destroyed object tests
  // false, while a plain pointer would dangle if the panel were not kept.
  Ref<SceneScreenPanel> panel = Create("Scene")->AddComponent<SceneScreenPanel>();
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_FALSE(panel->refused());
  EXPECT_TRUE(Kept(panel->gameObject()));
  LoadNamed("next", R"({"objects": [{"id": 1, "name": "Other"}]})");
  EXPECT_TRUE(panel);
}

TEST_F(ScreenPanelTest, ASecondPanelForATakenIdIsRefusedHiddenAndNotKept) {
  GameFlowManager* flow = MakeFlow();
  // First takes ids 1 to 3 and Second 4 to 6, and the one listed first gets the panel id. The home
  // scene is used on purpose: a panel that is accepted opens there, so a hidden Second shows that
  // its opening was skipped.
  LoadNamed(Home(), "{\"objects\": [" + PanelScene(1, "First") + ", " + PanelScene(4, "Second") + "]}");
  auto* first = flow->Panels[SceneScreenPanel::kPanelId].get();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->gameObject()->name(), "First");
  EXPECT_TRUE(first->gameObject()->activeSelf());

  // Second is inactive, so Find cannot reach it. It is still a root object of the active scene,
  // because only an accepted panel moves to the persistent one.
  Transform* secondTransform = nullptr;
  for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
    if (root->name() == "Second") secondTransform = root->transform();
  ASSERT_TRUE(secondTransform);
  Ref<SceneScreenPanel> second = secondTransform->GetComponent<SceneScreenPanel>();
  EXPECT_TRUE(second->refused());
  // Reported as an error line, not an exception.
  EXPECT_EQ(log().Count(LogType::Error, "panel id 7 is registered already"), 1);
  EXPECT_EQ(log().Count(LogType::Exception), 0);
  // Hidden, its home-scene step skipped (the scene root stays as the scene placed it).
  EXPECT_FALSE(second->gameObject()->activeSelf());
  EXPECT_FALSE(second->content->activeSelf());
  EXPECT_TRUE(second->sceneRoot->activeSelf());
  EXPECT_FALSE(Kept(second->gameObject()));

  LoadNamed("elsewhere", R"({"objects": [{"id": 1, "name": "Other"}]})");
  EXPECT_FALSE(second) << "not kept across the scene load";
  // The refused panel's end must not clear the entry, which still belongs to First.
  EXPECT_TRUE(flow->Panels[SceneScreenPanel::kPanelId]);
}

TEST_F(ScreenPanelTest, LockingAndUnlockingSwitchEverySelectableBelowTheRoot) {
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Page", "components": [{"type": "CountingPanel", "visible": true, "content": {"ref": 2}}]},
    {"id": 2, "name": "PageContent", "parent": 1},
    {"id": 3, "name": "Play", "parent": 2, "components": [{"type": "Button"}]},
    {"id": 4, "name": "Hidden", "parent": 2, "active": false, "components": [{"type": "Button"}]},
    {"id": 5, "name": "HideWhenLocked", "parent": 2, "components": [{"type": "Button"}]},
    {"id": 6, "name": "Volume", "parent": 4, "components": [{"type": "Scrollbar"}]},
    {"id": 7, "name": "Outside", "components": [{"type": "Button"}]}]})");
  ASSERT_FALSE(err) << *err;
  GameObject* page = GameObject::Find("Page");
  auto* panel = page->GetComponent<CountingPanel>();
  // The argument true takes in inactive objects. That gives four: Play, Hidden, HideWhenLocked and
  // Volume, which sits below the inactive Hidden. Outside has no parent and must stay untouched.
  auto selectables = page->GetComponentsInChildren<Selectable>(true);
  ASSERT_EQ(selectables.size(), 4u);
  // Looked up before the lock, since Find would miss it once it is hidden. In the scene text it
  // differs from Play only in id and name.
  GameObject* special = GameObject::Find("HideWhenLocked");
  ASSERT_TRUE(special);

  ScreenPanel::LockControls(page);
  EXPECT_EQ(panel->calls, 1) << "hidden through its own SetVisible";
  EXPECT_FALSE(panel->visible);
  EXPECT_FALSE(panel->content->activeSelf());
  for (Selectable* s : selectables) EXPECT_FALSE(s->interactable()) << s->gameObject()->name();
  EXPECT_FALSE(special->activeSelf());
  EXPECT_TRUE(GameObject::Find("Outside")->GetComponent<Button>()->interactable());

  // Unlocking is not the full reverse of locking. Controls and the special object come back, but
  // SetVisible is not called again, so whoever wants the sub-panel back has to show it.
  ScreenPanel::UnlockControls(page);
  for (Selectable* s : selectables) EXPECT_TRUE(s->interactable()) << s->gameObject()->name();
  EXPECT_TRUE(special->activeSelf());
  EXPECT_FALSE(panel->visible) << "the sub-panel stays hidden";
  EXPECT_EQ(panel->calls, 1);
  // A null root has to be accepted. No check follows, as the call passes by returning.
  ScreenPanel::LockControls(nullptr);
}

TEST_F(ScreenPanelTest, AShownSubPanelHandsItsGroupToTheNavigator) {
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Navigator", "components": [{"type": "MenuNavigator"}, {"type": "EventSystem"},
      {"type": "DeviceSettings"}]},
    {"id": 2, "name": "Page", "components": [{"type": "CountingPanel", "content": {"ref": 3},
      "navGroup": {"kind": 13, "items": [{"ref": 4}, {"ref": 5}], "backButton": {"ref": 5, "type": "Button"}}}]},
    {"id": 3, "name": "PageContent", "parent": 2, "active": false},
    {"id": 4, "name": "Play", "parent": 3, "components": [{"type": "Button"}]},
    {"id": 5, "name": "Back", "parent": 3, "components": [{"type": "Button"}]},
    {"id": 6, "name": "Empty", "components": [{"type": "PlainPanel"}]},
    {"id": 7, "name": "Show", "components": [{"type": "Button", "onClick": [
      {"target": {"ref": 2, "type": "CountingPanel"}, "method": "SetVisible", "mode": 6, "boolArgument": true}]}]}]})");
  ASSERT_FALSE(err) << *err;
  MenuNavigator* navigator = MenuNavigator::Instance();
  ASSERT_TRUE(navigator);
  DeviceSettings::Instance()->SetControllerConnected(true);  // the navigator takes groups only then
  auto* page = GameObject::Find("Page")->GetComponent<CountingPanel>();
  // Both items lie below content that starts inactive, so the references have to resolve for
  // inactive objects as well.
  ASSERT_EQ(page->navGroup.items.size(), 2u);
  EXPECT_EQ(page->navGroup.backButton.get(), page->navGroup.items[1]->GetComponent<Button>());

  // Shown by a button bound in scene data.
  ASSERT_TRUE(GameObject::Find("Show")->GetComponent<Button>()->Press());
  EXPECT_TRUE(page->visible);
  EXPECT_TRUE(page->content->activeSelf());
  // The owner tells whose group the navigator holds, which the later checks build on. The scene
  // text's kind 13 arrives as kHistoryPage, and index 0 puts the selection on Play, the first
  // item.
  EXPECT_EQ(navigator->current.Owner(), page);
  EXPECT_EQ(navigator->current.items.size(), 2u);
  EXPECT_EQ(navigator->CurrentKind(), NavigationGroup::kHistoryPage);
  EXPECT_EQ(navigator->selectedIndex, 0);
  EXPECT_EQ(page->navGroup.Owner(), page);

  // Hiding, and showing a sub-panel without items, leave the navigator's group as it was.
  page->SetVisible(false);
  EXPECT_FALSE(page->content->activeSelf());
  auto* empty = GameObject::Find("Empty")->GetComponent<PlainPanel>();
  empty->SetVisible(true);
  EXPECT_TRUE(empty->visible);
  EXPECT_EQ(navigator->current.Owner(), page);

  // Refresh re-applies the current state through the override.
  const int before = page->calls;
  // Writing the field alone changes nothing on screen: the content is still inactive from the hide
  // above until Refresh passes the value to SetVisible.
  page->visible = true;
  page->Refresh();
  EXPECT_EQ(page->calls, before + 1);
  EXPECT_TRUE(page->content->activeSelf());
}

TEST_F(ScreenPanelTest, OneLineComponentsDeactivateFromButtons) {
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Popup", "components": [{"type": "SelfDeactivate"}, {"type": "UiDataComponent"}]},
    {"id": 2, "name": "Closer", "components": [{"type": "ObjectActivator", "target": {"ref": 3}}]},
    {"id": 3, "name": "Banner"},
    {"id": 4, "name": "Close", "components": [{"type": "Button", "onClick": [
      {"target": {"ref": 1, "type": "SelfDeactivate"}, "method": "Deactivate"},
      {"target": {"ref": 2, "type": "ObjectActivator"}, "method": "Deactivate"}]}]}]})");
  ASSERT_FALSE(err) << *err;
  // Both objects are looked up while active, since Find would not return them after the press.
  GameObject* popup = GameObject::Find("Popup");
  GameObject* banner = GameObject::Find("Banner");
  ASSERT_TRUE(popup && banner);
  // One press runs both listeners in turn. The first switches off the object its own component
  // sits on, the second the object named by its component's target, which is Banner.
  ASSERT_TRUE(GameObject::Find("Close")->GetComponent<Button>()->Press());
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_FALSE(banner->activeSelf());
  EXPECT_EQ(log().Count(LogType::Error), 0);
}

}  // namespace
}  // namespace trackway::testing
