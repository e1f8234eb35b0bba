#pragma once
// A tool of the example scenes that pulls a system's particles onto a sphere: its own object gets a sphere
// mesh (renderer off) and a property manipulator for the system whose one property moves particles onto that
// mesh. Each frame the system follows the pointer at depth 10, the manipulator takes the tool's radius and
// strength, and the sphere turns around the world's up axis. Its panel sets the strength, the system's
// turbulence strength and the turning speed, switches the property's transition (1 or 2) and the system's
// turbulence type (1 or 2), and steps the mesh level: level 0 rebuilds the sphere with one subdivision, the
// others split every triangle into four.
#include "particles/particle_input_emitters.h"

namespace trackway {

class ManipulatorProperty;
class ParticleManipulator;

class MeshSourceTool : public MonoBehaviour {
  TRACKWAY_COMPONENT(MeshSourceTool, MonoBehaviour)

 public:
  static constexpr float kDepth = 10.0f;
  static constexpr int kMeshLevels = 4;
  static constexpr const char* kNoSystemMessage = "MeshSourceTool needs a system to pull onto its sphere.";

  Ref<ParticleSimulator> system;
  float manipulatorRadius = 100.0f;
  float strength = 20.0f;
  float sphereRadius = 3.0f;
  int subdivisions = 1;
  float rotationSpeed = 10.0f;
  int meshLevel = 0;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  // The manipulator the tool made, and its mesh property; null before Start or without a system.
  ParticleManipulator* Manipulator() const;
  ManipulatorProperty* Property() const;
  // What the panel's mesh button does: the next mesh level, and the property's mesh read again.
  void NextMeshLevel();

 private:
  int manipulatorIndex_ = -1;  // manipulators are values in the system's list: kept by index
};

}  // namespace trackway
