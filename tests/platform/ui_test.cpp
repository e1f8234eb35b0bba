/*
 * Drives the UI components from outside: scenes written as JSON text are loaded, input is set by
 * hand, frames are run, and the results are read back from the components. Fonts, sprites and
 * textures come from one temporary content folder that the first test to run writes and the later
 * ones reuse. Bound UI events end in CallReceiver, which keeps a list of what it was sent, so a
 * test can compare both the arguments and their order. Input set by a test reaches the event
 * system when a frame is run, hence the RunFrames calls between setting and checking.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/screen.h"
#include "support/scene_fixture.h"
#include "support/test_folders.h"

namespace trackway::testing {
namespace {

// Content with fonts, sprites and textures, good and bad.
const std::string& UiContent() {
  // Both statics are set up on the first call and live until the process ends, so the files are
  // written once. The folder has to be declared before the flag, since the flag's initialiser
  // writes into it.
  static TempDir dir;
  static const bool written = [] {
    for (const char* sub : {"fonts", "sprites", "textures"})
      std::filesystem::create_directories(dir.path() + "/resources/" + sub);
    // A real picture, 64 x 64 pixels, which the size checks below rely on.
    std::filesystem::copy_file(GameContentDir() + "/resources/l10n/fonts/latin_atlas.png",
                               dir.file("resources/textures/atlas.png"));
    // This file exists but cannot be decoded, which is a different failure from a missing one. The
    // stream is a temporary, so it is flushed and closed at the end of the statement, before
    // anything loads the file.
    std::ofstream(dir.file("resources/textures/fake.png")) << "not a picture";
    std::ofstream(dir.file("resources/fonts/plain.font.json"))
        << R"({"fontSize": 24, "texture": "textures/atlas"})";
    // Names a texture that is never written here.
    std::ofstream(dir.file("resources/fonts/no_texture.font.json"))
        << R"({"fontSize": 24, "texture": "textures/gone"})";
    std::ofstream(dir.file("resources/fonts/fake_texture.font.json"))
        << R"({"fontSize": 24, "texture": "textures/fake"})";
    // The JSON stops after the colon, so parsing itself fails and no texture is looked up.
    std::ofstream(dir.file("resources/fonts/broken.font.json")) << R"({"fontSize": )";
    // The rect is smaller than the 64 x 64 atlas, so a test can tell the sprite's size from the
    // texture's.
    std::ofstream(dir.file("resources/sprites/icon.sprite.json"))
        << R"({"texture": "textures/atlas", "rect": [0, 0, 32, 16], "pivot": [0, 1]})";
    return true;
  }();
  (void)written;
  return dir.path();
}

// Records the operations that UI events call on it.
class CallReceiver : public MonoBehaviour {
  TRACKWAY_COMPONENT(CallReceiver, MonoBehaviour)

 public:
  // One entry per accepted call, in the order the calls came. Tests clear it themselves when they
  // want a fresh start.
  std::vector<std::string> calls;

  // Returning false tells the caller that there is no such operation; the button test expects an
  // error line from that. The pointer form of any_cast gives null on a type mismatch instead of
  // throwing, and it matches the exact type only, so an empty argument and one of an unlisted type
  // such as double are both noted as "none".
  bool OnMessage(const std::string& name, const std::any& arg) override {
    if (name != "Note") return false;
    if (const int* i = std::any_cast<int>(&arg))
      calls.push_back("int " + std::to_string(*i));
    else if (const bool* b = std::any_cast<bool>(&arg))
      calls.push_back(*b ? "bool true" : "bool false");
    else if (const float* f = std::any_cast<float>(&arg))
      calls.push_back("float " + std::to_string(*f));
    else
      calls.push_back("none");
    return true;
  }
};

class UiTest : public SceneFixture {
 protected:
  // Registration happens in the constructor, so the type name is known before a test body loads
  // scene data that mentions CallReceiver.
  UiTest() : SceneFixture(UiContent()) { RegisterComponent<CallReceiver>(); }

  // Gives null both when the object is missing and when it lacks the component, so one ASSERT_TRUE
  // at the caller covers the two cases.
  template <class T>
  T* Get(const char* objectName) {
    GameObject* go = GameObject::Find(objectName);
    return go ? go->GetComponent<T>() : nullptr;
  }
};

// One scene with values in and out of range, read back component by component. References may
// point forward: the button with id 4 names the receiver with id 6, which comes later in the text.
TEST_F(UiTest, SceneDataPlacesEveryUiComponent) {
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 2},
                                               {"type": "RectTransform"}]},
    {"id": 2, "name": "Title", "parent": 1, "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "anchoredPosition": [0, -40],
       "sizeDelta": [-20, 60], "pivot": [0.5, 1]},
      {"type": "Text", "text": "Hello", "font": {"resource": "fonts/plain"}, "fontSize": 30, "color": "#FF000080",
       "raycastTarget": false}]},
    {"id": 3, "name": "Icon", "parent": 1, "components": [
      {"type": "Image", "sprite": {"resource": "sprites/icon"}, "imageType": 3, "fillAmount": 7, "enabled": false}]},
    {"id": 4, "name": "Go", "parent": 1, "components": [{"type": "Button", "interactable": false,
       "onClick": [{"target": {"ref": 6, "type": "CallReceiver"}, "method": "Note", "mode": 3, "intArgument": 5}]}]},
    {"id": 5, "name": "Bar", "parent": 1, "components": [{"type": "Scrollbar", "value": 0.25, "size": 3,
       "numberOfSteps": 5}]},
    {"id": 6, "name": "Events", "components": [{"type": "EventSystem", "firstSelectedGameObject": {"ref": 4}},
                                               {"type": "CallReceiver"}]},
    {"id": 7, "name": "Sign", "components": [{"type": "TextMesh", "text": "3D", "fontSize": 40,
       "font": {"resource": "fonts/plain"}, "color": [0, 1, 0]}]}]})");
  ASSERT_FALSE(err) << *err;
  // Set before any layout is read, since the canvas size and the rectangles below are worked out
  // from the screen size.
  Screen::SetResolution(800, 600);

  auto* canvas = Get<Canvas>("Canvas");
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->sortingOrder, 2);
  EXPECT_EQ(canvas->pixelSize(), Vector2(800, 600)) << "a screen-space canvas covers the screen";
  auto* title = Get<Text>("Title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "Hello");
  ASSERT_TRUE(title->font());
  EXPECT_EQ(title->font(), Resources::Load<Font>("fonts/plain"));
  EXPECT_EQ(title->fontSize(), 30);
  // The last two hex digits are the alpha: 0x80 is 128 of 255.
  EXPECT_EQ(title->color(), Color(1, 0, 0, 128.0f / 255.0f));
  EXPECT_FALSE(title->raycastTarget);
  EXPECT_EQ(title->canvas(), canvas);
  // Stretched across the top: 20 px narrower than the canvas, 60 px high, its top 40 px below the canvas's.
  Rect r = title->rectTransform()->screenRect();
  // Width is 800 - 20 = 780, and the centred pivot splits the missing 20 evenly, giving x = 10.
  // The anchor sits at the top, y = 600; 40 down is 560, and with the pivot on the top edge the 60
  // px hang below it, so y = 500. The y axis runs upwards.
  EXPECT_FLOAT_EQ(r.x, 10.0f);
  EXPECT_FLOAT_EQ(r.width, 780.0f);
  EXPECT_FLOAT_EQ(r.y, 500.0f);
  EXPECT_FLOAT_EQ(r.height, 60.0f);

  auto* icon = Get<Image>("Icon");
  ASSERT_TRUE(icon && icon->sprite());
  EXPECT_EQ(icon->imageType, Image::kFilled);
  EXPECT_FLOAT_EQ(icon->fillAmount(), 1.0f);  // 7 from data is clamped
  EXPECT_FALSE(icon->enabled());
  EXPECT_EQ(icon->sprite()->rect().width, 32.0f);
  EXPECT_EQ(icon->sprite()->pivot(), Vector2(0, 1));
  ASSERT_TRUE(icon->sprite()->texture());
  EXPECT_EQ(icon->sprite()->texture()->width(), 64);

  auto* go = Get<Button>("Go");
  ASSERT_TRUE(go);
  EXPECT_FALSE(go->interactable());
  ASSERT_EQ(go->onClick().persistentCalls.size(), 1u);
  auto* bar = Get<Scrollbar>("Bar");
  ASSERT_TRUE(bar);
  // With 5 steps the allowed values are 0, 0.25, 0.5, 0.75 and 1, so 0.25 is kept as it is. The
  // size of 3 is cut to 1.
  EXPECT_FLOAT_EQ(bar->value(), 0.25f);
  EXPECT_FLOAT_EQ(bar->size(), 1.0f);
  EXPECT_EQ(bar->numberOfSteps(), 5);

  auto* events = Get<EventSystem>("Events");
  ASSERT_TRUE(events);
  EXPECT_EQ(EventSystem::current(), events);
  // The first selected object becomes the current one even though its button is not interactable.
  EXPECT_EQ(events->currentSelectedGameObject(), GameObject::Find("Go"));

  auto* sign = Get<TextMesh>("Sign");
  ASSERT_TRUE(sign);
  EXPECT_EQ(sign->text(), "3D");
  EXPECT_EQ(sign->fontSize(), 40);
  // A colour given as three numbers gets an alpha of 1.
  EXPECT_EQ(sign->color(), Color(0, 1, 0, 1));
  EXPECT_EQ(sign->font(), title->font());

  // A clone keeps the bindings, pointed at the clone's own targets where they are inside it.
  GameObject* copy = Object::Instantiate(GameObject::Find("Events"));
  ASSERT_TRUE(copy);
  // "Go" lies outside the cloned object, so the clone's reference still leads to the original.
  EXPECT_EQ(copy->GetComponent<EventSystem>()->firstSelectedGameObject.get(), GameObject::Find("Go"));
}

// Assets are compared by pointer: asking twice for the same path must give the same object, and
// the load counter must not move.
TEST_F(UiTest, FontsAndSpritesLoadOnceAndBadOnesAreErrorsNotAssets) {
  Font* font = Resources::Load<Font>("fonts/plain");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->name(), "plain");
  EXPECT_EQ(font->fontSize(), 24);
  ASSERT_TRUE(font->material()->mainTexture());
  EXPECT_EQ(font->material()->mainTexture(), Resources::Load<Texture2D>("textures/atlas"));
  EXPECT_EQ(font->material()->mainTexture()->height(), 64);
  EXPECT_EQ(Resources::Load<Font>("fonts/plain"), font);
  UiSystem* ui = UiSystem::Current();
  ASSERT_TRUE(ui);
  EXPECT_EQ(ui->fontLoads(), 1);

  // Three stages of failure: the texture is absent, the texture cannot be decoded, the font file
  // itself cannot be parsed.
  for (const char* bad : {"fonts/no_texture", "fonts/fake_texture", "fonts/broken"}) {
    SCOPED_TRACE(bad);
    // Without clearing first, a message left from an earlier load could satisfy the check.
    log().Clear();
    EXPECT_EQ(Resources::Load<Font>(bad), nullptr);
    EXPECT_TRUE(log().Contains(bad)) << "the error names the file";
    // Not kept: asking again reports it again.
    log().Clear();
    EXPECT_EQ(Resources::Load<Font>(bad), nullptr);
    EXPECT_TRUE(log().Contains(bad));
  }
  // Failed loads are not counted, so this is still the one good font.
  EXPECT_EQ(ui->fontLoads(), 1);
  EXPECT_EQ(Resources::Load<Font>("fonts/missing"), nullptr);
  EXPECT_EQ(Resources::Load<Sprite>("sprites/missing"), nullptr);
  EXPECT_EQ(Resources::Load<Texture2D>("textures/fake"), nullptr);
  EXPECT_EQ(Resources::Load<Sprite>("sprites/icon"), Resources::Load<Sprite>("sprites/icon"));

  // A scene naming a font that cannot be loaded is a clear error naming the object.
  auto err = LoadSceneText(R"({"objects": [{"id": 1, "name": "Label", "components": [
    {"type": "Text", "font": {"resource": "fonts/broken"}}]}]})");
  // Here the error is the wanted result; a scene that loads would leave it empty.
  ASSERT_TRUE(err);
  EXPECT_NE(err->find("Label"), std::string::npos) << *err;
}

// The main texture and the "_MainTex" property are the same slot, so what is set through one is
// seen through the other. Both ways of copying, the constructor and CopyPropertiesFromMaterial,
// must carry it over.
TEST_F(UiTest, MaterialsCarryTexturesIntoTheirCopies) {
  Texture2D* atlas = Resources::Load<Texture2D>("textures/atlas");
  ASSERT_TRUE(atlas);
  Material m;
  EXPECT_EQ(m.mainTexture(), nullptr);
  // Asking for the texture above must not create the property.
  EXPECT_FALSE(m.HasProperty("_MainTex"));
  m.setMainTexture(atlas);
  EXPECT_TRUE(m.HasProperty("_MainTex"));
  Material copy(m);
  EXPECT_EQ(copy.mainTexture(), atlas);
  Material other;
  other.CopyPropertiesFromMaterial(m);
  EXPECT_EQ(other.GetTexture("_MainTex"), atlas);
}

TEST_F(UiTest, ImageFillAmountAndScrollbarValuesStayInRange) {
  auto* image = Create("Image")->AddComponent<Image>();
  auto* bar = Create("Bar")->AddComponent<Scrollbar>();
  struct Case {
    float in, out;
  };
  // NaN compares false with everything, so a clamp made of plain comparisons may let it through;
  // the expected result is 0. The scrollbar goes through the same cases before it has a step
  // count, so 0.5 comes back unrounded.
  const Case cases[] = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {1.5f, 1.0f}, {std::nanf(""), 0.0f}, {1.0f, 1.0f}};
  for (const Case& c : cases) {
    image->setFillAmount(c.in);
    EXPECT_FLOAT_EQ(image->fillAmount(), c.out) << c.in;
    bar->setValue(c.in);
    EXPECT_FLOAT_EQ(bar->value(), c.out) << c.in;
  }
  bar->setNumberOfSteps(5);  // 0, 0.25, 0.5, 0.75, 1
  bar->setValue(0.3f);
  // Five steps have four gaps: 0.3 x 4 = 1.2, the nearest step is 1, and 1 / 4 = 0.25.
  EXPECT_FLOAT_EQ(bar->value(), 0.25f);
  bar->setNumberOfSteps(40);
  // The step count has an upper limit too: 40 becomes 11.
  EXPECT_EQ(bar->numberOfSteps(), 11);
}

TEST_F(UiTest, ScrollbarRaisesItsChangeOnlyWhenTheValueChanges) {
  // Mode 0 hands the event's own value to the target, so the receiver gets a float.
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Bar", "components": [{"type": "Scrollbar", "value": 0.5, "onValueChanged": [
      {"target": {"ref": 2, "type": "CallReceiver"}, "method": "Note", "mode": 0}]}]},
    {"id": 2, "name": "Receiver", "components": [{"type": "CallReceiver"}]}]})");
  ASSERT_FALSE(err) << *err;
  auto* bar = Get<Scrollbar>("Bar");
  auto* receiver = Get<CallReceiver>("Receiver");
  std::vector<float> seen;
  // The subscription object keeps the listener connected, so it has to be held for as long as
  // calls are wanted.
  EventSubscription sub = bar->onValueChanged().AddListener([&](float v) { seen.push_back(v); });
  // Loading set the value without a call.
  EXPECT_TRUE(receiver->calls.empty());
  // The bar starts at 0.5, so the first value changes nothing. 0.75 is heard once, 2.0 is clamped
  // to 1 and heard, the following 1.0 is then no change, and 0 is heard: three calls from six
  // sets.
  const float values[] = {0.5f, 0.75f, 0.75f, 2.0f, 1.0f, 0.0f};
  for (float v : values) bar->setValue(v);
  EXPECT_EQ(seen, (std::vector<float>{0.75f, 1.0f, 0.0f}));
  // Both sides format with std::to_string, so the texts agree on the number of decimals.
  EXPECT_EQ(receiver->calls,
            (std::vector<std::string>{"float " + std::to_string(0.75f), "float " + std::to_string(1.0f),
                                      "float " + std::to_string(0.0f)}));
  // Moves the bar from 0 to 0.4 silently, so the 0.9 below is a real change.
  bar->SetValueWithoutNotify(0.4f);
  EXPECT_EQ(seen.size(), 3u);
  // A released listener hears nothing more.
  sub.reset();
  bar->setValue(0.9f);
  EXPECT_EQ(seen.size(), 3u);
  // The binding from the scene data is separate from the released listener and still gets its
  // fourth call.
  EXPECT_EQ(receiver->calls.size(), 4u);
}

TEST_F(UiTest, ButtonsCallTheirBoundOperationsWithTheirArguments) {
  // As the expected list below shows, mode 1 sends no argument, mode 3 the int and mode 6 the
  // bool. The fourth binding names an operation the receiver refuses, and the fifth aims at an
  // object that is destroyed before the press.
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Go", "components": [{"type": "Button", "onClick": [
      {"target": {"ref": 2, "type": "CallReceiver"}, "method": "Note", "mode": 1},
      {"target": {"ref": 2, "type": "CallReceiver"}, "method": "Note", "mode": 3, "intArgument": 7},
      {"target": {"ref": 2, "type": "CallReceiver"}, "method": "Note", "mode": 6, "boolArgument": true},
      {"target": {"ref": 2, "type": "CallReceiver"}, "method": "Missing"},
      {"target": {"ref": 3, "type": "CallReceiver"}, "method": "Note", "mode": 3, "intArgument": 1}]}]},
    {"id": 2, "name": "Receiver", "components": [{"type": "CallReceiver"}]},
    {"id": 3, "name": "Gone", "components": [{"type": "CallReceiver"}]}]})");
  ASSERT_FALSE(err) << *err;
  auto* button = Get<Button>("Go");
  auto* receiver = Get<CallReceiver>("Receiver");
  // Destroyed after loading, so the binding had a target that then went away.
  Object::DestroyImmediate(GameObject::Find("Gone"));
  int heard = 0;
  EventSubscription sub = button->onClick().AddListener([&] { ++heard; });

  EXPECT_TRUE(button->Press());
  // The calls arrive in the order of the bindings in the data.
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"none", "int 7", "bool true"}));
  // A failing binding does not keep the listener added in code from being called.
  EXPECT_EQ(heard, 1);
  // The operation the target lacks is an error line, not an exception; a destroyed target is passed over.
  EXPECT_TRUE(log().Contains("has no operation Missing"));

  // A button out of use does nothing.
  receiver->calls.clear();
  button->setInteractable(false);
  EXPECT_FALSE(button->Press());
  // Made interactable again first, so that the inactive object alone is what stops the second
  // press.
  button->setInteractable(true);
  button->gameObject()->SetActive(false);
  EXPECT_FALSE(button->Press());
  EXPECT_TRUE(receiver->calls.empty());
  EXPECT_EQ(heard, 1);
}

// An offset is the distance of a corner from its anchor. Setting one corner must change size and
// position together, or the opposite corner would move along.
TEST_F(UiTest, RectTransformOffsetsMoveOneCornerAndKeepTheOther) {
  auto* rt = Create("Element")->AddComponent<RectTransform>();
  rt->anchorMin = Vector2(0, 0);
  rt->anchorMax = Vector2(1, 1);
  rt->pivot = Vector2(0.5f, 0.5f);
  rt->sizeDelta = Vector2(-20, -10);
  rt->anchoredPosition = Vector2(0, 0);
  // The lower corner is position - size x pivot: 0 + 20 x 0.5 = 10 and 0 + 10 x 0.5 = 5. The upper
  // one is position + size x (1 - pivot), which gives -10 and -5.
  EXPECT_EQ(rt->offsetMin(), Vector2(10, 5));
  EXPECT_EQ(rt->offsetMax(), Vector2(-10, -5));
  // The left edge moves 20 to the right, from 10 to 30. The width delta shrinks by 20 to -40, and
  // the position moves by half of that, 10, because the pivot is in the middle.
  rt->setOffsetMin(Vector2(30, 5));
  EXPECT_EQ(rt->offsetMin(), Vector2(30, 5));
  EXPECT_EQ(rt->offsetMax(), Vector2(-10, -5));
  EXPECT_EQ(rt->sizeDelta, Vector2(-40, -10));
  EXPECT_EQ(rt->anchoredPosition, Vector2(10, 0));
  rt->setOffsetMax(Vector2(0, 0));
  EXPECT_EQ(rt->offsetMin(), Vector2(30, 5));
  EXPECT_EQ(rt->offsetMax(), Vector2(0, 0));
}

TEST_F(UiTest, ThePointerSelectsAndClicksTheTopmostControl) {
  // "Back" and "Go" overlap, and "Go" comes later under the canvas, so it is the one on top where
  // both are hit.
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}]},
    {"id": 2, "name": "Back", "parent": 1, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image"}]},
    {"id": 3, "name": "Go", "parent": 1, "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [100, 40]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"target": {"ref": 5, "type": "CallReceiver"}, "method": "Note"}]}]},
    {"id": 4, "name": "Events", "components": [{"type": "EventSystem"}]},
    {"id": 5, "name": "Receiver", "components": [{"type": "CallReceiver"}]}]})");
  ASSERT_FALSE(err) << *err;
  Screen::SetResolution(400, 300);
  auto* events = EventSystem::current();
  ASSERT_TRUE(events);
  auto* receiver = Get<CallReceiver>("Receiver");

  // The button covers 150..250 x 130..170 of the 400 x 300 canvas; the backdrop covers all of it.
  input().SetMousePosition(Vector3(500, 20, 0));
  RunFrames(1);
  EXPECT_FALSE(events->IsPointerOverGameObject());
  input().SetMousePosition(Vector3(20, 20, 0));
  RunFrames(1);
  EXPECT_TRUE(events->IsPointerOverGameObject());

  // Press and release over the button: selected, then clicked once.
  input().SetMousePosition(Vector3(200, 150, 0));
  input().SetMouseButton(0, true);
  RunFrames(1);
  // Selecting happens on the press; the bound call waits for the release.
  EXPECT_EQ(events->currentSelectedGameObject(), GameObject::Find("Go"));
  EXPECT_TRUE(receiver->calls.empty());
  // A further frame with the button held down must not add a click.
  RunFrames(1);
  input().SetMouseButton(0, false);
  RunFrames(1);
  EXPECT_EQ(receiver->calls.size(), 1u);

  // Pressed on the button but let go elsewhere: no click.
  input().SetMouseButton(0, true);
  RunFrames(1);
  input().SetMousePosition(Vector3(20, 20, 0));
  input().SetMouseButton(0, false);
  RunFrames(1);
  EXPECT_EQ(receiver->calls.size(), 1u);

  // Hidden graphics take no hits; a disabled canvas takes none at all.
  GameObject::Find("Back")->SetActive(false);
  RunFrames(1);
  EXPECT_FALSE(events->IsPointerOverGameObject());
  input().SetMousePosition(Vector3(200, 150, 0));
  RunFrames(1);
  EXPECT_TRUE(events->IsPointerOverGameObject());
  Get<Canvas>("Canvas")->setEnabled(false);
  // No frame is run in between: the query must respect the disabled canvas at once.
  EXPECT_FALSE(events->IsPointerOverGameObject());

  events->SetSelectedGameObject(nullptr);
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

TEST_F(UiTest, TheCurrentEventSystemIsTheOneEnabledLast) {
  // No event system may be left over from another test.
  EXPECT_EQ(EventSystem::current(), nullptr);
  auto* first = Create("First")->AddComponent<EventSystem>();
  auto* second = Create("Second")->AddComponent<EventSystem>();
  EXPECT_EQ(EventSystem::current(), second);
  second->gameObject()->SetActive(false);
  // When the current one goes out of use, the one enabled before it takes over again.
  EXPECT_EQ(EventSystem::current(), first);
  Object::DestroyImmediate(first->gameObject());
  EXPECT_EQ(EventSystem::current(), nullptr);
}

// Down and Up are true only in the frame that first sees the change, while GetMouseButton stays
// true for as long as the button is held.
TEST_F(UiTest, InputEdgesLastOneFrame) {
  input().SetMouseButton(0, true);
  input().SetMousePosition(Vector3(3, 4, 0));
  input().SetButton("Submit", true);
  input().SetAxis("MenuVertical", -0.8f);
  RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetButtonDown("Submit"));
  EXPECT_EQ(Input::mousePosition(), Vector3(3, 4, 0));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("MenuVertical"), -0.8f);
  RunFrames(1);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetButtonDown("Submit"));
  input().SetMouseButton(0, false);
  input().SetButton("Submit", false);
  RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetButtonUp("Submit"));
  // A frame without new input is what ends the Up edge.
  RunFrames(1);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetButtonUp("Submit"));
}

}  // namespace
}  // namespace trackway::testing
