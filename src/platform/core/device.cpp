/*
 * Keeps the generation as an int in the current engine's application state, so it ends with that
 * engine; without one, setting does nothing.
 */
#include "platform/core/device.h"

#include "platform/core/engine.h"

namespace trackway {

DeviceGeneration Device::generation() {
  Engine* e = Engine::CurrentOrNull();
  return e ? static_cast<DeviceGeneration>(e->application().deviceGeneration) : DeviceGeneration::Unknown;
}

void Device::SetGeneration(DeviceGeneration generation) {
  if (Engine* e = Engine::CurrentOrNull()) e->application().deviceGeneration = static_cast<int>(generation);
}

}  // namespace trackway
