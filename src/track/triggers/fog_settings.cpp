/*
 * Moves a whole set of render settings between the engine and this component, adjusting fog
 * distances on the way out when the device asks for it.
 */
#include "track/triggers/fog_settings.h"

#include "flow/device_settings.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/math/math_format.h"
#include "platform/render/cubemap.h"
#include "platform/render/material.h"
#include "track/track_config.h"

namespace trackway {

void FogSettings::Reflect(Fields& f) {
  Super::Reflect(f);
  Settings.Reflect(f);
}

void FogSettings::Snapshot() { Settings = RenderSettings::values(); }

void FogSettings::Apply() {
  // Works on a copy, so the stored look is never shortened itself. Without a device settings
  // instance the full distances are written.
  RenderSettingsValues look = Settings;
  DeviceSettings* device = DeviceSettings::Instance();
  if (device && device->ShortView()) {
    // Scaled from the stored values, so applying twice gives the same distances.
    const float start = look.fogStartDistance;
    const float end = look.fogEndDistance;
    Debug::Log("{}{}{}{}", track_config::kFogStartLogLabel, FormatFloat(start),
               track_config::kFogLogSeparator, FormatFloat(start * kShortViewFactor));
    Debug::Log("{}{}{}{}", track_config::kFogEndLogLabel, FormatFloat(end), track_config::kFogLogSeparator,
               FormatFloat(end * kShortViewFactor));
    // Stored distances of 50 and 200 become 40 and 160. A start of -10 is left alone, since
    // scaling would move it outward to -8.
    if (start > 0.0f) look.fogStartDistance = start * kShortViewFactor;
    look.fogEndDistance = end * kShortViewFactor;
  }
  RenderSettings::values() = look;
}

}  // namespace trackway
