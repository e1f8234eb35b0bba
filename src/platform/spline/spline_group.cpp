/*
 * Treats a list of spline references as one unit. Readiness demands that all entries exist and are
 * sampled, while the length goes through splines(), which skips missing entries, so a sum can come
 * from a group that is not ready.
 */
#include "platform/spline/spline_group.h"

#include "platform/core/fields.h"
#include "platform/spline/track_spline.h"

namespace trackway {

void SplineGroup::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Splines", Splines);
}

bool SplineGroup::isInitialized() const {
  if (Splines.empty()) return false;
  for (const auto& s : Splines)
    if (!s || !s->isInitialized()) return false;
  return true;
}

float SplineGroup::length() const {
  float total = 0.0f;
  for (TrackSpline* s : splines()) total += s->length();
  return total;
}

std::vector<TrackSpline*> SplineGroup::splines() const {
  std::vector<TrackSpline*> out;
  for (const auto& s : Splines)
    if (TrackSpline* p = s.get()) out.push_back(p);
  return out;
}

}  // namespace trackway
