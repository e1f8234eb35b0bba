/*
 * Pins the numeric behaviour of the rectangle, box, ray and plane types with small values that can
 * be checked by hand, so many results are compared with plain equality. Several tests keep one
 * object and change it in place through calls such as SetXMin, Encapsulate, Expand and Translate.
 * Later expectations there depend on the earlier calls and on their order.
 */
#include <gtest/gtest.h>

#include "math_test_util.h"

namespace trackway {
namespace {

TEST(RectTest, EdgesContainsOverlaps) {
  Rect r{1, 2, 4, 6};
  EXPECT_EQ(r.xMin(), 1.0f);
  EXPECT_EQ(r.xMax(), 5.0f);
  EXPECT_EQ(r.yMin(), 2.0f);
  EXPECT_EQ(r.yMax(), 8.0f);
  EXPECT_EQ(r.center(), (Vector2{3, 5}));
  EXPECT_EQ(r.size(), (Vector2{4, 6}));
  EXPECT_TRUE(r.Contains(Vector2{1, 2}));   // min edges inside
  EXPECT_FALSE(r.Contains(Vector2{5, 3}));  // max edges outside
  EXPECT_FALSE(r.Contains(Vector2{3, 8}));
  EXPECT_TRUE(r.Contains(Vector3{4.9f, 7.9f, 100}));
  EXPECT_TRUE(r.Overlaps({4, 7, 10, 10}));
  EXPECT_FALSE(r.Overlaps({5, 2, 1, 1}));  // touching edges do not overlap
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 8), r);
  // Starts at (5, 8) and runs back to (1, 2), so it covers the same area as r with its edges
  // swapped. Only the calls with the extra true argument accept such a negative size.
  Rect inv{5, 8, -4, -6};
  EXPECT_FALSE(inv.Contains(Vector3{3, 5, 0}));
  EXPECT_TRUE(inv.Contains(Vector3{3, 5, 0}, true));
  EXPECT_FALSE(inv.Overlaps(r));
  EXPECT_TRUE(inv.Overlaps(r, true));
  Rect s = r;
  // Moving the left edge keeps the right one at 5, so the width grows from 4 to 5.
  s.SetXMin(0);
  EXPECT_EQ(s, Rect(0, 2, 5, 6));
  s.SetYMax(10);
  EXPECT_EQ(s.height, 8.0f);
  s.SetCenter({0, 0});
  EXPECT_EQ(s.center(), Vector2::zero());
  EXPECT_EQ(Rect::NormalizedToPoint(r, {0.5f, 0.5f}), r.center());
  // (5 - 1) / 4 = 1 across and (2 - 2) / 6 = 0 up.
  EXPECT_EQ(Rect::PointToNormalized(r, {5, 2}), (Vector2{1, 0}));
}

