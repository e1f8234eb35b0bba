/*
 * Flattens splines and spline groups into one list of coloured lines, rebuilt from nothing on each
 * Draw: Draw settles the type and colour of an entry, and DrawSpline appends its lines.
 */
#include "track/spline/spline_line_drawer.h"

#include "platform/core/fields.h"
#include "platform/render/material.h"
#include "platform/spline/spline_group.h"
#include "platform/spline/track_spline.h"
#include "track/track_config.h"

namespace trackway {

SplineLineDrawer::SplineLineDrawer() = default;
SplineLineDrawer::~SplineLineDrawer() = default;

void SplineLineDrawer::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Splines", Splines);
  f("Colors", Colors);
}

void SplineLineDrawer::Draw() {
  lines_.clear();
  for (size_t i = 0; i < Splines.size(); ++i) {
    // Colours go by entry index, so the members of a group share one and a null entry still uses
    // up its own.
    const Color color = i < Colors.size() ? Colors[i] : Color::green();
    MonoBehaviour* entry = Splines[i].get();
    if (auto* spline = dynamic_cast<TrackSpline*>(entry)) {
      DrawSpline(spline, color);
    } else if (auto* group = dynamic_cast<SplineGroup*>(entry)) {
      for (TrackSpline* member : group->splines()) DrawSpline(member, color);
    }
  }
}

void SplineLineDrawer::DrawSpline(const TrackSpline* spline, const Color& color) {
  if (!spline || !spline->isInitialized()) return;
  Points = spline->approximationPoints();
  if (!material_) material_ = std::make_unique<Material>(track_config::kLineShader);
  // Starting at 1 joins each point to the one before it: four points give three lines, a single
  // point none.
  for (size_t k = 1; k < Points.size(); ++k) lines_.push_back({Points[k - 1], Points[k], color});
}

}  // namespace trackway
