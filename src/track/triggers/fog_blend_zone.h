#pragma once
// A trigger volume along the track that blends the fog colour, the fog end distance and the main camera's
// background colour to its own values over Duration seconds of fixed steps once the player enters it.
//
// A respawn that keeps progress puts the fog where the ride left it: the zone the player entered last writes
// its end values at once (with several zones passed, each writing its own would leave the fog of whichever
// zone happens to reset last). A restart puts every zone back to the values taken at the level's start
// (Snapshot). A duration of 0 or less writes the end values on entry.
#include <cstdint>

#include "flow/run/track_object.h"
#include "platform/math/color.h"

namespace trackway {

class BoxCollider;
class Fields;

class FogBlendZone : public TrackObject {
  TRACKWAY_COMPONENT(FogBlendZone, TrackObject)

 public:
  Color GizmoColor{0.3f, 0.2f, 0.0f, 0.75f};
  Color FogColor;
  Color BackgroundColor;
  float Duration = 0.0f;
  float FogEnd = 0.0f;
  // ---- state ----
  float StartFogEnd = 0.0f;
  float TimeLeft = 0.0f;
  Color StartFogColor;
  Color StartBackgroundColor;
  float SavedFogEnd = 0.0f;
  Color SavedFogColor;
  Color SavedBackgroundColor;
  Ref<BoxCollider> Trigger;
  bool Triggered = false;
  // When the player last entered (a rising sequence over all zones; 0: not since the level's start).
  uint64_t EnteredSequence = 0;

  void Reflect(Fields& f) override;

  // Takes the current fog colour, fog end and camera background as the level-start values.
  void Snapshot();
  void ResetState(bool keepProgress) override;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider* other) override;

 private:
  // The zone entered last among the live zones, or null.
  static FogBlendZone* LastEntered();
  void Write(const Color& fog, float fogEnd, const Color& background);

  inline static uint64_t sequence_ = 0;
};

}  // namespace trackway
