/*
 * Registers the types that dress a level with the registry passed in, by one Register call each.
 * RegisterTrackComponents already calls it, so a caller of that function does not call this one as
 * well. There are more types than headers here, so an include alone does not show that all of a
 * header's types are registered.
 */
#include "track/track_object_components.h"

#include "platform/core/component_registry.h"
#include "track/pickups/random_variant_collectible.h"
#include "track/pickups/tweened_collectible.h"
#include "track/scenery/ground_drop_snapper.h"
#include "track/scenery/tagged_object_snapper.h"
#include "track/spawners/child_placers.h"
#include "track/spawners/clone_builder_refresher.h"
#include "track/spawners/level_layout_randomizer.h"
#include "track/spawners/placed_object_slot.h"
#include "track/spawners/random_object_set.h"
#include "track/spawners/random_object_spawner.h"
#include "track/spawners/random_placement.h"
#include "track/spawners/random_variant_selector.h"
#include "track/spawners/scenery_scatter.h"
#include "track/spawners/segment_difficulty.h"
#include "track/spawners/spline_object_placer.h"
#include "track/spawners/variant_anchor.h"
#include "track/spline/run_speed_relay.h"
#include "track/spline/track_width.h"
#include "track/visuals/blob_shadow.h"
#include "track/visuals/child_mesh_merger.h"
#include "track/visuals/ground_shadow_marker.h"
#include "track/visuals/material_pulses.h"
#include "track/visuals/material_scrollers.h"
#include "track/visuals/renderer_switches.h"
#include "track/visuals/slow_motion_mesh_effect.h"
#include "track/visuals/text_fades.h"
#include "track/visuals/wave_mesh.h"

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
  // Plain data: its Reflect exposes Width, whose default is 0.
  registry.Register<TrackWidth>();
  registry.Register<VariantAnchor>();
  registry.Register<GroundShadowMarker>();
  registry.Register<GroundDropSnapper>();
  registry.Register<TaggedObjectSnapper>();
  registry.Register<RandomOrientation>();
  registry.Register<RandomRelocator>();
  registry.Register<RandomChildEnabler>();
  // The placers' child names are constants in track_config: the same text, "Placed", for the named
  // and the plain placer, and "PlacedA" and "PlacedB" for the paired one.
  registry.Register<NamedChildPlacer>();
  registry.Register<PlainChildPlacer>();
  registry.Register<PairedChildPlacer>();
  // NumberedChildName in track_config builds the name of a numbered spawner copy; 3 gives "Spawned
  // 3".
  registry.Register<NamedChildSpawner>();
  registry.Register<TapRaycastTarget>();
  registry.Register<TextMeshColorFade>();
  registry.Register<ScreenPositionFade>();
  registry.Register<TextMeshStyleCopier>();
  registry.Register<GuiTextFade>();
  // The texture property the uv scroller moves is kScrolledTextureProperty in track_config, and
  // the shaders it is used with must have a property of that name.
  registry.Register<UvScroller>();
  registry.Register<MaterialOffsetScroller>();
  registry.Register<TimedOffsetScroller>();
  registry.Register<FadingTextureScroller>();
  registry.Register<MaterialPulse>();
  registry.Register<MaterialColorFlicker>();
  registry.Register<RandomTextureSwitcher>();
  registry.Register<RandomBlink>();
  // kRenderQueueProperty in track_config names the material property that holds the render queue;
  // content and code have to agree on it.
  registry.Register<RenderQueueSetter>();
  registry.Register<RendererHider>();
  registry.Register<ProximityColorSwitch>();
  registry.Register<TweenedCollectible>();
  registry.Register<RunSpeedRelay>();
}

}  // namespace trackway
