#include "flow/game_components.h"

#include "storage/save_kit_settings.h"

namespace trackway {

void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterStorageComponents(registry);
  RegisterFlowComponents(registry);
  RegisterTrackComponents(registry);
  RegisterProgressComponents(registry);
  RegisterUiComponents(registry);
}

}  // namespace trackway
