/*
 * Tests components that change a renderer's material over time or on an event: scrolling offsets,
 * cycled textures, fades, pulses, flicker, distance-based colours and render queues. Where a
 * component works per frame, a test adds it, sets its fields and runs one frame so that it can
 * start, then runs more frames and reads the result back from the material. The event tests
 * instead reach a component by method name through PersistentCall and check the outcome straight
 * after the call, with no frame in between.
 */
#include <gtest/gtest.h>

#include "flow/device_settings.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/image.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/ui_event.h"
#include "track/track_config.h"
#include "track/track_level.h"
#include "track/visuals/material_flash.h"
#include "track/visuals/material_pulses.h"
#include "track/visuals/material_scrollers.h"
#include "track/visuals/renderer_switches.h"

namespace trackway::testing {
namespace {

class MaterialEffectsTest : public TrackLevel {
 protected:
  void SetUp() override { LoadLevel(); }

  // The engine takes ownership of the material, so the raw pointer stays usable in the test
  // without being deleted there. The effect colour is written explicitly because the fades and the
  // pulse are measured on its alpha.
  Material* NewMaterial(float alpha = 1.0f) {
    Material* m = engine().KeepAsset(std::make_unique<Material>());
    m->SetColor(track_config::kEffectColorProperty, {1, 1, 1, alpha});
    return m;
  }
  // An object with a renderer on its own material.
  GameObject* Rendered(const std::string& name) {
    GameObject* go = Create(name);
    go->AddComponent<MeshRenderer>()->setSharedMaterial(NewMaterial());
    return go;
  }
};

TEST_F(MaterialEffectsTest, TimedOffsetScrollerShowsAValueAboveOneForOneFrameThenWraps) {
  GameObject* go = Rendered("Belt");
  auto* s = go->AddComponent<TimedOffsetScroller>();
  // With frames of 1/30 s, 0.5 per second adds 1/60 per frame, so the offset passes 1 after about
  // 60 frames. The 70 frames of the loop therefore hold one wrap and not a second; the ten or so
  // left after it bring Current to about 0.17, under the 0.2 checked at the end.
  s->SpeedU = 0.5f;
  RunFrames(1);  // Start takes the offset; this frame scrolls once
  Material* m = go->GetComponent<Renderer>()->material();
  float shownAbove = 0.0f;
  int framesAbove = 0;
  for (int i = 0; i < 70; ++i) {
    RunFrames(1);
    const float x = m->GetTextureOffset("_MainTex").x;
    if (x > 1.0f) {
      ++framesAbove;
      shownAbove = x;
      // Current is back at zero while the material still holds the value above one: the offset is
      // written out before it is wrapped.
      EXPECT_EQ(s->Current.x, 0.0f);
    }
  }
  EXPECT_EQ(framesAbove, 1);
  EXPECT_GT(shownAbove, 1.0f);
  EXPECT_LT(s->Current.x, 0.2f);
}

TEST_F(MaterialEffectsTest, RandomTextureSwitcherCyclesFromIndexOneAndWithoutTexturesDoesNothing) {
  GameObject* go = Rendered("Screen");
  auto* sw = go->AddComponent<RandomTextureSwitcher>();
  std::vector<Texture2D*> textures;
  for (int i = 0; i < 3; ++i) {
    textures.push_back(engine().KeepAsset(std::make_unique<Texture2D>(2, 2)));
    sw->Textures.push_back(textures.back());
  }
  sw->Interval = 0.1f;
  RunFrames(1);
  Material* m = go->GetComponent<Renderer>()->material();
  std::vector<int> shown;
  // Forty frames are about 1.3 s, ample for five switches at 0.1 s; the size check ends the loop
  // once five are recorded.
  for (int i = 0; i < 40 && shown.size() < 5; ++i) {
    // Comparing the texture before and after each frame records a switch once, however many frames
    // the texture then stays.
    Texture2D* before = m->mainTexture();
    RunFrames(1);
    if (m->mainTexture() != before)
      for (int k = 0; k < 3; ++k)
        if (m->mainTexture() == textures[k]) shown.push_back(k);
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1, 2}));

