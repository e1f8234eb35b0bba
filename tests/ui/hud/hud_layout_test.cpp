// The in-run HUD's layout by HUD state and its counters: the coin odometer, the hold gauge, the lives text
// and the continue offer's layout.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/run_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/render/screen.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "progress/player_progress.h"
#include "ui/hud/coin_counter.h"
#include "ui/hud/counter_layout.h"
#include "ui/hud/counter_text.h"
#include "ui/hud/hold_charge_gauge.h"
#include "ui/hud/hud_mode_layout.h"
#include "ui/hud/hud_widgets.h"
#include "ui/hud/screen_space_marker.h"
#include "ui/hud/share_panel.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

// The layout's elements in the order of its table; the seventh is the share panel.
const std::vector<std::string> kElements = {
    "pauseGroup",          "pauseDistanceGroup", "continueGroup",     "controlMarkerA", "controlMarkerB",
    "runningGroup",        "sharePanel",         "runOverGroup",      "hudGroupH",      "hudGroupI",
    "hudGroupJ",           "nextLevelGroup",     "hudGroupL",         "hudGroupM",      "continueOfferGroup",
    "continuePromptGroup", "hudGroupP",          "runOverExtraGroup", "noContinueGroup"};
constexpr size_t kShareIndex = 6;

class HudLayoutTest : public RunFixture {
 protected:
  // A run level whose HUD layout has every element; the catalogue's n1 is followed by n2 in its group.
  void Load(std::string_view extra = "") {
    LoadCatalogue(R"([{"Name": "n1"}, {"Name": "n2"}, {"Name": "d1", "DistanceLevel": true}])",
                  R"([{"Name": "o1", "Kind": 0}])");
    std::string objects;
    Json fields = Json::object();
    for (size_t i = 0; i < kElements.size(); ++i) {
      const int id = 60 + static_cast<int>(i);
      Json entry = {{"id", id}, {"name", kElements[i]}};
      if (i == kShareIndex) {
        entry["components"] = Json::array({Json{{"type", "SharePanel"}}});
        fields[kElements[i]] = Json{{"ref", id}, {"type", "SharePanel"}};
      } else if (i > kShareIndex) {
        entry["components"] = Json::array({Json{{"type", "ObjectSetActive"}}});
        fields[kElements[i]] = Json{{"ref", id}, {"type", "ObjectSetActive"}};
      } else {
        if (i == 3 || i == 4) entry["components"] = Json::array({Json{{"type", "Image"}}});
        fields[kElements[i]] = Json{{"ref", id}};
      }
      objects += "," + entry.dump();
    }
    Json layout = {
        {"id", 59}, {"name", "Layout"}, {"components", Json::array({Json{{"type", "HudModeLayout"}}})}};
    for (auto& [k, v] : fields.items()) layout["components"][0][k] = v;
    objects += "," + layout.dump();
    objects += extra;
    LoadRunLevel(kLongLine, false, objects);
    RunFrames(1);
    layout_ = Object::FindObjectOfType<HudModeLayout>();
    ASSERT_TRUE(layout_);
    Play("n1");
    db()->FindLevel("n2")->Record->Unlocked = true;
    LivesCounter::Instance()->SetContinuesLeft(1);
  }
  bool On(size_t i) {
    if (i == kShareIndex) return GameObject::Find(kElements[i])->GetComponent<SharePanel>()->Visible;
    GameObject* o = FindAny(kElements[i]);
    return o && o->activeSelf();
  }
  void SetAll(bool on) {
    for (size_t i = 0; i < kElements.size(); ++i) {
      if (i == kShareIndex)
        GameObject::Find(kElements[i])->GetComponent<SharePanel>()->Visible = on;
      else
        FindAny(kElements[i])->SetActive(on);
    }
  }
  // The elements after SetMode from all on and from all off: '1' on, '0' off, '-' left as it was.
  std::string Pattern(int state) {
    std::string out(kElements.size(), '?');
    std::vector<bool> fromOn, fromOff;
    SetAll(true);
    layout_->SetMode(state);
    for (size_t i = 0; i < kElements.size(); ++i) fromOn.push_back(On(i));
    SetAll(false);
    layout_->SetMode(state);
    for (size_t i = 0; i < kElements.size(); ++i) fromOff.push_back(On(i));
    for (size_t i = 0; i < kElements.size(); ++i)
      out[i] = fromOn[i] == fromOff[i] ? (fromOn[i] ? '1' : '0') : (fromOn[i] ? '-' : 'x');
    return out;
  }
  static GameObject* FindAny(const std::string& name) {
    for (int s = 0; s < SceneManager::sceneCount(); ++s)
      for (GameObject* root : SceneManager::GetSceneAt(s)->GetRootGameObjects())
        if (root->name() == name) return root;
    return nullptr;
  }
  void HoldBoth(bool down) {
    Steer(true, down);
    Steer(false, down);
  }
  static bool Playing(Animator* animator, std::string_view state) {
    return animator->GetCurrentAnimatorStateInfo(0).IsName(state);
  }
  HudModeLayout* layout_ = nullptr;
};

