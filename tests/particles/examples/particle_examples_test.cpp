/*
 * Runs the example emitter, GUI and overlay components inside the particle fixture and checks what
 * they leave behind on the simulator, the emitter's transform and a recording GUI sink. Each test
 * builds its objects, steps frames and then reads public state. The sink is installed globally
 * through GUI::SetSink, so the fixture takes it out again when a test ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "particles/examples/particle_example_emitters.h"
#include "particles/examples/particle_example_movers.h"
#include "particles/examples/particle_example_panels.h"
#include "particles/particle_fixture.h"
#include "platform/core/system_info.h"
#include "platform/render/screen.h"
#include "platform/ui/immediate_gui.h"

namespace trackway::testing {
namespace {

// A screen that presses every button once and records scene switches.
class PressingSink : public GuiSink {
 public:
  bool Button(const Rect&, std::string_view text) override {
    labels.emplace_back(text);
    return press;
  }
  void LoadScene(int scene) override { scenes.push_back(scene); }
  bool press = false;
  std::vector<std::string> labels;
  std::vector<int> scenes;
};

class ParticleExamplesTest : public ParticleFixture {
 protected:
  // Runs even when an ASSERT leaves the test body early, so no sink carries over to the next test.
  ~ParticleExamplesTest() override { GUI::SetSink(nullptr); }
};

TEST_F(ParticleExamplesTest, ARingBurstTurnsItsEmitterByAFullCircleOverItsCount) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 30;
    p.lifetime = 5.0f;
    p.emit = false;
  });
  // The object stays inactive while the component is added and configured, so delay and end action
  // are in place before it first runs.
  s->gameObject()->SetActive(false);
  auto* ring = s->gameObject()->AddComponent<RingBurstEmitter>();
  ring->particleDelay = 0.1f;
  ring->endAction = RingBurstEmitter::kEndNothing;
  s->gameObject()->SetActive(true);
  WaitReady(*s);
  // Particles may already have gone out during WaitReady, so the test compares with this count and
  // not with zero.
  const int before = ring->emitted;
  RunFrames(3);  // one particle per 0.1 s of the framework's clock
  ASSERT_GT(ring->emitted, before);
  // 30 particles share 360 degrees, so each adds 12: after 3 particles the emitter stands at 36.
  EXPECT_NEAR(s->transform()->rotation().eulerAngles().z, 12.0f * ring->emitted, 1e-2f);
  EXPECT_EQ(s->particleCount, 30);
  // 30 particles at 0.1 s each need about 3 s, so 4 s covers the whole burst, and a count of
  // exactly 30 shows that it stopped.
  RunSeconds(4.0f);
  EXPECT_EQ(ring->emitted, 30);
  // A full turn may read as 0 or as nearly 360, so the two are compared as angles.
  EXPECT_NEAR(Mathf::DeltaAngle(s->transform()->rotation().eulerAngles().z, 0.0f), 0.0f, 1e-2f);
}

TEST_F(ParticleExamplesTest, TheSnapshotButtonLoadsTheNextSnapshotAndTheOverlaySwitchesScenes) {
  auto sink = std::make_shared<PressingSink>();
  GUI::SetSink(sink);
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 4;
    p.lifetime = 5.0f;
  });
  WaitReady(*s);
  for (const char* name : {"first", "second"}) {
    s->SaveSnapshot(name);
    RunFrames(3);
  }
  ASSERT_EQ(s->snapshots.size(), 2u);
  GameObject* overlayObject = Create("Overlay");
  auto* overlay = overlayObject->AddComponent<ExampleOverlay>();
  auto* gui = s->gameObject()->AddComponent<ExampleGui>();
  RunFrames(3);
  EXPECT_EQ(sink->labels.back(), "first");
  sink->press = true;
  RunFrames(1);
  // Left on, each later Button call would count as another press.
  sink->press = false;
  EXPECT_EQ(s->snapshotIndex, 1);
  EXPECT_EQ(gui->ButtonLabel(), "second");
  EXPECT_NE(overlay->statistics.find("System: 4 transform"), std::string::npos) << overlay->statistics;
  EXPECT_NE(overlay->header.find(particle_config::kOverlayHeader), std::string::npos);
  input().SetKey(KeyCode::Return, true);
  RunFrames(1);
  EXPECT_EQ(sink->scenes, std::vector<int>{GuiSink::kNextScene});
  // Types 1, 2, 3 and 6 form a cycle; 4 lies outside it and stays as it is.
  for (const auto& [from, to] : std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 6}, {6, 1}, {4, 4}})
    EXPECT_EQ(ExampleSettingsPanel::NextManipulatorType(from), to);
}

TEST_F(ParticleExamplesTest, TheOverlayWritesTheMachinesDeviceLineWithItsHeader) {
  Screen::SetResolution(800, 600);
  auto* overlay = Create("Overlay")->AddComponent<ExampleOverlay>();
  // One frame short of the start count the line must still be empty.
  RunFrames(ExampleOverlay::kStartFrames - 1);
  EXPECT_TRUE(overlay->deviceLine.empty());
  RunFrames(1);
  EXPECT_FALSE(overlay->header.empty());
  EXPECT_EQ(overlay->deviceLine, ExampleOverlay::DeviceLine());
  for (const std::string& part : {SystemInfo::deviceModel(), SystemInfo::processorType(),
                                  std::to_string(SystemInfo::processorCount()) + " processors",
                                  std::to_string(SystemInfo::systemMemorySize()) + " MB",
                                  std::string("800 x 600"), SystemInfo::operatingSystem()})
    EXPECT_NE(overlay->deviceLine.find(part), std::string::npos) << part << " in " << overlay->deviceLine;
}

}  // namespace
}  // namespace trackway::testing
