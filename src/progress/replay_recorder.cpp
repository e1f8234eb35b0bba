/*
 * Forwards recording calls to ReplayKit and reacts to its events, which arrive through four
 * subscriptions held between OnEnable and OnDisable. Stopping is asynchronous for the caller: the
 * preview opens from the stop event, not from the stop call.
 */
#include "progress/replay_recorder.h"

#include <fmt/format.h>

#include "platform/core/debug.h"
#include "platform/native/replay_kit.h"
#include "progress/progress_config.h"

namespace trackway {

namespace msg = progress_config::msg;

namespace {
template <class... A>
void DebugLine(std::string_view format, const A&... args) {
  if (ReplayRecorder::DebugLog) Debug::Log(fmt::vformat(format, fmt::make_format_args(args...)));
}
}  // namespace

// Supported is false until OnEnable has run, so the system is not asked before its availability is
// known.
bool ReplayRecorder::IsRecording() const { return Supported && ReplayKit::IsRecording(); }
bool ReplayRecorder::HasRecording() const { return Supported && ReplayKit::IsRecordingReady(); }
void ReplayRecorder::StartRecording() { ReplayKit::StartRecording(true); }
void ReplayRecorder::StopRecording() { ReplayKit::StopRecording(); }

void ReplayRecorder::OnEnable() {
  // The callbacks capture this, so the handles must be released in OnDisable; otherwise events
  // would keep reaching a disabled component.
  startSub_ = ReplayKit::OnRecordStart([this](NativeResult r) { OnRecordStart(r); });
  stopSub_ = ReplayKit::OnRecordStop([this](NativeResult r) { OnRecordStop(r); });
  interruptSub_ = ReplayKit::OnRecordInterrupted([this](NativeResult r) { OnRecordInterrupted(r); });
  shareSub_ = ReplayKit::OnShareResult([this](std::vector<std::string> a) { OnShareResult(a); });
  Supported = ReplayKit::IsAvailable();
  DebugLine(msg::kRecorderAvailability, Supported);
}

void ReplayRecorder::OnDisable() {
  startSub_.reset();
  stopSub_.reset();
  interruptSub_.reset();
  shareSub_.reset();
}

void ReplayRecorder::OnRecordStart(const NativeResult& result) {
  DebugLine(msg::kRecorderStart, result.succeeded, result.error);
}

void ReplayRecorder::OnRecordStop(const NativeResult& result) {
  DebugLine(msg::kRecorderStop, result.succeeded, result.error);
  // A failed stop is only logged, and only with DebugLog set, because there may be no recording to
  // preview.
  if (result.succeeded) ReplayKit::ShowPreview();
}

void ReplayRecorder::OnRecordInterrupted(const NativeResult& error) {
  DebugLine(msg::kRecorderInterrupted, error.error);
}

void ReplayRecorder::OnShareResult(const std::vector<std::string>& activities) {
  for (const std::string& activity : activities) DebugLine(msg::kRecorderShared, activity);
}

}  // namespace trackway
