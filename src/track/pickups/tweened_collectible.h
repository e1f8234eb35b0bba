#pragma once
// Flies pickups out of the craft: a pool of kPoolSize hidden Pickup copies waits under the craft; a scatter
// sends one, or as many as the run's items (at most kPoolSize), with a kFlightTime tween from the craft to a
// point kFlightDistance back towards where the craft was at the last running step, spread sideways. A copy
// acts as a pickup lying on the track once it lands. The pool is filled back after each scatter.
#include <any>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

class CraftController;
class Fields;

class TweenedCollectible : public MonoBehaviour {
  TRACKWAY_COMPONENT(TweenedCollectible, MonoBehaviour)

 public:
  static constexpr int kPoolSize = 10;
  static constexpr float kFlightTime = 0.45f;
  static constexpr float kFlightDistance = 10.0f;
  static constexpr float kSideSpread = 2.5f;
  static constexpr float kDepthSpread = 3.0f;
  static constexpr float kLift = 1.1f;
  // The scene event that scatters: its bool argument asks for a single copy.
  static constexpr const char* kScatterMessage = "Scatter";

  Ref<GameObject> Prefab;
  std::vector<Ref<GameObject>> Pool;
  Ref<CraftController> Craft;
  Vector3 LastCraftPosition;

  void Reflect(Fields& f) override;
  void Start() override;
  void FixedUpdate() override;

  void Scatter(bool single);
  bool OnMessage(const std::string& name, const std::any& arg) override;
  // A landed copy starts acting as a pickup.
  static void OnLanded(GameObject* copy);

 private:
  void Refill();
};

}  // namespace trackway
