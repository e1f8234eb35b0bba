#pragma once
// The legacy animation component as state: named clips with their lengths, one played at a time. A clip
// that does not loop stops playing after its length of scaled time; a looping one plays until stopped or
// replaced. With playAutomatically the default clip starts whenever the component becomes active and
// enabled.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace trackway {

class AnimationSystem;

struct AnimationClipInfo {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = false;
  float speed = 1.0f;  // the clip's playback rate (the engine's AnimationState.speed)
  void Reflect(Fields& f) {
    f("name", name);
    f("length", length);
    f("loop", loop);
    f("speed", speed);
  }
};

class Animation : public Behaviour {
  TRACKWAY_COMPONENT(Animation, Behaviour)

 public:
  Animation();
  ~Animation() override;

  std::vector<AnimationClipInfo> clips;
  std::string clip;  // the default clip's name
  bool playAutomatically = true;

  // Plays the default clip, or the named one, from its start; false (and nothing changes) when the
  // component has no such clip or is not active and enabled.
  bool Play();
  bool Play(const std::string& name);
  void Stop();
  // The playing clip back to its start (it keeps playing).
  void Rewind() { time_ = 0.0f; }
  bool isPlaying() const { return !playing_.empty(); }
  bool IsPlaying(const std::string& name) const { return !playing_.empty() && playing_ == name; }
  // The clip playing ("" when none) and seconds into it.
  const std::string& playingClip() const { return playing_; }
  float time() const { return time_; }

  void Reflect(Fields& f) override;
  // The animation system's frame step (scaled seconds) and activity check.
  void Advance(float dt);
  void NoteActivity(bool active);

 private:
  friend class AnimationSystem;
  const AnimationClipInfo* Find(const std::string& name) const;

  AnimationSystem* system_ = nullptr;
  int systemIndex_ = -1;  // place in the animation area's list
  std::string playing_;
  float time_ = 0.0f;
  bool wasActive_ = false;
};

}  // namespace trackway
