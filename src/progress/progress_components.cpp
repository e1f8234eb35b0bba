#include "flow/game_components.h"

namespace trackway {

void RegisterProgressComponents(ComponentRegistry&) {}

}  // namespace trackway
