/*
 * Passes the trail's lifetime, widths and emitting switch to Fields after the base's own values;
 * the clear count stays out.
 */
#include "platform/render/trail_renderer.h"

#include "platform/core/fields.h"

namespace trackway {

void TrailRenderer::Reflect(Fields& f) {
  Super::Reflect(f);
  f("time", time);
  f("startWidth", startWidth);
  f("endWidth", endWidth);
  f("emitting", emitting);
}

}  // namespace trackway
