#pragma once
// Moves obstacle groups (RandomVariantSelector) from a hidden pool onto the track spline's slots ahead of the
// runner and takes them away behind it. Each time the runner enters the current segment (at most every
// kStepWait), the slot two control points ahead is filled with a group whose size class suits the run's
// distance: one class per kDistancePerClass up to kMaxClass, halved on a draw above kHalvingDraw, topped up
// with the first 70 percent as many smaller free groups, and searched upward then downward when no free
// group has the class. The craft brakes while it strays sideways beyond half the track's width.
#include <array>
#include <vector>

#include "flow/run/track_object.h"
#include "platform/core/coroutine.h"
#include "platform/spline/track_spline.h"

namespace trackway {

class CraftController;
class Fields;
class PlacedObjectSlot;
class RandomVariantSelector;
class TrackRunner;

class SplineObjectPlacer : public TrackObject {
  TRACKWAY_COMPONENT(SplineObjectPlacer, TrackObject)

 public:
  static constexpr float kDistancePerClass = 1000.0f;
  static constexpr int kMaxClass = 5;
  static constexpr int kHalvingDraw = 80;
  static constexpr float kTopUpShare = 0.7f;
  static constexpr int kFirstSlotClassLimit = 2;
  static constexpr float kNoBrake = -1.0f;
  static constexpr float kResetWait = 0.01f;
  static constexpr float kStepWait = 0.5f;
  static constexpr const char* kAttachedLog = "SplineObjectPlacer: a group is attached to the spline";

  std::vector<Ref<RandomVariantSelector>> Selectors;
  bool AttachToSpline = false;
  Ref<TrackSpline> Spline;
  Ref<TrackRunner> Runner;
  SplineSegment CurrentSegment;
  std::array<SplineSegment, 2> SearchWindow;
  Ref<CraftController> Craft;
  float BrakeThreshold = kNoBrake;
  float Timer = 0.0f;

  // The wanted size class at a total distance, with the 0..99 draw that may halve it.
  static int TargetClass(float totalDistance, int draw);
  // The candidates for a target class among the free selectors, with the top-up and the searches.
  static std::vector<RandomVariantSelector*> Candidates(
      const std::vector<Ref<RandomVariantSelector>>& selectors, int target);

  void Reflect(Fields& f) override;
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void ResetState(bool keepProgress) override;

  // The slot standing on a control point, or null.
  PlacedObjectSlot* SlotAt(int controlPoint) const;

 private:
  Coroutine StartRoutine();
  bool Usable() const;
  void PlaceAhead();
  void ControlBrake();
  std::vector<Ref<PlacedObjectSlot>> slots_;
};

}  // namespace trackway
