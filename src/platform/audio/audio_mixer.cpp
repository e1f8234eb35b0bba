/*
 * Works out the value of an exposed mixer parameter from three layers: a value held by SetFloat
 * wins, then the snapshots' timed blend, with the mixer's defaults filling in what a snapshot
 * leaves out. ReadJson fills the defaults, groups and snapshots, and Transition later replaces
 * only the blend's start values, time, length and target. GetFloat computes the blend on demand
 * from unscaled time, so nothing here needs a frame update. The defaults also serve as the list of
 * exposed names.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/debug.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"

namespace trackway {

namespace {
constexpr size_t kTransitionHistory = 64;
}  // namespace

void AudioMixerSnapshot::TransitionTo(float seconds) {
  if (mixer_) mixer_->Transition(this, seconds);
}

AudioMixer::AudioMixer() = default;
AudioMixer::~AudioMixer() = default;

bool AudioMixer::SetFloat(const std::string& name, float value) {
  if (!defaults_.contains(name) || !std::isfinite(value)) return false;
  // The blend goes on underneath a held value, so after ClearFloat the parameter reads wherever
  // the blend has got to by then.
  overrides_[name] = value;
  return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
  if (!defaults_.contains(name)) return false;
  if (auto it = overrides_.find(name); it != overrides_.end()) {
    value = it->second;
    return true;
  }
  const float to = SnapshotValue(target_, name);
  // Covers a mixer that has made no transition yet as well as an immediate one, and keeps the
  // division below from dividing by zero.
  if (blendSeconds_ <= 0.0f) {
    value = to;
    return true;
  }
  // The clamp makes the value rest on the target once the time is up. Blending 0 to -20 over 2
  // seconds, a read after 0.5 seconds has share 0.25 and gives -5.
  const float share = Mathf::Clamp01((Time::unscaledTime() - blendStartTime_) / blendSeconds_);
  const auto from = blendStart_.find(name);
  value = Mathf::Lerp(from != blendStart_.end() ? from->second : to, to, share);
  return true;
}

bool AudioMixer::ClearFloat(const std::string& name) { return overrides_.erase(name) > 0; }

AudioMixerSnapshot* AudioMixer::FindSnapshot(const std::string& name) const {
  for (const auto& s : snapshots_)
    if (s->name() == name) return s.get();
  return nullptr;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
  std::vector<AudioMixerGroup*> out;
  // This is a plain substring test that ignores the slashes, so "Mus" matches "Master/Music".
  for (const auto& g : groups_)
    if (g->path().find(subPath) != std::string::npos) out.push_back(g.get());
  return out;
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& nameOrPath) const {
  // The first match in list order wins: with "Master/Music" and "Menu/Music", asking for "Music"
  // gives the earlier one, and only the full path tells them apart.
  for (const auto& g : groups_)
    if (g->path() == nameOrPath || g->name() == nameOrPath) return g.get();
  return nullptr;
}

float AudioMixer::SnapshotValue(const AudioMixerSnapshot* s, const std::string& name) const {
  if (s)
    if (auto it = s->values_.find(name); it != s->values_.end()) return it->second;
  auto it = defaults_.find(name);
  return it != defaults_.end() ? it->second : 0.0f;
}

void AudioMixer::Transition(AudioMixerSnapshot* to, float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  // The blend starts from where the parameters are now, so a transition during another one does not jump.
  std::map<std::string, float> now;
  for (const auto& [name, value] : defaults_) {
    // The snapshots' value, not a held one: the blend is what the parameter follows once it is cleared.
    std::optional<float> held;
    if (auto it = overrides_.find(name); it != overrides_.end()) {
      held = it->second;
      // GetFloat answers with an override before it looks at the blend, so the held value is taken
      // out for that one call and put back after it.
      overrides_.erase(it);
    }
    float v = value;
    GetFloat(name, v);
    if (held) overrides_[name] = *held;
    now[name] = v;
  }
  // The old blend may be replaced only after the loop, since GetFloat reads its start values, time
  // and target. A blend from 0 to -20 interrupted halfway thus starts the next one at -10.
  blendStart_ = std::move(now);
  blendStartTime_ = Time::unscaledTime();
  blendSeconds_ = seconds;
  target_ = to;
  transitions_.push_back({to->name(), seconds, blendStartTime_});
  if (transitions_.size() > kTransitionHistory) transitions_.erase(transitions_.begin());
}

template <>
AudioMixer* Resources::Load<AudioMixer>(const std::string& path) {
  AudioSystem* system = AudioSystem::Of(Engine::CurrentOrNull());
  if (!system) return nullptr;
  try {
    return system->LoadMixer(path);
  } catch (const ContentError& e) {
    Debug::LogError("{}", e.what());
    return nullptr;
  }
}

// Sections are read in a fixed order: parameters come before snapshots, which are checked against
// them, and startSnapshot comes last because it is looked up among the snapshots. Groups and
// snapshots are appended, so this expects a fresh mixer.
void AudioMixer::ReadJson(const Json& doc) {
  if (!doc.is_object()) throw ContentError("a mixer is an object");
  if (auto it = doc.find("parameters"); it != doc.end()) {
    if (!it->is_object()) throw ContentError("\"parameters\" maps names to decibels");
    for (const auto& [name, value] : it->items()) defaults_[name] = fields_detail::ReadFloat(value);
  }
  if (auto it = doc.find("groups"); it != doc.end()) {
    if (!it->is_array()) throw ContentError("\"groups\" is a list of group paths");
    for (const auto& g : *it) {
      if (!g.is_string() || g.get<std::string>().empty())
        throw ContentError("a group path is a non-empty text");
      auto group = std::make_unique<AudioMixerGroup>();
      group->mixer_ = this;
      group->path_ = g.get<std::string>();
      // "Master/Music" is named "Music", while a path without a slash, such as "Master", is its
      // own name.
      const auto slash = group->path_.rfind('/');
      group->setName(slash == std::string::npos ? group->path_ : group->path_.substr(slash + 1));
      groups_.push_back(std::move(group));
    }
  }
  if (auto it = doc.find("snapshots"); it != doc.end()) {
    if (!it->is_object()) throw ContentError("\"snapshots\" maps names to parameter values");
    for (const auto& [name, values] : it->items()) {
      if (!values.is_object()) throw ContentError("snapshot \"" + name + "\" maps parameters to decibels");
      auto snapshot = std::make_unique<AudioMixerSnapshot>();
      snapshot->mixer_ = this;
      snapshot->setName(name);
      for (const auto& [param, value] : values.items()) {
        if (!defaults_.contains(param))
          throw ContentError("snapshot \"" + name + "\" sets \"" + param +
                             "\", which the mixer does not expose");
        snapshot->values_[param] = fields_detail::ReadFloat(value);
      }
      snapshots_.push_back(std::move(snapshot));
    }
  }
  target_ = snapshots_.empty() ? nullptr : snapshots_.front().get();
  if (auto it = doc.find("startSnapshot"); it != doc.end()) {
    // A value that is not text and a name that matches no snapshot both end up null here, so one
    // check rejects both.
    target_ = it->is_string() ? FindSnapshot(it->get<std::string>()) : nullptr;
    if (!target_) throw ContentError("\"startSnapshot\" names no snapshot of the mixer");
  }
}

}  // namespace trackway
