#pragma once
// A progress value shown with sets of renderers. Each entry has an empty renderer (shown while the value is
// 0 or less), a level renderer (shown once the value reaches the entry's threshold) and a filled renderer
// (shown for any value above 0).
#include <vector>

#include "platform/core/mono_behaviour.h"
#include "platform/render/renderer.h"

namespace trackway {

class Fields;

struct RendererBlinkEntry {
  Ref<Renderer> EmptyRenderer;
  Ref<Renderer> LevelRenderer;
  Ref<Renderer> FilledRenderer;
  float Threshold = 0.0f;

  void Reflect(Fields& f);
};

class RendererBlink : public MonoBehaviour {
  TRACKWAY_COMPONENT(RendererBlink, MonoBehaviour)

 public:
  std::vector<RendererBlinkEntry> Entries;

  void Reflect(Fields& f) override;
  // Switches every entry's renderers for the value; a missing renderer is skipped.
  void SetValue(float value);
};

}  // namespace trackway
