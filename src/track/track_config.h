#pragma once
// Names and literals of the track objects that content and code must agree on: tags, layers, Animator states,
// resource paths and the format of saved keys. Nowhere else in code are these literals written.
#include <fmt/format.h>

#include <string>
#include <string_view>

namespace trackway::track_config {

// ---- tags and layers ----
// The engine tag of the craft's colliders: trigger zones act only on colliders that carry it.
inline constexpr const char* kPlayerTag = "Player";
// The engine tag of ground colliders under which a pickup's shadow takes the pickup's shadow material.
inline constexpr const char* kGroundTag = "Ground";
// The three layers that count as ground for pickups (shadows, lifting off the ground).
inline constexpr const char* kGroundLayerA = "Ground";
inline constexpr const char* kGroundLayerB = "Track";
inline constexpr const char* kGroundLayerC = "Scenery";

// The engine tag of lane traffic vehicles' colliders: a vehicle slows behind a collider that carries it.
inline constexpr const char* kVehicleTag = "Vehicle";

// ---- input ----
// The axes of the camera zoom: the zoom and the turn while the pointer is held.
inline constexpr const char* kZoomAxis = "Mouse ScrollWheel";
inline constexpr const char* kTurnAxis = "Mouse X";

// ---- clocks ----
// A countdown by fixed steps that is left with less than this has run out (the sum of the steps reaches 0
// only within rounding).
inline constexpr float kClockRounding = 1e-4f;

// ---- Animator states ----
// Played by a run item's child Animator when it is collected, and at a reset.
inline constexpr const char* kPickupCollectState = "Collect";
inline constexpr const char* kPickupRestState = "Rest";
// Played by a trap object's Animator when its pickup releases or arms it, and at a reset.
inline constexpr const char* kTrapStrikeState = "Strike";
inline constexpr const char* kTrapRestState = "Rest";
// Played by the link marker's Animator when it is shown at an obstacle.
inline constexpr const char* kLinkMarkerShowState = "Show";
// Played by animation trigger zones and obstacles at a reset unless their scene data names another state.
inline constexpr const char* kTriggerResetState = "Idle";
// The Animator float parameter that an animator float driver eases between 0 and 1.
inline constexpr const char* kDriverFloatParameter = "Blend";
// Played by the effect a pickup shows where it was collected.
inline constexpr const char* kTimedActivatorShowState = "Show";
// The default states of finish and checkpoint gates (scene data may name others).
inline constexpr const char* kGateReachedState = "Reached";
inline constexpr const char* kGateRestState = "Rest";

// ---- resources ----
// The effect object that coin bundles, slow-motion and sound pickups show where they are collected.
inline constexpr const char* kPickupEffectResource = "track/pickup_effect";

// The end-of-track object that the track end placer puts beyond an open track's last control point.
inline constexpr const char* kTrackEndResource = "track/track_end";
// The theme objects: the material of a new theme child, the five theme prefabs by theme index, and the tag
// that every theme child carries.
inline constexpr const char* kThemeMaterialResource = "track/materials/theme";
inline constexpr const char* kThemePrefabs[] = {"track/themes/rocks", "track/themes/dunes",
                                                "track/themes/pines", "track/themes/ice",
                                                "track/themes/ruins"};
inline constexpr const char* kThemeTag = "Theme";

// ---- scenes ----
// The levels whose track end is dressed: narrowed on level A, its backdrop placed on level B.
inline constexpr const char* kTrackEndLevelA = "demo_canyon";
inline constexpr const char* kTrackEndLevelB = "demo_ridge";
// The scene that a scene-exit pickup leaves for.
inline constexpr const char* kSceneExitTarget = "demo_loop";

// ---- saved keys ----
// A taken coin bundle is remembered by the level's name and the bundle's local position (as the engine
// writes a Vector3: "(1.0, 2.0, 3.0)"), so bundles at the same spot of two levels stay apart. The key is a
// tag in the coin balance's own record file: the balance and the bundle are stored in one write.
inline std::string CoinBundleTag(std::string_view levelName, std::string_view localPosition) {
  return fmt::format("coin_bundle_{}_{}", levelName, localPosition);
}

// ---- fog settings ----
// The two lines the fog settings log when the short view pulls the fog in: label, the stored distance, the
// separator and the distance that is applied.
inline constexpr const char* kFogStartLogLabel = "Short view fog start ";
inline constexpr const char* kFogEndLogLabel = "Short view fog end ";
inline constexpr const char* kFogLogSeparator = " -> ";

// ---- spline riders ----
// The shader of the spline line drawer's line material.
inline constexpr const char* kLineShader = "Hidden/SplineLines";
// The level whose scenery the level offset adjuster shifts, and where it puts its other Transform then.
inline constexpr const char* kOffsetLevelName = "demo_canyon";
inline constexpr float kOffsetOtherX = 0.597f;
inline constexpr float kOffsetOtherY = -2.692f;
inline constexpr float kOffsetOtherZ = 1.15f;

// The name of a formation's copy k: the copy's own name and its number.
inline std::string FormationMemberName(std::string_view name, int k) { return fmt::format("{} {}", name, k); }

// ---- material, text and placement effects ----
// The material colour property that the material effects and fades write (a property of the scene's
// effect shaders), and the texture property the uv scroller scrolls.
inline constexpr const char* kEffectColorProperty = "_TintColor";
inline constexpr const char* kScrolledTextureProperty = "_MainTex";
// The material property that holds a material's render queue (the draw order its shaders sort by).
inline constexpr const char* kRenderQueueProperty = "_RenderQueue";
// The two further layers a ground shadow marker lies on besides the ground layer.
inline constexpr const char* kMarkerLayerA = "Track";
inline constexpr const char* kMarkerLayerB = "Scenery";
// The names of the copies the child placers make, and the name of a numbered spawner copy.
inline constexpr const char* kNamedChildName = "Placed";
inline constexpr const char* kPlainChildName = "Placed";
inline constexpr const char* kPairedChildNameA = "PlacedA";
inline constexpr const char* kPairedChildNameB = "PlacedB";
inline std::string NumberedChildName(int i) { return fmt::format("Spawned {}", i); }
// The float setting of the copy's components that a named child placer hands its value to.
inline constexpr const char* kPlacedValueField = "Value";

// ---- pooled spawners and particle hooks ----
// The two layers a raycast impact finds the ground on.
inline constexpr const char* kImpactGroundLayerA = "Ground";
inline constexpr const char* kImpactGroundLayerB = "Track";
// The name of a pooled scatter copy i.
inline std::string PooledCopyName(int i) { return fmt::format("Pooled {}", i); }
// The log line of a particle inside the probed manipulator.
inline constexpr std::string_view kProbeLogPrefix = "Particle ";
inline constexpr std::string_view kProbeLogSuffix = " is inside the manipulator";

}  // namespace trackway::track_config

namespace trackway::track_config::msg {
inline constexpr std::string_view kNoSpawnRegistry = "The level has no spawn registry.";
inline constexpr std::string_view kNoSpawnPrefab = "The spawn registry has no prefab named {}.";
inline constexpr std::string_view kSpawnPrefabWithoutMarker =
    "The spawn registry's prefab {} carries no SavedObjectMarker.";
inline constexpr std::string_view kDespawnNotRegistered = "The spawn registry did not spawn the object {}.";
}  // namespace trackway::track_config::msg
