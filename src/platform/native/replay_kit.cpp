/*
 * Keeps the recorder as a few flags in the current engine's NativeServices and changes them at
 * once, while the matching event waits for a later frame. A start leads to recording, a successful
 * stop to a ready recording, and showing the preview uses that up. Without services, calls do
 * nothing and queries answer false or 0.
 */
#include "platform/native/replay_kit.h"

#include "platform/native/native_services.h"

namespace trackway {

namespace {
NativeServices::Recorder* State() {
  NativeServices* n = NativeServices::Current();
  return n ? &n->recorder : nullptr;
}
// Queues an event for the next frame, so a handler never runs inside the call that caused it.
template <class F>
void Later(F&& f) {
  if (NativeServices* n = NativeServices::Current()) n->Deliver(std::forward<F>(f));
}
}  // namespace

bool ReplayKit::IsAvailable() {
  auto* s = State();
  return s && s->available;
}

bool ReplayKit::IsRecording() {
  auto* s = State();
  return s && s->recording;
}

bool ReplayKit::IsRecordingReady() {
  auto* s = State();
  return s && s->recordingReady;
}

void ReplayKit::StartRecording(bool microphone) {
  auto* s = State();
  if (!s) return;
  // An unavailable recorder fails whatever result is scripted. The scripted one is copied, not
  // consumed, so it applies to further starts until replaced.
  NativeResult result =
      s->available ? s->nextStartResult : NativeResult::Failure("recording is not available");
  // A failed start leaves the flags alone, so an earlier ready recording can still be shown.
  if (result.succeeded) {
    s->recording = true;
    s->recordingReady = false;
    s->microphone = microphone;
  }
  Later([s, result] { s->onRecordStart.Invoke(result); });
}

void ReplayKit::StopRecording() {
  auto* s = State();
  if (!s) return;
  NativeResult result = s->recording ? s->nextStopResult : NativeResult::Failure("no recording is running");
  // Recording ends even when the stop fails; only a success makes it ready. A stop with nothing
  // running fails and leaves recordingReady as it was.
  s->recording = false;
  if (result.succeeded) s->recordingReady = true;
  Later([s, result] { s->onRecordStop.Invoke(result); });
}

void ReplayKit::ShowPreview() {
  auto* s = State();
  // Each ready recording opens one preview: a second call finds the flag cleared and sends no
  // share event.
  if (!s || !s->recordingReady) return;
  s->recordingReady = false;
  ++s->previewsOpened;
  Later([s, activities = s->nextShareActivities] { s->onShareResult.Invoke(activities); });
}

void ReplayKit::Interrupt(const std::string& error) {
  auto* s = State();
  if (!s) return;
  // Drops both a running and a ready recording. The event follows even if neither existed.
  s->recording = false;
  s->recordingReady = false;
  Later([s, result = NativeResult::Failure(error)] { s->onRecordInterrupted.Invoke(result); });
}

EventSubscription ReplayKit::OnRecordStart(std::function<void(NativeResult)> handler) {
  auto* s = State();
  return s ? s->onRecordStart.Subscribe(std::move(handler)) : EventSubscription();
}
EventSubscription ReplayKit::OnRecordStop(std::function<void(NativeResult)> handler) {
  auto* s = State();
  return s ? s->onRecordStop.Subscribe(std::move(handler)) : EventSubscription();
}
EventSubscription ReplayKit::OnRecordInterrupted(std::function<void(NativeResult)> handler) {
  auto* s = State();
  return s ? s->onRecordInterrupted.Subscribe(std::move(handler)) : EventSubscription();
}
EventSubscription ReplayKit::OnShareResult(std::function<void(std::vector<std::string>)> handler) {
  auto* s = State();
  return s ? s->onShareResult.Subscribe(std::move(handler)) : EventSubscription();
}

void ReplayKit::SetAvailable(bool available) {
  if (auto* s = State()) s->available = available;
}
void ReplayKit::SetNextStartResult(NativeResult result) {
  if (auto* s = State()) s->nextStartResult = std::move(result);
}
void ReplayKit::SetNextStopResult(NativeResult result) {
  if (auto* s = State()) s->nextStopResult = std::move(result);
}
void ReplayKit::SetNextShareActivities(std::vector<std::string> activities) {
  if (auto* s = State()) s->nextShareActivities = std::move(activities);
}
int ReplayKit::previewsOpened() {
  auto* s = State();
  return s ? s->previewsOpened : 0;
}

}  // namespace trackway
