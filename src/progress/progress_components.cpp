/*
 * Registers the progress components with the registry it is given, after setting up the
 * serialisers for the game's own record types. It is a single pass with no state of its own.
 */
#include "progress/progress_components.h"

#include "platform/core/component_registry.h"
#include "progress/achievement_manager.h"
#include "progress/analytics_events.h"
#include "progress/cloud_progress_sync.h"
#include "progress/game_center_service.h"
#include "progress/goal_tracker.h"
#include "progress/object_state_saver.h"
#include "progress/player_progress.h"
#include "progress/progress_serializers.h"
#include "progress/promo_feed.h"
#include "progress/replay_recorder.h"
#include "progress/saved_object_marker.h"

namespace trackway {

void RegisterProgressComponents(ComponentRegistry& registry) {
  // The game's record types join the save storage's serialisers before any component can wake and save.
  RegisterProgressSerializers();
  registry.Register<PlayerProgress>();
  registry.Register<GameCenterService>();
  registry.Register<CloudProgressSync>();
  registry.Register<AnalyticsEvents>();
  registry.Register<ReplayRecorder>();
  registry.Register<PromoFeed>();
  registry.Register<GameCenterButton>();
  registry.Register<AchievementManager>();
  registry.Register<GoalTracker>();
  // ObjectStateSaver depends on this type: its SaveAll throws for an object without a marker, and
  // its loading finds placed objects through their marker ids.
  registry.Register<SavedObjectMarker>();
  registry.Register<ObjectStateSaver>();
  registry.Register<ScatterStateSaver>();
  registry.Register<ProgressFlagSetter>();
}

}  // namespace trackway
