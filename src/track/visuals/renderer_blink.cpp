/*
 * Turns one number into on/off states for each entry's renderers, working from the value alone and
 * keeping nothing between calls.
 */
#include "track/visuals/renderer_blink.h"

#include "platform/core/fields.h"

namespace trackway {

namespace {
void Show(const Ref<Renderer>& renderer, bool shown) {
  if (renderer) renderer->setEnabled(shown);
}
}  // namespace

void RendererBlinkEntry::Reflect(Fields& f) {
  f("EmptyRenderer", EmptyRenderer);
  f("LevelRenderer", LevelRenderer);
  f("FilledRenderer", FilledRenderer);
  f("Threshold", Threshold);
}

void RendererBlink::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Entries", Entries);
}

void RendererBlink::SetValue(float value) {
  const bool any = value > 0.0f;
  for (const RendererBlinkEntry& e : Entries) {
    Show(e.EmptyRenderer, !any);
    // The test of any keeps the level renderer off at a value of 0 when Threshold has its default
    // of 0, where value >= Threshold would already hold.
    Show(e.LevelRenderer, any && value >= e.Threshold);
    Show(e.FilledRenderer, any);
  }
}

}  // namespace trackway
