/*
 * Exercises the tween kit by starting a set of overlapping animations in one pass. Start works
 * down the Targets list and stops at the first of its two slots that is empty, so a gap leaves the
 * later tweens unmade. The field tweens address this component by property name, which ties them
 * to Reflect; the sequence is kept in sequence_ and played once its steps are in place.
 */
#include "flow/tools/material_tween_animator.h"

#include <fmt/format.h>

#include "flow/flow_config.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween_manager.h"

namespace trackway {

void MaterialTweenAnimator::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Target", Target);
  f("Targets", Targets);
  // Registered under the constants that Start passes to Prop, so both sides name the same field.
  f(flow_config::kTweenTestTextProperty, TweenedText);
  f(flow_config::kTweenTestValueProperty, TweenedValue);
}

void MaterialTweenAnimator::Start() {
  namespace p = tween_property;
  TweenManager::Init(true, true, true);
  if (Target) TweenManager::To(Target.get(), kTargetSeconds, p::kPosition, Vector3(-3.0f, 6.0f, 0.0f));
  // Without a first target the tweens of this component's own fields are not started either.
  if (Targets.empty() || !Targets[0]) return;
  TweenManager::To(Targets[0].get(), kLoopSeconds,
                   TweenParms()
                       .Prop(p::kPosition, Vector3(0.0f, 6.0f, 0.0f), true)
                       .Prop(p::kRotation, Vector3(0.0f, 1024.0f, 0.0f), true)
                       .SetEase(EaseFromCode(kTargetEase))
                       .SetLoops(kEndless, LoopType::Yoyo)
                       .OnComplete(this, [] { Debug::Log(flow_config::kTweenTestCompleteLine); }));
  TweenManager::To(this, kLoopSeconds,
                   TweenParms()
                       .Prop(flow_config::kTweenTestTextProperty, std::string(flow_config::kTweenTestEndText))
                       .SetEase(EaseFromCode(kFieldEase))
                       .SetLoops(kEndless, LoopType::Yoyo));
  TweenManager::To(this, kLoopSeconds,
                   TweenParms()
                       .Prop(flow_config::kTweenTestValueProperty, kEndValue)
                       .SetEase(EaseFromCode(kFieldEase))
                       .SetLoops(kEndless, LoopType::Yoyo));

  if (Targets.size() < 2 || !Targets[1]) return;
  Transform* second = Targets[1].get();
  sequence_ = std::make_shared<Sequence>(SequenceParms().SetLoops(kEndless, LoopType::Yoyo));
  sequence_->Append(TweenManager::To(second, kStepSeconds, p::kRotation, Vector3(360.0f, 0.0f, 0.0f)));
  sequence_->Append(TweenManager::To(second, kStepSeconds, p::kPosition, Vector3(0.0f, 6.0f, 0.0f), true));
  sequence_->Append(TweenManager::To(second, kStepSeconds, p::kRotation, Vector3(0.0f, 360.0f, 0.0f)));
  if (Renderer* renderer = second->GetComponent<Renderer>())
    if (Material* material = renderer->material()) {
      // Only alpha differs from the current colour, so the tween fades the material without
      // shifting its hue.
      Color faded = material->color();
      faded.a = 0.0f;
      // Read before the insert, while the length comes from the three appended one-second steps: 3
      // s in all, so the fade starts at 1.5 s, lasts 1.5 s and ends with the last turn.
      const float half = sequence_->duration() * 0.5f;
      sequence_->Insert(half, TweenManager::To(material, half, p::kColor, faded));
    }
  sequence_->Play();
}

std::string MaterialTweenAnimator::TextLabel() const {
  return std::string(flow_config::kTweenTestTextLabel) + TweenedText;
}

std::string MaterialTweenAnimator::ValueLabel() const {
  return fmt::format("{}{}", flow_config::kTweenTestValueLabel, TweenedValue);
}

}  // namespace trackway
