// The mouse messages the engine sends to the object whose collider is under the pointer.
#include "platform/input/pointer_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/primitive_colliders.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "probe.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

class PointerMessagesTest : public SceneFixture {
 protected:
  PointerMessagesTest() : SceneFixture(kTestContent) {
    GameObject* cam = Create("Camera");
    cam->setTag(Camera::kMainCameraTag);
    cam->AddComponent<Camera>();
    cam->transform()->setPosition(Vector3(0, 0, -10));
    Journal().clear();
  }
  GameObject* Target(const char* label, Vector3 at) {
    GameObject* go = Create(label);
    go->transform()->setPosition(at);
    go->AddComponent<SphereCollider>();
    go->AddComponent<Probe>()->Label = label;
    return go;
  }
  void Point(float xShare) {
    input().SetMousePosition(Vector3(Screen::width() * xShare, Screen::height() * 0.5f, 0));
  }
  // The mouse messages journalled since the last call.
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const std::string& line : Journal())
      if (line.find("message OnMouse") != std::string::npos) out.push_back(line);
    Journal().clear();
    return out;
  }
};

TEST_F(PointerMessagesTest, EnterDownDragUpAndExitReachTheObjectsUnderThePointer) {
  Target("a", Vector3::zero());
  GameObject* b = Target("b", Vector3(4, 0, 0));
  Point(0.0f);
  RunFrames(1);
  EXPECT_TRUE(Messages().empty());

  Point(0.5f);
  RunFrames(2);  // one enter, however long the pointer stays
  EXPECT_EQ(Messages(), (std::vector<std::string>{"a message OnMouseEnter"}));

  input().SetMouseButton(0, true);
  RunFrames(1);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"a message OnMouseDown"}));
  Point(0.0f);  // dragged off the object: the drag stays with the pressed object
  RunFrames(2);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"a message OnMouseExit", "a message OnMouseDrag",
                                                  "a message OnMouseDrag"}));
  input().SetMouseButton(0, false);
  RunFrames(1);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"a message OnMouseUp"}));

  // A press on nothing sends nothing; a destroyed hovered object is simply forgotten.
  input().SetMouseButton(0, true);
  RunFrames(1);
  input().SetMouseButton(0, false);
  EXPECT_TRUE(Messages().empty());
  const Vector3 onB = Camera::main()->WorldToScreenPoint(b->transform()->position());
  input().SetMousePosition(Vector3(onB.x, onB.y, 0));
  RunFrames(1);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"b message OnMouseEnter"}));
  Object::Destroy(b);
  RunFrames(2);
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
}  // namespace trackway::testing
