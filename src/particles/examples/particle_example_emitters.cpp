/*
 * Drives particle simulators from the pointer, timed coroutines and ray casts, and in one case
 * lets particles drive a scene object. The scripts hold their simulator in system and test it
 * before use, because it can disappear between frames. Most write simulator or manipulator fields
 * directly from Update, while the two burst scripts run as coroutines begun in Start. The pushed
 * object works in the other direction: an event handler adds to a locked spin value that Update
 * turns into rotation and damps.
 */
#include "particles/examples/particle_example_emitters.h"

#include <fmt/format.h>

#include "particles/particle_config.h"
#include "particles/particle_event_settings.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/ui/immediate_gui.h"

namespace trackway {

void EmitAtPointer::Reflect(Fields& f) {
  Super::Reflect(f);
  f("marker", marker);
}

void EmitAtPointer::Start() { system = GetComponent<ParticleSimulator>(); }

void EmitAtPointer::Update() {
  ParticleSimulator* s = system.get();
  Camera* camera = Camera::main();
  RaycastHit hit;
  // The tests run left to right, so the camera is known to exist before it builds the ray, and no
  // ray is cast unless the button is held.
  if (!s || !camera || !Input::GetMouseButton(0) ||
      !Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), hit,
                        particle_config::kPointerRayLength))
    return;
  const Vector3 spread(0.2f, 0.2f, 0.2f);
  // Scaling the rate by the frame time keeps emission steady across frame rates: at 60 frames a
  // second, 4000 / 60 rounds to 67 particles.
  s->EmitInVolume(Mathf::RoundToInt(Time::deltaTime() * kRate), hit.point - spread, hit.point + spread,
                  Vector3(-1, -1, -1), Vector3(1, 1, 1), Color32(255, 255, 255, 255));
  if (Transform* m = marker.get()) m->setPosition(hit.point);
}

void BurstEmitter::Reflect(Fields& f) {
  Super::Reflect(f);
  f("startDelay", startDelay);
  f("rampSpeed", rampSpeed);
  f("rampTarget", rampTarget);
  f("holdTime", holdTime);
  f("pauseTime", pauseTime);
  f("repeat", repeat);
}

void BurstEmitter::Start() {
  TakeSystem();
  StartCoroutine(BurstRoutine());
}

// One cycle emits calmly for startDelay, ramps the turbulence, holds, then pauses with emission
// off. With the defaults that is 3 + 2 + 0 + 4, about 9 seconds. The simulator is tested again
// after the waits because it may be destroyed meanwhile. repeat is read at the end, so clearing it
// lets the current cycle finish.
Coroutine BurstEmitter::BurstRoutine() {
  do {
    ParticleSimulator* s = system.get();
    if (!s) co_return;
    s->emit = true;
    s->turbulenceStrength = 0.0f;
    co_await WaitForSeconds{startDelay};
    // The ramp needs a positive rampSpeed to reach its target. The min stops the last step from
    // overshooting, so the loop ends exactly on rampTarget.
    while (system && system->turbulenceStrength < rampTarget) {
      system->turbulenceStrength =
          std::min(rampTarget, system->turbulenceStrength + rampSpeed * Time::deltaTime());
      co_await NextFrame{};
    }
    co_await WaitForSeconds{holdTime};
    if (system) system->emit = false;
    co_await WaitForSeconds{pauseTime};
  } while (repeat);
}

void RingBurstEmitter::Reflect(Fields& f) {
  Super::Reflect(f);
  f("count", count);
  f("rings", rings);
  f("startDelay", startDelay);
  f("particleDelay", particleDelay);
  f("ringDelay", ringDelay);
  f("speed", speed);
  f("lifetimeMin", lifetimeMin);
  f("lifetimeMax", lifetimeMax);
  f("axis", axis);
  f("endAction", endAction);
  ReflectColor32(f, "colour", colour);
}

void RingBurstEmitter::Start() {
  system = GetComponent<ParticleSimulator>();
  StartCoroutine(RingBurstRoutine());
}

