#pragma once
// The example scenes' panels: a button that loads the next snapshot, the statistics overlay with its scene
// switching, the settings panel for the first global manipulator and the manager's thread modes, and the
// scene switcher. Their interface passes run against the immediate-mode sink in the late update; scene
// switches and quitting go to that sink too.
#include <string>
#include <vector>

#include "particles/particle_input_emitters.h"
#include "platform/core/coroutine.h"
#include "platform/core/event.h"
#include "platform/ui/text.h"

namespace trackway {

class ExampleOverlay : public MonoBehaviour {
  TRACKWAY_COMPONENT(ExampleOverlay, MonoBehaviour)

 public:
  static constexpr float kUpdateInterval = 0.5f;
  static constexpr int kStartFrames = 3;
  bool tapToSwitch = true;
  std::string header;
  std::string deviceLine;
  std::string statistics;
  float fps = 0.0f, fpsMax = 0.0f, fpsMin = 9999.0f;

  void Reflect(Fields& f) override;
  void Update() override;
  // Rebuilds the statistics text: per system its name, particle count and source label.
  void RefreshStatistics();
  static const char* SourceLabel(int source, bool fedByEvents);
  // The machine: model, processor (name and count), memory, screen resolution and the frame rate it runs at.
  static std::string DeviceLine();

 private:
  int frames_ = 0, counted_ = 0;
  float sum_ = 0.0f;
};

class ExampleGui : public ParticleDriver {
  TRACKWAY_COMPONENT(ExampleGui, ParticleDriver)

 public:
  void Start() override;
  void LateUpdate() override;
  // What a click on the button does: the next snapshot.
  void NextSnapshot();
  std::string ButtonLabel() const;

 private:
  Ref<ExampleOverlay> overlay_;
};

class ExampleSettingsPanel : public MonoBehaviour {
  TRACKWAY_COMPONENT(ExampleSettingsPanel, MonoBehaviour)

 public:
  void Update() override;
  void LateUpdate() override;
  // The manipulator type cycle of the panel's button: 1 -> 2 -> 3 -> 6 -> 1 (other types stay).
  static int NextManipulatorType(int type);
};

// The first manipulator of its system follows the pointer; the number of particles it tracks and the last
// burst are written into a text every quarter second; while button 0 is held its tracked particles are
// emitted again into two other systems (once, and five times with a scattered velocity) and killed, and a
// second text shows a larger burst above the manipulator, fading out.
class EventListenerReadout : public ParticleDriver {
  TRACKWAY_COMPONENT(EventListenerReadout, ParticleDriver)

 public:
  static constexpr float kDepth = 14.0f;
  static constexpr float kReadoutInterval = 0.25f;
  static constexpr float kLabelLift = 50.0f;
  static constexpr float kFadeRate = 0.5f;
  static constexpr int kScatterCopies = 5;
  Ref<ParticleSimulator> secondSystem, thirdSystem;
  Ref<Text> readout, burstLabel;
  int lastBurst = 0;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override { subscriptions_.clear(); }
  // What holding button 0 does in a frame: the tracked particles emitted again and killed.
  void Burst();

 private:
  Coroutine FadingLabelRoutine(int count);
  std::vector<EventSubscription> subscriptions_;
  float timer_ = 0.0f;
};

class ExampleSceneSwitcher : public MonoBehaviour {
  TRACKWAY_COMPONENT(ExampleSceneSwitcher, MonoBehaviour)

 public:
  void Update() override;
};

}  // namespace trackway
