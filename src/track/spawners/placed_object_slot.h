#pragma once
// A place on a control point of a placer's spline that can carry one obstacle group. Filling it picks one
// of the candidates at random (an already used pick leaves it empty), stands the group on the control point
// with the spline's orientation there turned a quarter about its up, hangs it under the slot and shows it.
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Fields;
class RandomVariantSelector;
class SplineObjectPlacer;

class PlacedObjectSlot : public MonoBehaviour {
  TRACKWAY_COMPONENT(PlacedObjectSlot, MonoBehaviour)

 public:
  static constexpr float kGroupTurn = -90.0f;
  // The control point the slot's own fill waits for.
  static constexpr int kFirstFilledControlPoint = 1;

  Ref<SplineObjectPlacer> Placer;
  // The index of the control point of the placer's spline that the slot stands on.
  int ControlPoint = 0;
  bool Placed = false;
  Ref<GameObject> CurrentObject;

  void Reflect(Fields& f) override;
  void Awake() override;
  void Update() override;

  void Place(const std::vector<RandomVariantSelector*>& candidates);
  void Release();
};

}  // namespace trackway