Coroutine RingBurstEmitter::RingBurstRoutine() {
  // Waits count the framework's clock.
  const auto wait = [](float seconds) {
    // The deadline is fixed when the wait begins and captured by value, since the predicate is
    // evaluated after this lambda has returned.
    const float until = ParticleManager::GlobalTime + seconds;
    return WaitUntil{[until] { return ParticleManager::GlobalTime >= until; }};
  };
  while (system && !system->IsReady()) co_await NextFrame{};
  // The simulator may have vanished while it was getting ready. A count of zero or less also ends
  // here, before the end action, so the object stays as it is.
  if (!system || count <= 0) co_return;
  // Makes room for the whole burst, one particle per emission: 30 particles in 2 rings give 60.
  // The max keeps the count positive when rings is zero or less.
  system->particleCount = count * std::max(rings, 1);
  if (startDelay > 0.0f) co_await wait(startDelay);
  for (int r = 0; r < rings; ++r) {
    for (int i = 0; i < count; ++i) {
      ParticleSimulator* s = system.get();
      if (!s) co_return;
      // Equal bounds skip the random draw. If the minimum is above the maximum, std::min collapses
      // the range, so the lifetime becomes lifetimeMax.
      const float life = lifetimeMin == lifetimeMax
                             ? lifetimeMin
                             : Random::Range(std::min(lifetimeMin, lifetimeMax), lifetimeMax);
      s->Emit(transform()->position(), transform()->right() * speed, colour, life);
      ++emitted;
      // Turning the emitter itself aims the next particle, because the velocity follows its right
      // axis. With 30 particles the step is 12 degrees, so a full ring brings the emitter back to
      // its starting heading.
      transform()->Rotate(axis * (360.0f / static_cast<float>(count)));
      if (particleDelay > 0.0f) co_await wait(particleDelay);
    }
    if (ringDelay > 0.0f) co_await wait(ringDelay);
  }
  // Lets the last particle live out the longest lifetime before the object is deactivated or
  // destroyed.
  co_await wait(lifetimeMax);
  if (endAction == kEndDeactivate)
    gameObject()->SetActive(false);
  else if (endAction == kEndDestroy)
    Object::Destroy(gameObject());
}

void ManipulatorHoldControl::Reflect(Fields& f) {
  Super::Reflect(f);
  f("targetStrength", targetStrength);
  f("blendSpeed", blendSpeed);
}

void ManipulatorHoldControl::Start() { system = GetComponent<ParticleSimulator>(); }

// Strength closes a fraction of the remaining gap per frame, towards targetStrength while the
// button is held and towards zero after release. With the defaults and a 0.02 second frame, the
// first step from 0 is 4 percent of 3, or 0.12.
void ManipulatorHoldControl::Update() {
  ParticleSimulator* s = system.get();
  ParticleManipulator* m = s ? ParticleManager::GetManipulator(0, *s) : nullptr;
  if (m)
    m->strength = Mathf::Lerp(m->strength, Input::GetMouseButton(0) ? targetStrength : 0.0f,
                              blendSpeed * Time::deltaTime());
}

void SplineOffsetPanel::Reflect(Fields& f) {
  Super::Reflect(f);
  f("speed", speed);
  f("show", show);
}

void SplineOffsetPanel::Start() { TakeSystem(); }

void SplineOffsetPanel::Update() {
  // The offset wraps rather than stopping at the end: 0.95 plus a step of 0.1 becomes 0.05.
  if (ParticleSimulator* s = system.get())
    s->splineOffset = Mathf::Repeat(s->splineOffset + speed * Time::deltaTime(), 1.0f);
}

void SplineOffsetPanel::LateUpdate() {
  if (!show) return;
  const float x = static_cast<float>(Screen::width()) - 220.0f;
  GUI::Box(Rect(x, 10.0f, 210.0f, 60.0f), "");
  GUI::Label(Rect(x + 10.0f, 15.0f, 190.0f, 20.0f), fmt::format("{:.2f}", speed));
  // The slider's result is stored in speed, which the next Update uses. Hiding the panel leaves
  // the offset running.
  speed = GUI::HorizontalSlider(Rect(x + 10.0f, 40.0f, 190.0f, 20.0f), speed, 0.0f, 2.0f);
}

