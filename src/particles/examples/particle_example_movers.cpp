/*
 * Moves transforms, simulator offsets and the camera with noise, ping-pong, circular and
 * input-driven motion, and sets up particle facing and meshes. Several scripts record a starting
 * value in Start and compute later positions from it, so Start has to run before Update. The noise
 * mover alone carries a velocity from frame to frame, while the ping-pong and circular movers
 * derive their place from the clock.
 */
#include "particles/examples/particle_example_movers.h"

#include <cmath>

#include "particles/particle_config.h"
#include "particles/particle_simulator.h"
#include "particles/simplex_noise.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace trackway {

void NoiseMover::Reflect(Fields& f) {
  Super::Reflect(f);
  f("transforms", transforms);
  f("threeDimensional", threeDimensional);
  f("frequency", frequency);
  f("timeScale", timeScale);
  f("strength", strength);
  f("damping", damping);
  f("returnToStart", returnToStart);
  f("returnSpeed", returnSpeed);
  f("targetVelocity", targetVelocity);
}

void NoiseMover::Start() {
  moved_.clear();
  // An empty slot still gets an entry, because moved_ is matched to transforms by index.
  for (const auto& t : transforms)
    moved_.push_back({t ? t->position() : Vector3::zero(), Vector3::zero(), true});
}

void NoiseMover::Update() {
  const float dt = Time::deltaTime();
  const double time = static_cast<double>(Time::time() * timeScale);
  // The noise acts as an acceleration: a value of 0.5 with strength 10 and a 0.02 second frame
  // changes the velocity by 0.1. In two dimensions the third coordinate is ignored.
  const auto n = [&](float a, float b, float c) {
    const double v = threeDimensional
                         ? SimplexNoise::Noise4(frequency * a, frequency * b, frequency * c, time)
                         : SimplexNoise::Noise3(frequency * a, frequency * b, time);
    return static_cast<float>(v) * dt * strength;
  };
  // Stops at the shorter list, so transforms appended after Start are left alone until Start
  // records them.
  for (size_t k = 0; k < transforms.size() && k < moved_.size(); ++k) {
    Transform* t = transforms[k].get();
    Moved& m = moved_[k];
    if (!t || !m.moving) continue;
    Vector3 p = t->position();
    // The coordinates are passed in a different order per axis, so the axes sample different
    // places in the noise and do not move in step.
    m.velocity.x += n(p.x, p.y, p.z);
    m.velocity.y += n(p.z, p.x, p.y);
    if (threeDimensional) m.velocity.z += n(p.y, p.z, p.x);
    // Damping pulls towards targetVelocity rather than to rest, so a nonzero target gives a steady
    // drift. In two dimensions this is the sole influence on the z velocity.
    m.velocity = Vector3::Lerp(m.velocity, targetVelocity, dt * damping);
    p += m.velocity * dt;
    if (returnToStart) p = Vector3::Lerp(p, m.start, dt * returnSpeed);
    t->setPosition(p);
  }
}

// The velocity is kept while stopped, so StartMoving resumes with it. A transform listed more than
// once has all its entries switched.
void NoiseMover::StopMoving(const Transform* t) {
  for (size_t k = 0; k < transforms.size() && k < moved_.size(); ++k)
    if (transforms[k].get() == t) moved_[k].moving = false;
}

void NoiseMover::StartMoving(const Transform* t) {
  for (size_t k = 0; k < transforms.size() && k < moved_.size(); ++k)
    if (transforms[k].get() == t) moved_[k].moving = true;
}

void PingPongMover::Reflect(Fields& f) {
  Super::Reflect(f);
  f("amplitude", amplitude);
  f("speed", speed);
}

void PingPongMover::Start() { start_ = transform()->position(); }

