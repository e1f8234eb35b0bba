#pragma once
// A complete copy of the engine's render settings (fog, ambient light, reflections, halo, flares, skybox)
// that a screen or level root carries in its scene data and writes back with Apply when it opens. The render
// settings are global and do not follow additively loaded scenes, so each look is applied by whoever opens
// it. On a device with the short view, Apply pulls the fog in to 80 percent of the stored distances.
#include "platform/core/mono_behaviour.h"
#include "platform/render/render_settings.h"

namespace trackway {

class Fields;

class FogSettings : public MonoBehaviour {
  TRACKWAY_COMPONENT(FogSettings, MonoBehaviour)

 public:
  // The share of the stored fog distances that the short view keeps.
  static constexpr float kShortViewFactor = 0.8f;

  // The stored look: every render setting, named in scene data as the property it mirrors ("fog",
  // "fogStartDistance", "skybox", ...).
  RenderSettingsValues Settings;

  void Reflect(Fields& f) override;

  // Reads every current render setting into the fields (how a scene's look is captured while it is built).
  void Snapshot();
  // Writes the fields to the render settings; with the device's short view the fog distances just written
  // are logged and pulled in (a start of 0 or less stays as it is).
  void Apply();
};

}  // namespace trackway
