/*
 * Three independent components that draw a turn, a position or a child when they start. The
 * relocator draws again on a matching collision, and the orientation component destroys its own
 * object at a reset.
 */
#include "track/spawners/random_placement.h"

#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/raycast_hit.h"

namespace trackway {

void RandomOrientation::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Target", Target);
  f("ShowObject", ShowObject);
}

void RandomOrientation::Start() {
  // The turn is added to the rotation the target already has.
  if (Target) Target->transform()->Rotate(Vector3::up(), Random::Range(0.0f, kMaxTurn), Space::World);
  if (ShowObject) ShowObject->SetActive(true);
}

void RandomOrientation::ResetState(bool keepProgress) {
  Super::ResetState(keepProgress);
  Object::Destroy(gameObject());
}

void RandomRelocator::Reflect(Fields& f) {
  Super::Reflect(f);
  f("HeightRange", HeightRange);
  f("Area", Area);
  f("TriggerCollider", TriggerCollider);
}

void RandomRelocator::OnCollisionEnter(const Collision& collision) {
  // Without a trigger collider set, the position drawn in Start is kept.
  if (TriggerCollider && collision.collider == TriggerCollider.get()) Relocate();
}

void RandomRelocator::Relocate() {
  // The area lies flat, so its y range supplies the world z, while the height comes from
  // HeightRange, 20 to 40 by default.
  transform()->setPosition({Random::Range(Area.xMin(), Area.xMax()),
                            Random::Range(HeightRange.x, HeightRange.y),
                            Random::Range(Area.yMin(), Area.yMax())});
}

void RandomChildEnabler::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Choose", Choose);
  f("Parent", Parent);
}

void RandomChildEnabler::Start() {
  if (!Parent) return;
  if (!Choose) {
    Parent->SetActive(false);
    return;
  }
  Transform* p = Parent->transform();
  const int count = p->childCount();
  // With no children there is nothing to draw from, and the parent keeps its state.
  if (count == 0) return;
  const int pick = Random::Range(0, count);
  // One pass sets each child on or off, so the result does not depend on which were active before:
  // with 4 children and a pick of 2, only the third stays on.
  for (int i = 0; i < count; ++i) p->GetChild(i)->gameObject()->SetActive(i == pick);
}

}  // namespace trackway
