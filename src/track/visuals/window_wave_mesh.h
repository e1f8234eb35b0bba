#pragma once
// A water surface shown inside a window of track position: while the window is open (or always, when
// AlwaysAnimate is set) and the device animates water, its mesh heaves each frame by a sine along z plus
// Perlin noise, and the mesh collider follows. Pickups tell moving ground from still ground by it.
#include <memory>
#include <vector>

#include "platform/math/vector3.h"
#include "track/triggers/track_window_activator.h"

namespace trackway {

class Fields;
class Mesh;
class MeshCollider;

class WindowWaveMesh : public TrackWindowActivator {
  TRACKWAY_COMPONENT(WindowWaveMesh, TrackWindowActivator)

 public:
  float Amplitude = 0.1f;
  float WaveSpeed = 1.0f;
  float WaveLength = 1.0f;
  float NoiseScale = 1.0f;
  float NoiseOffset = 1.0f;
  bool AlwaysAnimate = false;

  WindowWaveMesh();
  ~WindowWaveMesh() override;
  void Reflect(Fields& f) override;
  void Awake() override;
  void FixedUpdate() override { UpdateWindow(); }
  void Update() override;

  // The height added at a world point (x, z) at the current time.
  float Height(float x, float z) const;
  // Heaves the mesh from its rest vertices now.
  void Animate();
  const std::vector<Vector3>& restVertices() const { return rest_; }

 private:
  // The object's own copy of its mesh (as the engine's MeshFilter.mesh makes one), so that objects sharing
  // a mesh asset do not heave each other.
  std::unique_ptr<Mesh> mesh_;
  Ref<MeshCollider> collider_;
  std::vector<Vector3> rest_;
};

// Eases the wave amplitude of the wave mesh on its object towards a target while its window is open.
class WindowEaser : public TrackWindowActivator {
  TRACKWAY_COMPONENT(WindowEaser, TrackWindowActivator)

 public:
  float TargetValue = 0.0f;
  float Rate = 1.0f;
  float Progress = 0.0f;
  Ref<WindowWaveMesh> Eased;

  void Reflect(Fields& f) override;
  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace trackway
