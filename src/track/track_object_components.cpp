#include "track/track_object_components.h"

#include "platform/core/component_registry.h"
#include "track/blob_shadow.h"
#include "track/child_mesh_merger.h"
#include "track/scenery_scatter.h"
#include "track/slow_motion_mesh_effect.h"
#include "track/wave_mesh.h"

namespace trackway {

void RegisterTrackObjectComponents(ComponentRegistry& registry) {
  registry.Register<SceneryScatter>();
  registry.Register<WaveMesh>();
  registry.Register<BlobShadow>();
  registry.Register<ChildMeshMerger>();
  registry.Register<SlowMotionMeshEffect>();
}

}  // namespace trackway
