#pragma once
// The price floating above a map item: it shows the item's remaining price, turns to its short colour while
// the coins do not cover it, and grows and rises while selected, settling back for kSettleSeconds after.
#include "platform/core/mono_behaviour.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace trackway {

class AudioSource;
class Behaviour;
class TextMesh;
class UnlockableMapItem;

class PriceTag : public MonoBehaviour {
  TRACKWAY_COMPONENT(PriceTag, MonoBehaviour)

 public:
  static constexpr float kSettleSeconds = 2.0f;
  static constexpr float kSelectedScale = 2.5f;
  static constexpr float kGrowRate = 10.0f;
  static constexpr float kShrinkRate = 5.0f;
  static constexpr float kMoveRate = 10.0f;
  static constexpr float kRaise = 0.5f;
  static constexpr float kPitch = 332.0f;
  static constexpr float kYaw = 165.0f;
  static constexpr float kRoll = 320.0f;

  Ref<TextMesh> label;
  Color shortColor = Color::red();
  Ref<Behaviour> gate;
  Ref<UnlockableMapItem> item;
  bool selected = false;
  Ref<AudioSource> selectSound;
  Vector3 baseScale;
  Color baseColor;
  Vector3 raisedPosition;
  Vector3 basePosition;
  float timer = 0.0f;
  int shownPrice = -1;

  void Bind(UnlockableMapItem* boundItem);
  void SetSelected(bool value);
  // The label shows the price (rewritten only when it changed) in the short colour while the coins fall
  // below the item's price.
  void ShowPrice(int price);

  void Start() override { Initialise(); }
  void FixedUpdate() override;
  void Reflect(Fields& f) override;

 private:
  // The resting pose and colour, taken once (the item binds its tag at its own start, which may come first).
  void Initialise();
  bool initialised_ = false;
};

}  // namespace trackway
