#include "flow/game_components.h"
#include "progress/player_progress.h"
#include "progress/progress_serializers.h"

namespace trackway {

void RegisterProgressComponents(ComponentRegistry& registry) {
  // The game's record types join the save storage's serialisers before any component can wake and save.
  RegisterProgressSerializers();
  registry.Register<PlayerProgress>();
}

}  // namespace trackway
