/*
 * Exercises the Animator component and its controller assets through real scene loads and
 * simulated frames. A controller file is written once to a temporary content folder, a one-object
 * scene puts an Animator on it, and the tests then set parameters, play states and step frames.
 * RunFrames advances a thirtieth of a second per frame, so the expected normalized times are
 * frames / 30 × speeds / state length. Warnings are checked by counting matching lines in the
 * fixture's log. The last tests cover an Animator without a controller and the errors from
 * malformed controller files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

// A content folder of this file's own, written once.
const std::string& AnimContent() {
  // Both statics are initialized on the first call, in this order, so the folder exists before the
  // lambda writes into it; later calls reuse the same files.
  static TempDir dir;
  static const bool written = [] {
    std::filesystem::create_directories(dir.path() + "/resources/anim");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything loads it. "Land" is both a Bool parameter and a state, "Ride" is the default
    // although "Idle" comes first, and "Stunts" names no default.
    std::ofstream(dir.file("resources/anim/rider.controller.json")) << R"({
      "parameters": [{"name": "Speed", "type": "Float", "default": 2.5}, {"name": "Land", "type": "Bool"},
                     {"name": "Stunt", "type": "Int", "default": 3}, {"name": "Hit", "type": "Trigger"}],
      "layers": [
        {"name": "Base Layer", "defaultState": "Ride", "states": [
          {"name": "Idle", "length": 2}, {"name": "Ride", "length": 1, "loop": true},
          {"name": "Land", "length": 0.6, "tag": "Ground"}]},
        {"name": "Stunts", "weight": 0, "states": [{"name": "Spin", "length": 0.5, "speed": 2}]}]})";
    // Valid JSON, but its one layer declares state "A" twice; the malformed-controller test loads
    // it through a scene to see the file named in the error.
    std::ofstream(dir.file("resources/anim/twice.controller.json"))
        << R"({"layers": [{"name": "Base Layer", "states": [{"name": "A"}, {"name": "A"}]}]})";
    return true;
  }();
  (void)written;
  return dir.path();
}

class AnimatorTest : public SceneFixture {
 protected:
  AnimatorTest() : SceneFixture(AnimContent()) {}
  // Loads a scene whose single object carries the rider controller and returns its Animator. A
  // failed load is recorded without stopping, so the lookup still runs and the caller may have to
  // check for null.
  Animator* Rider() {
    auto err = LoadSceneText(R"({"objects": [{"id": 1, "name": "Rider", "components": [
      {"type": "Animator", "controller": {"resource": "anim/rider"}}]}]})");
    EXPECT_FALSE(err) << *err;
    return Object::FindObjectOfType<Animator>();
  }
};

TEST_F(AnimatorTest, NameHashIsCrc32) {
  // The standard CRC-32 check value for these nine digits. Its top bit is set, so as a signed int
  // the hash is negative (-873187034); code must not treat negative hashes as invalid.
  EXPECT_EQ(Animator::StringToHash("123456789"), static_cast<int>(0xCBF43926u));
  EXPECT_EQ(Animator::StringToHash(""), 0);
  EXPECT_NE(Animator::StringToHash("Ride"), Animator::StringToHash("ride"));
}

TEST_F(AnimatorTest, ParametersKeepTheControllersTypesAndDefaults) {
  Animator* a = Rider();
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 2.5f);
  EXPECT_EQ(a->GetInteger("Stunt"), 3);
  // Set through the hash here and read by name below, then the other way round for "Speed": both
  // forms must reach the same stored value.
  const int land = Animator::StringToHash("Land");
  a->SetBool(land, true);
  a->SetFloat("Speed", 30);
  a->SetInteger("Stunt", 5);
  EXPECT_TRUE(a->GetBool("Land"));
  EXPECT_FLOAT_EQ(a->GetFloat(Animator::StringToHash("Speed")), 30);
  EXPECT_EQ(a->GetInteger("Stunt"), 5);
  // A trigger stays set over frames until it is reset.
  a->SetTrigger("Hit");
  RunFrames(3);
  EXPECT_TRUE(a->GetBool("Hit"));
  a->ResetTrigger("Hit");
  EXPECT_FALSE(a->GetBool("Hit"));
  // Undeclared names and wrong types change nothing and warn once each.
  for (int i = 0; i < 3; ++i) {
    // Three rounds give six bad calls but only one warning per problem, so a script that repeats a
    // mistake each frame doesn't flood the log.
    a->SetBool("Missing", true);
    a->SetFloat("Land", 1);
  }
  EXPECT_FALSE(a->GetBool("Missing"));
  EXPECT_TRUE(a->GetBool("Land"));
  EXPECT_EQ(log().Count(LogType::Warning, "'Missing' does not exist"), 1);
  EXPECT_EQ(log().Count(LogType::Warning, "'Land' is a Bool, not a Float"), 1);
}

TEST_F(AnimatorTest, LayersHaveNamesAndWeights) {
  Animator* a = Rider();
  EXPECT_EQ(a->layerCount(), 2);
  EXPECT_EQ(a->GetLayerIndex("Stunts"), 1);
  EXPECT_EQ(a->GetLayerIndex("Nope"), -1);
  EXPECT_EQ(a->GetLayerName(0), "Base Layer");
  // The file gives no weight for the base layer, which therefore gets 1, while "Stunts" is set to
  // 0 explicitly.
  EXPECT_FLOAT_EQ(a->GetLayerWeight(0), 1);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0);
  a->SetLayerWeight(1, 1);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 1);
  a->SetLayerWeight(a->GetLayerIndex("Nope"), 1);  // -1: warned, nothing changes
  EXPECT_EQ(log().Count(LogType::Warning, "no layer -1"), 1);
}

TEST_F(AnimatorTest, PlayStartsStatesWhoseTimeRunsByTheirLength) {
  Animator* a = Rider();
  AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Ride"));
  EXPECT_TRUE(info.IsName("Base Layer.Ride"));
  EXPECT_FALSE(info.IsName("Land"));
  EXPECT_TRUE(info.loop);

  // Layer -1 means search the layers for the state; the last argument is the normalized time to
  // start from.
  a->Play("Land", -1, 0);
  RunFrames(9);  // 0.3 s of a 0.6 s state
  info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Land"));
  EXPECT_TRUE(info.IsTag("Ground"));
  EXPECT_FLOAT_EQ(info.length, 0.6f);
  EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);
  // 27 frames in all make 0.9 s, and 0.9 / 0.6 = 1.5. "Land" doesn't loop, yet its time is neither
  // clamped at 1 nor wrapped.
  RunFrames(18);  // past the end it goes on counting
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-4f);
  a->Play("Land");  // already current: keeps its time
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-4f);
  // An explicit time restarts even the current state, unlike the call above without one. The hash
  // of the full "Layer.State" path is accepted as well as that of the short name.
  a->Play(Animator::StringToHash("Base Layer.Land"), 0, 0.25f);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);

  // Layer -1 finds the state on the layer that has it; the state's own speed and the Animator's count.
  a->Play("Spin", -1, 0);
  // "Spin" went to layer 1, so layer 0 must still be on "Land": playing on one layer leaves the
  // others alone.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Land"));
  a->setSpeed(0.5f);
  RunFrames(3);  // 0.1 s × 0.5 × 2 / 0.5
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.2f, 1e-4f);

  // Nothing runs while the Animator is disabled or its object inactive.
  a->setEnabled(false);
  RunFrames(3);
  a->setEnabled(true);
  a->gameObject()->SetActive(false);
  RunFrames(3);
  a->gameObject()->SetActive(true);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.2f, 1e-4f);

  a->Play("Nowhere");
  a->Play("Spin", 0);  // not on that layer
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Land"));
  // Both failed calls count, one for a name on no layer and one for a state that exists on another
  // layer; neither disturbs the current state.
  EXPECT_EQ(log().Count(LogType::Warning, "could not be found"), 2);
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(7).shortNameHash, 0);
}

// Which animators advance follows each enable, activation, new animator and destroy, also after frames in
// which nothing changed.
TEST_F(AnimatorTest, AnimatorsAdvanceFromTheFrameTheyAreActiveAndEnabled) {
  Animator* a = Rider();
  auto time = [](Animator* x) { return x->GetCurrentAnimatorStateInfo(0).normalizedTime; };
  RunFrames(3);  // 0.1 s of the 1 s state
  EXPECT_NEAR(time(a), 0.1f, 1e-4f);
  a->setEnabled(false);
  RunFrames(3);
  // Time resumes from where it stopped: the three disabled frames add nothing, so 0.1 + 0.1 gives
  // 0.2.
  a->setEnabled(true);
  RunFrames(3);
  EXPECT_NEAR(time(a), 0.2f, 1e-4f);
  a->gameObject()->SetActive(false);
  RunFrames(3);
  a->gameObject()->SetActive(true);
  RunFrames(3);
  EXPECT_NEAR(time(a), 0.3f, 1e-4f);
  // A second one joins; the first goes while the second keeps advancing.
  GameObject* other = Create("other");
  auto* b = other->AddComponent<Animator>();
  // The two Animators share one controller but keep their own playback: after three more frames a
  // is at 0.4 and b, starting at 0, at 0.1.
  b->setRuntimeAnimatorController(a->runtimeAnimatorController());
  RunFrames(3);
  EXPECT_NEAR(time(a), 0.4f, 1e-4f);
  EXPECT_NEAR(time(b), 0.1f, 1e-4f);
  // The object goes at once together with its Animator, so a must not be used from here on; only b
  // is read.
  Object::DestroyImmediate(a->gameObject());
  RunFrames(3);
  EXPECT_NEAR(time(b), 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, WithoutAControllerParametersAreAFreeStore) {
  auto* a = Create("Loose")->AddComponent<Animator>();
  // With no declarations to check against, a set creates the entry under the given name, and
  // reading a name never set gives the type's zero value.
  a->SetBool("Any", true);
  a->SetFloat("Rate", 0.5f);
  EXPECT_TRUE(a->GetBool("Any"));
  EXPECT_FLOAT_EQ(a->GetFloat("Rate"), 0.5f);
  EXPECT_FALSE(a->GetBool("Unset"));
  a->Play("Run");
  EXPECT_EQ(log().Count(LogType::Warning, "no controller"), 1);
  // A controller made in code; assigning it resets the store to its declarations.
  auto* controller = engine().KeepAsset(std::make_unique<RuntimeAnimatorController>());
  controller->AddParameter("Rate", AnimatorControllerParameterType::Float);
  int layer = controller->AddLayer("Base Layer");
  controller->AddState(layer, "Run", 2.0f, true);
  a->setRuntimeAnimatorController(controller);
  // The 0.5 stored before is gone: "Rate" now holds its declared default, 0 when none is given.
  // "Run" becomes current without being named as default.
  EXPECT_FLOAT_EQ(a->GetFloat("Rate"), 0);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Run"));
  // 30 frames are 1 s of a 2 s state, hence 0.5.
  RunFrames(30);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, MalformedControllersAreClearErrors) {
  struct Case {
    const char* json;
    const char* mentions;
  };
  const Case cases[] = {
      {R"({"layers": []})", "at least one layer"},
      {R"({"layers": [{"states": [{"name": "A", "length": 0}]}]})", "above 0"},
      {R"({"layers": [{"defaultState": "B", "states": [{"name": "A"}]}]})", "no state \"B\""},
      {R"({"parameters": [{"name": "P", "type": "Vector"}], "layers": [{}]})", "Float, Int, Bool or Trigger"},
      {R"({"parameters": [{"name": "P", "type": "Int", "default": 1.5}], "layers": [{}]})", "must be an int"},
      {R"({"parameters": [{"name": "P", "type": "Bool"}, {"name": "P", "type": "Bool"}], "layers": [{}]})",
       "declared twice"},
  };
  // Each case starts from an empty controller, so nothing read by one can affect the next. A case
  // passes only if ReadJson throws a ContentError whose text contains the expected words; any
  // other exception fails the test.
  for (const auto& c : cases) {
    RuntimeAnimatorController controller;
    try {
      controller.ReadJson(Json::parse(c.json));
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
  // Through a scene load the same kind of fault comes back as an error text instead of an
  // exception, with the controller's file name added.
  auto err = LoadSceneText(R"({"objects": [{"id": 1, "name": "R", "components": [
    {"type": "Animator", "controller": {"resource": "anim/twice"}}]}]})");
  ASSERT_TRUE(err);
  EXPECT_NE(err->find("twice.controller.json"), std::string::npos) << *err;
  EXPECT_NE(err->find("declared twice"), std::string::npos) << *err;
  EXPECT_EQ(Resources::Load<RuntimeAnimatorController>("anim/none"), nullptr);
  // Repeated loads give the same pointer, so objects naming one resource share one controller.
  EXPECT_EQ(Resources::Load<RuntimeAnimatorController>("anim/rider"),
            Resources::Load<RuntimeAnimatorController>("anim/rider"));
}

}  // namespace
}  // namespace trackway::testing
