/*
 * Shows live particle state in the example scenes and lets the user change it. The Update methods
 * read input, move manipulators with the pointer and gather statistics; the LateUpdate methods
 * build the immediate-mode controls and act on a click at once, so a button's text shows the value
 * from before that click. A snapshot load goes from the button through the system to the overlay,
 * whose text is rebuilt afterwards. Manipulators are fetched again wherever they are needed, and a
 * missing one skips the work that depends on it.
 */
#include "particles/examples/particle_example_panels.h"

#include <fmt/format.h>

#include "particles/particle_config.h"
#include "particles/particle_manager.h"
#include "particles/particle_setting_drivers.h"
#include "particles/particle_simulator.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/system_info.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/math/random.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/rect_transform.h"

namespace trackway {

void ExampleOverlay::Reflect(Fields& f) {
  Super::Reflect(f);
  f("tapToSwitch", tapToSwitch);
}

// A source outside the cases gives an empty label. fedByEvents matters only for the script source;
// RefreshStatistics sets it when the system has event senders.
const char* ExampleOverlay::SourceLabel(int source, bool fedByEvents) {
  switch (source) {
    case kSourceState: return "state";
    case kSourceTransform: return "transform";
    case kSourceMesh: return "mesh";
    case kSourceSkinnedMesh: return "skinned mesh";
    case kSourceScript: return fedByEvents ? "events" : "script";
    case kSourcePaint: return "paint";
    case kSourceProjection: return "projection";
    default: return "";
  }
}

std::string ExampleOverlay::DeviceLine() {
  return fmt::format("{}, {} ({} processors), {} MB, {} x {} at {} Hz, {}", SystemInfo::deviceModel(),
                     SystemInfo::processorType(), SystemInfo::processorCount(),
                     SystemInfo::systemMemorySize(), Screen::width(), Screen::height(),
                     Application::targetFrameRate(), SystemInfo::operatingSystem());
}

void ExampleOverlay::RefreshStatistics() {
  // Cleared before the manager is looked up, so without a manager the text is empty instead of
  // stale.
  statistics.clear();
  ParticleManager* m = ParticleManager::Instance.get();
  if (!m) return;
  for (const auto& ref : m->systems)
    if (const ParticleSimulator* s = ref.get())
      statistics += fmt::format("{}: {} {}\n", s->gameObject()->name(), s->particleCount,
                                SourceLabel(s->source, !s->eventSenders.empty()));
}

void ExampleOverlay::Update() {
  // The counter keeps running, so this block runs once, in the third frame; frame timing starts in
  // that same frame.
  if (++frames_ == kStartFrames) {
    header = fmt::format("{}{:.2f} {} {}", particle_config::kOverlayHeader, ParticleManager::Version,
                         particle_config::kVersionText, Application::loadedLevelName());
    deviceLine = DeviceLine();
    RefreshStatistics();
  }
  if (frames_ >= kStartFrames) {
    ++counted_;
    sum_ += Time::deltaTime();
    // Frames of 0.125 s reach exactly 0.5 after four, which is not greater, so the fifth closes
    // the first window: 5 / 0.625 = 8 frames per second.
    if (sum_ > kUpdateInterval) {
      fps = static_cast<float>(counted_) / sum_;
      fpsMax = std::max(fpsMax, fps);
      fpsMin = std::min(fpsMin, fps);
      sum_ -= kUpdateInterval;
      counted_ = 0;
    }
  }
  // tapToSwitch gates only the mouse and touch; the Return key switches scenes either way.
  if ((tapToSwitch && (Input::GetMouseButtonDown(0) || Input::touchCount() > 0)) ||
      Input::GetKeyDown(KeyCode::Return))
    GUI::sink().LoadScene(GuiSink::kNextScene);
  if (Input::GetKey(KeyCode::Escape)) GUI::sink().Quit();
}

void ExampleGui::Start() {
  system = GetComponent<ParticleSimulator>();
  overlay_ = Object::FindObjectOfType<ExampleOverlay>();
}

std::string ExampleGui::ButtonLabel() const {
  const ParticleSimulator* s = system.get();
  // Must return before the lookup, since an empty list has no entry to index. NextSnapshot raises
  // snapshotIndex without a bound, so the lookup wraps it to the list's size.
  if (!s || s->snapshots.empty()) return {};
  return s
      ->snapshots[static_cast<size_t>(
          ParticleManager::WrapIndex(s->snapshotIndex, static_cast<int>(s->snapshots.size())))]
      ->name;
}

void ExampleGui::NextSnapshot() {
  ParticleSimulator* s = system.get();
  if (!s) return;
  ++s->snapshotIndex;
  s->LoadSnapshot(s->snapshotIndex);
  // The overlay builds its statistics by itself only at start-up, so the load has to ask for a
  // rebuild.
  if (ExampleOverlay* o = overlay_.get()) o->RefreshStatistics();
}

void ExampleGui::LateUpdate() {
  if (GUI::Button(Rect(static_cast<float>(Screen::width()) - 160.0f, 10.0f, 150.0f, 32.0f), ButtonLabel()))
    NextSnapshot();
}

int ExampleSettingsPanel::NextManipulatorType(int type) {
  switch (type) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 6;
    case 6: return 1;
    default: return type;
  }
}