// The element table of every HUD state on a normal level whose next level is open, with a continue left.
TEST_F(HudLayoutTest, EachStateSwitchesItsElementsAndLeavesTheOthers) {
  Load();
  struct Case {
    int state;
    const char* pattern;
  };
  for (Case c :
       {Case{1, "0000000000000-0000-"}, Case{2, "0001110000000-0000-"}, Case{3, "100000100000000000-"},
        Case{4, "---1100----0--000--"}, Case{5, "00000011-0010--001-"}, Case{6, "0000000----00-000--"},
        Case{7, "--100000-0-0--11--0"}}) {
    EXPECT_EQ(Pattern(c.state), c.pattern) << "state " << c.state;
  }
  // States outside 1..7 change nothing.
  SetAll(true);
  layout_->SetMode(0);
  layout_->SetMode(8);
  for (size_t i = 0; i < kElements.size(); ++i) EXPECT_TRUE(On(i)) << kElements[i];
}

// The entries that depend on the level and the run: the pause groups by level kind, the next level's lock,
// the continues left, the run-over extra group of objective levels and the running group of the first
// built-in level. No current level counts as a normal level without a next level.
TEST_F(HudLayoutTest, TheConditionalEntriesFollowTheLevelAndTheRun) {
  Load();
  auto on = [&](const char* name) { return FindAny(name)->activeSelf(); };
  Play("d1");
  layout_->SetMode(3);
  EXPECT_FALSE(on("pauseGroup"));
  EXPECT_TRUE(on("pauseDistanceGroup"));

  Play("n1");
  db()->FindLevel("n2")->Record->Unlocked = false;
  layout_->SetMode(5);
  EXPECT_FALSE(on("nextLevelGroup")) << "locked";
  EXPECT_TRUE(on("runOverExtraGroup")) << "a normal level";

  LivesCounter::Instance()->SetContinuesLeft(0);
  layout_->SetMode(7);
  EXPECT_FALSE(on("continueOfferGroup"));
  EXPECT_TRUE(on("noContinueGroup"));

  // An objective level: the extra group only with today's counter running and the craft wrecked.
  db()->SetCurrentLevel(db()->FindObjectiveLevel("o1"));
  db()->TodayCounter = 3;
  layout_->SetMode(5);
  EXPECT_FALSE(on("runOverExtraGroup"));
  craft()->CraftState = CraftController::kWrecked;
  layout_->SetMode(5);
  EXPECT_TRUE(on("runOverExtraGroup"));

  db()->SetCurrentLevel(nullptr);
  layout_->SetMode(3);
  EXPECT_TRUE(on("pauseGroup"));
  layout_->SetMode(5);
  EXPECT_FALSE(on("nextLevelGroup"));
  EXPECT_TRUE(on("runOverExtraGroup"));

  GameFlowManager::Instance()->SetSceneAActive(true);
  db()->SceneAArgument = 0;
  layout_->SetMode(2);
  EXPECT_FALSE(on("runningGroup")) << "the first built-in level at its start argument 0";
  EXPECT_TRUE(on("controlMarkerA"));
  db()->SceneAArgument = 1;
  layout_->SetMode(2);
  EXPECT_TRUE(on("runningGroup"));
}

