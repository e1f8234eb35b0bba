#pragma once
// Copies of prefabs made as named children at Start: one copy (handing it a value), one plain copy, copies
// of two prefabs, or numbered copies at listed local positions. Each copy stands at the parent's origin
// (or its position) with no rotation and is active.
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

// One slot flag of a named child spawner: a plain bool in data, held in a type of its own since a list of
// bools has no element to read into.
struct SpawnSlot {
  bool On = false;
  SpawnSlot(bool on = false) : On(on) {}  // NOLINT: a slot is written as a bool
  explicit operator bool() const { return On; }
};

template <>
struct FieldCodec<SpawnSlot> {
  static void Read(const Json& j, SpawnSlot& v, Fields& f) { FieldCodec<bool>::Read(j, v.On, f); }
  static Json Write(const SpawnSlot& v, Fields&) { return v.On; }
};

class NamedChildPlacer : public MonoBehaviour {
  TRACKWAY_COMPONENT(NamedChildPlacer, MonoBehaviour)

 public:
  Ref<GameObject> Prefab;
  int Value = 60;

  void Reflect(Fields& f) override;
  void Start() override;
};

class PlainChildPlacer : public MonoBehaviour {
  TRACKWAY_COMPONENT(PlainChildPlacer, MonoBehaviour)

 public:
  Ref<GameObject> Prefab;

  void Reflect(Fields& f) override;
  void Start() override;
};

class PairedChildPlacer : public MonoBehaviour {
  TRACKWAY_COMPONENT(PairedChildPlacer, MonoBehaviour)

 public:
  Ref<GameObject> PrefabA;
  Ref<GameObject> PrefabB;

  void Reflect(Fields& f) override;
  void Start() override;
};

// A set slot past the listed positions is skipped.
class NamedChildSpawner : public MonoBehaviour {
  TRACKWAY_COMPONENT(NamedChildSpawner, MonoBehaviour)

 public:
  std::vector<SpawnSlot> Slots;
  std::vector<Vector3> Positions;
  Ref<GameObject> Prefab;

  void Reflect(Fields& f) override;
  void Start() override;
};

// Where a tap's ray from the main camera hits within kReach, a copy of the prefab appears.
class TapRaycastTarget : public MonoBehaviour {
  TRACKWAY_COMPONENT(TapRaycastTarget, MonoBehaviour)

 public:
  static constexpr float kReach = 100.0f;

  Ref<GameObject> Prefab;

  void Reflect(Fields& f) override;
  void Update() override;
};

}  // namespace trackway
