/*
 * Turns the mouse messages an object receives into changes on a manipulator that Target finds anew
 * on each call. OnMessage routes press, drag and release to their methods; the drag pauses the
 * scene's mover for this handle, and the release resumes it and resets scale, strength and radius.
 * The shared dragging flag holds back highlighting, while dragStarted_ belongs to one handle and
 * marks its first drag message.
 */
#include "particles/manipulator_handle.h"

#include <cmath>

#include "particles/examples/particle_example_movers.h"
#include "particles/particle_manager.h"
#include "particles/particle_manipulator.h"
#include "particles/particle_simulator.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/input/pointer_messages.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace trackway {

void ManipulatorHandle::Reflect(Fields& f) {
  Super::Reflect(f);
  f("highlightMaterial", highlightMaterial);
  f("normalMaterial", normalMaterial);
  f("spline", spline);
}

void ManipulatorHandle::Start() { mover_ = Object::FindObjectOfType<NoiseMover>(); }

ParticleManipulator* ManipulatorHandle::Target() {
  // Looked up each time: manipulators are values in their system's list, whose storage can move.
  for (ParticleSimulator* s : Object::FindObjectsOfType<ParticleSimulator>())
    if (ParticleManipulator* m = ParticleManager::GetManipulator(0, *s)) return m;
  return nullptr;
}

bool ManipulatorHandle::OnMessage(const std::string& name, const std::any& arg) {
  if (name == PointerMessages::kMouseEnter) {
    if (!dragging) ShowMaterial(highlightMaterial.get());
  } else if (name == PointerMessages::kMouseExit) {
    if (!dragging) ShowMaterial(normalMaterial.get());
  } else if (name == PointerMessages::kMouseDown) {
    MouseDown();
  } else if (name == PointerMessages::kMouseDrag) {
    MouseDrag();
  } else if (name == PointerMessages::kMouseUp) {
    MouseUp();
  } else {
    return Super::OnMessage(name, arg);
  }
  return true;
}

void ManipulatorHandle::ShowMaterial(Material* m) {
  // A null material, or an object without a renderer, leaves the look unchanged.
  if (Renderer* r = GetComponent<Renderer>(); r && m) r->setSharedMaterial(m);
}

void ManipulatorHandle::MouseDown() {
  ParticleManipulator* m = Target();
  if (!m) return;
  m->transformSnapshot = TransformSnapshot(transform());
  // Only the first property gets the spline; front() on an empty list would be undefined, hence
  // the test.
  if (!m->properties.empty()) m->properties.front().splineTarget = spline;
}

void ManipulatorHandle::MouseDrag() {
  dragging = true;
  // Drag messages repeat, so the mover is stopped on the first one only. The dragging flag is set
  // here and not at the press, so a press alone does not block highlighting.
  if (!dragStarted_) {
    dragStarted_ = true;
    if (NoiseMover* mover = mover_.get()) mover->StopMoving(transform());
  }
  const float dt = Time::deltaTime();
  Transform* t = transform();
  if (Camera* camera = Camera::main()) {
    const Vector3 position = t->position();
    const float depth = Vector3::Distance(camera->transform()->position(), position);
    const Vector3 pointer = camera->ScreenPointToRay(Input::mousePosition()).GetPoint(depth);
    // Covers a share of the remaining way: a frame of 0.02 s moves the handle a fifth of it.
    t->setPosition(Vector3::Lerp(position, pointer, dt * kFollowRate));
  }
  if (ParticleManipulator* m = Target()) {
    m->strength = Mathf::Lerp(m->strength, kDragStrength, dt);
    // Uses the strength just changed: from 0, a frame of 0.02 s gives strength 0.06 and radius
    // 0.24.
    m->radius = m->strength * kRadiusPerStrength;
  }
  // The pulse swings between 0.5 and 1.5; the scale eases toward it and stays uniform, as only x
  // is read.
  const float pulse = std::sin(Time::time() * kPulseFrequency) * kPulseAmplitude + 1.0f;
  t->setLocalScale(Vector3::one() * Mathf::Lerp(t->localScale().x, pulse, dt * kScaleRate));
}

void ManipulatorHandle::MouseUp() {
  dragging = false;
  dragStarted_ = false;
  ShowMaterial(normalMaterial.get());
  transform()->setLocalScale(Vector3::one());
  if (ParticleManipulator* m = Target()) {
    m->transformSnapshot = TransformSnapshot();
    if (!m->properties.empty()) m->properties.front().splineTarget = spline;
    m->strength = 0.0f;
    m->radius = 0.0f;
  }
  if (NoiseMover* mover = mover_.get()) mover->StartMoving(transform());
}

}  // namespace trackway