// The markers start clear; a run start on a highlight level fades them in over 0.5 s, holds and fades them
// out by 2.5 s; a blink flashes the chosen marker; a blink of no time clears both at once.
TEST_F(HudLayoutTest, TheMarkersHighlightAtARunStartAndBlinkOnRequest) {
  Load();
  auto* a = FindAny("controlMarkerA")->GetComponent<Graphic>();
  auto* b = FindAny("controlMarkerB")->GetComponent<Graphic>();
  EXPECT_EQ(a->color().a, 0.0f);
  EXPECT_EQ(b->color().a, 0.0f);
  GameFlowManager::Instance()->SetCurrentLevelName(ui_config::kMarkerHighlightLevelA);
  layout_->SetMode(2);
  EXPECT_EQ(layout_->fadeTimer, HudModeLayout::kHighlightTime);
  RunSeconds(0.3f);
  EXPECT_NEAR(a->color().a, 0.45f * 0.6f, 0.02f) << "fading in";
  EXPECT_EQ(a->color(), b->color());
  RunSeconds(0.3f);
  const float held = a->color().a;
  EXPECT_NEAR(held, 0.45f, 0.04f);
  RunSeconds(0.1f);
  EXPECT_EQ(a->color().a, held) << "held";
  RunSeconds(2.0f);
  EXPECT_LT(a->color().a, 0.01f);

  layout_->Blink(false, true, 1.0f);
  float highest = 0.0f;
  for (int i = 0; i < 20; ++i) {
    RunFrames(1);
    highest = std::max(highest, b->color().a);
    EXPECT_LT(a->color().a, 0.01f) << "not chosen";
  }
  EXPECT_FLOAT_EQ(highest, 0.45f);
  b->setColor(Color(1, 1, 1, 0.45f));
  layout_->Blink(true, true, 0.0f);
  EXPECT_EQ(a->color().a, 0.0f);
  EXPECT_EQ(b->color().a, 0.0f);
}

// A coin change from 99 to 100 turns the ones, tens and hundreds wheels by 36 degrees per second each, with a
// rising tick, and ends on 0, 0, 1 after one second with the end sound.
TEST_F(HudLayoutTest, TheCoinCounterRollsToANewBalanceInOneSecond) {
  Load(R"(,
    {"id": 90, "name": "Progress", "components": [{"type": "PlayerProgress"}]},
    {"id": 91, "name": "Coins", "components": [{"type": "CoinCounter",
      "wheels": [{"ref": 92, "type": "Transform"}, {"ref": 93, "type": "Transform"}, {"ref": 94, "type": "Transform"},
                 {"ref": 95, "type": "Transform"}, {"ref": 96, "type": "Transform"}],
      "tickSound": {"ref": 97, "type": "AudioSource"}, "endSound": {"ref": 98, "type": "AudioSource"}}]},
    {"id": 92, "name": "W0", "parent": 91}, {"id": 93, "name": "W1", "parent": 91}, {"id": 94, "name": "W2", "parent": 91},
    {"id": 95, "name": "W3", "parent": 91}, {"id": 96, "name": "W4", "parent": 91},
    {"id": 97, "name": "Tick", "components": [{"type": "AudioSource", "clip": {"resource": "track/sounds/effect"}, "loop": true, "playOnAwake": false}]},
    {"id": 98, "name": "End", "components": [{"type": "AudioSource", "clip": {"resource": "track/sounds/effect"}, "playOnAwake": false}]})");
  auto* counter = Object::FindObjectOfType<CoinCounter>();
  auto shows = [&](std::vector<int> digits) {
    for (size_t i = 0; i < digits.size(); ++i) {
      const float off =
          Quaternion::Angle(counter->wheels[i]->localRotation(),
                            Quaternion::Euler(static_cast<float>(digits[i]) * 36.0f, 0.0f, 0.0f));
      if (off > 0.05f) return false;
    }
    return true;
  };
  PlayerProgress::Instance()->SetCoins(99);
  counter->Start();
  EXPECT_TRUE(shows({9, 9, 0, 0, 0}));
  PlayerProgress::Instance()->SetCoins(100);
  RunSeconds(0.2f);
  EXPECT_EQ(counter->wheelSpeeds, (std::vector<int>{36, 36, 36, 0, 0}));
  EXPECT_TRUE(counter->tickSound->isPlaying());
  const float early = counter->tickSound->pitch();
  RunSeconds(0.5f);
  EXPECT_GT(counter->tickSound->pitch(), early);
  EXPECT_LE(counter->tickSound->pitch(), 1.5f);
  EXPECT_GT(counter->rollTimer, 0.0f);
  RunSeconds(0.4f);
  EXPECT_LE(counter->rollTimer, 0.0f);
  EXPECT_TRUE(shows({0, 0, 1, 0, 0}));
  EXPECT_FALSE(counter->tickSound->isPlaying());
  EXPECT_EQ(counter->endSound->history().size(), 1u);
}

