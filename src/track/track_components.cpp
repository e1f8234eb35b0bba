#include "flow/game_components.h"
#include "track/break_apart.h"
#include "track/link_marker.h"
#include "track/track_end_placer.h"

namespace trackway {

void RegisterTrackComponents(ComponentRegistry& registry) {
  registry.Register<LinkMarker>();
  registry.Register<TrackEndPlacer>();
  registry.Register<BreakApart>();
}

}  // namespace trackway
