// The rate prompt: eligibility at start, one seeded draw per run-over screen with its chance and strict
// threshold, hiding at the ready state, the excluded language, and the dialog with its five texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "flow/device_settings.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "platform/l10n/language_manager.h"
#include "platform/native/rate_dialog.h"
#include "progress/player_progress.h"
#include "progress/progress_config.h"
#include "support/game_fixture.h"
#include "support/test_folders.h"
#include "ui/hud/rate_prompt.h"
#include "ui/text/localized_text_manager.h"

namespace trackway {
namespace {

namespace rate = progress_config::rate;

class RatePromptTest : public testing::GameFixture {
 protected:
  explicit RatePromptTest(std::string contentDir = testing::GameContentDir())
      : GameFixture(std::move(contentDir)) {}

  RatePrompt* Make(int runsFinished, bool showAlways = false) {
    Create("Progress")->AddComponent<PlayerProgress>()->SetRunsFinished(runsFinished);
    state = Create("Level")->AddComponent<GameState>();
    button = Create("RateButton");
    auto* prompt = Create("Prompt")->AddComponent<RatePrompt>();
    prompt->RateButton = button;
    prompt->ShowAlways = showAlways;
    RunFrames(1);  // Start
    return prompt;
  }
  // A second prompt, shown all the time, started on its own button.
  RatePrompt* StartShownAlways(GameObject* rateButton) {
    auto* prompt = Create("Prompt2")->AddComponent<RatePrompt>();
    prompt->RateButton = rateButton;
    prompt->ShowAlways = true;
    RunFrames(1);
    return prompt;
  }
  // The generator's next Value() is k / 8388607 (a state whose next output has the low bits k).
  static RandomGenerator::State NextValueBits(uint32_t k) { return {0, 1, 1, k ^ (k >> 19)}; }
  // A bit pattern whose value is exactly the chance, if the float grid has one.
  static std::optional<uint32_t> ExactBits(float chance) {
    uint32_t centre = static_cast<uint32_t>(chance * 8388607.0f);
    for (uint32_t k = centre - 4; k <= centre + 4; ++k)
      if (static_cast<float>(k) * (1.0f / 8388607.0f) == chance) return k;
    return std::nullopt;
  }

  GameState* state = nullptr;
  GameObject* button = nullptr;
};

TEST_F(RatePromptTest, ChanceGrowsWithFinishedRunsUpToHalf) {
  EXPECT_FLOAT_EQ(RatePrompt::ShowChance(10), 0.2f);
  EXPECT_FLOAT_EQ(RatePrompt::ShowChance(20), 0.3f);
  EXPECT_FLOAT_EQ(RatePrompt::ShowChance(30), 0.4f);
  EXPECT_FLOAT_EQ(RatePrompt::ShowChance(40), 0.5f);
  EXPECT_FLOAT_EQ(RatePrompt::ShowChance(400), 0.5f);
}

TEST_F(RatePromptTest, NineRunsNeverShow) {
  RatePrompt* prompt = Make(9);
  EXPECT_TRUE(prompt->Disabled);
  Random::SetState(NextValueBits(0));  // a draw of 0 would show it
  state->SetState(GameState::kRunOver);
  RunFrames(3);
  EXPECT_FALSE(button->activeSelf());
}

TEST_F(RatePromptTest, OneDrawPerRunOverScreenAgainstAStrictThreshold) {
  // Finished runs whose chance a draw can hit exactly.
  int runs = 10;
  while (runs < 40 && !ExactBits(RatePrompt::ShowChance(runs))) ++runs;
  std::optional<uint32_t> exact = ExactBits(RatePrompt::ShowChance(runs));
  ASSERT_TRUE(exact);
  RatePrompt* prompt = Make(runs);
  EXPECT_FALSE(prompt->Disabled);
  EXPECT_FALSE(button->activeSelf());

  // A draw of exactly the chance does not show the button.
  Random::SetState(NextValueBits(*exact));
  state->SetState(GameState::kRunOver);
  RunFrames(1);
  EXPECT_TRUE(prompt->ShownThisResult);
  EXPECT_FALSE(button->activeSelf());
  // Staying on the run-over screen draws no more.
  RandomGenerator::State after = Random::state();
  RunFrames(10);
  EXPECT_EQ(Random::state(), after);

  // The next run: ready resets the decision and hides the button; the next run-over draws just below.
  state->SetState(GameState::kReady);
  RunFrames(1);
  EXPECT_FALSE(prompt->ShownThisResult);
  Random::SetState(NextValueBits(*exact - 1));
  state->SetState(GameState::kRunOver);
  RunFrames(1);
  EXPECT_TRUE(button->activeSelf());
  state->SetState(GameState::kReady);
  RunFrames(1);
  EXPECT_FALSE(button->activeSelf());
}

TEST_F(RatePromptTest, SeededDrawsShowAboutOneInFiveAtTenRuns) {
  RatePrompt* prompt = Make(10);
  Random::SetSeed(1234);
  RandomGenerator expected(1234);
  int shown = 0;
  for (int run = 0; run < 200; ++run) {
    bool expectShown = expected.Value() < 0.2f;
    state->SetState(GameState::kRunOver);
    RunFrames(2);
    EXPECT_EQ(button->activeSelf(), expectShown) << run;
    shown += button->activeSelf();
    state->SetState(GameState::kReady);
    RunFrames(1);
  }
  EXPECT_FALSE(prompt->Disabled);
  EXPECT_GT(shown, 20);
  EXPECT_LT(shown, 60);
}

TEST_F(RatePromptTest, ShowAlwaysKeepsTheButtonThroughTheRun) {
  Make(10, true);
  EXPECT_TRUE(button->activeSelf());
  RandomGenerator::State before = Random::state();
  for (int c : {GameState::kRunOver, GameState::kReady, GameState::kRunOver}) {
    state->SetState(c);
    RunFrames(2);
    EXPECT_TRUE(button->activeSelf());
  }
  EXPECT_EQ(Random::state(), before);
}

// Language files that ship the excluded language beside English.
const std::string& ContentWithTheExcludedLanguage() {
  static testing::TempDir dir;
  static const bool written = [] {
    const std::string excluded(rate::kExcludedLanguage);
    for (const std::string& code : {std::string("en"), excluded}) {
      std::filesystem::create_directories(dir.path() + "/resources/l10n/" + code);
      std::ofstream(dir.file("resources/l10n/" + code + "/strings.json")) << "{}";
      std::ofstream(dir.file("resources/l10n/" + code + "/assets.json")) << "{}";
    }
    std::ofstream(dir.file("resources/l10n/languages.json"))
        << R"({"default": "en", "languages": [{"code": "en", "name": "English"}, {"code": ")" << excluded
        << R"(", "name": "Excluded"}]})";
    return true;
  }();
  (void)written;
  return dir.path();
}

