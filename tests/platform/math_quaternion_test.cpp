/*
 * Checks quaternions mainly by what they do to known vectors and by comparing whole rotations,
 * because q and -q have different components but turn vectors alike. Rotations are built from
 * Euler angles, axis and angle, or directions, and then taken apart, combined or blended.
 * AngleAxis often provides the reference result. Where several answers describe one rotation, as
 * with Euler angles, the rebuilt rotation is compared as well as, or instead of, the raw numbers.
 */
#include <gtest/gtest.h>

#include "math_test_util.h"

namespace trackway {
namespace {

// Room for float rounding when vectors of about unit length are turned.
constexpr float kTol = 1e-5f;

TEST(QuaternionEuler, SingleAxesInTheLeftHandedBasis) {
  EXPECT_V3_NEAR(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right(), kTol);  // yaw right
  EXPECT_V3_NEAR(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down(), kTol);   // pitch down
  EXPECT_V3_NEAR(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up(), kTol);       // roll
  EXPECT_V3_NEAR(Quaternion::Euler(0, -90, 0) * Vector3::forward(), Vector3::left(), kTol);
  EXPECT_SAME_ROTATION(Quaternion::Euler(0, 0, 0), Quaternion::identity(), 1e-7f);
  EXPECT_SAME_ROTATION(Quaternion::Euler(Vector3{0, 90, 0}), Quaternion::Euler(0, 90, 0), 1e-7f);
}

// A turn about one axis is exactly the library's sine and cosine of its half angle.
TEST(QuaternionEuler, ATurnAboutOneAxisIsExact) {
  for (float yaw : {0.0f, -0.0f, 7.5f, -190.0f}) {
    // The half angle is worked out in double and narrowed to float only after the sine or cosine.
    // Doing it in float could change the last bit, and EXPECT_EQ allows no difference. At -190
    // degrees the half angle is -95, so w is negative and must keep its sign.
    const double h = static_cast<double>(yaw) * (3.14159265358979323846 / 180.0) * 0.5;
    const Quaternion q = Quaternion::Euler(-0.0f, yaw, 0.0f);
    EXPECT_EQ(q.y, static_cast<float>(std::sin(h))) << yaw;
    EXPECT_EQ(q.w, static_cast<float>(std::cos(h))) << yaw;
  }
}

TEST(QuaternionEuler, AppliesZThenXThenY) {
  // z first, then x, then y: Euler(90, 90, 0) pitches forward down, then the yaw leaves down as it is.
  EXPECT_V3_NEAR(Quaternion::Euler(90, 90, 0) * Vector3::forward(), Vector3::down(), kTol);
  // Roll takes up to left, the yaw turns left to forward.
  EXPECT_V3_NEAR(Quaternion::Euler(0, 90, 90) * Vector3::up(), Vector3::forward(), kTol);
  // Roll takes up to left, the pitch leaves left alone.
  EXPECT_V3_NEAR(Quaternion::Euler(90, 0, 90) * Vector3::up(), Vector3::left(), kTol);
}

TEST(QuaternionEuler, EqualsTheProductOfAngleAxisRotations) {
  // The list mixes ordinary angles with a pitch of exactly 90, pitches beyond it and whole extra
  // turns.
  const Vector3 angles[] = {{10, 20, 30},   {-45, 120, 75}, {90, 0, 45},    {0, 270, -30},
                            {179, -179, 1}, {33, 66, 99},   {-80, 10, 200}, {360, 720, -360}};
  const Vector3 probes[] = {Vector3::forward(), Vector3::up(), Vector3::right(), {1, -2, 3}};
  for (const Vector3& e : angles) {
    Quaternion q = Quaternion::Euler(e);
    // The right factor acts first, so this reads as z, then x, then y.
    Quaternion product = Quaternion::AngleAxis(e.y, Vector3::up()) *
                         Quaternion::AngleAxis(e.x, Vector3::right()) *
                         Quaternion::AngleAxis(e.z, Vector3::forward());
    EXPECT_SAME_ROTATION(q, product, 1e-6f) << e.ToString();
    for (const Vector3& p : probes) {
      // Here the vector is turned three times and no quaternions are multiplied together, which
      // ties the product operator to the rotation of vectors.
      Vector3 stepwise =
          Quaternion::AngleAxis(e.y, Vector3::up()) * (Quaternion::AngleAxis(e.x, Vector3::right()) *
                                                       (Quaternion::AngleAxis(e.z, Vector3::forward()) * p));
      EXPECT_V3_NEAR(q * p, stepwise, 1e-4f) << e.ToString();
    }
  }
}

TEST(QuaternionEulerAngles, ReportsDegreesInZeroTo360AndRoundTrips) {
  // Angles come back between 0 and 360, so -89 reads as 271. A pitch past vertical has a second
  // description: 100 comes back as 80 with yaw and roll both at 180, which is the same rotation.
  const struct {
    Vector3 in, expected;
  } cases[] = {
      {{10, 20, 30}, {10, 20, 30}},     {{-10, -20, -30}, {350, 340, 330}}, {{0, 0, 0}, {0, 0, 0}},
      {{45, 0, 0}, {45, 0, 0}},         {{0, 370, 0}, {0, 10, 0}},          {{300, 45, 10}, {300, 45, 10}},
      {{80, 190, 270}, {80, 190, 270}}, {{100, 0, 0}, {80, 180, 180}},      {{0, -90, 0}, {0, 270, 0}},
      {{-89, 0, 0}, {271, 0, 0}},       {{0, 0, 180}, {0, 0, 180}},
  };
  for (const auto& c : cases) {
    Quaternion q = Quaternion::Euler(c.in);
    Vector3 e = q.eulerAngles();
    EXPECT_V3_NEAR(e, c.expected, 2e-3f) << "Euler" << c.in.ToString();
    // Rebuilding from the angles just read must give the starting rotation, even where the angles
    // differ from the input.
    EXPECT_SAME_ROTATION(Quaternion::Euler(e), q, 1e-6f) << c.in.ToString();
  }
}

TEST(QuaternionEulerAngles, RandomRotationsRoundTrip) {
  // The fixed seed gives the same sequence on each run, so a failure can be repeated.
  RandomGenerator g(1234);
  for (int i = 0; i < 500; ++i) {
    // Pitch stays within 85 degrees because past 90 the same rotation reads back as other angles,
    // and at 90 yaw and roll cannot be told apart. Yaw and roll may span several turns.
    Vector3 in{g.Range(-85.0f, 85.0f), g.Range(-720.0f, 720.0f), g.Range(-720.0f, 720.0f)};
    Quaternion q = Quaternion::Euler(in);
    Vector3 e = q.eulerAngles();
    for (int k = 0; k < 3; ++k) {
      ASSERT_GE(e[k], 0.0f);
      ASSERT_LT(e[k], 360.0f);
    }
    // The input may be a turn or two away from the reported 0 to 360 range, so the angles are
    // compared by their wrapped difference.
    ASSERT_NEAR(Mathf::DeltaAngle(e.x, in.x), 0.0f, 2e-2f) << in.ToString(3);
    ASSERT_NEAR(Mathf::DeltaAngle(e.y, in.y), 0.0f, 2e-2f) << in.ToString(3);
    ASSERT_NEAR(Mathf::DeltaAngle(e.z, in.z), 0.0f, 2e-2f) << in.ToString(3);
    // The pitch of this rotation is not restricted, so only the rebuilt rotation is compared and
    // not the separate angles.
    Quaternion r = g.Rotation();
    ASSERT_PRED_FORMAT3(math_test::SameRotation, Quaternion::Euler(r.eulerAngles()), r, 1e-5f);
  }
}

TEST(QuaternionEulerAngles, GimbalLockStillReproducesTheRotation) {
  // With the pitch at vertical, yaw and roll turn about the same line and only their combination
  // is fixed. Many pairs are therefore correct, so the test checks the pitch and the rebuilt
  // rotation but not y and z.
  for (float x : {90.0f, -90.0f}) {
    for (float y : {0.0f, 30.0f, 200.0f}) {
      for (float z : {0.0f, 45.0f}) {
        Quaternion q = Quaternion::Euler(x, y, z);
        Vector3 e = q.eulerAngles();
        EXPECT_NEAR(Mathf::DeltaAngle(e.x, x), 0.0f, 0.1f);
        EXPECT_SAME_ROTATION(Quaternion::Euler(e), q, 1e-5f) << x << " " << y << " " << z;
      }
    }
  }
}

TEST(QuaternionAngleAxis, BuildsAndDecomposes) {
  EXPECT_V3_NEAR(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right(), kTol);
  // The length of the axis does not matter, only its direction.
  EXPECT_V3_NEAR(Quaternion::AngleAxis(90, Vector3::up() * 5.0f) * Vector3::forward(), Vector3::right(),
                 kTol);
  // A zero axis has no direction, so the result is no rotation.
  EXPECT_SAME_ROTATION(Quaternion::AngleAxis(90, Vector3::zero()), Quaternion::identity(), 1e-7f);
  float angle = 0;
  Vector3 axis;
  Quaternion::AngleAxis(30, {1, 1, 0}).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 30.0f, 1e-3f);
  EXPECT_V3_NEAR(axis, (Vector3{1, 1, 0}).normalized(), 1e-5f);
  Quaternion::identity().ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  // No turn has no axis of its own, so right is the fixed answer.
  EXPECT_EQ(axis, Vector3::right());
  Quaternion::AngleAxis(270, Vector3::up()).ToAngleAxis(angle, axis);
  // The angle is not folded to 90 about the opposite axis, although that would be the same
  // rotation.
  EXPECT_NEAR(angle, 270.0f, 1e-3f);
  EXPECT_V3_NEAR(axis, Vector3::up(), 1e-5f);
}

TEST(QuaternionLookRotation, FacesForwardKeepsUp) {
  EXPECT_SAME_ROTATION(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity(), 1e-7f);
  EXPECT_SAME_ROTATION(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity(), 1e-7f);
  EXPECT_SAME_ROTATION(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0), 1e-6f);
  EXPECT_SAME_ROTATION(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0), 1e-6f);
  // None of these is exactly vertical, though the third comes close. With a vertical forward the
  // up vector would lie flat and the check on up.y would fail.
  const Vector3 dirs[] = {{1, 1, 1}, {-3, 0.5f, 2}, {0, -1, 0.01f}, {0.2f, 0, -5}};
  for (const Vector3& d : dirs) {
    Quaternion q = Quaternion::LookRotation(d);
    EXPECT_V3_NEAR(q * Vector3::forward(), d.normalized(), 1e-5f) << d.ToString();
    Vector3 up = q * Vector3::up();
    EXPECT_NEAR(Vector3::Dot(up, d.normalized()), 0.0f, 1e-5f);
    EXPECT_GT(up.y, 0.0f);                               // as close to world up as possible
    EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f);  // right stays horizontal
  }
  // The second argument is the wanted up direction, so the result still faces forward but is
  // rolled until its up points right.
  Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
  EXPECT_V3_NEAR(rolled * Vector3::up(), Vector3::right(), kTol);
  EXPECT_V3_NEAR(rolled * Vector3::forward(), Vector3::forward(), kTol);
}

