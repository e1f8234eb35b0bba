// The presentation director on a scene of three particle systems, in manual mode: shot changes by keys,
// their wrapping, the dropped request during a change, the first change without a previous shot, the
// time-scale keys, the intro's title and sky, the zoom, the rising shots and the ending.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "flow/flow_config.h"
#include "flow/tools/presentation_director.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/ui/immediate_gui.h"
#include "support/game_fixture.h"

namespace trackway::testing {
namespace {

const Color kStartTint(0.5f, 0.5f, 0.5f, 1.0f);

class PresentationDirectorTest : public GameFixture {
 protected:
  void SetUp() override { Build(); }
  void TearDown() override {
    GUI::SetSink(nullptr);
    RenderSettings::setSkybox(nullptr);
  }
  // The director with three shots (the second rises), a skybox, a two-point title system and a sink that
  // records scene reloads; configure runs before its Start.
  void Build(const std::function<void(PresentationDirector&)>& configure = {}) {
    GUI::SetSink(sink);
    Create("Manager")->AddComponent<ParticleManager>();
    GameObject* cam = Create("Camera");
    cam->setTag(Camera::kMainCameraTag);
    camera = cam->AddComponent<Camera>();
    sky = std::make_unique<Material>();
    sky->SetColor(flow_config::kSkyTintProperty, kStartTint);
    RenderSettings::setSkybox(sky.get());
    GameObject* go = Create("Director");
    go->SetActive(false);
    director = go->AddComponent<PresentationDirector>();
    director->AutoMode = false;
    for (int i = 0; i < 3; ++i)
      director->Shots.push_back({System("Shot" + std::to_string(i)), Color(0.1f * i, 0, 0, 1), i == 1});
    director->TitleSystem = System("TitleSystem");
    for (GameObject* point : {Create("TitleTop"), Create("TitleBottom")})
      director->TitleSystem->transformSnapshots.emplace_back(point->transform());
    title = Create("Title");
    title->SetActive(false);
    director->Title = title;
    director->IntroSkyColor = Color(0, 0, 1, 1);
    if (configure) configure(*director);
    go->SetActive(true);
    RunFrames(2);
  }
  ParticleSimulator* System(const std::string& name) {
    GameObject* s = Create(name);
    s->SetActive(false);
    s->AddComponent<ParticleSystem>();
    s->AddComponent<ParticleSystemRenderer>();
    auto* sim = s->AddComponent<ParticleSimulator>();
    sim->source = kSourceTransform;
    sim->sourceTransform = s->transform();
    sim->particleCount = 8;
    sim->lifetime = 2.0f;
    s->SetActive(true);
    return sim;
  }
  Color Tint() const { return sky->GetColor(flow_config::kSkyTintProperty); }
  float TitleHeight(int point) const {
    return director->TitleSystem->transformSnapshots[static_cast<size_t>(point)].transform->position().y;
  }
  float ShotHeight(int shot) const {
    return director->Shots[static_cast<size_t>(shot)].System->transform()->position().y;
  }
  void Press(KeyCode key) {
    input().SetKey(key, true);
    RunFrames(1);
    input().SetKey(key, false);
  }
  // Runs until the running change has ended (at most 10 s).
  void Finish() {
    for (int i = 0; i < 300 && !director->Ready; ++i) RunFrames(1);
    ASSERT_TRUE(director->Ready);
  }
  struct ReloadSink : GuiSink {
    void LoadScene(int scene) override { scenes.push_back(scene); }
    std::vector<int> scenes;
  };
  std::shared_ptr<ReloadSink> sink = std::make_shared<ReloadSink>();
  std::unique_ptr<Material> sky;
  Camera* camera = nullptr;
  GameObject* title = nullptr;
  PresentationDirector* director = nullptr;
};

class PresentationDirectorBuiltPerTest : public PresentationDirectorTest {
 protected:
  void SetUp() override {}
};

TEST_F(PresentationDirectorTest, ShotsStepBothWaysWithWrappingAndTheFirstChangeHasNoPreviousShot) {
  for (const ShotEntry& shot : director->Shots) EXPECT_FALSE(shot.System->gameObject()->activeSelf());
  EXPECT_EQ(director->StepIndex(+1), 0);  // the first change forward: shot 0
  EXPECT_EQ(director->StepIndex(-1), 2);  // a negative remainder: the last
  Press(KeyCode::RightArrow);
  EXPECT_EQ(director->ShotIndex, 0);
  EXPECT_FALSE(director->Ready);
  EXPECT_FALSE(director->Shots[0].System->fadeByIndex);  // no previous shot was faded
  Finish();
  ParticleSimulator* first = director->Shots[0].System.get();
  EXPECT_TRUE(first->gameObject()->activeSelf());
  EXPECT_TRUE(first->emit);
  EXPECT_EQ(first->hiddenCount, 0);  // faded in
  EXPECT_EQ(director->ChangesStarted, 1);

  Press(KeyCode::LeftArrow);  // back from the first: the last
  EXPECT_EQ(director->ShotIndex, 2);
  Press(KeyCode::RightArrow);  // dropped: a change runs
  EXPECT_EQ(director->ChangesStarted, 2);
  EXPECT_EQ(first->hiddenCount, first->particleCount);  // the old shot fades out
  EXPECT_FALSE(first->emit);
  Finish();
  EXPECT_EQ(director->ShotIndex, 2);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_TRUE(first->loop);  // its switches are back

  Press(KeyCode::RightArrow);
  Finish();
  EXPECT_EQ(director->ShotIndex, 0);
}

TEST_F(PresentationDirectorTest, TimeScaleKeysStayWithinTheirRangeAndTResetsIt) {
  input().SetKey(KeyCode::DownArrow, true);
  RunSeconds(3.0f);
  EXPECT_FLOAT_EQ(Time::timeScale(), PresentationDirector::kMinTimeScale);
  input().SetKey(KeyCode::DownArrow, false);
  input().SetKey(KeyCode::UpArrow, true);
  RunSeconds(3.0f);
  EXPECT_FLOAT_EQ(Time::timeScale(), PresentationDirector::kMaxTimeScale);
  input().SetKey(KeyCode::UpArrow, false);
  Time::setTimeScale(0.5f);
  Press(KeyCode::T);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(PresentationDirector::Ease(PresentationDirector::kEaseIn, 1.0f), 1.0f);
  EXPECT_NEAR(PresentationDirector::Ease(PresentationDirector::kEaseOut, 0.5f), std::sin(0.785398f), 1e-6f);
  EXPECT_FLOAT_EQ(PresentationDirector::Ease(0, 0.3f), 0.3f);
}

TEST_F(PresentationDirectorTest, TheIntroLowersTheTitleFadesTheSkyInAndShowsTheTitleInManualMode) {
  EXPECT_EQ(director->SavedSkyTint, kStartTint);
  EXPECT_NEAR(TitleHeight(0), 30.0f, 0.5f);
  EXPECT_NEAR(TitleHeight(1), -30.0f, 0.5f);
  RunSeconds(2.5f);
  EXPECT_FALSE(title->activeSelf());
  // Eased out: more than half way down at half the time.
  EXPECT_LT(TitleHeight(0), 23.0f);
  EXPECT_GT(TitleHeight(0), 16.0f);
  EXPECT_NEAR(TitleHeight(1), -TitleHeight(0), 1e-4f);
  EXPECT_NEAR(Tint().b, 2.6f / 11.0f, 0.02f);  // from black to the intro colour over 11 s
  EXPECT_NEAR(Tint().r, 0.0f, 1e-6f);
  RunSeconds(3.0f);
  EXPECT_NEAR(TitleHeight(0), 16.0f, 1e-2f);
  EXPECT_NEAR(TitleHeight(1), -16.0f, 1e-2f);
  EXPECT_TRUE(title->activeSelf());
  RunSeconds(6.0f);
  EXPECT_NEAR(Tint().b, 1.0f, 0.01f);
  director->gameObject()->SetActive(false);  // leaving puts the skybox back
  EXPECT_EQ(Tint(), kStartTint);
}

TEST_F(PresentationDirectorTest, TheCameraStandsPulledBackUntilAChangeZoomsOutAndLetsItReturn) {
  const float base = director->BaseFieldOfView;
  EXPECT_EQ(director->CameraTransform->localPosition(), Vector3(0, 0, -10));
  EXPECT_FLOAT_EQ(camera->fieldOfView(), base + 10.0f);
  RunSeconds(1.0f);
  EXPECT_FLOAT_EQ(director->Zoom, 10.0f);  // the camera does not fly before the first change

  Press(KeyCode::Space);
  EXPECT_TRUE(director->CameraMoving);
  EXPECT_TRUE(director->ZoomLocked);
  float peak = director->Zoom;
  while (director->ZoomLocked) {
    RunFrames(1);
    peak = std::max(peak, director->Zoom);
  }
  EXPECT_GT(peak, 12.0f);
  EXPECT_LE(peak, director->ZoomOut);
  Finish();
  RunSeconds(3.0f);
  EXPECT_LT(director->Zoom, 3.0f);  // returning toward zero at its rate
  EXPECT_EQ(director->CameraTransform->localPosition(), Vector3(0, 0, -director->Zoom));
  EXPECT_FLOAT_EQ(camera->fieldOfView(), base + director->Zoom);
}

TEST_F(PresentationDirectorTest, ARisingShotComesUpFromBelowAndLeavesUpward) {
  Press(KeyCode::RightArrow);
  Finish();
  Press(KeyCode::RightArrow);  // to the rising shot
  ASSERT_EQ(director->ShotIndex, 1);
  ASSERT_TRUE(RunUntil([&] { return director->Shots[1].System->emit; }, 2.0f));
  EXPECT_NEAR(ShotHeight(1), -20.0f, 1e-4f);
  float last = ShotHeight(1);
  while (!director->Ready) {
    RunFrames(1);
    EXPECT_GE(ShotHeight(1), last - 1e-4f);
    last = ShotHeight(1);
  }
  EXPECT_NEAR(ShotHeight(1), 0.0f, 1e-4f);

  Press(KeyCode::RightArrow);  // away from it: it lifts out to 20 once the next shot is in, then goes
  RunSeconds(1.5f);
  EXPECT_NEAR(ShotHeight(1), 20.0f, 1e-3f);
  Finish();
  EXPECT_FALSE(director->Shots[1].System->gameObject()->activeSelf());
  EXPECT_NEAR(ShotHeight(2), 0.0f, 1e-4f);  // a shot that does not rise stays where it is
}

TEST_F(PresentationDirectorBuiltPerTest, WithoutLoopTheChangeAwayFromTheLastShotEndsAndReloads) {
  Build([](PresentationDirector& d) {
    d.Loop = false;
    d.Shots.resize(1);
    d.Shots[0].SkyColor = Color(0.6f, 0.3f, 0.9f, 1.0f);
  });
  RunSeconds(6.0f);  // the intro has put the title down
  Press(KeyCode::RightArrow);
  Finish();
  ASSERT_EQ(director->ShotIndex, 0);
  const Color shotTint = Tint();
  ASSERT_NEAR(shotTint.b, 0.9f, 1e-4f);
  Press(KeyCode::RightArrow);  // the last shot: no advance, the ending follows the fade-out
  EXPECT_EQ(director->ShotIndex, 0);
  ASSERT_TRUE(RunUntil([&] { return TitleHeight(0) > 16.5f; }, 3.0f));
  EXPECT_FALSE(director->Ready);
  RunSeconds(1.0f);
  EXPECT_LT(Tint().r + Tint().g + Tint().b, shotTint.r + shotTint.g + shotTint.b + 1e-6f);
  EXPECT_TRUE(sink->scenes.empty());
  RunSeconds(3.0f);
  // Eased in, the steps grow toward the end, and the last frame falls short of 3 s.
  EXPECT_NEAR(TitleHeight(0), 30.0f, 0.5f);
  EXPECT_NEAR(TitleHeight(1), -30.0f, 0.5f);
  EXPECT_LT(Tint().r + Tint().g + Tint().b, 0.05f);
  ASSERT_TRUE(RunUntil([&] { return !sink->scenes.empty(); }, 3.0f));
  EXPECT_EQ(sink->scenes, std::vector<int>{GuiSink::kCurrentScene});
  Press(KeyCode::RightArrow);  // nothing starts after the end
  EXPECT_FALSE(director->Ready);
}

}  // namespace
}  // namespace trackway::testing
