/*
 * Breaks an obstacle loose, crashes the craft or ends the link, depending on the craft's active
 * link and the marker's Settled flag. Awake stores the pieces and their rest poses, Update handles
 * the craft passing and OnTriggerEnter the craft touching; both may call Break, and Broken keeps
 * them from acting again until ResetState.
 */
#include "track/hazards/link_obstacle.h"

#include "flow/craft/craft_controller.h"
#include "flow/run/checkpoint_manager.h"
#include "flow/run/game_state.h"
#include "flow/run/track_runner.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/random.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/spline/track_spline.h"
#include "track/hazards/hazard.h"
#include "track/hazards/link_marker.h"
#include "track/triggers/craft_contact.h"

namespace trackway {

namespace {

bool Running() {
  GameState* state = GameState::Instance();
  return state && state->State == GameState::kRunning;
}

}  // namespace

void LinkObstacle::Awake() {
  GameState* state = GameState::Instance();
  Marker = state ? state->LinkMarker.get() : nullptr;
  Craft = Object::FindObjectOfType<CraftController>();
  Bodies.clear();
  RestPositions.clear();
  RestRotations.clear();
  for (Rigidbody* b : GetComponentsInChildren<Rigidbody>(true)) {
    b->setIsKinematic(true);
    // Bodies, RestPositions and RestRotations share one index, which ResetState relies on; the
    // poses are local, so the pieces return to their place under their parents.
    Bodies.emplace_back(b);
    RestPositions.push_back(b->transform()->localPosition());
    RestRotations.push_back(b->transform()->localRotation());
  }
  Hazards.clear();
  for (HazardTrigger* h : GetComponentsInChildren<HazardTrigger>(true)) Hazards.emplace_back(h);
  BreakHidden.clear();
  for (MeshCollider* c : GetComponentsInChildren<MeshCollider>(true)) BreakHidden.emplace_back(c);
}

bool LinkObstacle::MarkerSettled() const { return Marker && Marker->Settled; }

void LinkObstacle::SetMembersFlag(bool armed) {
  for (auto& h : Hazards)
    if (h) h->SetArmed(armed);
}

void LinkObstacle::Update() {
  CraftController* craft = Craft.get();
  TrackRunner* runner = craft ? craft->Runner.get() : nullptr;
  TrackSpline* spline = runner ? runner->Spline.get() : nullptr;
  if (!spline || !spline->isInitialized()) return;
  // 0 means not yet known: the nearest fraction is looked up once and kept, and looked up again
  // only while it lies at an end of the track.
  if (SplinePosition <= 0.0f || SplinePosition >= 1.0f)
    SplinePosition = spline->NearestFraction(transform()->position());
  // craft cannot be null here, since the spline was reached through it.
  if (!Running() || Bodies.empty() || Broken || craft->ActiveLink.get() != this) return;
  if (!(runner->TrackPosition > SplinePosition)) return;
  // The runner has passed the obstacle.
  if (MarkerSettled()) {
    Break();
    return;
  }
  craft->SetLinkTarget(nullptr, true);
  if (Marker) Marker->ResetState(false);
}

void LinkObstacle::OnTriggerEnter(Collider* other) {
  if (Broken || !IsPlayer(other) || !Running() || Bodies.empty()) return;
  CraftController* craft = Craft.get();
  if (!craft) return;
  if (craft->ActiveLink.get() == this && MarkerSettled()) {
    Break();
    return;
  }
  // An active link alone does not help: with an unsettled marker the touch still crashes the
  // craft.
  if (craft->Checkpoints) craft->Checkpoints->OnCrash();
}

void LinkObstacle::Break() {
  Broken = true;
  CraftController* craft = Craft.get();
  const Vector3 ahead = craft ? craft->transform()->forward().normalized() * kThrowReach : Vector3::zero();
  float a = ahead.x, b = ahead.z;
  for (auto& ref : Bodies) {
    Rigidbody* body = ref.get();
    if (!body) continue;
    // Done first, because a kinematic body does not respond to forces.
    body->setIsKinematic(false);
    const float y = Random::Range(1.0f, 4.0f);
    const float dx = Random::Range(0.0f, 3.0f);
    const float dz = Random::Range(0.0f, 3.0f);
    // a and b carry over from piece to piece, so each piece is pushed at least as far towards +x
    // and +z as the one before: from 20 ahead on z, draws of 2 and 1 give 22, then 23, doubled to
    // 44 and 46.
    a += dx;
    b += dz;
    body->AddForce(Vector3(a, y, b) * 2.0f, ForceMode::Impulse);
  }
  for (auto& part : BreakHidden)
    if (part) part->gameObject()->SetActive(false);
  if (craft) craft->SetLinkTarget(nullptr, true);
  if (Marker) Marker->ResetState(false);
  if (auto* sound = GetComponent<AudioSource>()) sound->Play();
}

void LinkObstacle::ResetState(bool keepProgress) {
  (void)keepProgress;
  Broken = false;
  for (size_t i = 0; i < Bodies.size(); ++i) {
    Rigidbody* body = Bodies[i].get();
    if (!body) continue;
    // At rest again: no speed left over from the last break.
    body->setVelocity(Vector3::zero());
    body->setAngularVelocity(Vector3::zero());
    body->setIsKinematic(true);
    body->transform()->setLocalPosition(RestPositions[i]);
    body->transform()->setLocalRotation(RestRotations[i]);
  }
  for (auto& part : BreakHidden)
    if (part) part->gameObject()->SetActive(true);
  SetMembersFlag(true);
}

}  // namespace trackway