TEST(QuaternionLookRotation, ForwardParallelToUpIsHandled) {
  // Forward and up on one line have a zero cross product, so they give no sideways axis. The test
  // asks for a unit quaternion that faces d and leaves the roll open.
  for (Vector3 d : {Vector3::up(), Vector3::down(), Vector3::up() * 4.0f}) {
    Quaternion q = Quaternion::LookRotation(d, Vector3::up());
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    EXPECT_V3_NEAR(q * Vector3::forward(), d.normalized(), kTol) << d.ToString();
  }
  // A zero up vector gives no sideways axis either, and the result must still face right.
  Quaternion zeroUp = Quaternion::LookRotation(Vector3::right(), Vector3::zero());
  EXPECT_V3_NEAR(zeroUp * Vector3::forward(), Vector3::right(), kTol);
}

TEST(QuaternionFromToRotation, ShortestTurn) {
  EXPECT_V3_NEAR(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()) * Vector3::forward(),
                 Vector3::right(), kTol);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(),
                                Quaternion::FromToRotation(Vector3::forward(), Vector3::right())),
              90.0f, 1e-3f);
  // Opposite vectors can be joined by a half turn about any perpendicular axis, so only the end
  // direction is checked.
  EXPECT_V3_NEAR(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::forward(),
                 Vector3::back(), kTol);
  // The inputs have different lengths; only their directions count, hence the normalised
  // comparison.
  EXPECT_V3_NEAR(Quaternion::FromToRotation({1, 2, 3}, {-3, 1, 0.5f}) * (Vector3{1, 2, 3}).normalized(),
                 (Vector3{-3, 1, 0.5f}).normalized(), kTol);
  EXPECT_SAME_ROTATION(Quaternion::FromToRotation(Vector3::up(), Vector3::up()), Quaternion::identity(),
                       1e-7f);
  // A zero vector has no direction to turn from, which gives the identity.
  EXPECT_SAME_ROTATION(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity(),
                       1e-7f);
}

