// The presentation director on a scene of three particle systems, in manual mode: shot changes by keys,
// their wrapping, the dropped request during a change, the first change without a previous shot, and the
// time-scale keys.
#include <gtest/gtest.h>

#include "flow/tools/presentation_director.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "support/game_fixture.h"

namespace trackway::testing {
namespace {

class PresentationDirectorTest : public GameFixture {
 protected:
  void SetUp() override {
    Create("Manager")->AddComponent<ParticleManager>();
    GameObject* cam = Create("Camera");
    cam->setTag(Camera::kMainCameraTag);
    cam->AddComponent<Camera>();
    GameObject* go = Create("Director");
    go->SetActive(false);
    director = go->AddComponent<PresentationDirector>();
    director->AutoMode = false;
    for (int i = 0; i < 3; ++i) {
      GameObject* s = Create("Shot" + std::to_string(i));
      s->SetActive(false);
      s->AddComponent<ParticleSystem>();
      s->AddComponent<ParticleSystemRenderer>();
      auto* sim = s->AddComponent<ParticleSimulator>();
      sim->source = kSourceTransform;
      sim->sourceTransform = s->transform();
      sim->particleCount = 8;
      sim->lifetime = 2.0f;
      s->SetActive(true);
      director->Shots.push_back({sim, Color(0.1f * i, 0, 0, 1), i == 1});
    }
    go->SetActive(true);
    RunFrames(2);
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
  PresentationDirector* director = nullptr;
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

}  // namespace
}  // namespace trackway::testing