void ExampleSettingsPanel::Update() {
  ParticleManipulator* m = ParticleManager::GetGlobalManipulator(0);
  Camera* camera = Camera::main();
  RaycastHit hit;
  // A ray that hits nothing leaves the manipulator where it was. The camera is tested first
  // because the ray is built from it.
  if (m && m->transformSnapshot.transform && camera &&
      Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), hit,
                       particle_config::kPointerRayLength))
    m->transformSnapshot.transform->setPosition(hit.point);
}

void ExampleSettingsPanel::LateUpdate() {
  ParticleManager* manager = ParticleManager::Instance.get();
  if (!manager) return;
  const float x = static_cast<float>(Screen::width()) - 170.0f;
  if (ParticleManipulator* m = ParticleManager::GetGlobalManipulator(0)) {
    GUI::Label(Rect(x, 10, 160, 20), "Global manipulator");
    // Toggle and slider take the current value and return the new one, so the result is written
    // back on each pass.
    m->enabled = GUI::Toggle(Rect(x, 30, 160, 20), m->enabled, "enabled");
    if (GUI::Button(Rect(x, 55, 160, 24), fmt::format("type {}", m->type)))
      m->type = NextManipulatorType(m->type);
    m->strength = GUI::HorizontalSlider(Rect(x, 85, 120, 20), m->strength, 0.0f, 10.0f);
    GUI::Label(Rect(x + 125, 80, 40, 20), fmt::format("{:.1f}", m->strength));
  }
  const float y = 120.0f;
  GUI::Label(Rect(x, y, 160, 20), "Threads");
  if (GUI::Button(Rect(x, y + 20, 160, 24), fmt::format("thread mode {}", manager->threadMode)))
    ManagerSettingCycler::CycleThreadMode();
  if (GUI::Button(Rect(x, y + 48, 160, 24), fmt::format("skinned mode {}", manager->skinnedThreadMode)))
    ManagerSettingCycler::CycleSkinnedThreadMode();
  if (GUI::Button(Rect(x, y + 76, 160, 24), fmt::format("turbulence mode {}", manager->turbulenceThreadMode)))
    ManagerSettingCycler::CycleTurbulenceThreadMode();
}

void EventListenerReadout::Reflect(Fields& f) {
  Super::Reflect(f);
  f("secondSystem", secondSystem);
  f("thirdSystem", thirdSystem);
  f("readout", readout);
  f("burstLabel", burstLabel);
}