TEST(QuaternionSlerp, EndpointsHalfwayClampAndShortestPath) {
  const Quaternion a = Quaternion::identity();
  const Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 0.0f), a, 1e-7f);
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 1.0f), b, 1e-7f);
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up()), 1e-7f);
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::up()), 1e-7f);
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 2.0f), b, 1e-7f);
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, -1.0f), a, 1e-7f);
  // Without the clamp, t = 2 continues the same turn from 90 to 180 degrees.
  EXPECT_SAME_ROTATION(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(180, Vector3::up()),
                       1e-6f);
  // This is the same rotation as b with the sign flipped. Blending towards it without correcting
  // the sign would take the long way, and halfway would be 135 degrees in the other direction
  // instead of 45.
  Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_V3_NEAR(Quaternion::Slerp(a, negB, 0.5f) * Vector3::forward(),
                 Quaternion::AngleAxis(45, Vector3::up()) * Vector3::forward(), kTol);
  const Quaternion c = Quaternion::Euler(10, 20, 30), d = Quaternion::Euler(-40, 100, 5);
  for (float t : {0.1f, 0.3f, 0.7f}) {  // constant angular speed
    // The angle covered has to be proportional to t, which plain blending of the components does
    // not guarantee.
    EXPECT_NEAR(Quaternion::Angle(c, Quaternion::Slerp(c, d, t)), t * Quaternion::Angle(c, d), 1e-2f);
  }
  // For nearly equal rotations the sine in the slerp weights is close to zero, so this guards
  // against an unstable division.
  Quaternion nearly = Quaternion::AngleAxis(1e-4f, Vector3::up());
  EXPECT_SAME_ROTATION(Quaternion::Slerp(a, nearly, 0.5f), a, 1e-7f);
}

