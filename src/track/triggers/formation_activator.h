#pragma once
// A window that runs a formation: at Awake it clones a template rider Count times, spacing the copies along
// the spline between the tail's and the leader's start values (the rear copies shrink and close up), and
// while the window is open every member moves; closed, they hide. The last copy made leads: reaching the
// end of its spline it closes the window.
#include <vector>

#include "track/triggers/track_window_activator.h"

namespace trackway {

class Fields;
class GameObject;
class SplineFormationRider;

class FormationActivator : public TrackWindowActivator {
  TRACKWAY_COMPONENT(FormationActivator, TrackWindowActivator)

 public:
  static constexpr float kCloseUp = 0.75f;  // share of a shrunk copy's lost length by which the next moves up

  Ref<SplineFormationRider> Leader;
  Ref<SplineFormationRider> Tail;
  Ref<SplineFormationRider> Template;
  int Count = 0;
  int ShrinkCount = 5;
  Ref<GameObject> Extra;
  std::vector<Ref<SplineFormationRider>> Members;
  bool Engaged = false;

  void Reflect(Fields& f) override;
  void Awake() override;
  void FixedUpdate() override;
  void ResetState(bool keepProgress) override;

 private:
  void MakeMembers();
  void SetExtra(bool active);
};

}  // namespace trackway
