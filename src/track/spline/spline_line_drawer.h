#pragma once
// A viewing aid: draws splines and spline groups as coloured lines through their approximation points.
// Nothing is rasterised here; each frame's line list is kept for whoever looks at it.
#include <memory>
#include <vector>

#include "platform/core/mono_behaviour.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace trackway {

class Fields;
class Material;
class TrackSpline;

class SplineLineDrawer : public MonoBehaviour {
  TRACKWAY_COMPONENT(SplineLineDrawer, MonoBehaviour)

 public:
  // One line of the list: two points and a colour.
  struct Line {
    Vector3 from;
    Vector3 to;
    Color color;
  };

  // ---- fields (scene data: the splines or spline groups, and a colour per entry) ----
  std::vector<Ref<MonoBehaviour>> Splines;
  std::vector<Color> Colors;
  std::vector<Vector3> Points;
  Material* LineMaterial() const { return material_.get(); }

  SplineLineDrawer();
  ~SplineLineDrawer() override;
  void Reflect(Fields& f) override;

  // Rebuilds the line list: every entry in its colour (green without one).
  void Draw();
  const std::vector<Line>& lines() const { return lines_; }

  // The list is drawn after the frame's movement.
  void LateUpdate() override { Draw(); }

 private:
  void DrawSpline(const TrackSpline* spline, const Color& color);

  std::unique_ptr<Material> material_;
  std::vector<Line> lines_;
};

}  // namespace trackway
