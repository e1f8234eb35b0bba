#pragma once
// The bridge to the platform's screen recorder. So far the calls the run makes of it; until a native recorder
// exists recording is not supported, so nothing is ever recording and stopping does nothing.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class ReplayRecorder : public MonoBehaviour {
  TRACKWAY_COMPONENT(ReplayRecorder, MonoBehaviour)

 public:
  // The component that woke last, or null.
  static ReplayRecorder* Instance() { return instance_.get(); }

  // The system recorder is available.
  bool Supported = false;

  // Recording is supported and running.
  bool IsRecording() const { return false; }
  // Starts a recording with the microphone.
  static void StartRecording() {}
  // Stops the recording; the platform then offers its preview.
  static void StopRecording() {}

  void Awake() override { instance_ = this; }

 private:
  inline static Ref<ReplayRecorder> instance_;
};

}  // namespace trackway
