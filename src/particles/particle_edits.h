#pragma once
// Creating systems and the edits that change every particle of a system at once (main thread).
#include <string>

#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace trackway {

class GameObject;
class Material;
class ParticleManipulator;
class ParticleSimulator;
class Transform;

class ParticleEdits {
 public:
  // A new system object from the system prefab, named, posed and given the material when its renderer has
  // none; null when the prefab is missing or carries no system.
  static ParticleSimulator* CreateSystemObject(const std::string& name, Material* material, Vector3 position,
                                               Quaternion rotation);
  // The system component of a new system object, named, posed, parented and given the material.
  static ParticleSimulator* SetUpSystemObject(GameObject& object, const std::string& name, Material* material,
                                              Vector3 position, Quaternion rotation);
  static void InitNewSystem(ParticleSimulator& system);
  // Colours of state stateIndex in turn (std::out_of_range for an index outside the states).
  static void ApplyStateColors(ParticleSimulator& s, int stateIndex);
  static void SetAllColors(ParticleSimulator& s, Color colour);
  static void SetAllAlpha(ParticleSimulator& s, float alpha);
  static void SetAllSizes(ParticleSimulator& s, float size);
  static void TranslateAll(ParticleSimulator& s, Vector3 offset);
  static void SetMaterial(ParticleSimulator& s, Material* material);
  static void DestroySystem(ParticleSimulator& s);
  static Color32 ColorAtTime(const ParticleSimulator& s, float time);
  static void SetAllColorsAtTime(ParticleSimulator& s, float time);
  // Queues the emission schedule, then recolours every particle by its age once that schedule has run (at
  // once when none was queued).
  static void RecolorByAge(ParticleSimulator& s);
  static ParticleManipulator& CreateManipulator(int type, int layerMask, Transform* transform,
                                                ParticleSimulator* system, float size, float strength);
};

}  // namespace trackway
