/*
 * Instantiates prefabs under the component's own object at Start, or in the world at a tapped
 * point. The Start placers share PlaceChild, which sets name, pose and activity, and a missing
 * prefab makes them place nothing. Only NamedChildPlacer goes on to use the returned copy, writing
 * its value into one of the copy's components.
 */
#include "track/spawners/child_placers.h"

#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "track/track_config.h"

namespace trackway {

namespace {
// A copy of the prefab as a named child at the local position, without rotation, active; null without one.
GameObject* PlaceChild(Component& parent, const Ref<GameObject>& prefab, const std::string& name,
                       const Vector3& at = Vector3::zero()) {
  if (!prefab) return nullptr;
  GameObject* copy = Object::Instantiate(prefab.get(), parent.transform(), false);
  copy->setName(name);
  copy->transform()->setLocalPosition(at);
  copy->transform()->setLocalRotation(Quaternion::identity());
  // Activation comes last, so a copy of an inactive prefab is already named and placed when it
  // wakes.
  copy->SetActive(true);
  return copy;
}
}  // namespace

void NamedChildPlacer::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Prefab", Prefab);
  f("Value", Value);
}

void NamedChildPlacer::Start() {
  GameObject* copy = PlaceChild(*this, Prefab, track_config::kNamedChildName);
  if (!copy) return;
  // The value goes to the first component of the copy with a float setting of that name.
  for (Component* c : copy->GetComponents<Component>()) {
    // Reflect serves as a lookup here: the finder is offered the component's named fields and
    // returns a pointer to the match, so the write below lands in the component itself.
    Fields finder = Fields::Finder(track_config::kPlacedValueField);
    c->Reflect(finder);
    if (float* v = finder.found<float>()) {
      *v = static_cast<float>(Value);
      break;
    }
  }
}

void PlainChildPlacer::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Prefab", Prefab);
}

void PlainChildPlacer::Start() { PlaceChild(*this, Prefab, track_config::kPlainChildName); }

void PairedChildPlacer::Reflect(Fields& f) {
  Super::Reflect(f);
  f("PrefabA", PrefabA);
  f("PrefabB", PrefabB);
}

void PairedChildPlacer::Start() {
  PlaceChild(*this, PrefabA, track_config::kPairedChildNameA);
  PlaceChild(*this, PrefabB, track_config::kPairedChildNameB);
}

void NamedChildSpawner::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Slots", Slots);
  f("Positions", Positions);
  f("Prefab", Prefab);
}

void NamedChildSpawner::Start() {
  for (size_t i = 0; i < Slots.size(); ++i) {
    // One index picks the slot, the position and the number in the name, so gaps remain: slots on,
    // off, on make children for 0 and 2 only.
    if (!Slots[i] || i >= Positions.size()) continue;
    PlaceChild(*this, Prefab, track_config::NumberedChildName(static_cast<int>(i)), Positions[i]);
  }
}

void TapRaycastTarget::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Prefab", Prefab);
}

void TapRaycastTarget::Update() {
  // Button 0 counts only in the frame it goes down, so holding it does not make more copies.
  if (!Prefab || !Input::GetMouseButtonDown(0)) return;
  const Camera* camera = Camera::main();
  if (!camera) return;
  RaycastHit hit;
  if (Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), hit, kReach))
    Object::Instantiate(Prefab.get(), hit.point, Quaternion::identity());
}

}  // namespace trackway
