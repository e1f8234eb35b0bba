// The scene, quality and lifetime switches: persistence, the flash on enabling, the flow bootstrap, the
// quality toggles, the height switches and the timers.
#include <gtest/gtest.h>

#include "flow/device_settings.h"
#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "flow/screens/scene_switches.h"
#include "flow/screens/visibility_switcher.h"
#include "platform/render/renderer.h"
#include "support/flow_support.h"
#include "support/game_fixture.h"

namespace trackway::testing {
namespace {

// Shared set-up for the quality toggles. MakeQualitySetting has to run before MakeToggle, so that
// the device settings and the catalogue exist by the time the toggle becomes active.
class SceneSwitchesTest : public GameFixture {
 protected:
  // The device with image effects as given, and a catalogue whose level "lvl" has the effects set.
  void MakeQualitySetting(bool imageEffects, int effectsSet, bool current) {
    auto* device = Create("Device")->AddComponent<DeviceSettings>();
    device->SetImageEffects(imageEffects);
    auto* levels = Create("Levels")->AddComponent<LevelDatabase>();
    auto level = std::make_shared<LevelDefinition>();
    level->Name = "lvl";
    level->EffectsSet = effectsSet;
    // The level is listed in the catalogue either way. With current false the catalogue has an
    // entry but no current level, the state in which a toggle falls back to effects set 0.
    levels->Levels.push_back(level);
    if (current) levels->SetCurrentLevel(level);
  }
  QualityObjectToggle* MakeToggle(int requiredSet, bool forceHide = false) {
    GameObject* go = Create("Effect");
    // The object stays inactive until RequiredSet and ForceHide are set, so the toggle first
    // becomes active with its final values and not with the defaults.
    go->SetActive(false);
    auto* toggle = go->AddComponent<QualityObjectToggle>();
    toggle->RequiredSet = requiredSet;
    toggle->ForceHide = forceHide;
    go->SetActive(true);
    return toggle;
  }
};

TEST_F(SceneSwitchesTest, APersistentObjectSurvivesSceneLoadsAndTheLastCopyIsTheInstance) {
  auto err = LoadSceneText(R"({"name": "first", "objects": [{"id": 1, "name": "Keep",
    "components": [{"type": "PersistentObject"}]}]})",
                           LoadSceneMode::Single);
  ASSERT_FALSE(err) << *err;
  // A Ref reads as null once its object is destroyed, so these two handles can show after the
  // later loads whether each copy survived.
  Ref<PersistentObject> first = PersistentObject::Instance();
  ASSERT_TRUE(first);
  err = LoadSceneText(R"({"name": "second", "objects": [{"id": 1, "name": "Keep",
    "components": [{"type": "PersistentObject"}]}]})",
                      LoadSceneMode::Single);
  ASSERT_FALSE(err) << *err;
  Ref<PersistentObject> second = PersistentObject::Instance();
  EXPECT_NE(second.get(), first.get());
  // The third scene has no copy of its own. Both earlier copies must outlive this load, and the
  // second one stays the instance.
  LoadSceneText(R"({"name": "third", "objects": []})", LoadSceneMode::Single);
  RunFrames(1);
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  EXPECT_EQ(PersistentObject::Instance(), second.get());
}

// Between 16 and 20 the switch keeps its last state, so the same height can give either result: 17
// and 16.2 stay off on the way down, 19.9 stays on after 15.9, and 18 stays off after 20.1.
TEST_F(SceneSwitchesTest, TheHeightSwitchHasAHysteresisBand) {
  GameObject* watched = Create("Watched");
  GameObject* target = Create("Target");
  target->SetActive(false);
  auto* height = Create("Switch")->AddComponent<HeightSwitch>();
  height->Watched = watched;
  height->Target = target;
  struct Step {
    float y;
    bool on;
  };
  // Down from 30: on below 16; up again: off above 20.
  for (const Step& s : {Step{30, false}, Step{17, false}, Step{16.2f, false}, Step{15.9f, true},
                        Step{19.9f, true}, Step{20.1f, false}, Step{18, false}}) {
    watched->transform()->setPosition(Vector3(0, s.y, 0));
    RunFrames(1);
    EXPECT_EQ(target->activeSelf(), s.on) << s.y;
    EXPECT_EQ(height->On, s.on) << s.y;
  }
}

