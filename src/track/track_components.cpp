#include "flow/game_components.h"

namespace trackway {

void RegisterTrackComponents(ComponentRegistry&) {}

}  // namespace trackway