TEST(QuaternionLerp, ClampedNormalisedShortestPath) {
  const Quaternion a = Quaternion::identity();
  const Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
  EXPECT_SAME_ROTATION(Quaternion::Lerp(a, b, 1.5f), b, 1e-7f);
  EXPECT_SAME_ROTATION(Quaternion::Lerp(a, b, -0.5f), a, 1e-7f);
  // Halfway the blend matches Slerp by symmetry, so 45 degrees is exact in theory; at other values
  // of t the two would differ slightly.
  EXPECT_SAME_ROTATION(Quaternion::Lerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up()), 1e-6f);
  Quaternion mid = Quaternion::Lerp(a, Quaternion{-b.x, -b.y, -b.z, -b.w}, 0.5f);
  // The plain average of the two has a length of about cos(22.5 degrees) = 0.92, so a unit result
  // shows that it was normalised.
  EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-5f);
  EXPECT_SAME_ROTATION(mid, Quaternion::AngleAxis(45, Vector3::up()), 1e-6f);
}

TEST(QuaternionOps, RotateTowardsAngleInverseDotEquality) {
  const Quaternion a = Quaternion::identity();
  const Quaternion b = Quaternion::AngleAxis(90, Vector3::up());
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30.0f)), 30.0f, 1e-2f);
  // A step larger than the remaining 90 degrees stops at the target.
  EXPECT_SAME_ROTATION(Quaternion::RotateTowards(a, b, 200.0f), b, 1e-7f);
  EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
  // Both signs describe one rotation, so the angle between them is 0, in contrast to the equality
  // operator checked below.
  EXPECT_EQ(Quaternion::Angle(b, Quaternion{-b.x, -b.y, -b.z, -b.w}), 0.0f);
  EXPECT_EQ(Quaternion::Angle(b, b), 0.0f);
  Quaternion q = Quaternion::Euler(12, 34, 56);
  EXPECT_SAME_ROTATION(q * Quaternion::Inverse(q), Quaternion::identity(), 1e-6f);
  EXPECT_V3_NEAR(Quaternion::Inverse(q) * (q * (Vector3{1, 2, 3})), (Vector3{1, 2, 3}), 1e-5f);
  EXPECT_TRUE(q == q);
  // Equality rests on the dot product, which is the cosine of half the angle between the
  // rotations. A hundredth of a degree leaves it almost exactly 1, while the 4 degrees on the next
  // line lower it to about 0.9994.
  EXPECT_TRUE(q == Quaternion::Euler(12, 34, 56.01f));
  EXPECT_FALSE(q == Quaternion::Euler(12, 34, 60));
  EXPECT_FALSE(q == (Quaternion{-q.x, -q.y, -q.z, -q.w}));  // the engine's dot rule
  const Quaternion c = Quaternion::Euler(0, 0, 40);
  // The product applies its right factor first, so c turns the vector before q does.
  EXPECT_V3_NEAR((q * c) * (Vector3{1, 2, 3}), q * (c * (Vector3{1, 2, 3})), 1e-5f);
  EXPECT_SAME_ROTATION((Quaternion{0, 0, 0, 2}).normalized(), Quaternion::identity(), 1e-7f);
  // A zero quaternion cannot be scaled to unit length, so the identity is returned instead.
  EXPECT_SAME_ROTATION((Quaternion{0, 0, 0, 0}).normalized(), Quaternion::identity(), 1e-7f);
}

}  // namespace
}  // namespace trackway
