/*
 * Plays one named clip at a time by counting seconds, without computing any pose. The constructor
 * registers with the current engine's animation system, which reports activity to NoteActivity and
 * passes scaled time to Advance. An empty playing_ means stopped.
 */
#include "platform/anim/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_system.h"
#include "platform/core/engine.h"

namespace trackway {

Animation::Animation() {
  system_ = AnimationSystem::Of(Engine::CurrentOrNull());
  if (system_) system_->Register(this);
}

Animation::~Animation() {
  if (system_) system_->Unregister(this);
}

const AnimationClipInfo* Animation::Find(const std::string& name) const {
  auto it =
      std::find_if(clips.begin(), clips.end(), [&](const AnimationClipInfo& c) { return c.name == name; });
  return it != clips.end() ? &*it : nullptr;
}

bool Animation::Play() { return Play(clip); }

bool Animation::Play(const std::string& name) {
  if (!isActiveAndEnabled() || !Find(name)) return false;
  playing_ = name;
  time_ = 0.0f;
  return true;
}

void Animation::Stop() {
  playing_.clear();
  time_ = 0.0f;
}

void Animation::Advance(float dt) {
  if (playing_.empty() || !isActiveAndEnabled()) return;
  const AnimationClipInfo* c = Find(playing_);
  // The clips list is public and can change during play, so the name is looked up on each step and
  // a missing clip stops playback.
  if (!c) {
    Stop();
    return;
  }
  const float step = dt * c->speed;
  // A negative or non-finite step counts as zero. With length 1 and speed 2, a dt of 0.25 adds
  // 0.5, so a clip that does not loop stops on the second step.
  time_ += std::isfinite(step) && step > 0.0f ? step : 0.0f;
  if (!c->loop && time_ >= c->length) Stop();
}

void Animation::NoteActivity(bool active) {
  if (active == wasActive_) return;
  wasActive_ = active;
  if (!active) {
    Stop();
  } else if (playAutomatically && !clip.empty()) {
    Play(clip);
  }
}

void Animation::Reflect(Fields& f) {
  Super::Reflect(f);
  f("clips", clips);
  f("clip", clip);
  f("playAutomatically", playAutomatically);
}

}  // namespace trackway