TEST(BoundsTest, ExtentsEncapsulateExpandContainsIntersects) {
  // The arguments are the centre and the full size, and extents hold half the size.
  Bounds b({1, 2, 3}, {2, 4, 6});
  EXPECT_EQ(b.extents, (Vector3{1, 2, 3}));
  EXPECT_EQ(b.min(), (Vector3{0, 0, 0}));
  EXPECT_EQ(b.max(), (Vector3{2, 4, 6}));
  EXPECT_EQ(b.size(), (Vector3{2, 4, 6}));
  EXPECT_TRUE(b.Contains({0, 0, 0}));  // faces included
  EXPECT_TRUE(b.Contains({2, 4, 6}));
  EXPECT_FALSE(b.Contains({2.01f, 1, 1}));
  b.Encapsulate(Vector3{-1, 1, 1});
  EXPECT_EQ(b.min(), (Vector3{-1, 0, 0}));
  EXPECT_EQ(b.max(), (Vector3{2, 4, 6}));
  // This box spans 9 to 11 in x and -1 to 1 in y and z, so it raises the x maximum and lowers the
  // y and z minimum.
  b.Encapsulate(Bounds({10, 0, 0}, {2, 2, 2}));
  EXPECT_EQ(b.max(), (Vector3{11, 4, 6}));
  EXPECT_EQ(b.min(), (Vector3{-1, -1, -1}));
  Bounds e({0, 0, 0}, {2, 2, 2});
  // The amount is added to the full size, half on each side: 2 + 2 = 4, which makes the extents 2.
  e.Expand(2.0f);
  EXPECT_EQ(e.size(), (Vector3{4, 4, 4}));
  e.Expand({0, 2, 0});
  EXPECT_EQ(e.extents, (Vector3{2, 3, 2}));
  EXPECT_TRUE(Bounds({0, 0, 0}, {2, 2, 2}).Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching
  EXPECT_FALSE(Bounds({0, 0, 0}, {2, 2, 2}).Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
  Bounds m;
  m.SetMinMax({1, 1, 1}, {3, 5, 7});
  EXPECT_EQ(m.center, (Vector3{2, 3, 4}));
}

TEST(BoundsTest, IntersectRayClosestPointSqrDistance) {
  Bounds b({0, 0, 0}, {2, 2, 2});
  float d = -1;
  EXPECT_TRUE(b.IntersectRay(Ray({-5, 0, 0}, {1, 0, 0}), d));
  EXPECT_NEAR(d, 4.0f, 1e-5f);
  // The distance is a true length because the ray normalises (1, 1, 0): from (-5, -5) to the
  // corner (-1, -1) is 4 * sqrt(2) = sqrt(32).
  EXPECT_TRUE(b.IntersectRay(Ray({-5, -5, 0}, {1, 1, 0}), d));
  EXPECT_NEAR(d, std::sqrt(32.0f), 1e-4f);
  EXPECT_FALSE(b.IntersectRay(Ray({-5, 3, 0}, {1, 0, 0}), d));    // passes above
  EXPECT_FALSE(b.IntersectRay(Ray({5, 0, 0}, {1, 0, 0}), d));     // box behind
  EXPECT_TRUE(b.IntersectRay(Ray({0, 0, 0}, {0, 0, 1}), d));      // from inside:
  EXPECT_NEAR(d, -1.0f, 1e-5f);                                   // entry behind the origin, as the engine
  EXPECT_TRUE(b.IntersectRay(Ray({0.5f, 0.5f, -3}, {0, 0, 1})));  // axis-parallel ray
  EXPECT_EQ(b.ClosestPoint({5, 0.5f, -5}), (Vector3{1, 0.5f, -1}));
  EXPECT_EQ(b.ClosestPoint({0.5f, 0.5f, 0.5f}), (Vector3{0.5f, 0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(b.SqrDistance({3, 0, 0}), 4.0f);
  EXPECT_FLOAT_EQ(b.SqrDistance({3, 3, 0}), 8.0f);
  EXPECT_EQ(b.SqrDistance({0, 0, 0}), 0.0f);
}

TEST(RayTest, NormalisesDirection) {
  Ray r({1, 2, 3}, {0, 0, 10});
  EXPECT_EQ(r.direction, Vector3::forward());
  EXPECT_EQ(r.GetPoint(2.5f), (Vector3{1, 2, 5.5f}));
  EXPECT_EQ(Ray({0, 0, 0}, {0, 0, 0}).direction, Vector3::zero());
  EXPECT_EQ(r.ToString(), "Origin: (1.0, 2.0, 3.0), Dir: (0.0, 0.0, 1.0)");
}

TEST(PlaneTest, DistanceSideRaycast) {
  // The normal of length 3 is normalised first, then the distance is -Dot(normal, point) = -2. A
  // point's signed distance is Dot(normal, point) + distance, so y = 5 gives 3.
  Plane p(Vector3::up() * 3.0f, Vector3{0, 2, 0});
  EXPECT_EQ(p.normal, Vector3::up());
  EXPECT_EQ(p.distance, -2.0f);
  EXPECT_FLOAT_EQ(p.GetDistanceToPoint({5, 5, 5}), 3.0f);
  EXPECT_FLOAT_EQ(p.GetDistanceToPoint({5, 0, 5}), -2.0f);
  EXPECT_TRUE(p.GetSide({0, 3, 0}));
  EXPECT_FALSE(p.GetSide({0, 1, 0}));
  EXPECT_TRUE(p.SameSide({0, 3, 0}, {9, 4, 9}));
  EXPECT_EQ(p.ClosestPointOnPlane({4, 9, 4}), (Vector3{4, 2, 4}));
  float enter = 0;
  EXPECT_TRUE(p.Raycast(Ray({0, 10, 0}, Vector3::down()), enter));
  EXPECT_FLOAT_EQ(enter, 8.0f);
  // A miss still writes enter: -8 for a plane behind the origin, 0 for a parallel ray.
  EXPECT_FALSE(p.Raycast(Ray({0, 10, 0}, Vector3::up()), enter));  // plane behind
  EXPECT_FLOAT_EQ(enter, -8.0f);
  EXPECT_FALSE(p.Raycast(Ray({0, 10, 0}, Vector3::right()), enter));  // parallel
  EXPECT_EQ(enter, 0.0f);
  // The normal follows the order of the points, as (b - a) x (c - a); swapping the last two would
  // turn it down.
  Plane three({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
  EXPECT_EQ(three.normal, Vector3::up());
  EXPECT_EQ(three.distance, 0.0f);
  Plane f = p.flipped();
  EXPECT_EQ(f.normal, Vector3::down());
  EXPECT_EQ(f.distance, 2.0f);
  p.Translate({0, 1, 0});
  // The engine adds Dot(normal, translation) to the distance, which moves the plane against the normal.
  EXPECT_FLOAT_EQ(p.GetDistanceToPoint({0, 3, 0}), 2.0f);
}

}  // namespace
}  // namespace trackway
