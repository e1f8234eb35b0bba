#pragma once
// The system screen recorder: availability, start and stop of a recording with its results as events, the
// preview and share view of a stopped recording, and interruptions (which tests raise).
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/native/native_result.h"

namespace trackway {

class ReplayKit {
 public:
  static bool IsAvailable();
  static bool IsRecording();
  // A stopped recording is ready to be shown (set by a successful stop; cleared by a start, by showing the
  // preview and by an interruption).
  static bool IsRecordingReady();
  static void StartRecording(bool microphone);
  static void StopRecording();
  // Opens the preview and share view of the ready recording.
  static void ShowPreview();

  [[nodiscard]] static EventSubscription OnRecordStart(std::function<void(NativeResult)> handler);
  [[nodiscard]] static EventSubscription OnRecordStop(std::function<void(NativeResult)> handler);
  [[nodiscard]] static EventSubscription OnRecordInterrupted(std::function<void(NativeResult)> handler);
  [[nodiscard]] static EventSubscription OnShareResult(std::function<void(std::vector<std::string>)> handler);

  // ---- the stand-in's controls ----
  static void SetAvailable(bool available);
  static void SetNextStartResult(NativeResult result);
  static void SetNextStopResult(NativeResult result);
  static void SetNextShareActivities(std::vector<std::string> activities);
  // The system ends the recording with an error (a call, the device locked).
  static void Interrupt(const std::string& error);
  static int previewsOpened();
};

}  // namespace trackway
