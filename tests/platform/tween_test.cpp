/*
 * Runs tweens frame by frame and compares their targets with values worked out from the ease
 * curves. A tween is described by TweenParms, started through TweenManager and advanced as
 * RunSeconds or RunFrames lets time pass; it writes the named properties of its target and leaves
 * the manager when it ends. A sequence takes tweens over from the manager and plays them on its
 * own timeline. The manager, the clock and the log are shared, so within a test later steps see
 * what earlier ones left running.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/material.h"
#include "platform/tween/ease.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween_manager.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

// A component with fields to tween.
class Gauge : public MonoBehaviour {
  TRACKWAY_COMPONENT(Gauge, MonoBehaviour)

 public:
  float Value = 0.0f;
  std::string Label;
  // The fields are registered here under the names by which the tweens below address them.
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("Value", Value);
    f("Label", Label);
  }
};

class TweenTest : public SceneFixture {
 protected:
  TweenTest() : SceneFixture(kTestContent) {}
  Transform* Make(const char* name, Vector3 at = Vector3::zero()) {
    GameObject* go = Create(name);
    go->transform()->setPosition(at);
    return go->transform();
  }
};

TEST(EaseTest, ValuesAtKnownPoints) {
  struct Case {
    EaseType type;
    float t;
    float expected;
  };
  // The rows can be checked by hand: the quad in-out curve gives 2 * 0.25 * 0.25 = 0.125 in its
  // first half and mirrors that to 0.875 at 0.75, and the quart out curve gives 1 - 0.5^4 =
  // 0.9375. The back curves leave the range 0 to 1 on purpose, so results must not be clamped.
  const Case cases[] = {
      {EaseType::Linear, 0.5f, 0.5f},
      {EaseType::EaseInSine, 0.5f, 0.2928932f},
      {EaseType::EaseOutSine, 0.5f, 0.7071068f},
      {EaseType::EaseInQuad, 0.5f, 0.25f},
      {EaseType::EaseOutQuad, 0.5f, 0.75f},
      {EaseType::EaseInOutQuad, 0.25f, 0.125f},
      {EaseType::EaseInOutQuad, 0.75f, 0.875f},
      {EaseType::EaseInCubic, 0.5f, 0.125f},
      {EaseType::EaseOutQuart, 0.5f, 0.9375f},
      {EaseType::EaseInQuint, 0.5f, 0.03125f},
      {EaseType::EaseInExpo, 0.5f, 0.03125f},
      {EaseType::EaseOutExpo, 0.5f, 0.96875f},
      {EaseType::EaseOutCirc, 0.5f, 0.8660254f},
      {EaseType::EaseOutElastic, 0.075f, 1.0f},
      {EaseType::EaseOutBack, 0.5f, 1.0876975f},
      {EaseType::EaseInBack, 0.5f, -0.0876975f},
      {EaseType::EaseOutBounce, 0.5f, 0.765625f},
      {EaseType::EaseInBounce, 0.5f, 0.234375f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Ease::Evaluate(c.type, c.t), c.expected, 1e-5) << static_cast<int>(c.type) << " at " << c.t;
  // Every curve starts at 0 and ends at 1; an unknown code is linear.
  for (int code = 0; code <= 30; ++code) {
    // Some formulas miss their ends: an exponential 2^(10 * (t - 1)) gives about 0.001 at 0. The
    // ends therefore need exact handling, or a tween would start with a small jump.
    EXPECT_FLOAT_EQ(Ease::Evaluate(EaseFromCode(code), 0.0f), 0.0f) << code;
    EXPECT_FLOAT_EQ(Ease::Evaluate(EaseFromCode(code), 1.0f), 1.0f) << code;
  }
  EXPECT_EQ(EaseFromCode(11), EaseType::EaseOutQuart);
  EXPECT_EQ(EaseFromCode(99), EaseType::Linear);
  EXPECT_EQ(EaseFromCode(-1), EaseType::Linear);
  // A larger elastic amplitude overshoots further.
  EXPECT_GT(Ease::Evaluate(EaseType::EaseOutElastic, 0.1f, 2.0f, 0.3f),
            Ease::Evaluate(EaseType::EaseOutElastic, 0.1f, 1.0f, 0.3f));
  // Punches: 0 at both ends (1 at the start of a from-punch), swinging in between.
  EXPECT_FLOAT_EQ(Ease::Punch(0.0f, 0.5f, 0.1f), 0.0f);
  EXPECT_FLOAT_EQ(Ease::Punch(1.0f, 0.5f, 0.1f), 0.0f);
  // With a period of 0.1, 0.025 is a quarter of a swing, at its peak, and 0.075 is three quarters,
  // in its trough.
  EXPECT_GT(Ease::Punch(0.025f, 0.5f, 0.1f), 0.5f);
  EXPECT_LT(Ease::Punch(0.075f, 0.5f, 0.1f), 0.0f);
  EXPECT_FLOAT_EQ(Ease::PunchFrom(0.0f, 0.1f, 0.12f), 1.0f);
  EXPECT_FLOAT_EQ(Ease::PunchFrom(1.0f, 0.1f, 0.12f), 0.0f);
}

TEST_F(TweenTest, AYoyoLoopGoesForthAndBackEveryTwoDurations) {
  Transform* t = Make("Bob");
  bool completed = false;
  auto tween = TweenManager::To(t, 1.0f,
                                TweenParms()
                                    .Prop("position", Vector3(10, 0, 0))
                                    .SetEase(EaseType::Linear)
                                    .SetLoops(-1, LoopType::Yoyo)
                                    .OnComplete([&] { completed = true; }));
  ASSERT_TRUE(tween);
  // One second goes out and the next comes back, so 2.5 s shows the same place as 0.5 s.
  const std::pair<float, float> expected[] = {{0.5f, 5}, {1.0f, 10}, {1.5f, 5},
                                              {2.0f, 0}, {2.5f, 5},  {4.0f, 0}};
  float now = 0;
  for (const auto& [at, x] : expected) {
    // The table holds absolute times, so just the difference from the last row is run.
    RunSeconds(at - now, 0.1f);
    now = at;
    EXPECT_NEAR(t->position().x, x, 1e-3) << "at " << at;
  }
  // Four passes have ended by now, but an endless tween must not report completion at its turning
  // points.
  EXPECT_FALSE(completed);
  EXPECT_TRUE(TweenManager::IsTweening(t));

  // Two loops of restart: the second starts from the start again, then the tween completes at the end.
  Transform* u = Make("Hop");
  int calls = 0;
  TweenManager::To(
      u, 1.0f,
      TweenParms().Prop("position", Vector3(0, 4, 0)).SetEase(EaseType::Linear).SetLoops(2).OnComplete([&] {
        ++calls;
      }));
  RunSeconds(1.5f, 0.1f);
  // At 1.5 s the second loop is halfway from 0 to 4 again; had it carried on from the end, y would
  // be above 4.
  EXPECT_NEAR(u->position().y, 2, 1e-3);
  RunSeconds(1.0f, 0.1f);
  // The run goes on to 2.5 s, past the end at 2 s, so the value has to stop at its target.
  // Completion is reported once for both loops together.
  EXPECT_FLOAT_EQ(u->position().y, 4);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(TweenManager::IsTweening(u));
}

TEST_F(TweenTest, APunchReturnsToItsStartAndRunsWhileTimeIsStopped) {
  Transform* cam = Make("Cam", Vector3(1, 2, 3));
  // The time scale is global, so it is set back to 1 at the end of the test; otherwise later
  // scaled tweens would stand still.
  Time::setTimeScale(0);  // a crash may come with the game paused around it
  int calls = 0;
  auto punch = TweenManager::Punch(cam, 0.35f,
                                   TweenParms()
                                       .Prop("position", cam->position() + Vector3(2, 0, 0))
                                       .SetEase(EaseType::Linear, 0.5f, 0.1f)
                                       .SetUpdateType(UpdateType::TimeScaleIndependentUpdate)
                                       .OnComplete([&] { ++calls; }));
  float furthest = 0;
  // Sixty frames of 1/120 s last 0.5 s, longer than the punch, so the loop normally ends through
  // the completion. The short frames also catch the swing near its peak.
  for (int i = 0; i < 60 && calls == 0; ++i) {
    RunFrames(1, 1.0f / 120.0f);
    furthest = std::max(furthest, std::fabs(cam->position().x - 1));
  }
  EXPECT_GT(furthest, 0.8f);
  EXPECT_EQ(calls, 1);
  // The comparison is exact: the last step has to write back the start itself, not a value rounded
  // by the curve.
  EXPECT_EQ(cam->position(), Vector3(1, 2, 3));
  EXPECT_TRUE(punch->isComplete());

  // Scaled tweens stand still meanwhile.
  Transform* still = Make("Still");
  TweenManager::To(still, 1.0f, "position", Vector3(5, 0, 0));
  RunSeconds(1.0f);
  EXPECT_EQ(still->position(), Vector3::zero());
  Time::setTimeScale(1);
}

TEST_F(TweenTest, FromTweensStartAtTheirValuesAtOnceAndEndWhereTheTargetWas) {
  Transform* cam = Make("Cam", Vector3(0, 5, 0));
  TweenManager::From(cam, 1.0f,
                     TweenParms().Prop("position", Vector3(0, 5, -20)).SetEase(EaseType::EaseOutQuart));
  // No frame has run yet, so the starting value is written when the tween is created. Otherwise
  // the target would show its old place until the next update.
  EXPECT_EQ(cam->position(), Vector3(0, 5, -20));
  RunSeconds(0.5f, 0.1f);
  // At half time the quart out curve is at 0.9375, so z = -20 + 18.75 = -1.25.
  EXPECT_NEAR(cam->position().z, -20 + 20 * 0.9375f, 1e-3);
  RunSeconds(0.6f, 0.1f);
  EXPECT_EQ(cam->position(), Vector3(0, 5, 0));

  // A from-punch of a local position, 1.5 higher, settles where the carrier was.
  Transform* carrier = Make("Carrier", Vector3(2, 0, 0));
  TweenManager::PunchFrom(carrier, 0.6f,
                          TweenParms()
                              .Prop("localPosition", Vector3(0, 1.5f, 0), true)
                              .SetEase(EaseType::Linear, 0.1f, 0.12f)
                              .SetUpdateType(UpdateType::TimeScaleIndependentUpdate));
  // The final true makes the value relative: the offset of 1.5 is added to the carrier's own (2,
  // 0, 0).
  EXPECT_EQ(carrier->localPosition(), Vector3(2, 1.5f, 0));
  RunSeconds(0.7f);
  EXPECT_EQ(carrier->localPosition(), Vector3(2, 0, 0));
}

TEST_F(TweenTest, RelativeRotationFieldTextAndMaterialColourTweens) {
  Transform* spinner = Make("Spinner");
  TweenManager::To(spinner, 1.0f,
                   TweenParms()
                       .Prop("position", Vector3(0, 6, 0), true)
                       .Prop("rotation", Vector3(0, 90, 0), true)
                       .SetEase(EaseType::Linear));
  Gauge* gauge = Create("Gauge")->AddComponent<Gauge>();
  gauge->Label = "ab";
  TweenManager::To(
      gauge, 1.0f,
      TweenParms().Prop("Value", 27.5f).Prop("Label", std::string("Hello")).SetEase(EaseType::Linear));
  // The material is loaded as a shared resource, so its colour is set explicitly before the tween
  // reads its start.
  Material* mat = Resources::Load<Material>("render/sky");
  ASSERT_TRUE(mat);
  mat->setColor(Color(1, 1, 1, 1));
  TweenManager::To(mat, 1.0f, TweenParms().Prop("color", Color(1, 1, 1, 0)).SetEase(EaseType::Linear));
  // Properties the target lacks, or values of another kind, are left out with a warning.
  TweenManager::To(gauge, 1.0f, TweenParms().Prop("Missing", 1.0f).Prop("Value", Vector3::one()));
  // One warning is for the missing name and one for a vector given to a float. The refused "Value"
  // must not take the field from the tween already running on it, as the 16.5 below shows.
  EXPECT_EQ(log().Count(LogType::Warning, "tween:"), 2);

  RunSeconds(0.6f, 0.1f);
  EXPECT_NEAR(spinner->position().y, 3.6f, 1e-3);
  EXPECT_NEAR(spinner->eulerAngles().y, 54, 1e-2);
  EXPECT_NEAR(gauge->Value, 16.5f, 1e-3);
  // Text is revealed by length: 0.6 of five letters is three, and they replace the old label from
  // the first frame of the reveal on.
  EXPECT_EQ(gauge->Label, "Hel");
  EXPECT_NEAR(mat->color().a, 0.4f, 1e-3);
  RunSeconds(0.5f, 0.1f);
  EXPECT_NEAR(spinner->position().y, 6, 1e-4);
  EXPECT_FLOAT_EQ(gauge->Value, 27.5f);
  EXPECT_EQ(gauge->Label, "Hello");
  EXPECT_EQ(mat->color(), Color(1, 1, 1, 0));
}

TEST_F(TweenTest, SequencesAppendInsertAndLoopBackAndForth) {
  Transform* t = Make("Box");
  // Yoyo applies to the whole timeline: after 3 s the sequence runs backwards through its tweens,
  // and from 6 s forwards again.
  auto s = std::make_shared<Sequence>(SequenceParms().SetLoops(-1, LoopType::Yoyo));
  s->Append(
      TweenManager::To(t, 1.0f, TweenParms().Prop("position", Vector3(4, 0, 0)).SetEase(EaseType::Linear)));
  // This relative move has to start from (4, 0, 0), where the first tween ends, so its start is
  // read when its turn comes and not when it is appended.
  s->Append(TweenManager::To(
      t, 1.0f, TweenParms().Prop("position", Vector3(0, 6, 0), true).SetEase(EaseType::Linear)));
  s->Append(
      TweenManager::To(t, 1.0f, TweenParms().Prop("rotation", Vector3(0, 90, 0)).SetEase(EaseType::Linear)));
  EXPECT_FLOAT_EQ(s->duration(), 3);
  Gauge* gauge = Create("Gauge")->AddComponent<Gauge>();
  // Inserted at 1.5 s with a length of 1.5 s, it ends together with the sequence, so the duration
  // stays 3.
  s->Insert(s->duration() / 2, TweenManager::To(gauge, s->duration() / 2,
                                                TweenParms().Prop("Value", 3.0f).SetEase(EaseType::Linear)));
  EXPECT_FLOAT_EQ(s->duration(), 3);
  // The appended tweens now belong to the sequence: nothing moves until it plays.
  EXPECT_EQ(TweenManager::Count(), 0);
  RunSeconds(0.5f);
  EXPECT_EQ(t->position(), Vector3::zero());
  s->Play();

  // At 4.0 s the timeline has run back to 2.0 s, where the turn is undone and the gauge is 0.5 /
  // 1.5 of the way to 3, which is 1. At 6.5 s it is 0.5 s into the third pass, so the row matches
  // the first one.
  const struct {
    float at;
    Vector3 position;
    float yaw;
    float value;
  } expected[] = {
      {0.5f, {2, 0, 0}, 0, 0}, {1.5f, {4, 3, 0}, 0, 0}, {2.5f, {4, 6, 0}, 45, 2}, {3.0f, {4, 6, 0}, 90, 3},
      {4.0f, {4, 6, 0}, 0, 1}, {5.5f, {2, 0, 0}, 0, 0}, {6.5f, {2, 0, 0}, 0, 0},
  };
  float now = 0;
  for (const auto& e : expected) {
    RunSeconds(e.at - now, 0.1f);
    now = e.at;
    SCOPED_TRACE(e.at);
    EXPECT_LT(Vector3::Distance(t->position(), e.position), 1e-3f) << t->position().ToString();
    EXPECT_NEAR(t->eulerAngles().y, e.yaw, 0.05f);
    EXPECT_NEAR(gauge->Value, e.value, 1e-3);
  }
  // The manager counts the playing sequence as one entry, whatever it contains.
  EXPECT_EQ(TweenManager::Count(), 1);
}

TEST_F(TweenTest, KillByTargetOverwriteAndTargetsThatGo) {
  TweenManager::Init(true, true, true);
  EXPECT_TRUE(TweenManager::initialised());
  Transform* a = Make("A");
  Transform* b = Make("B");
  TweenManager::To(a, 1.0f, "position", Vector3(10, 0, 0));
  TweenManager::To(a, 1.0f, "localScale", Vector3(2, 2, 2));
  TweenManager::To(b, 1.0f, "position", Vector3(0, 10, 0));
  // Tweens are counted one by one even when two of them share a target.
  EXPECT_EQ(TweenManager::Count(), 3);
  EXPECT_EQ(TweenManager::name(), "TweenManager : tweens 3");
  // A newer tween of a's position takes it over from the older one.
  TweenManager::To(a, 1.0f, TweenParms().Prop("position", Vector3(-10, 0, 0)).SetEase(EaseType::Linear));
  RunSeconds(1.1f, 0.1f);
  // Both position tweens would end within this run; reaching -10 and not 10 shows that the older
  // one no longer writes.
  EXPECT_NEAR(a->position().x, -10, 1e-4);

  TweenManager::To(a, 1.0f, "position", Vector3(3, 0, 0));
  TweenManager::To(a, 1.0f, "localScale", Vector3(1, 1, 1));
  TweenManager::To(b, 1.0f, "position", Vector3(0, 0, 0));
  // One frame moves a partway, so a kill that jumped to the end or back to the start could be told
  // from one that stops in place.
  RunFrames(1);
  // The return value is the number of tweens ended: position and scale of a, while b's tween goes
  // on to its target.
  EXPECT_EQ(TweenManager::Kill(a), 2);
  const Vector3 stopped = a->position();
  RunSeconds(1.0f);
  EXPECT_EQ(a->position(), stopped);
  EXPECT_EQ(b->position(), Vector3::zero());

  // A target that goes ends its tween; a completion owned by an object that went is not called.
  Transform* c = Make("C");
  GameObject* owner = Create("Owner");
  bool called = false;
  TweenManager::To(c, 0.5f, "position", Vector3(1, 0, 0));
  TweenManager::To(b, 0.5f,
                   TweenParms().Prop("position", Vector3(1, 1, 1)).OnComplete(owner, [&] { called = true; }));
  // The two cases differ: c is the target of its tween, whereas the owner guards just the
  // completion of a tween whose target b lives on.
  Object::DestroyImmediate(c->gameObject());
  Object::DestroyImmediate(owner);
  RunSeconds(1.0f);
  EXPECT_FALSE(called);
  // Neither tween may linger in the list, whether it ran to its end or lost its target.
  EXPECT_EQ(TweenManager::Count(), 0);
}

TEST_F(TweenTest, FixedUpdateTweensAdvanceByFixedSteps) {
  Transform* t = Make("Fixed");
  TweenManager::To(t, 1.0f,
                   TweenParms()
                       .Prop("position", Vector3(1, 0, 0))
                       .SetEase(EaseType::Linear)
                       .SetUpdateType(UpdateType::FixedUpdate));
  RunFrames(1, 0.1f);  // five fixed steps
  // Five steps of 0.02 s make 0.1 s, a tenth of the one-second tween.
  EXPECT_NEAR(t->position().x, 0.1f, 1e-4);
  // A completion that throws is logged and ends only itself.
  TweenManager::To(t, 0.1f, TweenParms().Prop("localScale", Vector3(2, 2, 2)).OnComplete([] {
    throw std::runtime_error("boom");
  }));
  RunSeconds(0.3f);
  // A count of one shows that the throwing completion is not called again on later frames.
  EXPECT_EQ(log().Count(LogType::Exception, "boom"), 1);
  // The target's scale still reaches its end value, so the exception does not undo the tween's
  // last write.
  EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
}

}  // namespace
}  // namespace trackway::testing
