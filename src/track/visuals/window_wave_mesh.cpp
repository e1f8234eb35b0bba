/*
 * Heaves a window's water mesh and eases its amplitude. Awake stores the rest vertices,
 * FixedUpdate keeps the window state current, and Update reads that state before it calls Animate.
 * WindowEaser writes the wave mesh's Amplitude on fixed steps, and the next animated frame picks
 * it up through Height.
 */
#include "track/visuals/window_wave_mesh.h"

#include <cmath>

#include "flow/device_settings.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace trackway {

// Defined here, where Mesh is a complete type, because the unique_ptr member must be able to
// delete it.
WindowWaveMesh::WindowWaveMesh() = default;
WindowWaveMesh::~WindowWaveMesh() = default;

void WindowWaveMesh::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Amplitude", Amplitude);
  f("WaveSpeed", WaveSpeed);
  f("WaveLength", WaveLength);
  f("NoiseScale", NoiseScale);
  f("NoiseOffset", NoiseOffset);
  f("AlwaysAnimate", AlwaysAnimate);
}

void WindowWaveMesh::Awake() {
  Super::Awake();
  auto* filter = GetComponent<MeshFilter>();
  collider_ = GetComponent<MeshCollider>();
  if (!filter || !filter->mesh()) return;
  mesh_ = std::make_unique<Mesh>(*filter->mesh());
  filter->setMesh(mesh_.get());
  rest_ = mesh_->vertices();
}

float WindowWaveMesh::Height(float x, float z) const {
  const float t = Time::time();
  return std::sin((t * WaveSpeed + z) / WaveLength) * Amplitude +
         Mathf::PerlinNoise(NoiseOffset + x, std::sin(t * 0.1f) + z) * NoiseScale;
}

void WindowWaveMesh::Update() {
  if (!AlwaysAnimate && !IsActive()) return;
  DeviceSettings* device = DeviceSettings::Instance();
  if (device && device->AnimatedWater()) Animate();
}

void WindowWaveMesh::Animate() {
  if (!mesh_) return;
  const Transform* t = transform();
  std::vector<Vector3> moved(rest_.size());
  for (size_t i = 0; i < rest_.size(); ++i) {
    Vector3 w = t->TransformPoint(rest_[i]);
    // The wave is added in world space, so it stays vertical however the object is turned.
    w.y += Height(w.x, w.z);
    moved[i] = t->InverseTransformPoint(w);
  }
  mesh_->setVertices(std::move(moved));
  mesh_->RecalculateNormals();
  if (collider_) {
    // The pointer is the same on every frame, so clearing it first makes the second assignment a
    // real change of mesh.
    collider_->setSharedMesh(nullptr);
    collider_->setSharedMesh(mesh_.get());
  }
}

void WindowEaser::Reflect(Fields& f) {
  Super::Reflect(f);
  f("TargetValue", TargetValue);
  f("Rate", Rate);
}

void WindowEaser::Awake() {
  Super::Awake();
  Eased = GetComponent<WindowWaveMesh>();
}

void WindowEaser::FixedUpdate() {
  UpdateWindow();
  if (IsActive() && Progress < 1.0f) {
    // Each step lerps from the amplitude already eased, so the approach is quicker than linear.
    // With steps of 0.02, Rate 1 and a target of 0, an amplitude of 1 becomes 0.98, then 0.98 *
    // 0.96 = 0.9408.
    Progress += Time::fixedDeltaTime() * Rate;
    if (Eased) Eased->Amplitude = Mathf::Lerp(Eased->Amplitude, TargetValue, Progress);
  } else {
    Progress = 0.0f;
  }
}

}  // namespace trackway
