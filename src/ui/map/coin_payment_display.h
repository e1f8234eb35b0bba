#pragma once
// Pays the player's coins into a map item over about a second: it grows in, counts the item's price down
// while the fill rises, and settles. The coins paid are a purchase of the player's progress: the balance is
// saved first, so that an unlock it settles (which pushes the cloud document) carries the balance after the
// payment, and when the item's save fails the balance is put back. When the coins run out first the item
// keeps the rest as its price, saved under its paid key. An item already unlocked (say by a cloud merge
// while the display was open) is not charged.
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

class AudioSource;
class Image;
class Renderer;
class TextMesh;
class UnlockableMapItem;

class CoinPaymentDisplay : public MonoBehaviour {
  TRACKWAY_COMPONENT(CoinPaymentDisplay, MonoBehaviour)

 public:
  // The phases.
  static constexpr int kIdle = 0;
  static constexpr int kGrowing = 1;
  static constexpr int kPaying = 2;
  static constexpr int kSettling = 3;
  static constexpr int kShrinking = 4;
  // The fill's own rate is kFillShare of a second per coin of the start price (the frame time fills the
  // rest); the tick's pitch rises from kPitchBase by kPitchRise over the fill.
  static constexpr float kFillShare = 0.5f;
  static constexpr float kPitchBase = 0.7f;
  static constexpr float kPitchRise = 0.5f;
  static constexpr float kStartDelay = -0.05f;

  Ref<TextMesh> remainingLabel;
  Ref<Image> fill;
  Ref<Renderer> body;
  Ref<AudioSource> tickSound;
  Ref<AudioSource> emptySound;
  Ref<AudioSource> chimeSound;
  float t = 0.0f;
  Vector3 baseScale;
  Ref<UnlockableMapItem> item;
  float fillRate = 0.0f;
  int startPrice = 0;
  int paid = 0;
  int phase = kIdle;

  // Opens on a locked item (an unlocked one or none is refused: false), or closes, deducting what was paid.
  bool Open(bool opening, UnlockableMapItem* target);
  bool IsBusy() const { return phase != kIdle; }

  void Start() override;
  void Update() override;
  // Scene events: "Close", and "OpenOnSelected": opens on the item of the price tag selected on the map that
  // holds the display (nothing while the display is busy or no tag is selected).
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override;

 private:
  void ShowLabel(int price);
  void SetPartsShown(bool shown);
  // Deducts what was paid (never more than the balance) and saves it with the item: its unlock when the
  // price is paid in full, else the price left. False when nothing was charged or a save failed.
  bool Charge(bool unlock);
  void Settle();
};

}  // namespace trackway
