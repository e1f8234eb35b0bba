/*
 * Decides when the rate button is visible and opens the rating dialog when it is pressed. Start
 * settles whether the prompt may appear at all and sets Disabled if not. Update then makes one
 * random draw per run-over and hides the button again when the game state is back at ready.
 */
#include "ui/hud/rate_prompt.h"

#include <algorithm>

#include "flow/device_settings.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/l10n/language_manager.h"
#include "platform/math/random.h"
#include "platform/native/rate_dialog.h"
#include "progress/player_progress.h"
#include "progress/progress_config.h"
#include "ui/text/localized_text_manager.h"

namespace trackway {

namespace rate = progress_config::rate;

namespace {
void SetActive(const Ref<GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}
std::string KeyText(std::string_view key) { return LocalizedTextManager::TextFor(std::string(key)); }
}  // namespace

void RatePrompt::Reflect(Fields& f) {
  Super::Reflect(f);
  f("ShowAlways", ShowAlways);
  f("RateButton", RateButton);
}

float RatePrompt::ShowChance(int runsFinished) {
  // The base is added after the cap, so the highest chance is kChanceCap + kChanceBase.
  return std::min(rate::kChanceCap, static_cast<float>(runsFinished) / rate::kRunsPerChanceUnit) +
         rate::kChanceBase;
}

void RatePrompt::Start() {
  PlayerProgress* progress = PlayerProgress::Instance();
  // The finished runs must exceed the minimum; a count equal to it still disables the prompt.
  // Update does not test this again, so runs finished later count from the next Start.
  if (!GameState::SaveExists(std::string(rate::kRatedKey)) && progress &&
      progress->GetRunsFinished() > rate::kMinimumRunsFinished) {
    SetActive(RateButton, ShowAlways);
  } else {
    SetActive(RateButton, false);
    Disabled = true;
  }
  LanguageManager* languages = LanguageManager::Instance();
  // Comes last so that the excluded language overrides the result above, ShowAlways included.
  if (languages && languages->CurrentLanguage().code == rate::kExcludedLanguage) {
    SetActive(RateButton, false);
    Disabled = true;
  }
}

void RatePrompt::Update() {
  if (Disabled) return;
  if (DeviceSettings* device = DeviceSettings::Instance(); device && device->AltLayout()) return;
  if (LevelDatabase* levels = LevelDatabase::Instance()) {
    if (auto level = levels->CurrentLevel(); level && level->ObjectiveLevel) return;
  }
  // The button keeps the visibility that Start gave it, with no draw.
  if (ShowAlways) return;
  GameState* state = GameState::Instance();
  if (!ShownThisResult) {
    if (state && state->State == GameState::kRunOver) {
      // Set before the draw and whatever its result, because Update runs every frame and would
      // otherwise draw until the button appeared.
      ShownThisResult = true;
      PlayerProgress* progress = PlayerProgress::Instance();
      int runs = progress ? progress->GetRunsFinished() : 0;
      SetActive(RateButton, Random::value() < ShowChance(runs));
    }
    return;
  }
  if (state && state->State == GameState::kReady) {
    ShownThisResult = false;
    SetActive(RateButton, false);
  }
}

bool RatePrompt::OnMessage(const std::string& name, const std::any& arg) {
  // Names other than the button's own go on to the base class.
  if (name != "OnRateButton") return Super::OnMessage(name, arg);
  OnRateButton();
  return true;
}

void RatePrompt::OnRateButton() {
  RateDialog::Show({KeyText(rate::kTitleKey), KeyText(rate::kMessageKey), KeyText(rate::kRateButtonKey),
                    KeyText(rate::kLaterButtonKey), KeyText(rate::kNeverButtonKey)});
  dialogSub_ = RateDialog::OnComplete([this](int result) { OnRateResult(result); });
}

void RatePrompt::OnRateResult(int) {}

}  // namespace trackway
