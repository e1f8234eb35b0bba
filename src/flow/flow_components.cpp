#include "flow/game_components.h"

namespace trackway {

void RegisterFlowComponents(ComponentRegistry&) {}

}  // namespace trackway
