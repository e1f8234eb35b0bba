#pragma once
// An audio clip as state: its name and length, and for a clip made from samples its sample frames per
// channel, channels, frequency and the interleaved sample data. Shipped clips are described by
// content/resources/PATH.clip.json: {"length": 1.25} (seconds).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/storage/resources.h"

namespace trackway {

class AudioClip : public Object {
 public:
  static constexpr const char* kTypeName = "AudioClip";
  AudioClip() = default;

  // Seconds at pitch 1.
  float length() const { return length_; }
  void setLength(float seconds);
  // A clip made in code, kept by the running engine.
  static AudioClip* Create(const std::string& name, float lengthSeconds);
  // A clip of silent samples (frames per channel, channels, frames per second), kept by the running engine;
  // null without one. Counts below 1 are refused with an error logged (null).
  static AudioClip* Create(const std::string& name, int samples, int channels, int frequency, bool stream);
  // The same clip owned by the caller; null when the counts are refused.
  static std::unique_ptr<AudioClip> Make(const std::string& name, int samples, int channels, int frequency);

  // Sample frames per channel, channels and frequency; 0 for a clip described by its length only.
  int samples() const { return samples_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // The interleaved samples (samples x channels floats).
  const std::vector<float>& data() const { return data_; }
  // Copies interleaved samples from frame offset `offsetSamples` into `out` (as many as fit, the rest left);
  // false when the clip has no samples or the offset is outside them.
  bool GetData(std::vector<float>& out, int offsetSamples) const;
  // Copies interleaved samples into the clip from frame `offsetSamples`; what passes the end is dropped.
  bool SetData(const std::vector<float>& in, int offsetSamples);

  void ReadJson(const Json& doc);

 private:
  float length_ = 0.0f;
  int samples_ = 0;
  int channels_ = 0;
  int frequency_ = 0;
  std::vector<float> data_;
};

template <>
AudioClip* Resources::Load<AudioClip>(const std::string& path);

}  // namespace trackway
