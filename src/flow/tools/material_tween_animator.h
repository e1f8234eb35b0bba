#pragma once
// A developer test of the tween kit for a tool scene: at start it builds endless tweens and one endless
// sequence on its targets, on two of its own fields and on a material's colour; its two labels show the
// tweened fields.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/mono_behaviour.h"

namespace trackway {

class Fields;
class Sequence;

class MaterialTweenAnimator : public MonoBehaviour {
  TRACKWAY_COMPONENT(MaterialTweenAnimator, MonoBehaviour)

 public:
  static constexpr float kTargetSeconds = 4.0f;
  static constexpr float kLoopSeconds = 3.0f;
  static constexpr float kStepSeconds = 1.0f;
  static constexpr float kEndValue = 27.5f;
  // The ease code of the first target's moves and turns (an in-out quadratic), and of the field tweens.
  static constexpr int kTargetEase = 6;
  static constexpr int kFieldEase = 0;
  static constexpr int kEndless = -1;

  Ref<Transform> Target;
  std::vector<Ref<Transform>> Targets;
  std::string TweenedText;
  float TweenedValue = 0.0f;

  void Reflect(Fields& f) override;
  void Start() override;

  // The two on-screen labels: a prefix and the tweened field.
  std::string TextLabel() const;
  std::string ValueLabel() const;
  // The sequence made at start (null before, or with fewer than two targets).
  const std::shared_ptr<Sequence>& sequence() const { return sequence_; }

 private:
  std::shared_ptr<Sequence> sequence_;
};

}  // namespace trackway
