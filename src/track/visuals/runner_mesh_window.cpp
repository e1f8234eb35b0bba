/*
 * Start's coroutine waits for the runner's spline, hooks SampleScale into the mesh builder's scale
 * event and works out the window as spline fractions. Update then compares the runner's position
 * with that window and asks the builder for a rebuild, during which the subscribed callback scales
 * the samples.
 */
#include "track/visuals/runner_mesh_window.h"

#include <cmath>

#include "flow/run/track_runner.h"
#include "platform/core/fields.h"
#include "platform/math/mathf.h"
#include "platform/spline/spline_mesh_builder.h"
#include "platform/spline/track_spline.h"

namespace trackway {

void RunnerMeshWindow::Reflect(Fields& f) {
  Super::Reflect(f);
  f("MeshBuilder", MeshBuilder);
  f("Width", Width);
}

void RunnerMeshWindow::Start() { StartCoroutine(StartRoutine()); }

Coroutine RunnerMeshWindow::StartRoutine() {
  Runner = GetComponent<TrackRunner>();
  while (!Runner || !Runner->Spline || !Runner->Spline->isInitialized()) {
    if (!Runner) co_return;
    co_await NextFrame{};
  }
  if (!MeshBuilder) co_return;
  // The callback captures this, so the subscription is held in scale_ and dropped in OnDisable. It
  // multiplies the incoming scale, which keeps what was already set there.
  scale_ = MeshBuilder->SubscribeScale(
      [this](float f, Vector3& scale) { scale = Vector3::Scale(scale, SampleScale(f)); });
  const TrackSpline* spline = MeshBuilder->Spline.get();
  if (!spline) co_return;
  // Width is a distance and the builder's ends are fractions, so each end is converted to a
  // distance, widened and converted back. On an evenly measured spline 100 long, 0.5 with a Width
  // of 1.5 becomes 0.485.
  Min = spline->FractionAt(spline->DistanceAt(MeshBuilder->FromFraction) - Width);
  Max = spline->FractionAt(spline->DistanceAt(MeshBuilder->ToFraction) + Width);
}

void RunnerMeshWindow::Update() {
  if (!MeshBuilder || !Runner) return;
  const bool was = Inside;
  const float p = Runner->TrackPosition;
  Inside = Min <= p && p <= Max;
  // Testing was as well gives one rebuild after the runner leaves; Inside is false by then, so the
  // samples return to a scale of one.
  if (was || Inside) MeshBuilder->Refresh();
}

Vector3 RunnerMeshWindow::SampleScale(float fraction) const {
  const TrackSpline* spline = Runner ? Runner->Spline.get() : nullptr;
  if (!Inside || !spline || !(Width > 0.0f)) return Vector3::one();
  const float d = Mathf::Abs(spline->DistanceAt(Runner->TrackPosition) - spline->DistanceAt(fraction));
  const float w = d <= Width ? std::cos(d / Width) : 0.0f;
  return Vector3::one() + Vector3::one() * w;
}

void RunnerMeshWindow::OnDisable() { scale_.reset(); }

}  // namespace trackway