  auto* empty = Rendered("Blank")->AddComponent<RandomTextureSwitcher>();
  // A zero interval with random choice asks for a new texture as often as possible, the hardest
  // case for an empty list. Index must stay at 0.
  empty->Interval = 0.0f;
  empty->Random = true;
  RunFrames(3);
  EXPECT_EQ(empty->Index, 0);
}

TEST_F(MaterialEffectsTest, MaterialFlashFadesTheLookInUseAndGoesOnTheFirstFrameAfterTwoSeconds) {
  GameObject* trail = Create("Trail");
  auto* flash = trail->AddComponent<MaterialFlash>();
  flash->FadeSpeed = 0.5f;
  flash->MainMaterial = NewMaterial(1.0f);
  flash->AltMaterial = NewMaterial(1.0f);
  flash->ObjectC = Rendered("Alt");
  RunFrames(1);
  // SetHidden(true) selects the alternative look, so the fade that MarkDone starts runs on
  // AltAlpha and leaves MainAlpha at 1.
  flash->SetHidden(true);
  flash->MarkDone();
  const Ref<GameObject> ref = trail;
  const float frame = 1.0f / 30.0f;
  // At 0.5 per second an alpha of 1 lasts two seconds. One frame short of that about 0.017 is
  // left, so the object must still exist; the three frames that follow carry it past the end.
  RunSeconds(2.0f - frame);
  ASSERT_TRUE(ref);
  EXPECT_FLOAT_EQ(flash->MainAlpha, 1.0f);  // only the alternative look fades
  EXPECT_LT(flash->AltAlpha, 0.05f);
  RunFrames(3);
  EXPECT_FALSE(ref);
}

TEST_F(MaterialEffectsTest, MaterialFlashWithNothingToFadeGoesAtOnce) {
  GameObject* trail = Create("Bare trail");
  auto* flash = trail->AddComponent<MaterialFlash>();
  flash->MarkDone();
  // No frame runs between MarkDone and this check, so the destruction must be requested inside
  // MarkDone itself.
  EXPECT_TRUE(trail->destroyPending());
}

TEST_F(MaterialEffectsTest, PulseAndFlickerLeaveTheMaterialAloneUntilAllowedOrPlayed) {
  // Both components share one material but are told apart by what they write: the pulse shows in
  // the effect colour property, the flicker in the main colour.
  GameObject* go = Rendered("Lamp");
  auto* pulse = go->AddComponent<MaterialPulse>();
  auto* flicker = go->AddComponent<MaterialColorFlicker>();
  flicker->GlowColour = {1, 0, 0, 1};
  RunFrames(1);
  Material* m = go->GetComponent<Renderer>()->material();
  const Color before = m->GetColor(track_config::kEffectColorProperty);
  const Color main = m->color();
  engine().time().time = 0.7f;
  RunFrames(5);
  EXPECT_EQ(m->GetColor(track_config::kEffectColorProperty), before);  // no device settings
  EXPECT_EQ(m->color(), main);
  // The pulse needs a DeviceSettings object that allows material animation. The steps go from no
  // object to a refusing one to an allowing one, and the alpha may move in the last case alone.
  auto* device = Create("Device")->AddComponent<DeviceSettings>();
  device->SetMaterialAnimation(false);
  RunFrames(2);
  EXPECT_EQ(m->GetColor(track_config::kEffectColorProperty), before);
  device->SetMaterialAnimation(true);
  RunFrames(2);
  EXPECT_NE(m->GetColor(track_config::kEffectColorProperty).a, before.a);
  EXPECT_GT(pulse->Pulse, 0.0f);
  // Above the flicker modes the colour only glows, towards red.
  flicker->Play(20);
  RunFrames(10);
  EXPECT_NE(m->color(), main);
  EXPECT_LT(m->color().g, m->color().r);
}

