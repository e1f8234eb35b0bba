/*
 * Moves the rider with the runner's current speed and, separately from that movement, sets both
 * ends of a line on each update. The near end is the beam's own position; the far end is the
 * craft's position plus an offset that UpdateBeam blends from BeamPrevious to BeamTarget.
 */
#include "track/spline/spline_beam_emitter.h"

#include "flow/craft/craft_controller.h"
#include "flow/run/game_state.h"
#include "flow/run/track_runner.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/random.h"
#include "platform/render/line_renderer.h"

namespace trackway {

void SplineBeamEmitter::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Beam", Beam);
  f("RotatedObject", RotatedObject);
}

bool SplineBeamEmitter::Initialize() {
  if (!IsReady()) return false;
  Runner = Object::FindObjectOfType<TrackRunner>();
  // The rotation has to be saved before ResetBeam below, which writes it back to the object.
  if (RotatedObject) SavedRotation = RotatedObject->transform()->rotation();
  BindMove(kByDistance);
  InitialPosition.setBound(Spline->length());
  CurrentPosition = InitialPosition;
  StartFraction = InitialPosition.value();
  ResetBeam();
  return true;
}

void SplineBeamEmitter::Move() {
  if (Runner) Speed = Runner->Speed;
  SplineRider::Move();
}

bool SplineBeamEmitter::Gate() {
  const int s = GameStateCode();
  // The reset repeats on each gate check in the ready state, which holds the rider at its start
  // until the run begins.
  if (s == GameState::kReady) ResetBeam();
  return s == GameState::kRunning;
}

void SplineBeamEmitter::ResetBeam() {
  if (RotatedObject) RotatedObject->transform()->setRotation(SavedRotation);
  ResetToStartFraction();
}

void SplineBeamEmitter::Update() {
  Super::Update();
  UpdateBeam();
}

void SplineBeamEmitter::UpdateBeam() {
  if (!Beam) return;
  const Vector3 own = Beam->transform()->position();
  Beam->SetPosition(0, own);
  // The countdown starts at 0, so the first update already draws an offset.
  BeamCountdown -= Time::fixedDeltaTime();
  if (BeamCountdown < 0.0f) {
    BeamPrevious = BeamTarget;
    BeamCountdown = kOffsetInterval;
    Vector3 f = Runner ? Runner->transform()->forward() : Vector3::forward();
    float x = f.x * Random::Range(-2.0f, -5.0f);
    float sign = Random::Range(0, 2) != 0 ? 1.0f : -1.0f;
    float z = Random::Range(3.0f, 15.0f) * (f.y * sign);
    BeamTarget = {x, 0.0f, z};
    BeamBlend = 0.0f;
  }
  Transform* craft = Runner && Runner->Craft ? Runner->Craft->transform() : nullptr;
  if (BeamTarget != Vector3::zero() && craft) {
    Vector3 c = craft->position();
    Vector3 end;
    if (BeamBlend < 1.0f) {
      // The blend grows by the same amount as the countdown falls, so it reaches 1 about halfway
      // through the interval of 2 and the offset is held for the rest. The craft's position is
      // read anew each time, so the far end follows it meanwhile.
      BeamBlend += Time::fixedDeltaTime();
      end = Vector3::Lerp(c + BeamPrevious, c + BeamTarget, BeamBlend);
    } else {
      end = c + BeamTarget;
    }
    Beam->SetPosition(1, end);
  } else {
    BeamPrevious = own;
    Beam->SetPosition(1, own);
  }
}

}  // namespace trackway
