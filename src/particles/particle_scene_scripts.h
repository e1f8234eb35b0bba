#pragma once
// Scene scripts over the framework: manipulators that leave ranges of particles alone or bind them as their
// targets, a pool of effects started where the pointer taps a collider, and a switch between mesh sources.
#include <vector>

#include "particles/mesh_source.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class ParticleManipulator;
class ParticleSimulator;

// The half-open slot range [from, to).
struct ParticleIndexRange {
  int from = 0;
  int to = 0;
  void Reflect(Fields& f);
};

// The base of the scripts that act on ranges of a system's particles through its manipulator `index`.
class ManipulatorRangeScript : public MonoBehaviour {
 public:
  std::vector<ParticleIndexRange> ranges;
  Ref<ParticleSimulator> system;
  int index = 0;

  void Reflect(Fields& f) override;

 protected:
  // The manipulator; null without a system or manipulator.
  ParticleManipulator* Manipulator() const;
  // Every slot of the ranges that the system has.
  template <class F>
  void ForEachSlot(F&& f) const;
  bool applied_ = false;
};

// At its start the manipulator ignores the particles of the ranges; disabling lifts that.
class ManipulatorParticleRegistration : public ManipulatorRangeScript {
  TRACKWAY_COMPONENT(ManipulatorParticleRegistration, ManipulatorRangeScript)

 public:
  void Start() override;
  void OnDisable() override;
};

// At its start the particles of the ranges take the manipulator as their target (it then ignores them);
// disabling clears their targets.
class ParticleAttachToManipulator : public ManipulatorRangeScript {
  TRACKWAY_COMPONENT(ParticleAttachToManipulator, ManipulatorRangeScript)

 public:
  void Start() override;
  void OnDisable() override;
};

// A pool of copies of an effect; a press of mouse button 0 on a collider moves the next copy there and
// starts its emission.
class TapInstantiator : public MonoBehaviour {
  TRACKWAY_COMPONENT(TapInstantiator, MonoBehaviour)

 public:
  Ref<GameObject> prefab;
  int poolSize = 10;
  std::vector<Ref<ParticleSimulator>> pool;
  int nextIndex = 0;

  void Start() override;
  void Update() override;
  void Reflect(Fields& f) override;
};

// Mesh sources built for a list of objects, one of which the target system uses.
class MeshSourceSwitcher : public MonoBehaviour {
  TRACKWAY_COMPONENT(MeshSourceSwitcher, MonoBehaviour)

 public:
  Ref<ParticleSimulator> targetSystem;
  std::vector<Ref<Transform>> sourceObjects;
  std::vector<MeshSource> meshSources;

  void Start() override;
  // Gives entry index (wrapped) to the target system; nothing without entries.
  void SetMeshSource(int index);
  void Reflect(Fields& f) override;
};

}  // namespace trackway
