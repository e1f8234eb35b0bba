/*
 * Tests components that switch renderers on and off or turn an object in fixed steps. Where the
 * wiring between objects matters, the scene is written as data, loaded, and the component looked
 * up by type, so the field names and references are tested together with the behaviour. Other
 * cases build objects in code to leave parts out. The methods are called directly, and the enabled
 * flags or angles are read straight afterwards.
 */
#include <gtest/gtest.h>

#include "flow/run/game_state.h"
#include "platform/core/component_registry.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/renderer.h"
#include "support/scene_text.h"
#include "track/scenery/fixed_step_rotator.h"
#include "track/track_level.h"
#include "track/visuals/collider_renderer_toggle.h"
#include "track/visuals/renderer_blink.h"

namespace trackway::testing {
namespace {

class RendererEffectsTest : public TrackLevel {
 protected:
  void SetUp() override { LoadLevel(); }
};

// Three entries read from scene data; each renderer on its own object (ids 31..39).
TEST_F(RendererEffectsTest, RendererBlinkShowsEmptyLevelAndFilledRenderersByValue) {
  SceneText scene;
  // The renderers get consecutive ids, so entry e refers to 31 + 3e, 32 + 3e and 33 + 3e; the last
  // entry ends at 39.
  for (int id = 31; id <= 39; ++id)
    scene.Add(
        Json{{"id", id}, {"name", "R" + std::to_string(id)}, {"components", {{{"type", "MeshRenderer"}}}}});
  Json entries = Json::array();
  const float thresholds[] = {0.33f, 0.66f, 1.0f};
  for (int e = 0; e < 3; ++e)
    entries.push_back({{"EmptyRenderer", RefTo(31 + 3 * e, "MeshRenderer")},
                       {"LevelRenderer", RefTo(32 + 3 * e, "MeshRenderer")},
                       {"FilledRenderer", RefTo(33 + 3 * e, "MeshRenderer")},
                       {"Threshold", thresholds[e]}});
  scene.Add(Json{
      {"id", 30}, {"name", "Meter"}, {"components", {{{"type", "RendererBlink"}, {"Entries", entries}}}}});
  // The scene must be loaded before the lookup, which finds the component created from the data.
  LoadSceneOf(scene);
  auto* blink = Object::FindObjectOfType<RendererBlink>();
  ASSERT_NE(blink, nullptr);
  ASSERT_EQ(blink->Entries.size(), 3u);

  // Per value: which of empty / level / filled shows, for the entries of threshold 0.33, 0.66 and 1.0.
  struct Case {
    float value;
    bool level[3];
  };
  // The level renderer shows once a positive value reaches its entry's threshold: 0.5 passes 0.33
  // alone, and 0.66 also passes 0.66 because equality counts.
  for (const Case& c :
       {Case{1.0f, {true, true, true}}, Case{0.5f, {true, false, false}}, Case{0.66f, {true, true, false}},
        Case{0.0f, {false, false, false}}, Case{-1.0f, {false, false, false}}}) {
    blink->SetValue(c.value);
    for (int e = 0; e < 3; ++e) {
      const RendererBlinkEntry& entry = blink->Entries[e];
      // Empty and filled depend on the sign of the value and not on the threshold, so one of the
      // two shows in each case. Zero belongs to empty.
      EXPECT_EQ(entry.EmptyRenderer->enabled(), c.value <= 0.0f) << c.value << " entry " << e;
      EXPECT_EQ(entry.LevelRenderer->enabled(), c.level[e]) << c.value << " entry " << e;
      EXPECT_EQ(entry.FilledRenderer->enabled(), c.value > 0.0f) << c.value << " entry " << e;
    }
  }
}

TEST_F(RendererEffectsTest, RendererBlinkSkipsMissingRenderers) {
  auto* blink = Create("Meter")->AddComponent<RendererBlink>();
  auto* level = Create("Level")->AddComponent<MeshRenderer>();
  // Two of the three renderers are null; the one that is present must still follow the threshold
  // of 0.5.
  blink->Entries.push_back({nullptr, level, nullptr, 0.5f});
  blink->SetValue(0.2f);
  EXPECT_FALSE(level->enabled());
  blink->SetValue(0.7f);
  EXPECT_TRUE(level->enabled());
}

TEST_F(RendererEffectsTest, ColliderRendererToggleSwitchesBothTogetherAndWithoutThemDoesNothing) {
  auto* go = Create("Track3");
  auto* collider = go->AddComponent<BoxCollider>();
  auto* renderer = go->AddComponent<MeshRenderer>();
  auto* toggle = go->AddComponent<ColliderRendererToggle>();
  // The argument works in reverse: true switches the collider and renderer off, false switches
  // them on.
  toggle->Set(true);
  EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(renderer->enabled());
  toggle->Set(false);
  EXPECT_TRUE(collider->enabled());
  EXPECT_TRUE(renderer->enabled());
  // Neither component exists here, so the call must simply return.
  Create("Bare")->AddComponent<ColliderRendererToggle>()->Set(true);
}

TEST_F(RendererEffectsTest, FixedStepRotatorByEitherNameTurnsOnlyInTheRunningStateWhenGated) {
  SceneText scene(
      R"([{"id": 30, "name": "Badge", "components": [{"type": "FixedStepRotator", "Step": [0, 0, 10],
                        "OnlyWhileRunning": true}]}])");
  LoadSceneOf(scene);
  auto* rotator = Object::FindObjectOfType<FixedStepRotator>();
  ASSERT_NE(rotator, nullptr);
  Transform* t = rotator->transform();
  state()->SetState(GameState::kPaused);
  // FixedUpdate is called by hand so that one call stands for one step. Paused, the gate must hold
  // the angle at 0; running, a single call adds the full 10 degrees.
  rotator->FixedUpdate();
  EXPECT_NEAR(t->localEulerAngles().z, 0.0f, 1e-4f);
  state()->SetState(GameState::kRunning);
  rotator->FixedUpdate();
  EXPECT_NEAR(t->localEulerAngles().z, 10.0f, 1e-3f);
  // The step is a plain field the map writes: a zero step holds the badge.
  rotator->Step = Vector3::zero();
  rotator->FixedUpdate();
  EXPECT_NEAR(t->localEulerAngles().z, 10.0f, 1e-3f);
}

}  // namespace
}  // namespace trackway::testing
