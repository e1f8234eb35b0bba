#pragma once
// An audio clip as state: its name and length. Shipped clips are described by
// content/resources/PATH.clip.json: {"length": 1.25} (seconds).
#include <string>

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

  void ReadJson(const Json& doc);

 private:
  float length_ = 0.0f;
};

template <>
AudioClip* Resources::Load<AudioClip>(const std::string& path);

}  // namespace trackway