TEST_F(SceneSwitchesTest, TheChildAudioSwitchPlaysOncePerChange) {
  GameObject* watched = Create("Watched");
  GameObject* holder = Create("Holder");
  auto* sound = holder->AddComponent<AudioSource>();
  // The history must hold only what the switch plays; a source that plays on its own at start
  // could add an entry and spoil the count.
  sound->setPlayOnAwake(false);
  sound->setClip(Resources::Load<AudioClip>("flow/music/click"));
  GameObject* child = Create("Child");
  child->transform()->SetParent(holder->transform());
  auto* sw = Create("Switch")->AddComponent<ChildAudioSwitch>();
  sw->Watched = watched;
  sw->Holder = holder;
  // The heights change sides twice, from 30 to 10 and from 12 to 25, which gives the two sounds.
  // The repeated 10 and 25 and the step from 10 to 12 add none.
  for (float y : {30.0f, 10.0f, 10.0f, 12.0f, 25.0f, 25.0f}) {
    watched->transform()->setPosition(Vector3(0, y, 0));
    RunFrames(1);
  }
  EXPECT_FALSE(child->activeSelf());
  EXPECT_EQ(sound->history().size(), 2u);
}

// A toggle's object stays only if image effects are on, ForceHide is off and RequiredSet equals
// the current level's set. The second case differs in the set alone (1 against 0) and is hidden;
// the last has no current level, so the required 0 matches.
TEST_F(SceneSwitchesTest, TheQualityToggleFollowsTheLevelsEffectsSet) {
  struct Case {
    bool imageEffects, current;
    int effectsSet, required;
    bool forceHide, kept;
  };
  for (const Case& c : {Case{true, true, 1, 1, false, true}, Case{true, true, 1, 0, false, false},
                        Case{false, true, 1, 1, false, false}, Case{true, true, 1, 1, true, false},
                        Case{true, false, 0, 0, false, true}}) {
    // Each case needs a fresh engine, as the device settings and catalogue of the previous case
    // would otherwise still be there.
    RestartEngine();
    MakeQualitySetting(c.imageEffects, c.effectsSet, c.current);
    QualityObjectToggle* toggle = MakeToggle(c.required, c.forceHide);
    RunFrames(1);
    EXPECT_EQ(toggle->gameObject()->activeSelf(), c.kept)
        << c.imageEffects << c.current << c.effectsSet << c.required << c.forceHide;
  }
}

TEST_F(SceneSwitchesTest, InASceneWithoutALevelEntryTheToggleUsesEffectsSetZero) {
  // The only level has set 1 but is not current, so its value must not count: the toggle for 0
  // stays and the one for 1 goes.
  MakeQualitySetting(true, 1, false);
  QualityObjectToggle* zero = MakeToggle(0);
  QualityObjectToggle* one = MakeToggle(1);
  RunFrames(1);
  EXPECT_TRUE(zero->gameObject()->activeSelf());
  EXPECT_FALSE(one->gameObject()->activeSelf());
  EXPECT_EQ(log().Count(LogType::Exception), 0);
  // Effects set 2 follows its flag every frame.
  QualityObjectToggle* two = MakeToggle(0);
  // Created for set 0, this toggle would stay active here; that it goes inactive shows that the
  // flag decides for set 2.
  two->RequiredSet = QualityObjectToggle::kSetTwo;
  two->ActiveForSetTwo = false;
  RunFrames(1);
  EXPECT_FALSE(two->gameObject()->activeSelf());
}

