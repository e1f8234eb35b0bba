/*
 * Switches an object's collider and renderer on and off as a pair, skipping whichever is absent,
 * and registers the track index as a field after the base's own.
 */
#include "track/visuals/collider_renderer_toggle.h"

#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"

namespace trackway {

void ColliderRendererToggle::Reflect(Fields& f) {
  Super::Reflect(f);
  f("TrackIndex", TrackIndex);
}

void ColliderRendererToggle::Set(bool hidden) {
  if (auto* collider = GetComponent<Collider>()) collider->setEnabled(!hidden);
  if (auto* renderer = GetComponent<Renderer>()) renderer->setEnabled(!hidden);
}

}  // namespace trackway
