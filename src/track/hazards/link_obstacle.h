#pragma once
// An obstacle ahead that the craft can link to: a set of kinematic pieces with hazards inside. While the
// craft holds a link to it and the level's link marker has settled, the obstacle breaks loose when the craft
// touches it or passes it (the pieces are thrown ahead of the craft, the solid parts hide and the link ends);
// touched otherwise it crashes the craft, and passed with an unsettled marker it only ends the link. Every
// reset puts it back whole.
//
// The solid parts hidden at a break are the children that carry a MeshCollider.
#include <vector>

#include "flow/run/track_object.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace trackway {

class Component;
class CraftController;
class HazardTrigger;
class LinkMarker;
class Rigidbody;

class LinkObstacle : public TrackObject {
  TRACKWAY_COMPONENT(LinkObstacle, TrackObject)

 public:
  static constexpr float kThrowReach = 20.0f;

  std::vector<Ref<Rigidbody>> Bodies;
  std::vector<Vector3> RestPositions;
  std::vector<Quaternion> RestRotations;
  Ref<CraftController> Craft;
  Ref<LinkMarker> Marker;
  std::vector<Ref<Component>> BreakHidden;
  std::vector<Ref<HazardTrigger>> Hazards;
  bool Broken = false;
  float SplinePosition = 0.0f;

  // Arms or disarms every hazard of the obstacle.
  void SetMembersFlag(bool armed);
  // Throws the pieces, hides the solid parts and ends the link.
  void Break();
  // Whole again: pieces back at rest and kinematic, solid parts shown, hazards armed (argument ignored).
  void ResetState(bool keepProgress) override;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider* other) override;

 private:
  bool MarkerSettled() const;
};

}  // namespace trackway
