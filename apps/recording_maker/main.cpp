// Rides a level headless on the simulated clock (the runner started at once, no steering) and stores what
// the craft did each frame as a leader recording: a dictionary from run time to the recorded frame, written
// by the save storage as one record file. Frames at regular times carry the two drop flags.
//
//   trackway_recording_maker SCENE OUTPUT [SECONDS]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "flow/craft/craft_avatar.h"
#include "flow/craft/craft_controller.h"
#include "flow/craft/rider.h"
#include "flow/game_components.h"
#include "flow/run/game_state.h"
#include "flow/run/run_controller.h"
#include "flow/run/run_stats.h"
#include "flow/run/track_runner.h"
#include "platform/engine.h"
#include "platform/engine_areas.h"
#include "storage/save_kit.h"

namespace trackway {
namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr float kDefaultSeconds = 60.0f;
// Kind-A drops every kDropAInterval seconds from kDropAStart, kind-B flashes every kDropBInterval from
// kDropBStart; a frame that would carry both keeps the flash only.
constexpr float kDropAStart = 2.0f;
constexpr float kDropAInterval = 1.5f;
constexpr float kDropBStart = 3.25f;
constexpr float kDropBInterval = 4.0f;

// Whether the run time crossed start + n × interval (n ≥ 0) in (before, now].
bool Crossed(float before, float now, float start, float interval) {
  if (now < start) return false;
  const float n = std::floor((now - start) / interval);
  const float mark = start + n * interval;
  return mark > before;
}

TransformState Capture(const CraftController* craft) {
  TransformState frame;
  if (!craft) return frame;
  frame.Position = craft->transform()->position();
  frame.Rotation = craft->transform()->rotation();
  if (RunController* rc = RunController::Instance()) {
    frame.AnimatorBoolA = rc->RightPressed;
    frame.AnimatorBoolB = rc->LeftPressed;
  }
  if (const PlayerRider* rider = craft->Rider.get()) {
    frame.AnimatorBoolC = rider->RiderState == PlayerRider::kLanding;
    frame.AnimatorBoolD = rider->RiderState == PlayerRider::kOnJumpSurface;
    frame.AnimatorBoolE = rider->RiderState == PlayerRider::kOnFollower;
  }
  return frame;
}

int Run(const std::string& scene, const std::string& output, float seconds) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "trackway-recording-maker";
  std::filesystem::create_directories(data);
  EngineOptions options;
  options.dataDir = data.string();
  Engine engine(options);
  InstallEngineAreas(engine);
  RegisterGameComponents(engine.components());
  Application::setTargetFrameRate(30);
  if (auto error = engine.LoadSceneNow(scene)) {
    std::fprintf(stderr, "recording maker: %s\n", error->c_str());
    return 1;
  }
  engine.Frame(kFrame);
  TrackRunner* runner = Object::FindObjectOfType<TrackRunner>();
  CraftController* craft = Object::FindObjectOfType<CraftController>();
  if (!runner || !craft) {
    std::fprintf(stderr, "recording maker: %s has no runner and craft\n", scene.c_str());
    return 1;
  }
  CraftAvatar::Recording recording;
  recording.Set(0.0f, Capture(craft));
  // The run time counts from here, as when a level begins its run.
  if (RunStats* stats = RunStats::Instance()) stats->ResetForRun();
  runner->StartRun();
  float before = 0.0f;
  for (float t = 0.0f; t < seconds; t += kFrame) {
    engine.Frame(kFrame);
    GameState* state = GameState::Instance();
    RunStats* stats = RunStats::Instance();
    if (!state || !stats || state->State != GameState::kRunning) break;
    const float now = stats->RunTime();
    if (!(now > before)) continue;
    TransformState frame = Capture(craft);
    frame.EffectFlagB = Crossed(before, now, kDropBStart, kDropBInterval);
    frame.EffectFlagA = !frame.EffectFlagB && Crossed(before, now, kDropAStart, kDropAInterval);
    recording.Set(now, frame);
    before = now;
  }
  SaveKit::Save(recording, std::filesystem::absolute(output).string());
  engine.Quit();
  std::printf("recording maker: %zu frames of %s written to %s\n", recording.size(), scene.c_str(),
              output.c_str());
  return 0;
}

}  // namespace
}  // namespace trackway

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: trackway_recording_maker SCENE OUTPUT [SECONDS]\n");
    return 2;
  }
  const float seconds = argc > 3 ? std::strtof(argv[3], nullptr) : trackway::kDefaultSeconds;
  try {
    return trackway::Run(argv[1], argv[2], seconds);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "recording maker: %s\n", e.what());
    return 1;
  }
}
