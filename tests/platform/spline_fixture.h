#pragma once
// Splines for the kit's tests: a straight line of length 30 and a closed circle of radius 10.
#include <cmath>
#include <string>
#include <vector>

#include "platform/spline/track_spline.h"
#include "support/scene_fixture.h"

namespace trackway::testing {

inline constexpr float kTwoPi = 6.2831853f;

class SplineTest : public SceneFixture {
 protected:
  SplineTest() : SceneFixture(kTestContent) {}

  TrackSpline* Make(const std::string& name, std::vector<Vector3> points, bool closed = false) {
    auto* s = Create(name)->AddComponent<TrackSpline>();
    s->ControlPoints = std::move(points);
    s->Closed = closed;
    s->Refresh();
    return s;
  }
  // A straight line of length 30 along +x through evenly spaced points.
  TrackSpline* Line() { return Make("Line", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}); }
  // A closed circle of radius 10 in the x-z plane through 16 points.
  TrackSpline* Circle() {
    std::vector<Vector3> pts;
    for (int i = 0; i < 16; ++i) {
      float a = kTwoPi * static_cast<float>(i) / 16.0f;
      pts.push_back({10.0f * std::cos(a), 0.0f, 10.0f * std::sin(a)});
    }
    return Make("Circle", pts, true);
  }
};

}  // namespace trackway::testing
