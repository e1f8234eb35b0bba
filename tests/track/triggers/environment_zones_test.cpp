/*
 * Checks zones that change fog, background, light color, far clip or view point when the player
 * enters, and what a reset gives back. The tests call OnTriggerEnter, OnTriggerExit and ResetState
 * themselves, step frames, and read the result from the camera, the light and RenderSettings.
 * RenderSettings is static and shared by the zones, so SetUp writes known level values first. The
 * zone tests run one frame before the first entry, so that the zones start while those values are
 * still in place. ResetState(true) stands for a respawn, ResetState(false) for a restart.
 */
#include <gtest/gtest.h>

#include "flow/camera/follow_camera.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "support/game_fixture.h"
#include "track/track_config.h"
#include "track/triggers/environment_zones.h"
#include "track/triggers/fog_blend_zone.h"

namespace trackway::testing {
namespace {

const Color kLevelFog{0.5f, 0.5f, 0.5f, 1.0f};
const Color kLevelSky{0.1f, 0.1f, 0.4f, 1.0f};

class EnvironmentZonesTest : public GameFixture {
 protected:
  void SetUp() override {
    GameObject* cam = Create("MainCamera");
    cam->setTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    camera->setBackgroundColor(kLevelSky);
    RenderSettings::setFogColor(kLevelFog);
    RenderSettings::setFogEndDistance(300.0f);
    GameObject* craft = Create("Craft");
    craft->setTag(track_config::kPlayerTag);
    player = craft->AddComponent<BoxCollider>();
  }
  // Adds the collider before the zone, since the tests read zone->Trigger without setting it.
  FogBlendZone* FogZone(float duration, const Color& fog, float end, const Color& sky) {
    GameObject* o = Create("FogZone");
    o->AddComponent<BoxCollider>();
    auto* zone = o->AddComponent<FogBlendZone>();
    zone->Duration = duration;
    zone->FogColor = fog;
    zone->FogEnd = end;
    zone->BackgroundColor = sky;
    return zone;
  }
  static void ExpectColor(const Color& a, const Color& b) {
    EXPECT_NEAR(a.r, b.r, 1e-5f);
    EXPECT_NEAR(a.g, b.g, 1e-5f);
    EXPECT_NEAR(a.b, b.b, 1e-5f);
  }