TEST_F(SceneSwitchesTest, TheMaterialSwitchSwapsOrHides) {
  auto* device = Create("Device")->AddComponent<DeviceSettings>();
  device->SetAltMaterials(true);
  Material* alt = Resources::Load<Material>("flow/craft_blink");
  ASSERT_TRUE(alt);
  // With an alternative material the renderer takes it and stays visible; without one the
  // renderer's whole object is deactivated and its material is not the alternative.
  for (bool withMaterial : {true, false}) {
    GameObject* go = Create("Switch");
    go->SetActive(false);
    auto* renderer = Create("Shape")->AddComponent<MeshRenderer>();
    auto* sw = go->AddComponent<QualityMaterialSwitch>();
    sw->Target = renderer;
    if (withMaterial) sw->AltMaterial = alt;
    go->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(renderer->gameObject()->activeSelf(), withMaterial);
    EXPECT_EQ(renderer->sharedMaterial() == alt, withMaterial);
  }
}

TEST_F(SceneSwitchesTest, TimersAndStartSwitches) {
  GameObject* timed = Create("Timed");
  timed->AddComponent<AutoDisable>();
  GameObject* off = Create("Off");
  off->AddComponent<ActiveOnStart>()->Active = false;
  GameObject* noAnimator = Create("NoAnimator");
  // The Ref is taken before the object goes, since a plain pointer could not tell afterwards that
  // it was destroyed.
  Ref<GameObject> gone = noAnimator;
  noAnimator->AddComponent<DestroyWhenMissing>();
  GameObject* withAnimator = Create("WithAnimator");
  withAnimator->AddComponent<Animator>();
  withAnimator->AddComponent<DestroyWhenMissing>();
  auto* source = Create("Source")->AddComponent<AudioSource>();
  // Switched off first, so that the true value checked below can only come from the enabler.
  source->setPlayOnAwake(false);
  source->gameObject()->AddComponent<PlayOnAwakeEnabler>();
  RunFrames(1);
  EXPECT_FALSE(off->activeSelf());
  EXPECT_FALSE(gone);
  EXPECT_TRUE(withAnimator->activeSelf());
  EXPECT_TRUE(source->playOnAwake());
  // Deactivated in the first frame after 5 s.
  RunSeconds(4.9f);
  EXPECT_TRUE(timed->activeSelf());
  // With the single frame run earlier, the check above falls one frame after 4.9 s, still short of
  // the limit; this step and the extra frame carry the time just past 5 s.
  RunSeconds(0.1f);
  RunFrames(1);
  EXPECT_FALSE(timed->activeSelf());
}

TEST_F(SceneSwitchesTest, FlashesAndTheBootstrapAskTheScreenFlow) {
  // Without a flow manager the bootstrap loads the main scene (a stand-in here).
  bool loaded = false;
  SceneManager::RegisterScene("main", [&](Scene&) { loaded = true; });
  Create("Boot")->AddComponent<FlowSceneBootstrap>();
  RunFrames(1);
  EXPECT_TRUE(loaded);

  RestartEngine();
  loaded = false;
  SceneManager::RegisterScene("main", [&](Scene&) { loaded = true; });
  // The manager must exist before the bootstrap's first frame; the bootstrap then finds it and
  // leaves the main scene unloaded.
  GameFlowManager* flow = MakeBareFlowManager();
  Create("Boot")->AddComponent<FlowSceneBootstrap>();
  RunFrames(1);
  EXPECT_FALSE(loaded);
  // Each enabling flashes: the overlay covers, then reveals after 0.6 s.
  auto* overlay = Create("Overlay")->AddComponent<VisibilitySwitcher>();
  flow->Visibility = overlay;
  // Adding the component already enables it, so the overlay has to be assigned to the flow manager
  // beforehand; the cover is checked without a frame in between.
  auto* flash = Create("Flash")->AddComponent<FlashOnEnable>();
  EXPECT_EQ(overlay->Mode, VisibilitySwitcher::kModeCover);
  RunFrames(1);
  // The component switches itself off after flashing, which is what makes the later
  // setEnabled(true) a real change that flashes again.
  EXPECT_FALSE(flash->enabled());
  RunSeconds(0.6f);
  EXPECT_EQ(overlay->Mode, VisibilitySwitcher::kModeReveal);
  flash->setEnabled(true);
  EXPECT_EQ(overlay->Mode, VisibilitySwitcher::kModeCover);
}

}  // namespace
}  // namespace trackway::testing
