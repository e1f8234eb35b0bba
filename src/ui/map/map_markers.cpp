/*
 * Flips a flag, by a direct call or the "Toggle" scene message, and restarts the animator state
 * that matches its new value.
 */
#include "ui/map/map_markers.h"

#include "platform/anim/animator.h"
#include "ui/ui_config.h"

namespace trackway {

void AnimatorToggle::Reflect(Fields& f) {
  Super::Reflect(f);
  f("animator", animator);
  f("on", on);
}

void AnimatorToggle::Toggle() {
  const bool wasOn = on;
  on = !on;
  // The flag flips even without an animator.
  if (animator) animator->Play(wasOn ? ui_config::map::kToggleOff : ui_config::map::kToggleOn, -1, 0.0f);
}

bool AnimatorToggle::OnMessage(const std::string& name, const std::any& arg) {
  if (name != "Toggle") return Super::OnMessage(name, arg);
  Toggle();
  return true;
}

}  // namespace trackway