void BeamLengthByRaycast::Reflect(Fields& f) {
  Super::Reflect(f);
  f("maxDistance", maxDistance);
  f("layerMask", layerMask);
  f("count", count);
  f("colorGradient", colorGradient);
}

void BeamLengthByRaycast::Start() { system = GetComponent<ParticleSimulator>(); }

void BeamLengthByRaycast::Update() {
  ParticleSimulator* s = system.get();
  if (!s) return;
  const Transform* from = s->sourceTransform ? s->sourceTransform.get() : transform();
  RaycastHit hit;
  // A ray that hits nothing gives the beam its full maxDistance.
  const float length = Physics::Raycast(from->position(), from->forward(), hit, maxDistance, layerMask)
                           ? hit.distance
                           : maxDistance;
  // Shares the length out as a step per particle: 100 units over 1000 particles gives 100 / 1001,
  // just under 0.1. The added one also keeps the divisor above zero when there are no particles.
  s->overflowOffset.z = length / static_cast<float>(s->particleCount + 1);
  if (count != s->particleCount) ParticleManager::SetParticleCount(*s, count);
  s->colorGradient = colorGradient;
}

void EventPushedObject::Reflect(Fields& f) {
  Super::Reflect(f);
  f("push", push);
  f("damping", damping);
  f("listening", listening);
}

void EventPushedObject::Start() {
  white_ = std::make_unique<Material>(particle_config::kExampleShader);
  white_->setColor(Color::white());
  black_ = std::make_unique<Material>(particle_config::kExampleShader);
  black_->setColor(Color::black());
  {
    // The handler reads this shared state, so it is filled in before Subscribe. push is copied
    // once here, and later changes to the field do not reach the handler.
    std::lock_guard guard(shared_->lock);
    shared_->collider = GetComponent<Collider>();
    shared_->push = push;
  }
  if (auto* r = GetComponent<Renderer>()) r->setSharedMaterial(white_.get());
  if (listening) Subscribe();
}

void EventPushedObject::Subscribe() {
  ParticleSimulator* s = system.get();
  ParticleEventSettings* entry = s ? ParticleManager::GetEvent(0, *s) : nullptr;
  if (!entry) return;
  // The handler captures the shared state instead of the component, so that state stays alive for
  // as long as the handler does, even past the component's destruction.
  subscription_ = entry->OnEvent.Subscribe([shared = shared_](ParticleData& d) {
    std::lock_guard guard(shared->lock);
    // The first test rejects particles without a collider, which would otherwise match an object
    // that has none. A hit of size 0.5 at speed 4 with push 20 adds 40 to the spin.
    if (d.collider.get() && d.collider.get() == shared->collider.get())
      shared->spin += d.currentSize * d.velocity.magnitude() * shared->push;
  });
}

float EventPushedObject::spin() const {
  std::lock_guard guard(shared_->lock);
  return shared_->spin;
}

// Unsubscribing stops new pushes but leaves the spin already gathered, which Update goes on
// damping.
void EventPushedObject::Toggle() {
  listening = !listening;
  if (auto* r = GetComponent<Renderer>()) r->setSharedMaterial(listening ? white_.get() : black_.get());
  if (listening)
    Subscribe();
  else
    subscription_.reset();
}

void EventPushedObject::Update() {
  const float dt = ParticleManager::GlobalDeltaTime;
  // Held across both the read and the write of spin, so a push arriving from the handler in
  // between cannot be lost.
  std::lock_guard guard(shared_->lock);
  // Rotating about its own position turns the object in place. A spin of 40 over 0.02 seconds
  // turns it 0.8 degrees, and damping of 1 then lowers the spin to 39.2.
  transform()->RotateAround(transform()->position(), transform()->forward(), -(shared_->spin * dt));
  shared_->spin = Mathf::Lerp(shared_->spin, 0.0f, damping * dt);
}

}  // namespace trackway