void EventListenerReadout::Start() {
  ParticleSimulator* s = system.get();
  ParticleManipulator* m = s ? ParticleManager::GetManipulator(0, *s) : nullptr;
  if (!m) return;
  // Handlers that do nothing: they switch the manipulator's events on.
  for (ParticleEvent* e :
       {&m->ParticleEntered, &m->ParticleExited, &m->ParticleBorn, &m->ParticleDied, &m->ParticleCollided})
    subscriptions_.push_back(e->Subscribe([](ParticleData&) {}));
}

void EventListenerReadout::Update() {
  ParticleSimulator* s = system.get();
  ParticleManipulator* m = s ? ParticleManager::GetManipulator(0, *s) : nullptr;
  if (!m) return;
  Camera* camera = Camera::main();
  if (camera && m->transformSnapshot.transform)
    m->transformSnapshot.transform->setPosition(
        camera->ScreenPointToRay(Input::mousePosition()).GetPoint(kDepth));
  timer_ += Time::deltaTime();
  if (timer_ >= kReadoutInterval) {
    // Reset to zero, not reduced by the interval, so the overshoot is dropped: frames of 0.1 s
    // refresh the text every third frame.
    timer_ = 0.0f;
    if (Text* t = readout.get()) t->setText(fmt::format("{} / {}", m->trackedParticles.size(), lastBurst));
  }
  if (Input::GetMouseButton(0)) Burst();
}

void EventListenerReadout::Burst() {
  ParticleSimulator* s = system.get();
  ParticleManipulator* m = s ? ParticleManager::GetManipulator(0, *s) : nullptr;
  if (!m) return;
  const std::vector<ParticleData> tracked = m->GetTrackedParticles();
  for (const ParticleData& d : tracked) {
    if (ParticleSimulator* second = secondSystem.get()) second->Emit(d.position, d.velocity, d.color);
    // Ten tracked particles give ten emissions in the second system and fifty here, each with its
    // own offset between -1 and 1 per axis.
    if (ParticleSimulator* third = thirdSystem.get())
      for (int k = 0; k < kScatterCopies; ++k)
        third->Emit(d.position,
                    d.velocity + Vector3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                                         Random::Range(-1.0f, 1.0f)),
                    d.color);
  }
  m->KillTrackedParticles();
  const int count = static_cast<int>(tracked.size());
  // Compared before lastBurst is overwritten. With lastBurst at 8, a burst of 12 shows the label,
  // a following 5 does not but lowers lastBurst to 5, and an empty one leaves it, so 9 shows the
  // label again.
  if (count > lastBurst) StartCoroutine(FadingLabelRoutine(count));
  if (count > 0) lastBurst = count;
}

Coroutine EventListenerReadout::FadingLabelRoutine(int count) {
  Text* label = burstLabel.get();
  ParticleSimulator* s = system.get();
  ParticleManipulator* m = s ? ParticleManager::GetManipulator(0, *s) : nullptr;
  Camera* camera = Camera::main();
  if (!label || !m || !camera) co_return;
  label->setText(std::to_string(count));
  // Read once, before the first wait: the label stays where the burst was, and neither the
  // manipulator pointer nor the camera is used after the coroutine has resumed.
  const Vector3 screen = camera->WorldToScreenPoint(m->transformSnapshot.position);
  if (auto* rect = label->GetComponent<RectTransform>())
    rect->anchoredPosition = Vector2(screen.x, screen.y + kLabelLift);
  Color c = label->color();
  c.a = 1.0f;
  // burstLabel is tested again after each wait because the text can be destroyed meanwhile. At 0.5
  // per second the fade from 1 takes about two seconds.
  while (c.a > 0.0f && burstLabel) {
    label->setColor(c);
    co_await NextFrame{};
    c.a -= kFadeRate * Time::deltaTime();
  }
  // The loop ends without drawing an alpha of zero or less, so the label is made fully transparent
  // here.
  if (burstLabel) label->setColor(Color(c.r, c.g, c.b, 0.0f));
}

void ExampleSceneSwitcher::Update() {
  if (Input::GetKeyDown(KeyCode::Return)) GUI::sink().LoadScene(GuiSink::kNextScene);
}

}  // namespace trackway