// A scene event starts the flicker by name with its int argument as the mode; a call without one starts
// nothing.
TEST_F(MaterialEffectsTest, ASceneEventStartsTheFlickerInTheModeItPasses) {
  auto* flicker = Rendered("Lamp")->AddComponent<MaterialColorFlicker>();
  RunFrames(1);
  PersistentCall call;
  call.target = flicker;
  call.method = MaterialColorFlicker::kPlayMessage;
  call.Call({});
  EXPECT_FALSE(flicker->Active);
  call.mode = PersistentCall::kIntArgument;
  call.intArgument = 12;
  call.Call({});
  EXPECT_TRUE(flicker->Active);
  EXPECT_EQ(flicker->Mode, 12);
  // The timer still equals the full delay because no frame has run since the call.
  EXPECT_EQ(flicker->Timer, MaterialColorFlicker::kStartDelay);
}

// A UI event's value colours the graphic: near strictly within 10 of the reference, far at 10 and beyond on
// either side; a call that passes no float leaves the colour as it was.
TEST_F(MaterialEffectsTest, AUiEventsValueColoursTheGraphicByItsDistanceFromTheReference) {
  const Color near(1, 0.5f, 0, 1);
  const Color far(0.2f, 0.2f, 0.2f, 1);
  auto* graphic = Create("Lamp")->AddComponent<Image>();
  auto* sw = graphic->gameObject()->AddComponent<ProximityColorSwitch>();
  sw->Graphic = graphic;
  sw->NearColour = near;
  sw->FarColour = far;
  sw->Reference = 50.0f;
  PersistentCall call;
  call.target = sw;
  call.method = ProximityColorSwitch::kApplyMessage;
  call.mode = PersistentCall::kEventValue;
  const struct {
    float value;
    bool near;
  } cases[] = {{50.0f, true}, {40.5f, true}, {59.9f, true}, {60.0f, false}, {40.0f, false}, {-50.0f, false}};
  // Against the reference 50, 40.5 and 59.9 are 9.5 and 9.9 away and count as near, while 40 and
  // 60 are exactly 10 away and count as far. The value -50 has the same magnitude as the reference
  // but lies 100 away, so the sign must enter the distance.
  for (const auto& c : cases) {
    call.Call(std::any(c.value));
    EXPECT_EQ(graphic->color(), c.near ? near : far) << c.value;
  }
  // The last case left the far colour, so this call first brings back near. An empty call read as
  // 0 would be 50 away and turn the graphic far; std::any(55) holds an int, which also counts as
  // passing no float.
  call.Call(std::any(55.0f));
  call.Call({});
  call.Call(std::any(55));
  EXPECT_EQ(graphic->color(), near) << "a call without a float value changed the colour";

  // Bound to a scrollbar's change, the switch takes the bar's new value.
  sw->Reference = 10.45f;
  auto* bar = Create("Volume")->AddComponent<Scrollbar>();
  bar->onValueChanged().persistentCalls.push_back(call);
  // From 10.45, 0.4 is 10.05 away and far, and 0.6 is 9.85 away and near. Both steps change the
  // colour, so each shows that the bar's event arrived with the new value.
  bar->setValue(0.4f);
  EXPECT_EQ(graphic->color(), far);
  bar->setValue(0.6f);
  EXPECT_EQ(graphic->color(), near);
}

TEST_F(MaterialEffectsTest, RenderQueuesGoToAsManyMaterialsAsBothListsHave) {
  GameObject* go = Create("Glass");
  go->AddComponent<MeshRenderer>()->setSharedMaterials({NewMaterial(), NewMaterial()});
  // One queue for two materials: the first gets 3100, and the second must not gain the property at
  // all.
  go->AddComponent<RenderQueueSetter>()->Queues = {3100};
  RunFrames(1);
  const std::vector<Material*> ms = go->GetComponent<Renderer>()->materials();
  EXPECT_EQ(ms[0]->GetInt(track_config::kRenderQueueProperty), 3100);
  EXPECT_FALSE(ms[1]->HasFloat(track_config::kRenderQueueProperty));
}

}  // namespace
}  // namespace trackway::testing
