#pragma once
// The carrier that the craft can ride along a spline of its own (a rail, a current, a lift): what the craft
// reads and calls of it, the ride's progress, the trigger's exit lean and the reset of the carrier. The
// carrier does not ride.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class TrackFollower : public MonoBehaviour {
  TRACKWAY_COMPONENT(TrackFollower, MonoBehaviour)

 public:
  // Progress of the current ride: the spline fraction reached minus the fraction where it began.
  float Value = 0.0f;
  // The lean that the ride's trigger adds to the rider's lean when the craft leaves the carrier.
  int ExitLean = 0;
  bool Moving = false;
  float Fraction = 0.0f;

  // The carrier back to idle: no ride, at the start of no spline.
  void ResetCarrier() {
    Moving = false;
    Fraction = 0.0f;
  }
};

}  // namespace trackway
