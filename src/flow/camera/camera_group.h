#pragma once
// The camera-attached particle effects and which of them belong to a view: CameraGroupItem is one effect
// under an id, CameraGroup holds the items (under the runner), CameraEffectSet lists the ids of a view's
// effects (on view-point objects and on the main camera).
#include <vector>

#include "platform/core/mono_behaviour.h"

namespace trackway {

class Fields;
class ParticleSystem;

class CameraGroupItem : public MonoBehaviour {
  TRACKWAY_COMPONENT(CameraGroupItem, MonoBehaviour)

 public:
  int Id = 0;
  Ref<ParticleSystem> Effect;

  void Reflect(Fields& f) override;
  // Switches the effect's emission on or off.
  void SetItemState(bool on);
};

class CameraGroup : public MonoBehaviour {
  TRACKWAY_COMPONENT(CameraGroup, MonoBehaviour)

 public:
  std::vector<Ref<CameraGroupItem>> Items;

  void Reflect(Fields& f) override;

  // Every effect's emission off and every item's object active.
  void Start() override;
  // Every item's emission off.
  void ResetAll();
  // The first item of each id (0 skipped) takes running; while running every other item is switched off.
  // An id without an item is a fault of the scene data: it is logged and skipped.
  void SelectMatching(const std::vector<int>& ids, bool running);
};

class CameraEffectSet : public MonoBehaviour {
  TRACKWAY_COMPONENT(CameraEffectSet, MonoBehaviour)

 public:
  std::vector<int> ItemIds;

  void Reflect(Fields& f) override;
};

}  // namespace trackway
