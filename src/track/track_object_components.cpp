#include "track/track_object_components.h"

#include "platform/core/component_registry.h"
#include "track/blob_shadow.h"
#include "track/child_mesh_merger.h"
#include "track/child_placers.h"
#include "track/clone_builder_refresher.h"
#include "track/ground_drop_snapper.h"
#include "track/ground_shadow_marker.h"
#include "track/level_layout_randomizer.h"
#include "track/material_pulses.h"
#include "track/material_scrollers.h"
#include "track/placed_object_slot.h"
#include "track/random_object_set.h"
#include "track/random_object_spawner.h"
#include "track/random_placement.h"
#include "track/random_variant_collectible.h"
#include "track/random_variant_selector.h"
#include "track/renderer_switches.h"
#include "track/run_speed_relay.h"
#include "track/scenery_scatter.h"
#include "track/segment_difficulty.h"
#include "track/slow_motion_mesh_effect.h"
#include "track/spline_object_placer.h"
#include "track/tagged_object_snapper.h"
#include "track/text_fades.h"
#include "track/track_width.h"
#include "track/tweened_collectible.h"
#include "track/variant_anchor.h"
#include "track/wave_mesh.h"

namespace trackway {

void RegisterTrackObjectComponents(ComponentRegistry& registry) {
  registry.Register<SceneryScatter>();
  registry.Register<WaveMesh>();
  registry.Register<BlobShadow>();
  registry.Register<ChildMeshMerger>();
  registry.Register<SlowMotionMeshEffect>();
  registry.Register<CloneBuilderRefresher>();
  registry.Register<LevelLayoutRandomizer>();
  registry.Register<PlacedObjectSlot>();
  registry.Register<RandomObjectSet>();
  registry.Register<RandomObjectSpawner>();
  registry.Register<RandomVariantCollectible>();
  registry.Register<RandomVariantSelector>();
  registry.Register<SegmentDifficulty>();
  registry.Register<SplineObjectPlacer>();
  registry.Register<TrackWidth>();
  registry.Register<VariantAnchor>();
  registry.Register<GroundShadowMarker>();
  registry.Register<GroundDropSnapper>();
  registry.Register<TaggedObjectSnapper>();
  registry.Register<RandomOrientation>();
  registry.Register<RandomRelocator>();
  registry.Register<RandomChildEnabler>();
  registry.Register<NamedChildPlacer>();
  registry.Register<PlainChildPlacer>();
  registry.Register<PairedChildPlacer>();
  registry.Register<NamedChildSpawner>();
  registry.Register<TapRaycastTarget>();
  registry.Register<TextMeshColorFade>();
  registry.Register<ScreenPositionFade>();
  registry.Register<TextMeshStyleCopier>();
  registry.Register<GuiTextFade>();
  registry.Register<UvScroller>();
  registry.Register<MaterialOffsetScroller>();
  registry.Register<TimedOffsetScroller>();
  registry.Register<FadingTextureScroller>();
  registry.Register<MaterialPulse>();
  registry.Register<MaterialColorFlicker>();
  registry.Register<RandomTextureSwitcher>();
  registry.Register<RandomBlink>();
  registry.Register<RenderQueueSetter>();
  registry.Register<RendererHider>();
  registry.Register<ProximityColorSwitch>();
  registry.Register<TweenedCollectible>();
  registry.Register<RunSpeedRelay>();
}

}  // namespace trackway
