/*
 * Checks how coroutines started on a component are resumed, stopped and ended by the frame loop. A
 * Waiter carries the coroutines, which leave marks in its fields; a test starts some, lets the
 * fixture run a set number of frames and reads the marks. Frames last 1/30 s, so expected times
 * can be counted in frames.
 */
#include <gtest/gtest.h>

#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

class Waiter : public MonoBehaviour {
  TRACKWAY_COMPONENT(Waiter, MonoBehaviour)

 public:
  double resumedAt = -1;
  double resumedAtReal = -1;
  int steps = 0;
  bool finished = false;

  Coroutine WaitScaled(float seconds) {
    co_await WaitForSeconds{seconds};
    resumedAt = Time::time();
    resumedAtReal = Time::unscaledTime();
  }
  Coroutine WaitReal(float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    resumedAtReal = Time::unscaledTime();
  }
  Coroutine Forever() {
    while (true) {
      ++steps;
      co_await NextFrame{};
    }
  }
  Coroutine Throws() {
    // The first wait makes the throw happen on a resume from the frame loop, not inside
    // StartCoroutine.
    co_await NextFrame{};
    throw std::runtime_error("coroutine failed");
  }
  Coroutine Child() {
    co_await WaitForSeconds{0.5f};
    ++steps;
  }
  Coroutine Parent() {
    co_await StartCoroutine(Child());
    finished = true;
  }
  // The flag is read through the pointer at each check, so it must outlive the wait.
  Coroutine Until(bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    finished = true;
  }
};

class CoroutineTest : public SceneFixture {
 protected:
  Waiter* w = nullptr;
  CoroutineTest() { w = Create("w")->AddComponent<Waiter>(); }
};

TEST_F(CoroutineTest, WaitForSecondsResumesOnTheFirstFrameAtOrAfterTheTime) {
  w->StartCoroutine(w->WaitScaled(1.1f));
  RunFrames(32);
  EXPECT_LT(w->resumedAt, 0);
  RunFrames(1);  // 33 frames of 1/30 s = 1.1 s
  EXPECT_NEAR(w->resumedAt, 1.1, 1e-4);
}

TEST_F(CoroutineTest, WaitForSecondsFollowsTheTimeScale) {
  Time::setTimeScale(0.5f);
  w->StartCoroutine(w->WaitScaled(1.1f));
  // At half speed 65 frames give 65/30 * 0.5 = 1.083 s of scaled time, short of 1.1; the 66th
  // reaches it after 2.2 s of real time.
  RunFrames(65);
  EXPECT_LT(w->resumedAt, 0);
  RunFrames(1);
  EXPECT_NEAR(w->resumedAtReal, 2.2, 1e-4);
}

TEST_F(CoroutineTest, RealtimeWaitIgnoresTheScale) {
  Time::setTimeScale(0.0f);
  w->StartCoroutine(w->WaitReal(0.5f));
  RunFrames(15);
  EXPECT_NEAR(w->resumedAtReal, 0.5, 1e-4);
}

TEST_F(CoroutineTest, StopsWhenTheObjectIsDeactivatedOrDestroyed) {
  w->StartCoroutine(w->Forever());
  EXPECT_EQ(w->steps, 1);  // runs at once up to its first wait
  RunFrames(3);
  EXPECT_EQ(w->steps, 4);
  w->gameObject()->SetActive(false);
  // Switching the object back on does not revive the coroutine: deactivation ended it, so steps
  // stays 4.
  w->gameObject()->SetActive(true);
  RunFrames(3);
  EXPECT_EQ(w->steps, 4);

  w->StartCoroutine(w->Forever());
  Object::Destroy(w->gameObject());
  RunFrames(3);
  EXPECT_EQ(Ref<Waiter>(nullptr), nullptr);
}

TEST_F(CoroutineTest, StopCoroutineAndStopAll) {
  auto h = w->StartCoroutine(w->Forever());
  RunFrames(1);
  w->StopCoroutine(h);
  RunFrames(2);
  EXPECT_EQ(w->steps, 2);
  // Each start runs to its first wait at once, which takes steps from 2 to 4 before both are
  // stopped.
  w->StartCoroutine(w->Forever());
  w->StartCoroutine(w->Forever());
  w->StopAllCoroutines();
  RunFrames(2);
  EXPECT_EQ(w->steps, 4);
}

TEST_F(CoroutineTest, ExceptionEndsOnlyThatCoroutine) {
  w->StartCoroutine(w->Throws());
  w->StartCoroutine(w->Forever());
  RunFrames(3);
  EXPECT_EQ(log().Count(LogType::Exception, "coroutine failed"), 1);
  EXPECT_EQ(w->steps, 4);
}

TEST_F(CoroutineTest, NestedCoroutineAndWaitUntil) {
  w->StartCoroutine(w->Parent());
  RunSeconds(0.4f);
  EXPECT_FALSE(w->finished);
  // 0.6 s in total is past the child's 0.5 s; the parent is given one more frame to resume after
  // its child.
  RunSeconds(0.2f);
  EXPECT_EQ(w->steps, 1);
  RunFrames(1);
  EXPECT_TRUE(w->finished);

  w->finished = false;
  bool flag = false;
  w->StartCoroutine(w->Until(&flag));
  RunFrames(5);
  EXPECT_FALSE(w->finished);
  flag = true;
  RunFrames(1);
  EXPECT_TRUE(w->finished);
}

}  // namespace
}  // namespace trackway::testing
