#pragma once
// The base of level components that ride a spline of their own: a spline, a position record, the fraction
// on the spline, the move chosen for the position mode, an optional memory of the segment under the rider,
// and a fixed order of work on every update (readiness, one initialisation, the subclass's gate and work,
// the move).
#include <functional>

#include "platform/core/coroutine.h"
#include "platform/spline/spline_controller.h"
#include "platform/spline/spline_position.h"
#include "platform/spline/track_spline.h"

namespace trackway {

class Fields;

class SplineRider : public SplineController {
  TRACKWAY_COMPONENT(SplineRider, SplineController)

 public:
  // How Speed and the position record's value are read: fractions, distances through a fraction step, or
  // distances along the length.
  enum PositionModes { kByFraction = 0, kByDistance = 1, kAlongLength = 2 };
  // The game-state code read when the level has no game state.
  static constexpr int kNoGameState = -1;

  // ---- fields (scene data: the spline, the switches, the initial record, the speed, the clamping) ----
  Ref<TrackSpline> Spline;
  bool FastMove = false;
  int PositionMode = kByFraction;
  SplinePosition InitialPosition;
  float Speed = 0.0f;
  int Clamping = static_cast<int>(SplineClamping::Clamp);
  bool Orient = true;
  bool OrientUp = false;
  bool AnchorToSegment = false;
  bool Initialized = false;
  SplinePosition CurrentPosition;
  SplineSegment AnchorSegment;
  float SegmentLocal = -1.0f;
  float Fraction = 0.0f;
  std::function<void()> MoveStep;
  float StartFraction = 0.0f;

  void Reflect(Fields& f) override;

  // ---- the three overridable operations ----
  // Binds the move, prepares the records and puts the rider at its start; false while not ready.
  virtual bool Initialize();
  virtual void Move();
  // The spline exists and has sampled itself.
  virtual bool IsReady() const;

  // Turns the rider along the spline at its fraction (by the up-vector rule when OrientUp is set).
  void Orientate();

  // ---- setters that re-initialise on a change ----
  void SetSpline(TrackSpline* spline);
  void SetPositionMode(int mode);
  void SetInitialPosition(const SplinePosition& record);
  void SetAnchorToSegment(bool anchor);

  // The fraction, or in the distance modes the distance along the spline.
  float position() const;
  void setPosition(float value);
  // The remembered segment when anchored, else the segment under the fraction.
  SplineSegment CurrentSegment() const;
  // The local fraction in the remembered segment, computed on first use.
  float segmentLocal();
  void Refresh() { Initialize(); }

  // One update: readiness, one initialisation, the gate, the move.
  void RiderUpdate();

  void Start() override;

  // The current game-state code, or kNoGameState without a game state.
  static int GameStateCode();

 protected:
  void ControllerUpdate() override { RiderUpdate(); }
  // The subclass's gate and its own work before the move; false stops this update.
  virtual bool Gate() { return true; }
  // Runs before the Start coroutine waits for the spline.
  virtual void BeforeStart() {}

  // Binds MoveStep to the variant of a position mode.
  void BindMove(int mode);
  // Remembered segment none, local fraction 0, the fraction at the start fraction; then placed.
  void ResetToStartFraction();
  // The Transform at the spline's exact point of the fraction, turned when Orient is set.
  void PlaceAtFraction();
  // The Transform at a point of the spline, turned when Orient is set.
  void PlaceAt(const Vector3& point);
  // Speed times the kit's frame delta.
  float StepDistance() const { return Speed * FrameDelta(); }
  SplineClamping clamping() const { return SplineClampingFromCode(Clamping); }

  void MoveByFraction();
  void MoveByDistance();
  void MoveAlongLength();

 private:
  Coroutine StartRoutine();
};

}  // namespace trackway
