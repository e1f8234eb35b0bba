#pragma once
// The native services of one engine (screen recorder, social posts, rate dialog, activity spinner, cloud
// key-value store, leaderboard and achievement service): their state, what the game asked of them, the
// results tests script, and the events that report results. Results are delivered as on the device: on the
// main thread, at the start of a later frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/native/native_result.h"
#include "platform/render/texture_2d.h"

namespace trackway {

class CloudKeyValueStore;
struct GameCenterState;

enum class SocialNetwork { Twitter, Facebook };

// One post as the composer received it.
struct SocialPost {
  SocialNetwork network = SocialNetwork::Twitter;
  std::string text;
  std::string url;
  int imageWidth = 0;
  int imageHeight = 0;
  TextureFormat imageFormat = TextureFormat::RGB24;
  std::vector<uint8_t> png;  // the image as the composer encodes it
  std::string outboxFile;    // where the PNG was written ("" without an outbox)
};

// One rate dialog as the system showed it.
struct RateDialogShown {
  std::string title;
  std::string message;
  std::string firstButton;
  std::string secondButton;
  std::string thirdButton;
};

class NativeServices final : public EngineModule {
 public:
  static NativeServices* Of(Engine* engine);
  static NativeServices* Current() { return Of(Engine::CurrentOrNull()); }

  // ---- screen recorder ----
  struct Recorder {
    bool available = true;  // the availability switch
    bool recording = false;
    bool recordingReady = false;  // a stopped recording waits to be shown
    bool microphone = false;
    NativeResult nextStartResult;
    NativeResult nextStopResult;
    std::vector<std::string> nextShareActivities;
    int previewsOpened = 0;
    Event<NativeResult> onRecordStart;
    Event<NativeResult> onRecordStop;
    Event<NativeResult> onRecordInterrupted;
    Event<std::vector<std::string>> onShareResult;
  } recorder;

  // ---- social posts ----
  struct Social {
    std::string outboxDir;  // "" writes no files
    NativeResult nextPostResult;
    std::vector<SocialPost> posts;
    Event<NativeResult> onTwitterPostResult;
    Event<NativeResult> onFacebookPostResult;
  } social;

  // ---- rate dialog ----
  struct Rate {
    int nextButton = 0;  // the button the player presses (0 first, 1 second, 2 third)
    std::vector<RateDialogShown> shown;
    Event<int> onComplete;
  } rate;

  // ---- activity spinner ----
  struct SpinnerChange {
    bool shown = false;
    float realTime = 0.0f;  // Time::realtimeSinceStartup() of the change
  };
  struct Spinner {
    bool showing = false;
    int timesShown = 0;
    std::vector<SpinnerChange> changes;  // every show and hide, in order
  } spinner;

  // ---- cloud key-value store and leaderboard service ----
  std::unique_ptr<CloudKeyValueStore> cloudStore;
  std::unique_ptr<GameCenterState> gameCenter;

  NativeServices();
  ~NativeServices() override;

  // Runs on the main thread at the start of the next frame (or of the frame `frames` frames later; at least
  // the next one).
  void Deliver(std::function<void()> result) { DeliverAfter(1, std::move(result)); }
  void DeliverAfter(int frames, std::function<void()> result);
  void OnFrameStart() override;

 private:
  struct Pending {
    int64_t dueFrame = 0;
    std::function<void()> deliver;
  };
  std::vector<Pending> pending_;
  int64_t frame_ = 0;
};

void InstallNative(Engine& engine);

}  // namespace trackway
