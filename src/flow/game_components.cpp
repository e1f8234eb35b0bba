/*
 * Passes one registry through the registration function of each subsystem in turn, so a further
 * subsystem's component types become known to scene data by adding its call here.
 */
#include "flow/game_components.h"

#include "flow/flow_components.h"
#include "particles/particle_components.h"
#include "progress/progress_components.h"
#include "storage/storage_components.h"
#include "track/track_components.h"
#include "ui/ui_components.h"

namespace trackway {

void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterStorageComponents(registry);
  RegisterParticleComponents(registry);
  RegisterFlowComponents(registry);
  RegisterTrackComponents(registry);
  RegisterProgressComponents(registry);
  RegisterUiComponents(registry);
}

}  // namespace trackway
