#include "flow/game_components.h"

namespace trackway {

void RegisterUiComponents(ComponentRegistry&) {}

}  // namespace trackway
