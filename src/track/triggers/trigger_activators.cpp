/*
 * Turns the player's entry into a zone into one effect on the objects that zone lists. The
 * handlers share the IsPlayer test and skip empty references. Most act at once on entry; the
 * blinker instead sets a flag that its Update reads until the player leaves. The window switch
 * depends on its Start, which turns the references held by windows into its own two lists.
 */
#include "track/triggers/trigger_activators.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "track/triggers/craft_contact.h"
#include "track/triggers/track_window_activator.h"

namespace trackway {

void TriggerAnimationPlayer::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Animation", Animation);
}

void TriggerAnimationPlayer::Start() {
  if (Animation) {
    // Puts the clip back at its beginning and leaves it idle until a player enters.
    Animation->Rewind();
    Animation->Stop();
  }
  if (auto* own = GetComponent<Collider>()) own->setEnabled(true);
  Played = false;
}

void TriggerAnimationPlayer::OnTriggerEnter(Collider* other) {
  if (Played || !IsPlayer(other) || !Animation) return;
  Animation->Rewind();
  Animation->Play();
}

void TagActivationTrigger::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Targets", Targets);
}

void TagActivationTrigger::OnTriggerEnter(Collider* other) {
  if (!IsPlayer(other)) return;
  for (auto& t : Targets)
    if (t) t->gameObject()->SetActive(true);
}

void TriggerRendererSwitch::Reflect(Fields& f) {
  Super::Reflect(f);
  f("GizmoColour", GizmoColour);
}

// The lists are a snapshot: a window created or pointed at this zone after Start is not driven by
// it. Windows in position mode are skipped.
void TriggerRendererSwitch::Start() {
  if (auto* renderer = GetComponent<Renderer>()) renderer->setEnabled(false);
  ToActivate.clear();
  ToDeactivate.clear();
  auto listed = [this](const std::vector<Ref<TriggerRendererSwitch>>& list) {
    // Compares by identity, so the list must hold this very component.
    return std::any_of(list.begin(), list.end(), [this](const auto& r) { return r.get() == this; });
  };
  for (TrackWindowActivator* w : Object::FindObjectsOfType<TrackWindowActivator>()) {
    if (w->ActivationMode == TrackWindowActivator::kByTriggerPair) {
      // A window that names this zone for both ends goes only into ToActivate, so entry opens it
      // and does not close it. No window lands in both lists, which means the order of the two
      // loops on entry cannot make one window open and shut.
      if (w->StartTrigger.get() == this)
        ToActivate.emplace_back(w);
      else if (w->EndTrigger.get() == this)
        ToDeactivate.emplace_back(w);
    } else if (w->ActivationMode == TrackWindowActivator::kByTriggerLists) {
      if (listed(w->StartTriggers))
        ToActivate.emplace_back(w);
      else if (listed(w->EndTriggers))
        ToDeactivate.emplace_back(w);
    }
  }
}

void TriggerRendererSwitch::OnTriggerEnter(Collider* other) {
  if (!IsPlayer(other)) return;
  for (auto& w : ToActivate)
    if (w) w->Activate();
  for (auto& w : ToDeactivate)
    if (w) w->Deactivate();
}

void KinematicOnTag::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Bodies", Bodies);
}

void KinematicOnTag::OnTriggerEnter(Collider* other) {
  if (!IsPlayer(other)) return;
  // Clearing the kinematic flag lets forces and gravity move the body.
  for (auto& b : Bodies)
    if (b) b->setIsKinematic(false);
}

void SineBlinker::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Target", Target);
}

void SineBlinker::OnTriggerEnter(Collider* other) {
  if (IsPlayer(other)) Blinking = true;
}

void SineBlinker::OnTriggerExit(Collider* other) {
  if (!IsPlayer(other)) return;
  Blinking = false;
  // The exit can fall in the lit half of a blink, so the target is hidden explicitly.
  if (Target) Target->SetActive(false);
}

void SineBlinker::Update() {
  // One cycle takes 2π / 15, about 0.42 s: the target is shown for roughly 0.21 s while the sine
  // is positive, then hidden as long.
  if (Blinking && Target) Target->SetActive(std::sin(Time::time() * kRate) > 0.0f);
}

}  // namespace trackway
