#include "flow/game_components.h"

namespace trackway {

void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterFlowComponents(registry);
  RegisterTrackComponents(registry);
  RegisterProgressComponents(registry);
  RegisterUiComponents(registry);
}

}  // namespace trackway
