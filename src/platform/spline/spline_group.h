#pragma once
// A named set of splines that is handled as one: drawn together, measured together.
#include <vector>

#include "platform/core/mono_behaviour.h"

namespace trackway {

class Fields;
class TrackSpline;

class SplineGroup : public MonoBehaviour {
  TRACKWAY_COMPONENT(SplineGroup, MonoBehaviour)

 public:
  std::vector<Ref<TrackSpline>> Splines;

  void Reflect(Fields& f) override;

  // Every member exists and has sampled itself (an empty group is not initialised).
  bool isInitialized() const;
  // The sum of the members' lengths (missing members count 0).
  float length() const;
  // The members that exist, in order.
  std::vector<TrackSpline*> splines() const;
};

}  // namespace trackway