void PingPongMover::Update() {
  Vector3 p = transform()->position();
  const float t = Time::time() * speed;
  // The motion runs from the start to start plus amplitude, not to both sides: with amplitude 3, t
  // = 4 gives an offset of 2 on the way back. An axis with zero amplitude keeps its current
  // position, so something else may move it.
  if (amplitude.x != 0.0f) p.x = start_.x + Mathf::PingPong(t, amplitude.x);
  if (amplitude.y != 0.0f) p.y = start_.y + Mathf::PingPong(t, amplitude.y);
  if (amplitude.z != 0.0f) p.z = start_.z + Mathf::PingPong(t, amplitude.z);
  transform()->setPosition(p);
}

void PositionOscillator::Reflect(Fields& f) {
  Super::Reflect(f);
  f("origin", origin);
  f("range", range);
  f("phase", phase);
  f("speed", speed);
}

void PositionOscillator::Update() {
  const float t = Time::time();
  // origin is the low end of the sweep and range half its width. With range 2, speed 1 and phase
  // 1, time 4 gives PingPong(5, 4) = 3 above the origin. The phase is in seconds, and z is held at
  // zero.
  transform()->setPosition(Vector3(origin.x + Mathf::PingPong((t + phase.x) * speed, 2.0f * range.x),
                                   origin.y + Mathf::PingPong((t + phase.y) * speed, 2.0f * range.y), 0.0f));
}

void CircularMover::Reflect(Fields& f) {
  Super::Reflect(f);
  f("radius", radius);
}

void CircularMover::Start() {
  if (ParticleSimulator* s = TakeSystem()) start_ = s->overflowOffset;
}

void CircularMover::Update() {
  const float t = Time::time();
  // Built from the stored start rather than the current offset, so the motion does not accumulate.
  // At time zero it adds (1, 0, 1) times radius, and a turn takes about 6.28 seconds.
  if (ParticleSimulator* s = system.get())
    s->overflowOffset = start_ + Vector3(std::cos(t), std::sin(t), std::cos(t)) * radius;
}

void WaveRotator::Update() {
  const float t = Time::time();
  transform()->Rotate(Vector3(std::sin(t), std::cos(t), std::sin(t)));
}

void CameraOrbit::Reflect(Fields& f) {
  Super::Reflect(f);
  f("speed", speed);
}

void CameraOrbit::Update() {
  Transform* t = transform();
  const float dt = Time::deltaTime();
  t->RotateAround(Vector3::zero(), t->up(), Input::GetAxis(particle_config::kOrbitAxisX) * speed * dt);
  // The right axis is read after the first rotation, so the second follows the camera's new
  // heading. Both turn about the world origin, which keeps the distance to it.
  t->RotateAround(Vector3::zero(), t->right(), Input::GetAxis(particle_config::kOrbitAxisY) * speed * dt);
}

void FaceCamera::Start() { system = GetComponent<ParticleSimulator>(); }

void FaceCamera::Update() {
  ParticleSimulator* s = system.get();
  Camera* camera = Camera::main();
  if (!s || !camera || !s->rotateTowardsMovement) return;
  const Transform* view = camera->transform();
  // A negative dot product means the two directions are more than 90 degrees apart.
  const bool upsideDown = Vector3::Dot(view->up(), Vector3::up()) < 0.0f;
  const bool facingBack = Vector3::Dot(view->forward(), Vector3::forward()) < 0.0f;
  float rotation = 0.0f;
  if (upsideDown) {
    s->rotationAxis = facingBack ? Vector3(0, 0, 1) : Vector3(0, 0, -1);
    rotation = 180.0f;
  } else {
    s->rotationAxis = facingBack ? Vector3(0, 0, 1) : Vector3(0, 0, -1);
  }
  // Equal bounds leave no spread in the rotation: 180 when the view is upside down, otherwise 0.
  s->rotationMin = s->rotationMax = rotation;
}

void MeshAssigner::Reflect(Fields& f) {
  Super::Reflect(f);
  f("mesh", mesh);
}

void MeshAssigner::Start() {
  // The mesh is handed over once, so assigning the field after Start does not change the filter.
  if (auto* filter = GetComponent<MeshFilter>()) filter->setSharedMesh(mesh.get());
}

}  // namespace trackway