class ExcludedLanguageTest : public RatePromptTest {
 protected:
  ExcludedLanguageTest() : RatePromptTest(ContentWithTheExcludedLanguage()) {}
};

TEST_F(ExcludedLanguageTest, TheKitsCurrentLanguageDecides) {
  ASSERT_TRUE(LanguageManager::Instance()->ChangeLanguage(std::string(rate::kExcludedLanguage)));
  RatePrompt* prompt = Make(50, true);
  EXPECT_TRUE(prompt->Disabled);
  EXPECT_FALSE(button->activeSelf());

  // In another language of the same files the prompt is shown.
  ASSERT_TRUE(LanguageManager::Instance()->ChangeLanguage("en"));
  GameObject* other = Create("Button2");
  RatePrompt* second = StartShownAlways(other);
  EXPECT_FALSE(second->Disabled);
  EXPECT_TRUE(other->activeSelf());
}

TEST_F(RatePromptTest, TheRatedKeyDisablesIt) {
  Create("Progress")->AddComponent<PlayerProgress>()->SetRunsFinished(50);
  GameState::Save(1, std::string(rate::kRatedKey));
  GameObject* other = Create("Button2");
  RatePrompt* second = StartShownAlways(other);
  EXPECT_TRUE(second->Disabled);
  EXPECT_FALSE(other->activeSelf());
}

TEST_F(RatePromptTest, ObjectiveLevelsAndTheAlternativeLayoutTakeNoDecision) {
  RatePrompt* prompt = Make(40);
  auto* levels = Create("Levels")->AddComponent<LevelDatabase>();
  RunFrames(1);
  auto level = std::make_shared<LevelDefinition>();
  level->ObjectiveLevel = true;
  levels->SetCurrentLevel(level);
  state->SetState(GameState::kRunOver);
  RunFrames(2);
  EXPECT_FALSE(prompt->ShownThisResult);
  auto* device = Create("Device")->AddComponent<DeviceSettings>();
  RunFrames(1);  // its Start
  device->SetAltLayout(true);
  level->ObjectiveLevel = false;
  RunFrames(2);
  EXPECT_FALSE(prompt->ShownThisResult);
  device->SetAltLayout(false);
  RunFrames(1);
  EXPECT_TRUE(prompt->ShownThisResult);
}

TEST_F(RatePromptTest, TapOpensTheDialogWithFiveTextsAndIgnoresItsResult) {
  RatePrompt* prompt = Make(10, true);
  prompt->OnRateButton();
  // The button's scene event reaches the prompt as a tap does.
  EXPECT_TRUE(prompt->gameObject()->SendMessage("OnRateButton"));
  ASSERT_EQ(RateDialog::shown().size(), 2u);
  const RateDialogShown& d = RateDialog::shown()[0];
  EXPECT_EQ(d.title, LocalizedTextManager::TextFor(std::string(rate::kTitleKey)));
  EXPECT_EQ(d.message, LocalizedTextManager::TextFor(std::string(rate::kMessageKey)));
  EXPECT_EQ(d.firstButton, LocalizedTextManager::TextFor(std::string(rate::kRateButtonKey)));
  EXPECT_EQ(d.secondButton, LocalizedTextManager::TextFor(std::string(rate::kLaterButtonKey)));
  EXPECT_EQ(d.thirdButton, LocalizedTextManager::TextFor(std::string(rate::kNeverButtonKey)));
  NativeServices* native = NativeServices::Current();
  EXPECT_EQ(native->rate.onComplete.subscriberCount(), 1u);  // one handle, not one per tap
  RunFrames(1);
  EXPECT_TRUE(button->activeSelf());
  Object::DestroyImmediate(prompt->gameObject());
  EXPECT_EQ(native->rate.onComplete.subscriberCount(), 0u);
  RateDialog::Show({});
  RunFrames(1);  // a completion with no subscriber reaches nothing
}

}  // namespace
}  // namespace trackway
