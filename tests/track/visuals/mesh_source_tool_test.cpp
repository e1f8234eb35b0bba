/*
 * Tests a tool that turns its own sphere around the origin, makes it the mesh target of a particle
 * system and offers buttons to step through settings. Button presses are simulated by a GUI sink
 * that the fixture installs: a test arms a label, runs one frame, and the tool sees its matching
 * button as pressed while it draws. The results are read from the manipulator, its property and
 * the particle system. A second test covers the tool with no system assigned.
 */
#include "track/visuals/mesh_source_tool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "particles/manipulator_property.h"
#include "particles/particle_fixture.h"
#include "particles/particle_manager.h"
#include "particles/particle_manipulator.h"
#include "particles/particle_simulator.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/ui/immediate_gui.h"

namespace trackway::testing {
namespace {

// A screen that presses the button whose label starts with the armed text, once.
class PressOnce : public GuiSink {
 public:
  bool Button(const Rect&, std::string_view text) override {
    // The empty check is needed because an empty text is a prefix of any label and would press the
    // first button drawn.
    if (armed.empty() || text.substr(0, armed.size()) != armed) return false;
    // Disarming before returning keeps a second matching button, or the next drawing pass, from
    // being pressed too.
    armed.clear();
    return true;
  }
  std::string armed;
};

class MeshSourceToolTest : public ParticleFixture {
 protected:
  // The sink is a global setting of GUI, so the destructor takes it out again before the next
  // test. sink_ is ready here because member initialisers run before the constructor body.
  MeshSourceToolTest() { GUI::SetSink(sink_); }
  ~MeshSourceToolTest() override { GUI::SetSink(nullptr); }

  void Press(const char* label) {
    sink_->armed = label;
    RunFrames(1);
  }

  std::shared_ptr<PressOnce> sink_ = std::make_shared<PressOnce>();
};

TEST_F(MeshSourceToolTest, TheToolPullsItsSystemOntoItsSphereAndStepsTheMeshLevels) {
  GameObject* cam = Create("Camera");
  // The tag lets Camera::main() find this camera, which the pointer position below depends on.
  cam->setTag(Camera::kMainCameraTag);
  cam->AddComponent<Camera>();
  input().SetMousePosition(Vector3(100, 50, 0));
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) { p.particleCount = 8; });
  GameObject* go = Create("Tool");
  go->transform()->setPosition(Vector3(5, 0, 0));
  // The object stays inactive while its fields are set, so the tool finds its system and speed in
  // place when it becomes active.
  go->SetActive(false);
  auto* tool = go->AddComponent<MeshSourceTool>();
  tool->system = s;
  tool->rotationSpeed = 90.0f;
  go->SetActive(true);
  RunFrames(1);

  ParticleManipulator* m = tool->Manipulator();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->type, kManipulatorProperty);
  EXPECT_EQ(m->radius, 100.0f);
  EXPECT_EQ(m->strength, 20.0f);
  ManipulatorProperty* p = tool->Property();
  EXPECT_EQ(p->type, kPropertyMeshTarget);
  EXPECT_EQ(p->transition, kTransitionMoveTowards);
  EXPECT_EQ(p->meshTarget.sourceGameObject.get(), go);
  EXPECT_FALSE(go->GetComponent<Renderer>()->enabled());
  const int sphere = go->GetComponent<MeshFilter>()->sharedMesh()->vertexCount();
  EXPECT_EQ(p->meshTarget.vertexCount(), sphere);
  // A turn around the origin keeps the distance of 5 while x drops below 5; turning on the spot
  // would leave x unchanged.
  EXPECT_NEAR(go->transform()->position().magnitude(), 5.0f, 1e-3f);  // turning around the origin
  EXPECT_LT(go->transform()->position().x, 5.0f);
  // The expected point is worked out as a ray through the mouse position followed to kDepth, and
  // the system must have moved there.
  const Vector3 onPointer =
      Camera::main()->ScreenPointToRay(Input::mousePosition()).GetPoint(MeshSourceTool::kDepth);
  EXPECT_NEAR(Vector3::Distance(s->transform()->position(), onPointer), 0.0f, 1e-3f);

  Press("transition");
  EXPECT_EQ(p->transition, kTransitionLerp);
  Press("turbulence type");
  EXPECT_EQ(s->turbulenceType, kTurbulenceSimplex);
  // Levels 1 to 3 split every triangle into four; the step after level 3 rebuilds the one-subdivision sphere.
  int previous = sphere;
  for (int level = 1; level <= 3; ++level) {
    Press("mesh level");
    EXPECT_EQ(tool->meshLevel, level);
    EXPECT_GT(p->meshTarget.vertexCount(), previous);
    previous = p->meshTarget.vertexCount();
  }
  Press("mesh level");
  EXPECT_EQ(tool->meshLevel, 0);
  // Returning to exactly the first vertex count shows that the step after level 3 starts afresh
  // instead of splitting further.
  EXPECT_EQ(p->meshTarget.vertexCount(), sphere);
}

TEST_F(MeshSourceToolTest, WithoutASystemTheToolBuildsItsSphereAndLogs) {
  auto* tool = Create("Tool")->AddComponent<MeshSourceTool>();
  // The second frame also takes the tool through an ordinary update with no system.
  RunFrames(2);
  EXPECT_EQ(tool->Manipulator(), nullptr);
  EXPECT_NE(tool->GetComponent<MeshFilter>(), nullptr);
  EXPECT_TRUE(log().Contains(MeshSourceTool::kNoSystemMessage));
}

}  // namespace
}  // namespace trackway::testing
