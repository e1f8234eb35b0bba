/*
 * Drives the engine through a scene fixture and checks when component messages arrive and what the
 * clock does meanwhile. Evidence comes from two places: a journal of "label message" strings gives
 * the order of messages, and counters on the probe component give their number. Tests build
 * objects, advance simulated frames or seconds, then compare. Thirty fixture frames make one
 * simulated second, which the expected step counts and times rest on.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "probe.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

class LifeCycleTest : public SceneFixture {
 protected:
  LifeCycleTest() {
    // GoogleTest builds a new fixture per test, so clearing here keeps entries of an earlier test
    // out of the order checks.
    Journal().clear();
    RegisterComponent<Probe>();
  }
};

// An entry that was not written gives the journal's size, one past the last index, so it compares
// as later than all real entries.
size_t IndexOf(const std::string& entry) {
  auto& j = Journal();
  return static_cast<size_t>(std::find(j.begin(), j.end(), entry) - j.begin());
}

TEST_F(LifeCycleTest, LoadedSceneWakesEveryObjectBeforeAnyStartAndStartsBeforeUpdate) {
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "a", "components": [{"type": "Probe", "Label": "a"}]},
    {"id": 2, "name": "b", "parent": 1, "components": [{"type": "Probe", "Label": "b"}]},
    {"id": 3, "name": "c", "components": [{"type": "Probe", "Label": "c"}]}]})");
  ASSERT_FALSE(err) << *err;
  EXPECT_EQ(Journal().size(), 6u);  // Awake and OnEnable of each, nothing started yet
  RunFrames(1);
  // Comparing the latest OnEnable with the earliest Start covers all nine pairs of objects in one
  // check.
  size_t lastWake = std::max({IndexOf("a OnEnable"), IndexOf("b OnEnable"), IndexOf("c OnEnable")});
  size_t firstStart = std::min({IndexOf("a Start"), IndexOf("b Start"), IndexOf("c Start")});
  EXPECT_LT(IndexOf("a Awake"), IndexOf("a OnEnable"));
  EXPECT_LT(lastWake, firstStart);
  for (const char* l : {"a", "b", "c"}) {
    std::string s(l);
    EXPECT_LT(IndexOf(s + " Start"), IndexOf(s + " Update"));
    EXPECT_LT(IndexOf(s + " Update"), IndexOf(s + " LateUpdate"));
  }
  // Creation order among components.
  EXPECT_LT(IndexOf("a Start"), IndexOf("b Start"));
  EXPECT_LT(IndexOf("b Start"), IndexOf("c Start"));
}

TEST_F(LifeCycleTest, FixedStepsFollowTheAccumulator) {
  auto* p = Create("p")->AddComponent<Probe>();
  std::vector<int> perFrame;
  for (int i = 0; i < 30; ++i) {
    int before = p->fixedSteps;
    RunFrames(1);
    perFrame.push_back(p->fixedSteps - before);
  }
  // A frame of 1/30 s holds 1.67 steps of 0.02 s, so the accumulator releases one or two and
  // carries the rest over; 30 frames give about 50.
  for (int n : perFrame) EXPECT_TRUE(n == 1 || n == 2) << n;
  // The first frame starts the behaviour; its fixed steps count from then on.
  EXPECT_NEAR(p->fixedSteps, 50, 2);
  EXPECT_FLOAT_EQ(p->fixedDelta, 0.02f);
  int before = p->fixedSteps;
  // Scale 0 feeds nothing to the accumulator, so fixed steps stop while unscaled time still runs.
  Time::setTimeScale(0);
  RunFrames(10);
  EXPECT_EQ(p->fixedSteps, before);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
}

TEST_F(LifeCycleTest, FiftyFixedStepsPerSimulatedSecond) {
  Create("p")->AddComponent<Probe>();
  RunFrames(1);
  // Measured after a first frame; 50 steps of 0.02 s make 1.0, and a single step more or less
  // would miss the tolerance.
  double start = engine().time().fixedTime;
  RunFrames(30);
  EXPECT_NEAR(engine().time().fixedTime - start, 1.0, 1e-6);
}

TEST_F(LifeCycleTest, ActivationSendsEnableAndDisable) {
  GameObject* go = Create("x");
  go->SetActive(false);
  auto* p = go->AddComponent<Probe>();
  p->Label = "x";
  EXPECT_TRUE(Journal().empty());  // inactive objects do not wake
  go->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"x Awake", "x OnEnable"}));
  // Toggling the object afterwards must add no OnEnable for the disabled component, so OnDisable
  // stays the last entry.
  p->setEnabled(false);
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(Journal().back(), "x OnDisable");
  RunFrames(1);
  EXPECT_FALSE(p->started());  // disabled: no Start
  p->setEnabled(true);
  RunFrames(1);
  EXPECT_TRUE(p->started());
}

TEST_F(LifeCycleTest, MessagesAndInvokes) {
  GameObject* go = Create("m");
  auto* p = go->AddComponent<Probe>();
  p->Label = "m";
  EXPECT_TRUE(go->SendMessage("Ping"));
  EXPECT_FALSE(go->SendMessage("Unknown", SendMessageOptions::DontRequireReceiver));
  EXPECT_EQ(log().Count(LogType::Error), 0);
  // Without the option, a message nobody receives logs an error that names it.
  go->SendMessage("Unknown");
  EXPECT_EQ(log().Count(LogType::Error, "Unknown"), 1);

  int calls = 0;
  p->Invoke(
      "once", [&] { ++calls; }, 0.5f);
  int repeats = 0;
  p->InvokeRepeating(
      "tick", [&] { ++repeats; }, 0.0f, 0.25f);
  RunSeconds(1.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(repeats, 5);  // 0, 0.25, 0.5, 0.75, 1.0
  EXPECT_TRUE(p->IsInvoking("tick"));
  p->CancelInvoke("tick");
  EXPECT_FALSE(p->IsInvoking("tick"));
  RunSeconds(1.0f);
  EXPECT_EQ(repeats, 5);
}

class Thrower : public MonoBehaviour {
  TRACKWAY_COMPONENT(Thrower, MonoBehaviour)
 public:
  void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifeCycleTest, ExceptionInAMessageIsLoggedAndTheFrameGoesOn) {
  Create("t")->AddComponent<Thrower>();
  auto* p = Create("p")->AddComponent<Probe>();
  // Three exceptions in three frames also show that throwing does not disable the component.
  RunFrames(3);
  EXPECT_EQ(p->updates, 3);
  EXPECT_EQ(log().Count(LogType::Exception, "boom"), 3);
}

TEST_F(LifeCycleTest, TimeScaleAndClamping) {
  Time::setTimeScale(0.5f);
  RunFrames(30);
  EXPECT_NEAR(Time::time(), 0.5f, 1e-4);
  EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-4);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0f, 1e-4);
  EXPECT_EQ(Time::frameCount(), 30);
  Time::setTimeScale(1.0f);
  // The scale is back at 1 because deltaTime is scaled; at 0.5 it would be half the maximum.
  engine().Frame(2.0f);  // a long frame is clamped
  EXPECT_NEAR(Time::deltaTime(), Time::maximumDeltaTime(), 1e-6);
  // A negative scale is refused and the previous value, 1, stays.
  Time::setTimeScale(-1.0f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace trackway::testing