// The gauge fills while both controls are held; Evaluate grades below 0.366, below 0.6 and from 0.6 on, and
// a second call before the controls were released gives 0.
TEST_F(HudLayoutTest, TheHoldGaugeGradesItsFillOnceUntilTheControlsAreReleased) {
  Load(R"(, {"id": 90, "name": "Gauge", "components": [{"type": "Image", "imageType": 3},
      {"type": "HoldChargeGauge", "fillImage": {"ref": 90, "type": "Image"}}]})");
  auto* gauge = Object::FindObjectOfType<HoldChargeGauge>();
  RunFrames(1);
  EXPECT_TRUE(gauge->armed);
  HoldBoth(true);
  RunSeconds(0.3f);
  EXPECT_NEAR(gauge->fillImage->fillAmount(), 0.3f, 0.02f);
  struct Case {
    float fill;
    int grade;
  };
  for (Case c : {Case{0.365f, 0}, Case{0.366f, 1}, Case{0.599f, 1}, Case{0.6f, 2}, Case{1.0f, 2}}) {
    gauge->armed = true;
    gauge->heldTime = c.fill;
    gauge->fillImage->setFillAmount(c.fill);
    EXPECT_EQ(gauge->Evaluate(), c.grade) << c.fill;
    EXPECT_EQ(gauge->grade, c.grade);
    EXPECT_EQ(gauge->Evaluate(), 0) << "disarmed";
  }
  RunSeconds(0.2f);
  EXPECT_FALSE(gauge->armed) << "still held";
  HoldBoth(false);
  RunFrames(1);
  EXPECT_TRUE(gauge->armed);
  EXPECT_EQ(gauge->fillImage->fillAmount(), 0.0f);
}

// The lives text follows the counter; a drop while crashed shows the plain change and plays the loss state,
// then the return state once the crash is over; a rise while running shows the signed change; the change
// text goes after one second.
TEST_F(HudLayoutTest, TheLivesTextShowsEachChangeWhileRunningOrCrashed) {
  Load(
      R"(, {"id": 90, "name": "Lives", "components": [{"type": "Animator", "controller": {"resource": "ui/hud"}}, {"type": "Text"},
      {"type": "CounterText", "animator": {"ref": 90, "type": "Animator"}, "livesText": {"ref": 90, "type": "Text"},
       "deltaText": {"ref": 91, "type": "Text"}}]},
    {"id": 91, "name": "Delta", "active": false, "components": [{"type": "Text"}]})");
  auto* counter = Object::FindObjectOfType<CounterText>();
  LivesCounter* lives = LivesCounter::Instance();
  lives->SetLives(3);
  RunFrames(2);
  EXPECT_EQ(counter->livesText->text(), "3");
  EXPECT_FALSE(counter->deltaText->gameObject()->activeSelf()) << "not running";
  state()->SetState(GameState::kCrashed);
  lives->SetLives(2);
  RunFrames(2);
  EXPECT_EQ(counter->livesText->text(), "2");
  EXPECT_EQ(counter->deltaText->text(), "-1");
  EXPECT_TRUE(counter->deltaText->gameObject()->activeSelf());
  EXPECT_TRUE(Playing(counter->animator.get(), ui_config::kLivesLossState));
  EXPECT_TRUE(counter->returnPending);
  state()->SetState(GameState::kRunning);
  RunFrames(2);
  EXPECT_TRUE(Playing(counter->animator.get(), ui_config::kLivesReturnState));
  EXPECT_FALSE(counter->returnPending);
  RunSeconds(1.0f);
  EXPECT_FALSE(counter->deltaText->gameObject()->activeSelf());
  lives->SetLives(4);
  RunFrames(2);
  EXPECT_EQ(counter->deltaText->text(), "+2");
}

