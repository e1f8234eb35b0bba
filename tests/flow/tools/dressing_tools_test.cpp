/*
 * Tests four scene tools: a placer that puts copies of prefabs where a ray hits, the input
 * component that drives it while P is held, a component with endless tweens, and one that sends
 * messages. The placer tests share a ground box and take their hits from rays cast down onto it,
 * then count the children of the container that appears under the hit object. The later tests
 * build or load their own scenes on a bare fixture. Components that act at their start are filled
 * in first, and a frame is run afterwards. Within a test the counts add up, so a later check
 * depends on the placements or messages before it.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "flow/flow_config.h"
#include "flow/tools/click_object_placer.h"
#include "flow/tools/click_placement_input.h"
#include "flow/tools/material_tween_animator.h"
#include "flow/tools/message_send_tool.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/tween/tween_manager.h"
#include "support/game_fixture.h"
#include "support/scene_text.h"

namespace trackway::testing {
namespace {

// A ground box (top at y 0) and a rock to place, with the placer on a tool object.
class PlacerTest : public GameFixture {
 protected:
  void SetUp() override {
    auto err = LoadSceneText(SceneText(R"([
      {"id": 1, "name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
      {"id": 2, "name": "Rock"},
      {"id": 3, "name": "Tool", "components": [{"type": "ClickObjectPlacer", "Prefabs": [{"ref": 2}]}]}])")
                                 .Text());
    ASSERT_FALSE(err) << *err;
    RunFrames(1);
  }
  // Looked up by name on each call, so the tool object must keep the name "Tool".
  ClickObjectPlacer* placer() { return GameObject::Find("Tool")->GetComponent<ClickObjectPlacer>(); }
  Transform* ground() { return GameObject::Find("Ground")->transform(); }
  // The ray starts 5 units above the given point and goes down, so it returns the highest collider
  // below that height. A miss fails the test but still returns the unfilled hit, as the
  // expectation does not stop the function.
  RaycastHit GroundHit(const Vector3& at = Vector3::zero()) {
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(at + Vector3(0.0f, 5.0f, 0.0f), Vector3::down(), hit));
    return hit;
  }
  // Looks for the container by name under the given object. Before the first placement there is
  // none, and the result is an empty list rather than a null access.
  std::vector<Transform*> Placed(Transform* on) {
    Transform* group = on->Find(flow_config::kPlacerGroupName);
    return group ? group->children() : std::vector<Transform*>{};
  }
};

TEST_F(PlacerTest, SettersClampTheirSettings) {
  ClickObjectPlacer* p = placer();
  struct CountCase {
    int in, out;
  };
  // The count is held within 1 to 100: 0 and -3 both become 1, 500 becomes 100, and 7 passes
  // unchanged.
  for (const CountCase& c : {CountCase{0, 1}, CountCase{500, 100}, CountCase{7, 7}, CountCase{-3, 1}}) {
    p->SetCount(c.in);
    EXPECT_EQ(p->count(), c.out) << c.in;
  }
  // Member function pointers let one table drive four setters, each paired with the getter that
  // reads its value back.
  struct FloatCase {
    void (ClickObjectPlacer::*set)(float);
    float (ClickObjectPlacer::*get)() const;
    float in, out;
  };
  const FloatCase floats[] = {
      {&ClickObjectPlacer::SetInterval, &ClickObjectPlacer::interval, 0.05f, 0.1f},
      {&ClickObjectPlacer::SetInterval, &ClickObjectPlacer::interval, 2.0f, 1.0f},
      {&ClickObjectPlacer::SetBrushSize, &ClickObjectPlacer::brushSize, 0.0f, 0.1f},
      {&ClickObjectPlacer::SetBrushSize, &ClickObjectPlacer::brushSize, 250.0f, 250.0f},
      {&ClickObjectPlacer::SetSurfaceAlign, &ClickObjectPlacer::surfaceAlign, -5.0f, 0.0f},
      {&ClickObjectPlacer::SetSurfaceAlign, &ClickObjectPlacer::surfaceAlign, 150.0f, 100.0f},
      {&ClickObjectPlacer::SetSlopeLimit, &ClickObjectPlacer::slopeLimit, 200.0f, 180.0f},
      {&ClickObjectPlacer::SetSlopeLimit, &ClickObjectPlacer::slopeLimit, -1.0f, 0.0f},
  };
  for (const FloatCase& c : floats) {
    (p->*c.set)(c.in);
    EXPECT_EQ((p->*c.get)(), c.out) << c.in;
  }
  // Only the lower bound of 0.01 acts here: 0 and -1 are raised to it, while 2 and 3 stay. The
  // entries are minimum and maximum for x and z, then minimum and maximum for y, as the brush test
  // below shows.
  p->SetScaleRange({0.0f, 2.0f, -1.0f, 3.0f});
  EXPECT_EQ(p->scaleRange(), (std::array<float, 4>{0.01f, 2.0f, 0.01f, 3.0f}));
}

TEST_F(PlacerTest, TheSlopeFilterMeasuresTheNormalAgainstUpOrTheCustomUp) {
  const Vector3 up = Vector3::up();
  const Vector3 steep = Vector3(1.0f, 1.0f, 0.0f).normalized();  // 45 degrees
  struct Case {
    bool use, invert, customUp;
    float limit;
    Vector3 normal;
    bool accepted;
  };
  // With the limit switched off the angle does not count: 45 degrees passes a limit of 30. The
  // extremes still reject, 0 in the normal sense and 180 in the inverted one. With it switched on,
  // 45 degrees fails a limit of 30 and passes once inverted. The last row measures from the custom
  // up: right against right is 0 degrees, but against the world's up it would be 90 and fail.
  const Case cases[] = {
      {false, false, false, 30, steep, true},
      {false, false, false, 0, up, false},
      {false, true, false, 179, up, true},
      {false, true, false, 180, steep, false},
      {true, false, false, 30, up, true},
      {true, false, false, 30, steep, false},
      {true, true, false, 30, steep, true},
      {true, true, false, 30, up, false},
      {true, false, true, 30, Vector3::right(), true},
  };
  ClickObjectPlacer* p = placer();
  for (const Case& c : cases) {
    p->UseSlopeLimit = c.use;
    p->InvertSlope = c.invert;
    p->UseCustomUp = c.customUp;
    p->CustomUp = Vector3::right();
    p->SetSlopeLimit(c.limit);
    EXPECT_EQ(p->AcceptsSlope(c.normal), c.accepted)
        << c.use << c.invert << c.customUp << " " << c.limit << " " << c.normal.x;
  }
}

TEST_F(PlacerTest, CopiesGoIntoOneContainerPerHitObject) {
  ClickObjectPlacer* p = placer();
  p->Lift = 50.0f;  // half a unit
  p->PlaceOne(GroundHit(Vector3(1.0f, 0.0f, 2.0f)));
  p->PlaceOne(GroundHit(Vector3(-3.0f, 0.0f, 0.0f)));
  ASSERT_EQ(Placed(ground()).size(), 2u);
  // Counts the containers themselves, since two placements that each made their own would not show
  // in the number of copies alone.
  int groups = 0;
  for (Transform* child : ground()->children())
    groups += child->gameObject()->name() == flow_config::kPlacerGroupName;
  EXPECT_EQ(groups, 1);
  const Vector3 first = Placed(ground())[0]->position();
  EXPECT_NEAR(first.x, 1.0f, 1e-4f);
  EXPECT_NEAR(first.y, 0.5f, 1e-4f);
  EXPECT_NEAR(first.z, 2.0f, 1e-4f);
  // Standing on the normal: the copy's up is the surface's.
  EXPECT_NEAR(Vector3::Angle(Placed(ground())[0]->up(), Vector3::up()), 0.0f, 0.01f);

  // Another object that already holds a container gets the copies in that one.
  GameObject* crate = Create("Crate");
  crate->AddComponent<BoxCollider>();
  crate->transform()->setPosition(Vector3(20.0f, 0.5f, 0.0f));
  // This container is made by hand and is recognised by its name and its place under the crate.
  // The crate must end with one child, which proves that no second container was added beside it.
  GameObject* own = Create(flow_config::kPlacerGroupName);
  own->transform()->SetParent(crate->transform());
  p->PlaceOne(GroundHit(Vector3(20.0f, 0.0f, 0.0f)));
  EXPECT_EQ(own->transform()->childCount(), 1);
  EXPECT_EQ(crate->transform()->childCount(), 1);
  EXPECT_EQ(Placed(ground()).size(), 2u);
}

TEST_F(PlacerTest, ABrushPlacementScattersAtMostCountCopiesThatPassTheFilter) {
  ClickObjectPlacer* p = placer();
  p->SetCount(7);
  p->SetBrushSize(10.0f);  // radius 7.5
  p->SetScaleRange({0.4f, 1.4f, 0.5f, 1.5f});
  p->PlaceAtHit(GroundHit());
  const auto copies = Placed(ground());
  EXPECT_EQ(copies.size(), 7u);
  for (Transform* c : copies) {
    // Copies may land beyond the radius, up to one and a half times it: 7.5 * 1.5 = 11.25 units
    // from the hit, measured in the ground plane.
    EXPECT_LE(Vector3(c->position().x, 0.0f, c->position().z).magnitude(), 7.5f * 1.5f);
    EXPECT_NEAR(c->position().y, 0.0f, 1e-4f);
    const Vector3 s = c->localScale();
    // One value is used for both x and z, so a copy keeps its round footprint while y varies in a
    // range of its own.
    EXPECT_EQ(s.x, s.z);
    EXPECT_TRUE(s.x >= 0.4f && s.x <= 1.4f && s.y >= 0.5f && s.y <= 1.5f);
  }
  // A filter that rejects every spot places nothing and leaves the earlier copies.
  p->UseSlopeLimit = true;
  // The ground's normal is exactly up, an angle of 0, and a limit of 0 still rejects it. That
  // makes this the setting under which no spot on the ground can pass.
  p->SetSlopeLimit(0.0f);
  p->PlaceAtHit(GroundHit());
  EXPECT_EQ(Placed(ground()).size(), 7u);
}

TEST_F(PlacerTest, EmptyPrefabSlotsAreReportedAtStartAndPlaceNothing) {
  GameObject* tool = Create("Input");
  auto* input = tool->AddComponent<ClickPlacementInput>();
  // The slots are filled before the first frame because the check for empty ones runs at the
  // start. Two null slots give two errors, one for each.
  input->Prefabs = {GameObject::Find("Rock"), nullptr, nullptr};
  log().Clear();
  RunFrames(1);
  EXPECT_EQ(log().Count(LogType::Error, "prefab slot"), 2);
  // The test adds no placer itself: the input component brings one onto the same object and sets
  // its count and brush scale.
  ClickObjectPlacer* p = tool->GetComponent<ClickObjectPlacer>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->count(), ClickPlacementInput::kCount);
  EXPECT_EQ(p->BrushScale, ClickPlacementInput::kBrushScale);
  // Picks that land on an empty slot place nothing; the others place a copy.
  p->Prefabs = input->Prefabs;
  // If the three slots are picked evenly, about 10 of 30 calls place a copy. The chance of none is
  // (2/3)^30, about 5 in a million, so the loose bounds below hardly ever fail by luck.
  for (int i = 0; i < 30; ++i) p->PlaceOne(GroundHit());
  const size_t placed = Placed(ground()).size();
  EXPECT_GT(placed, 0u);
  EXPECT_LT(placed, 30u);
}

TEST_F(PlacerTest, HoldingTheKeyPlacesUnderTheMouseEveryInterval) {
  GameObject* cam = Create("Camera");
  cam->setTag(flow_config::kMainCameraTag);
  cam->AddComponent<Camera>();
  // The camera looks straight down from above the origin, so the ray through the middle of the
  // screen meets the ground at about x 0, z 0. The bound on x at the end relies on this.
  cam->transform()->SetPositionAndRotation(Vector3(0.0f, 20.0f, 0.0f), Quaternion::Euler(90.0f, 0.0f, 0.0f));
  GameObject* tool = Create("Input");
  tool->AddComponent<ClickPlacementInput>()->Prefabs = {GameObject::Find("Rock")};
  input().SetMousePosition(Vector3(Screen::width() * 0.5f, Screen::height() * 0.5f, 0.0f));
  RunFrames(3);
  EXPECT_TRUE(Placed(ground()).empty());
  // Held for 0.3 s: a placement at once and one after the 0.2 s interval.
  input().SetKey(KeyCode::P, true);
  RunSeconds(0.3f);
  // Each placement makes kCount copies. The third would come at 0.4 s, after the key is released
  // at 0.3 s.
  EXPECT_EQ(Placed(ground()).size(), 2u * ClickPlacementInput::kCount);
  input().SetKey(KeyCode::P, false);
  RunSeconds(0.5f);
  EXPECT_EQ(Placed(ground()).size(), 2u * ClickPlacementInput::kCount);
  for (Transform* c : Placed(ground())) EXPECT_LE(std::abs(c->position().x), 7.5f * 1.5f);
}

// The tween test's component with a first target, a second one and a third that carries a material.
class ToolSceneTest : public GameFixture {
 protected:
  // Called by the tween test alone rather than from SetUp, because the other tests of this fixture
  // use different objects.
  void LoadTweenScene() {
    auto err = LoadSceneText(SceneText(R"([
      {"id": 1, "name": "Mover"},
      {"id": 2, "name": "Swinger"},
      {"id": 3, "name": "Sequenced", "components": [{"type": "MeshRenderer", "materials": [{"resource": "flow/craft"}]}]},
      {"id": 4, "name": "Tweens", "components": [{"type": "MaterialTweenAnimator", "Target": {"ref": 1, "type": "Transform"},
        "Targets": [{"ref": 2, "type": "Transform"}, {"ref": 3, "type": "Transform"}]}]}])")
                                 .Text());
    ASSERT_FALSE(err) << *err;
  }
  Transform* Find(const char* name) { return GameObject::Find(name)->transform(); }
  MaterialTweenAnimator* tweens() { return Object::FindObjectOfType<MaterialTweenAnimator>(); }
  float Alpha() { return GameObject::Find("Sequenced")->GetComponent<Renderer>()->material()->color().a; }
};

// Compares axis by axis, so the tolerance applies to each coordinate and not to the distance
// between the points.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 0.02f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(ToolSceneTest, TheTweenToolsEndlessTweensSwingBackAndForth) {
  LoadTweenScene();
  const float alpha0 = 1.0f;
  // One loop lasts 3 s, and the checks fall at 1.5, 3, 4 and 6 s of total time: half way, the far
  // end, a point on the way back, and the start again.
  RunSeconds(1.5f);
  // Half way through the first loop: the in-out ease is at half, the linear fields too.
  ExpectNear(Find("Swinger")->position(), Vector3(0.0f, 3.0f, 0.0f));
  EXPECT_NEAR(tweens()->TweenedValue, MaterialTweenAnimator::kEndValue * 0.5f, 0.05f);
  const std::string end = flow_config::kTweenTestEndText;
  // Text grows by characters, and at half time it shows the first half of them, rounded down for
  // an odd length.
  EXPECT_EQ(tweens()->TweenedText, end.substr(0, end.size() / 2));
  // The sequence has run for 1.5 s but its alpha is still full: the fade inserted into it acts
  // only in the second half of the loop.
  EXPECT_NEAR(Alpha(), alpha0, 1e-3f);
  RunSeconds(1.5f);
  // The end of the first loop: relative moves and turns arrived, the colour insert faded out.
  ExpectNear(Find("Swinger")->position(), Vector3(0.0f, 6.0f, 0.0f));
  // The turn of 1024 degrees is two full turns and 304 degrees. Euler angles read back do not keep
  // the full turns, so the shortest difference is compared instead of the raw numbers.
  EXPECT_NEAR(Mathf::DeltaAngle(Find("Swinger")->eulerAngles().y, 1024.0f), 0.0f, 0.5f);
  EXPECT_NEAR(tweens()->TweenedValue, MaterialTweenAnimator::kEndValue, 0.05f);
  EXPECT_EQ(tweens()->TweenedText, end);
  EXPECT_EQ(tweens()->TextLabel(), flow_config::kTweenTestTextLabel + end);
  EXPECT_NEAR(Alpha(), 0.0f, 1e-3f);
  ExpectNear(Find("Sequenced")->position(), Vector3(0.0f, 6.0f, 0.0f));
  ASSERT_TRUE(tweens()->sequence());
  // The duration is that of a single loop, so the inserted fade does not make the sequence longer
  // than its 3 s move.
  EXPECT_FLOAT_EQ(tweens()->sequence()->duration(), 3.0f);
  RunSeconds(1.0f);
  ExpectNear(Find("Mover")->position(), Vector3(-3.0f, 6.0f, 0.0f));
  RunSeconds(2.0f);
  // The yoyo came back; endless loops never complete, so their completion never runs.
  ExpectNear(Find("Swinger")->position(), Vector3::zero());
  EXPECT_NEAR(tweens()->TweenedValue, 0.0f, 0.05f);
  EXPECT_NEAR(Alpha(), alpha0, 1e-3f);
  ExpectNear(Find("Sequenced")->position(), Vector3::zero());
  EXPECT_FALSE(log().Contains(flow_config::kTweenTestCompleteLine));
  // A reverse search limited to position 0 tests whether the label starts with this text. The
  // number after it is left unchecked.
  EXPECT_EQ(tweens()->ValueLabel().rfind(flow_config::kTweenTestValueLabel, 0), 0u);
}

// Records the messages that reach its object.
class MessageProbe : public MonoBehaviour {
  TRACKWAY_COMPONENT(MessageProbe, MonoBehaviour)
 public:
  std::vector<std::pair<std::string, std::any>> received;
  // Takes each message whatever its name and stores it in order of arrival, so the index in the
  // list tells which one came first.
  bool OnMessage(const std::string& name, const std::any& arg) override {
    received.emplace_back(name, arg);
    return true;
  }
};

TEST_F(ToolSceneTest, TheMessageToolsMessagesReachTheirReceiverAndAMissingOneIsAnError) {
  RegisterComponent<MessageProbe>();
  GameObject* withReceiver = Create("WithReceiver");
  withReceiver->AddComponent<SendMessageTest>();
  auto* probe = withReceiver->AddComponent<MessageProbe>();
  GameObject* alone = Create("Alone");
  alone->AddComponent<SendMessageTest>();
  log().Clear();
  // The first frame makes both tools send their start message. The probe receives one without an
  // argument, and the object without a probe causes the single error.
  RunFrames(1);
  ASSERT_EQ(probe->received.size(), 1u);
  EXPECT_EQ(probe->received[0].first, flow_config::kMessageTestStart);
  EXPECT_FALSE(probe->received[0].second.has_value());
  EXPECT_EQ(log().Count(LogType::Error, flow_config::kMessageTestStart), 1);

  // The result tells whether a receiver took the message: true here, and false below for the
  // object that has none.
  EXPECT_TRUE(withReceiver->GetComponent<SendMessageTest>()->SendNumber());
  EXPECT_TRUE(withReceiver->GetComponent<SendMessageTest>()->SendText());
  ASSERT_EQ(probe->received.size(), 3u);
  EXPECT_EQ(probe->received[1].first, flow_config::kMessageTestNumber);
  // The cast throws unless the stored type is exactly int, so this checks the argument's type
  // along with its value. The same holds for the std::string below, which carries both words in
  // one argument.
  EXPECT_EQ(std::any_cast<int>(probe->received[1].second), flow_config::kMessageTestNumberValue);
  EXPECT_EQ(probe->received[2].first, flow_config::kMessageTestText);
  EXPECT_EQ(std::any_cast<std::string>(probe->received[2].second), "first|second");

  EXPECT_FALSE(alone->GetComponent<SendMessageTest>()->SendNumber());
  EXPECT_FALSE(alone->GetComponent<SendMessageTest>()->SendText());
  EXPECT_EQ(log().Count(LogType::Error, flow_config::kMessageTestNumber), 1);
  EXPECT_EQ(log().Count(LogType::Error, flow_config::kMessageTestText), 1);
}

TEST_F(ToolSceneTest, TheToolScenesLoadAndRun) {
  LoadScene("tool_placer");
  RunFrames(2);
  auto* placer = Object::FindObjectOfType<ClickObjectPlacer>();
  ASSERT_NE(placer, nullptr);
  EXPECT_EQ(placer->count(), ClickPlacementInput::kCount);
  // An empty prefab slot would be logged as an error at the start, so this also shows that the
  // scene's slots are filled.
  EXPECT_EQ(log().Count(LogType::Error), 0);

  // Cleared so that the counts below cover the second scene alone.
  log().Clear();
  LoadScene("tool_tween");
  RunSeconds(1.0f);
  EXPECT_NE(GameObject::Find("Swinger")->transform()->position(), Vector3(4.0f, 0.0f, 0.0f));
  // The message tool's object has no receiver for its start message: that is the one error.
  EXPECT_EQ(log().Count(LogType::Error), 1);
  // Together with the total of one above, this pins down which error it is: any other would raise
  // the total.
  EXPECT_EQ(log().Count(LogType::Error, flow_config::kMessageTestStart), 1);
}

}  // namespace
}  // namespace trackway::testing
