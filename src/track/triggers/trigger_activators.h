#pragma once
// Small trigger zones that act when the craft (a collider with the player tag) enters them:
//   TriggerAnimationPlayer  rewinds and plays a legacy Animation (while not marked as played);
//   TagActivationTrigger    activates a list of objects (it never hides anything);
//   TriggerRendererSwitch   the start or end zone of trigger-driven track windows: at Start it finds the
//                           windows that name it (mode 1 by their single triggers, mode 2 by their lists) and
//                           on entry opens those that start with it, then closes those that end with it;
//   KinematicOnTag          releases a list of rigid bodies to the physics;
//   SineBlinker             blinks an object about 2.4 times a second while the craft is inside.
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "track/triggers/collider_gizmo.h"

namespace trackway {

class Animation;
class Component;
class GameObject;
class Rigidbody;
class TrackWindowActivator;

class TriggerAnimationPlayer : public MonoBehaviour {
  TRACKWAY_COMPONENT(TriggerAnimationPlayer, MonoBehaviour)

 public:
  Ref<trackway::Animation> Animation;
  bool Played = false;

  void Reflect(Fields& f) override;
  void Start() override;
  void OnTriggerEnter(Collider* other) override;
};

class TagActivationTrigger : public ColliderGizmo {
  TRACKWAY_COMPONENT(TagActivationTrigger, ColliderGizmo)

 public:
  std::vector<Ref<Component>> Targets;

  void Reflect(Fields& f) override;
  void SetTargets(std::vector<Ref<Component>> targets) { Targets = std::move(targets); }
  void OnTriggerEnter(Collider* other) override;
};

class TriggerRendererSwitch : public ColliderGizmo {
  TRACKWAY_COMPONENT(TriggerRendererSwitch, ColliderGizmo)

 public:
  Color GizmoColour{0.0f, 0.8f, 0.0f, 0.75f};
  std::vector<Ref<TrackWindowActivator>> ToActivate;
  std::vector<Ref<TrackWindowActivator>> ToDeactivate;

  void Reflect(Fields& f) override;
  Color GizmoColor() const override { return GizmoColour; }
  void Start() override;
  void OnTriggerEnter(Collider* other) override;
};

class KinematicOnTag : public MonoBehaviour {
  TRACKWAY_COMPONENT(KinematicOnTag, MonoBehaviour)

 public:
  std::vector<Ref<Rigidbody>> Bodies;

  void Reflect(Fields& f) override;
  void OnTriggerEnter(Collider* other) override;
};

class SineBlinker : public MonoBehaviour {
  TRACKWAY_COMPONENT(SineBlinker, MonoBehaviour)

 public:
  static constexpr float kRate = 15.0f;  // radians per second of the blink's sine

  bool Blinking = false;
  Ref<GameObject> Target;

  void Reflect(Fields& f) override;
  void Update() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
};

}  // namespace trackway