// With continues left the layout shows the count and the button, else the plain offer; either way it moves
// to x 452.
TEST_F(HudLayoutTest, TheContinueLayoutFollowsTheContinuesLeft) {
  std::string offers;
  for (int i : {0, 1}) {
    const int id = 90 + 10 * i;
    offers += fmt::format(R"(,
      {{"id": {0}, "name": "Offer{1}", "active": false, "position": [10, 5, 0], "components": [{{"type": "CounterLayout",
        "offerHiddenGroup": {{"ref": {2}}}, "offerShownGroup": {{"ref": {3}}}, "continuesText": {{"ref": {4}, "type": "Text"}},
        "continueButtonGroup": {{"ref": {5}}}, "extraGroup": {{"ref": {6}}}, "offerBehaviour": {{"ref": {0}, "type": "Image"}}}},
        {{"type": "Image"}}]}},
      {{"id": {2}, "name": "Hidden{1}"}}, {{"id": {3}, "name": "Shown{1}"}},
      {{"id": {4}, "name": "Count{1}", "components": [{{"type": "Text"}}]}},
      {{"id": {5}, "name": "Button{1}"}}, {{"id": {6}, "name": "Extra{1}"}})",
                          id, i, id + 1, id + 2, id + 3, id + 4, id + 5);
  }
  Load(offers);
  for (int i : {0, 1}) {
    const int continues = i == 0 ? 2 : 0;
    SCOPED_TRACE(continues);
    const std::string n = std::to_string(i);
    LivesCounter::Instance()->SetContinuesLeft(continues);
    FindAny("Offer" + n)->SetActive(true);
    RunFrames(1);
    auto* offer = FindAny("Offer" + n)->GetComponent<CounterLayout>();
    const bool offered = continues > 0;
    EXPECT_EQ(FindAny("Button" + n)->activeSelf(), offered);
    EXPECT_EQ(FindAny("Shown" + n)->activeSelf(), offered);
    EXPECT_EQ(FindAny("Hidden" + n)->activeSelf(), !offered);
    EXPECT_EQ(FindAny("Count" + n)->activeSelf(), offered);
    EXPECT_FALSE(FindAny("Extra" + n)->activeSelf());
    EXPECT_EQ(offer->offerBehaviour->enabled(), offered);
    if (offered) {
      EXPECT_EQ(FindAny("Count" + n)->GetComponent<Text>()->text(), "2");
    }
    EXPECT_EQ(offer->transform()->localPosition(), Vector3(452, 5, 0));
  }
}

// The craft off screen to the right: the arrow fades in at the right edge, pointing right, with the distance
// beyond the edge, and brakes the craft once shown; back in view it fades out and releases the brake. A
// target behind the screen's lower half (not following the craft) shows no arrow.
TEST_F(HudLayoutTest, TheOffScreenMarkerPointsAtTheCraftFromTheScreenEdge) {
  Load(R"(,
    {"id": 90, "name": "View", "tag": "MainCamera", "position": [0, 0, -20], "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"id": 91, "name": "Marker", "active": false, "components": [{"type": "Image"}, {"type": "Text"},
      {"type": "ScreenSpaceMarker", "followCraft": true, "distanceText": {"ref": 92, "type": "Text"}}]},
    {"id": 92, "name": "Distance", "components": [{"type": "Text"}]})");
  Screen::SetResolution(1600, 900);
  FindAny("Marker")->SetActive(true);
  RunFrames(1);
  auto* marker = Object::FindObjectOfType<ScreenSpaceMarker>();
  ASSERT_EQ(marker->target.get(), craft()->gameObject());
  Transform* craftT = craft()->transform();
  craftT->SetParent(nullptr);
  craftT->setPosition(Vector3(0, 0, 0));
  RunFrames(2);
  EXPECT_FALSE(marker->arrow->enabled()) << "in view";

  craftT->setPosition(Vector3(60, 0, 0));
  RunFrames(1);
  EXPECT_TRUE(marker->arrow->enabled());
  const Vector3 p = marker->transform()->position();
  EXPECT_NEAR(p.x, 800.0f + 800.0f * 0.95f, 1.0f) << "on the right edge";
  EXPECT_NEAR(p.y, 450.0f, 1.0f);
  EXPECT_NEAR(marker->transform()->eulerAngles().z, 270.0f, 0.5f) << "pointing right";
  EXPECT_FALSE(marker->distanceText->text().empty());
  EXPECT_FALSE(craft()->BrakeEnabled) << "still fading in";
  RunSeconds(0.4f);
  EXPECT_GE(marker->fade, 1.0f);
  EXPECT_NEAR(marker->arrow->color().a, 1.0f, 1e-4f);
  EXPECT_TRUE(craft()->BrakeEnabled);

  craftT->setPosition(Vector3(0, 0, 0));
  RunFrames(1);
  EXPECT_FALSE(craft()->BrakeEnabled);
  EXPECT_TRUE(marker->distanceText->text().empty());
  RunSeconds(0.3f);
  EXPECT_LE(marker->fade, 0.0f);
  EXPECT_NEAR(marker->arrow->color().a, 0.0f, 1e-4f);

  marker->followCraft = false;
  craftT->setPosition(Vector3(60, 200, 0));
  RunFrames(1);
  EXPECT_FALSE(marker->arrow->enabled()) << "far above the screen, not following the craft";
}

}  // namespace
}  // namespace trackway::testing