  Camera* camera = nullptr;
  Collider* player = nullptr;
};

TEST_F(EnvironmentZonesTest, AFogZoneBlendsOverItsDurationAndWritesTheEndValuesExactly) {
  FogBlendZone* zone = FogZone(2.0f, Color(1, 0, 0, 1), 100.0f, Color(0, 1, 0, 1));
  RunFrames(1, 0.02f);
  zone->OnTriggerEnter(player);
  EXPECT_FALSE(zone->Trigger->enabled());
  // 50 frames of 0.02 s are half of the 2 s: the fog end is midway from 300 to 100, and the sky's
  // green midway from 0.1 to 1, which is 0.55.
  RunFrames(50, 0.02f);
  EXPECT_NEAR(RenderSettings::fogEndDistance(), 200.0f, 1e-2f);
  EXPECT_NEAR(camera->backgroundColor().g, 0.55f, 1e-3f);
  // After 99 frames the blend is still short of its goal; frame 100 must land on it exactly, hence
  // EXPECT_EQ.
  RunFrames(49, 0.02f);
  EXPECT_GT(RenderSettings::fogEndDistance(), 100.0f);
  RunFrames(1, 0.02f);
  EXPECT_EQ(RenderSettings::fogEndDistance(), 100.0f);
  ExpectColor(RenderSettings::fogColor(), Color(1, 0, 0, 1));
  ExpectColor(camera->backgroundColor(), Color(0, 1, 0, 1));
  // Another collider than the player's does nothing.
  FogBlendZone* other = FogZone(1.0f, Color(0, 0, 1, 1), 50.0f, Color(0, 0, 1, 1));
  RunFrames(1, 0.02f);
  // The first zone's own collider serves as the stranger, as its object has no player tag.
  other->OnTriggerEnter(zone->Trigger.get());
  EXPECT_FALSE(other->Triggered);
}

TEST_F(EnvironmentZonesTest, AFogZoneWithoutDurationWritesItsEndValuesOnEntry) {
  FogBlendZone* zone = FogZone(0.0f, Color(1, 0, 0, 1), 100.0f, Color(0, 1, 0, 1));
  RunFrames(1, 0.02f);
  zone->OnTriggerEnter(player);
  EXPECT_EQ(RenderSettings::fogEndDistance(), 100.0f);
  RunFrames(5, 0.02f);
  EXPECT_EQ(RenderSettings::fogEndDistance(), 100.0f);
  ExpectColor(camera->backgroundColor(), Color(0, 1, 0, 1));
}

// One zone, as a level with a single fog change: a respawn keeps the entered zone's end values, a restart
// puts the level's own back.
TEST_F(EnvironmentZonesTest, OneFogZoneAtARespawnAndARestart) {
  FogBlendZone* zone = FogZone(0.5f, Color(1, 0, 0, 1), 100.0f, Color(0, 1, 0, 1));
  RunFrames(1, 0.02f);
  zone->ResetState(true);  // not entered: nothing
  EXPECT_EQ(RenderSettings::fogEndDistance(), 300.0f);
  zone->OnTriggerEnter(player);
  // Five frames are 0.1 s of the 0.5 s blend. The respawn breaks it off and writes the end value
  // 100 at once, not the value reached so far.
  RunFrames(5, 0.02f);
  zone->ResetState(true);
  EXPECT_EQ(RenderSettings::fogEndDistance(), 100.0f);
  EXPECT_TRUE(zone->Trigger->enabled());
  EXPECT_FALSE(zone->Triggered);
  zone->ResetState(false);
  EXPECT_EQ(RenderSettings::fogEndDistance(), 300.0f);
  ExpectColor(RenderSettings::fogColor(), kLevelFog);
  ExpectColor(camera->backgroundColor(), kLevelSky);
}

// With several zones passed, the one entered last decides the fog after a respawn, whichever resets last;
// a restart gives every zone's level-start values.
TEST_F(EnvironmentZonesTest, SeveralFogZonesAtARespawnKeepTheLastEnteredOnesFog) {
  FogBlendZone* first = FogZone(0.0f, Color(1, 0, 0, 1), 100.0f, Color(1, 0, 0, 1));
  FogBlendZone* second = FogZone(0.0f, Color(0, 0, 1, 1), 50.0f, Color(0, 0, 1, 1));
  RunFrames(1, 0.02f);
  first->OnTriggerEnter(player);
  second->OnTriggerEnter(player);
  // The zone entered first resets last here, so if each reset simply wrote its own values the fog
  // would end at 100 instead of 50.
  second->ResetState(true);
  first->ResetState(true);
  EXPECT_EQ(RenderSettings::fogEndDistance(), 50.0f);
  ExpectColor(camera->backgroundColor(), Color(0, 0, 1, 1));
  // Entered again after the respawn, the first zone is the last.
  first->OnTriggerEnter(player);
  first->ResetState(true);
  second->ResetState(true);
  EXPECT_EQ(RenderSettings::fogEndDistance(), 100.0f);
  second->ResetState(false);
  first->ResetState(false);
  EXPECT_EQ(RenderSettings::fogEndDistance(), 300.0f);
  ExpectColor(RenderSettings::fogColor(), kLevelFog);
}

TEST_F(EnvironmentZonesTest, AColorZoneClosesTheStepsShareOfTheGapForOneSecond) {
  GameObject* sun = Create("Sun");
  auto* light = sun->AddComponent<Light>();
  light->setColor(Color(0, 0, 0, 1));
  GameObject* o = Create("ColorZone");
  o->AddComponent<BoxCollider>();
  auto* zone = o->AddComponent<EnvironmentColorZone>();
  zone->Light = light;
  zone->Camera = camera;
  camera->setBackgroundColor(Color(0, 0, 0, 1));
  zone->Palette = {EnvironmentColorEntry{Color(1, 1, 1, 1), Color(1, 1, 1, 1)}};
  RunFrames(1, 0.02f);
  zone->OnTriggerEnter(player);
  // 60 frames are 1.2 s, so the zone must stop by itself at 1 s. Stepping through the whole time
  // would reach about 0.70 instead of 0.64.
  RunFrames(60, 0.02f);
  // 50 steps of 2 percent each leave 0.98^50 of the gap.
  const float reached = 1.0f - std::pow(0.98f, 50.0f);
  EXPECT_NEAR(light->color().r, reached, 1e-3f);
  EXPECT_NEAR(camera->backgroundColor().r, reached, 1e-3f);
  // The fog color began at 0.5, so closing its own gap would give about 0.82. It ends where the
  // light and the background do, which began at 0.
  EXPECT_NEAR(RenderSettings::fogColor().r, reached, 1e-3f);
  // Unlike a fog zone, this one gives the old colors back even at a respawn.
  zone->ResetState(true);
  ExpectColor(light->color(), Color(0, 0, 0, 1));
  ExpectColor(camera->backgroundColor(), Color(0, 0, 0, 1));
  EXPECT_TRUE(zone->Trigger->enabled());
  // An empty palette writes nothing.
  zone->Palette.clear();
  zone->OnTriggerEnter(player);
  RunFrames(10, 0.02f);
  ExpectColor(light->color(), Color(0, 0, 0, 1));
}

TEST_F(EnvironmentZonesTest, AFarClipZoneEasesOverTwoSecondsOncePerReset) {
  auto* zone = Create("ClipZone")->AddComponent<FarClipZone>();
  zone->TargetFarClip = 200.0f;
  RunFrames(1);
  zone->OnTriggerEnter(player);
  // Halfway through the 2 s the plane is midway between 1000 and 200; the margin of 20 covers the
  // frame length.
  RunSeconds(1.0f);
  EXPECT_NEAR(camera->farClipPlane(), 600.0f, 20.0f);
  RunSeconds(1.1f);
  EXPECT_EQ(camera->farClipPlane(), 200.0f);
  // The zone has not been reset, so this entry must do nothing: a new ease would pull the 400 set
  // next towards 200.
  zone->OnTriggerEnter(player);
  camera->setFarClipPlane(400.0f);
  RunSeconds(1.0f);
  EXPECT_EQ(camera->farClipPlane(), 400.0f);
  // The reset only arms the zone again and leaves the far clip at 400; the next entry eases from
  // there.
  zone->ResetState(true);
  EXPECT_EQ(camera->farClipPlane(), 400.0f);
  zone->OnTriggerEnter(player);
  RunSeconds(2.1f);
  EXPECT_EQ(camera->farClipPlane(), 200.0f);
}

TEST_F(EnvironmentZonesTest, ACameraSetupZoneHandsItsViewPointToTheFollowCamera) {
  GameObject* rigObject = Create("Rig");
  auto* rig = rigObject->AddComponent<FollowCamera>();
  camera->transform()->SetParent(rigObject->transform(), false);
  GameObject* view = Create("View");
  view->AddComponent<Camera>();
  GameObject* o = Create("SetupZone");
  o->AddComponent<BoxCollider>();
  auto* zone = o->AddComponent<CameraSetupZone>();
  zone->ViewPoint = view;
  RunFrames(1);
  GameObject* before = rig->CameraPoint();
  zone->OnTriggerEnter(player);
  EXPECT_EQ(rig->CameraPoint(), view);
  EXPECT_EQ(zone->ViewPoint.get(), before);
  // A second entry without an exit hands back the view point the camera had before the first.
  zone->OnTriggerEnter(player);
  EXPECT_EQ(rig->CameraPoint(), before);
  // The two entries have already put both points back, so the exit must not trade again; that
  // would leave the old point in the zone.
  zone->OnTriggerExit(player);
  EXPECT_EQ(zone->ViewPoint.get(), view);
  zone->ResetState(false);
  EXPECT_EQ(zone->ViewPoint.get(), view);
}

TEST_F(EnvironmentZonesTest, AFogToggleSetsTheFogWhileEnabled) {
  RenderSettings::setFog(true);
  GameObject* o = Create("Toggle");
  // Inactive while the component is added, so that FogOn is set before the toggle is first
  // enabled.
  o->SetActive(false);
  auto* toggle = o->AddComponent<FogToggle>();
  toggle->FogOn = false;
  o->SetActive(true);
  EXPECT_FALSE(RenderSettings::fog());
  o->SetActive(false);
  EXPECT_TRUE(RenderSettings::fog());
}

}  // namespace
}  // namespace trackway::testing
