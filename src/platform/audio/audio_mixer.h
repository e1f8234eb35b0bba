#pragma once
// The audio mixer as state: its groups (which sources play into), its exposed parameters in decibels and its
// snapshots. Shipped mixers are content/resources/PATH.mixer.json:
//   {"groups": ["Master", "Master/Music", "Master/Effects"],
//    "parameters": {"MusicVolume": 0, "EffectsVolume": 0},
//    "snapshots": {"Normal": {}, "Paused": {"MusicVolume": -20}}, "startSnapshot": "Normal"}
// A snapshot holds values for some parameters (the others keep the mixer's defaults). A transition to a
// snapshot blends the parameters over its seconds of real time and is recorded with those seconds and the
// moment it was asked for. A value set through SetFloat holds until ClearFloat, whatever the snapshots do.
// Groups and snapshots are named in data as {"resource": "PATH#NAME"}.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/storage/resources.h"

namespace trackway {

class AudioMixer;

class AudioMixerGroup : public Object {
 public:
  static constexpr const char* kTypeName = "AudioMixerGroup";
  AudioMixer* audioMixer() const { return mixer_; }
  // The path from the master group down ("Master/Music"); name() is its last part.
  const std::string& path() const { return path_; }

 private:
  friend class AudioMixer;
  AudioMixer* mixer_ = nullptr;
  std::string path_;
};

class AudioMixerSnapshot : public Object {
 public:
  static constexpr const char* kTypeName = "AudioMixerSnapshot";
  AudioMixer* audioMixer() const { return mixer_; }
  // Moves the mixer to this snapshot over the seconds (0 or less: at once).
  void TransitionTo(float seconds);
  const std::map<std::string, float>& values() const { return values_; }

 private:
  friend class AudioMixer;
  AudioMixer* mixer_ = nullptr;
  std::map<std::string, float> values_;
};

// One transition, as asked for.
struct AudioMixerTransition {
  std::string snapshot;
  float seconds = 0.0f;
  float at = 0.0f;  // Time::unscaledTime when it was asked for
};

class AudioMixer : public Object {
 public:
  static constexpr const char* kTypeName = "AudioMixer";
  AudioMixer();
  ~AudioMixer() override;

  // Sets an exposed parameter (decibels); false, and nothing changes, for a name the mixer does not expose
  // or a value that is not finite.
  bool SetFloat(const std::string& name, float value);
  // The parameter's current value: a set value, else the snapshots' blend at this moment.
  bool GetFloat(const std::string& name, float& value) const;
  // Gives the parameter back to the snapshots.
  bool ClearFloat(const std::string& name);

  AudioMixerSnapshot* FindSnapshot(const std::string& name) const;
  // Groups whose path contains the text, in their order ("" gives all).
  std::vector<AudioMixerGroup*> FindMatchingGroups(const std::string& subPath) const;
  // A group by name or path; null when none.
  AudioMixerGroup* FindGroup(const std::string& nameOrPath) const;

  AudioMixerSnapshot* currentSnapshot() const { return target_; }
  // Every transition so far, oldest first (the last 64).
  const std::vector<AudioMixerTransition>& transitions() const { return transitions_; }

  void ReadJson(const Json& doc);

 private:
  friend class AudioMixerSnapshot;
  void Transition(AudioMixerSnapshot* to, float seconds);
  float SnapshotValue(const AudioMixerSnapshot* s, const std::string& name) const;

  std::map<std::string, float> defaults_;
  std::map<std::string, float> overrides_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
  AudioMixerSnapshot* target_ = nullptr;
  // The blend from the values at the last transition's start toward the target.
  std::map<std::string, float> blendStart_;
  float blendStartTime_ = 0.0f;
  float blendSeconds_ = 0.0f;
  std::vector<AudioMixerTransition> transitions_;
};

// Resources::Load of a mixer: null (with an error logged) when missing or malformed.
template <>
AudioMixer* Resources::Load<AudioMixer>(const std::string& path);

}  // namespace trackway
