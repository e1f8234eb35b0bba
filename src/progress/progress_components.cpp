#include "progress/progress_components.h"

#include "platform/core/component_registry.h"
#include "progress/analytics_events.h"
#include "progress/cloud_progress_sync.h"
#include "progress/game_center_service.h"
#include "progress/player_progress.h"
#include "progress/progress_serializers.h"
#include "progress/replay_recorder.h"

namespace trackway {

void RegisterProgressComponents(ComponentRegistry& registry) {
  // The game's record types join the save storage's serialisers before any component can wake and save.
  RegisterProgressSerializers();
  registry.Register<PlayerProgress>();
  registry.Register<GameCenterService>();
  registry.Register<CloudProgressSync>();
  registry.Register<AnalyticsEvents>();
  registry.Register<ReplayRecorder>();
}

}  // namespace trackway
