#pragma once
// A running audio load of the save storage: the file is read on the net worker so that the frame goes on;
// once done the clip holds the file's name and, for a WAV file, its length.
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/net/web_request.h"

namespace trackway {

class SaveKitAudioLoad {
 public:
  SaveKitAudioLoad(std::string name, std::shared_ptr<WebRequest> request)
      : name_(std::move(name)), request_(std::move(request)) {}

  bool isDone() const { return request_->isDone(); }
  // Null until done, and when the file could not be read.
  AudioClip* clip();
  // The read's error ("" when it succeeded or is still running).
  const std::string& error() const { return request_->error(); }

  // The seconds of a PCM WAV file (0 for anything else).
  static float WavLength(const std::vector<uint8_t>& bytes);

 private:
  std::string name_;
  std::shared_ptr<WebRequest> request_;
  Ref<AudioClip> clip_;
  bool made_ = false;
};

}  // namespace trackway
