#pragma once
// The track-object level with a rider spline of its own: a straight line of length 30 along +x at z = 10,
// through evenly spaced points (fraction f lies at x = 30 f).
#include <string>

#include "platform/spline/track_spline.h"
#include "track/track_level.h"

namespace trackway::testing {

class RiderLevel : public TrackLevel {
 protected:
  static constexpr float kRiderLength = 30.0f;

  // extraObjects: more object entries (ids from 30 on), each starting with a comma.
  void LoadRiderLevel(std::string extraObjects = "") {
    LoadLevel(R"(, {"id": 20, "name": "RiderTrack", "components": [{"type": "TrackSpline",
        "ControlPoints": [[0,0,10],[10,0,10],[20,0,10],[30,0,10]]}]})" +
              extraObjects);
    riderTrack_ = GameObject::Find("RiderTrack")->GetComponent<TrackSpline>();
    RunFrames(1);  // a frame of 1/30 s, the delta of the riders' steps
  }
  TrackSpline* riderTrack() const { return riderTrack_; }

  // A rider of type T on the rider spline, initialised at its start value (a fraction in every mode).
  template <class T>
  T* AddRider(const std::string& name, float startValue, float speed) {
    T* r = Create(name)->template AddComponent<T>();
    r->Spline = riderTrack_;
    r->InitialPosition.setValue(startValue);
    r->Speed = speed;
    r->Initialized = r->Initialize();
    return r;
  }
  void SetState(int code) { state()->SetState(code); }

 private:
  TrackSpline* riderTrack_ = nullptr;
};

}  // namespace trackway::testing
