#pragma once
// Tweens on one time line: appended one after the other or inserted at a time, played together with loops
// of their own. Each tween takes its start values when the sequence first reaches it, so tweens of one
// property follow on from each other.
#include <memory>
#include <vector>

#include "platform/tween/tweener.h"

namespace trackway {

class Sequence final : public TweenBase {
 public:
  explicit Sequence(const SequenceParms& parms = {});

  // A tween after everything so far; a tween the manager is playing is taken out of its hands. Null is
  // ignored.
  void Append(std::shared_ptr<TweenBase> tween);
  // Seconds of nothing after everything so far.
  void AppendInterval(float seconds);
  // A tween starting at a time of the sequence.
  void Insert(float time, std::shared_ptr<TweenBase> tween);
  // duration(): the length of one loop, where the last tween ends.
  // Hands the sequence to the manager, which plays it by its update type. Played once; later calls resume a
  // paused sequence.
  void Play();

  bool HasTarget(const Object* target) const override;
  bool TargetsAlive() const override;

 protected:
  void ApplyAt(float t, int loop) override;

 private:
  struct Item {
    float start = 0.0f;
    std::shared_ptr<TweenBase> tween;
    bool reached = false;
  };
  void Add(float start, std::shared_ptr<TweenBase> tween);

  std::vector<Item> items_;
  float length_ = 0.0f;
  bool handedOver_ = false;
};

}  // namespace trackway
