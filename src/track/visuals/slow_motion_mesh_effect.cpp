/*
 * Draws one random stretch per reset and gives it to both builders, while Update switches the
 * renderer by the time scale. Start looks up the components before its first ResetState, because
 * the reset already uses Builder.
 */
#include "track/visuals/slow_motion_mesh_effect.h"

#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/math/random.h"
#include "platform/render/renderer.h"
#include "platform/spline/spline_mesh_builder.h"

namespace trackway {

void SlowMotionMeshEffect::Reflect(Fields& f) {
  Super::Reflect(f);
  f("SectionLength", SectionLength);
  f("MinStart", MinStart);
  f("MaxEnd", MaxEnd);
  f("MirrorBuilder", MirrorBuilder);
}

void SlowMotionMeshEffect::Start() {
  Renderer = GetComponent<trackway::Renderer>();
  Builder = GetComponent<SplineMeshBuilder>();
  ResetState(false);
}

void SlowMotionMeshEffect::ResetState(bool keepProgress) {
  Super::ResetState(keepProgress);
  // Subtracting SectionLength keeps the stretch's end within MaxEnd: the defaults draw a start
  // from 0 to 0.8, so the end lies between 0.2 and 1.
  const float start = Random::Range(MinStart, MaxEnd - SectionLength);
  for (SplineMeshBuilder* b : {Builder.get(), MirrorBuilder.get()}) {
    if (!b) continue;
    b->FromFraction = start;
    b->ToFraction = start + SectionLength;
    b->Refresh();
  }
}

void SlowMotionMeshEffect::Update() {
  if (Renderer) Renderer->setEnabled(Time::timeScale() < 1.0f);
}

}  // namespace trackway
