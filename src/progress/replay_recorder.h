#pragma once
// The bridge to the system's screen recorder: starts a recording with the microphone, stops it, and after a
// successful stop opens the system's preview and share view of the recording. Its subscriptions to the
// recorder's events are handles held while the component is enabled.
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/mono_behaviour.h"
#include "platform/native/native_result.h"

namespace trackway {

class ReplayRecorder : public MonoBehaviour {
  TRACKWAY_COMPONENT(ReplayRecorder, MonoBehaviour)

 public:
  // The component that woke last, or null.
  static ReplayRecorder* Instance() { return instance_.get(); }
  // Log lines for each recorder event (no operation sets it).
  inline static bool DebugLog = false;

  // The system recorder is available (read when the component is enabled).
  bool Supported = false;

  // Recording is supported and running.
  bool IsRecording() const;
  // Supported and a stopped recording is ready to be shown.
  bool HasRecording() const;
  // Starts a recording with the microphone.
  static void StartRecording();
  // Stops the recording; a successful stop opens the preview.
  static void StopRecording();

  void OnRecordStart(const NativeResult& result);
  void OnRecordStop(const NativeResult& result);
  void OnRecordInterrupted(const NativeResult& error);
  void OnShareResult(const std::vector<std::string>& activities);

  void Awake() override { instance_ = this; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  inline static Ref<ReplayRecorder> instance_;
  EventSubscription startSub_, stopSub_, interruptSub_, shareSub_;
};

}  // namespace trackway
