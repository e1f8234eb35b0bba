/*
 * Keeps the settings rows in step with the saved values, the language kit, the audio manager and
 * cloud sync. OnEnable loads each row from its save key or default and refreshes it, and Start
 * stores a first language when none is saved. Button and control events find a row by id and go
 * through Apply, which normalizes, shows, saves and passes on the value. A language change from
 * the kit refreshes the other rows.
 */
#include "ui/menu/settings_panel.h"

#include <fmt/format.h>

#include "flow/audio/audio_manager.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "platform/core/application.h"
#include "platform/l10n/language_manager.h"
#include "progress/cloud_progress_sync.h"
#include "ui/text/localized_text_manager.h"
#include "ui/ui_config.h"

namespace trackway {

namespace {

int LanguageCount() {
  return LanguageManager::HasInstance()
             ? static_cast<int>(LanguageManager::Instance()->GetSupportedLanguages().size())
             : 0;
}

void SetKeyText(Text* label, const char* key) {
  if (LocalizedTextManager* texts = LocalizedTextManager::Instance(); texts && label)
    texts->SetText(label, key);
}

}  // namespace

std::string SettingEntry::KeyOf(int id) {
  return flow_config::SaveKey(ui_config::kSettingKeyPrefix, std::to_string(id));
}

// Rounds to whole percent but stays within 1 to 99, so a value strictly between off and full never
// reads as either end: 0.35 gives 35, 0.002 rounds to 0 and gives 1, and 0.998 rounds to 100 and
// gives 99.
int SettingEntry::Percent(float value) { return Mathf::Clamp(Mathf::RoundToInt(value * 100.0f), 1, 99); }

void SettingEntry::Refresh() {
  if (kind == kLanguage) {
    LanguageManager* kit = LanguageManager::HasInstance() ? LanguageManager::Instance() : nullptr;
    const int count = LanguageCount();
    int index = Mathf::CeilToInt(value);
    // Stepping past the last language wraps to the first: with 3 languages, index 2 plus one is 3
    // and becomes 0. Without a kit the count is 0, so the value also falls to 0 before the return
    // below.
    if (index >= count || index < 0) index = 0;
    value = static_cast<float>(index);
    if (!kit || count == 0) return;
    const LanguageInfo language = kit->GetSupportedLanguages()[static_cast<size_t>(index)];
    kit->ChangeLanguage(language.code);
    SetKeyText(label.get(), value == kOn ? ui_config::kSettingOnKey : ui_config::kSettingOffKey);
    if (label) label->setText(kit->ToUpper(language.name));
    return;
  }
  SetKeyText(label.get(), value == kOn ? ui_config::kSettingOnKey : ui_config::kSettingOffKey);
  // A value between the ends replaces the on or off text just set with its percentage.
  if (label && value > 0.0f && value < 1.0f)
    label->setText(fmt::format(fmt::runtime(ui_config::kSettingPercentFormat), Percent(value)));
  if (control) control->setValue(value);
}

void SettingEntry::Apply(float x) {
  // The toggle marker turns a row that is exactly on to 0 and every other value to on, so a slider
  // resting at 0.5 goes to on and not to off.
  if (x == kToggle) x = value == kOn ? 0.0f : kOn;
  value = x;
  // Runs before the save because it may correct a language index; the stored number is then the
  // wrapped one, not the raw step past the end.
  Refresh();
  GameState::Save<float>(value, Key());
  if (AudioManager* audio = AudioManager::Instance()) {
    if (kind == kEffects) audio->SetEffectsOn(value);
    if (kind == kMusicVolume) audio->SetMusicVolume(value);
  }
  // The sync call comes after the save, so the new setting is already stored when it starts.
  if (CloudProgressSync* cloud = CloudProgressSync::Instance(); cloud && kind == kCloudSync)
    cloud->SyncNow(value == kOn);
}

SettingEntry* SettingsPanel::Find(int id) {
  // With duplicate ids the first row wins. The pointer leads into entries, so it must not be kept
  // across a change to that list.
  for (SettingEntry& entry : entries)
    if (entry.id == id) return &entry;
  return nullptr;
}

int SettingsPanel::PresetIndex(const std::vector<LanguageInfo>& languages, const std::string& device) {
  // Index 0 here does not mean a language exists; callers must check the list or clamp before
  // using it to index.
  if (languages.empty()) return 0;
  const std::string wanted = device.empty() ? std::string(ui_config::kSettingPresetLanguage) : device;
  for (size_t i = 0; i < languages.size(); ++i)
    if (languages[i].code == wanted) return static_cast<int>(i);
  // A list too short for the fallback takes its last language.
  return Mathf::Min(ui_config::kSettingFallbackLanguage, static_cast<int>(languages.size()) - 1);
}

void SettingsPanel::Start() {
  Refresh();
  languageManager = LanguageManager::Instance();
  const std::string key = SettingEntry::KeyOf(SettingEntry::kLanguageId);
  // Only a first run gets past this point: once a language is saved, by this method or by the
  // player, the device language no longer decides.
  if (GameState::SaveExists(key) || !languageManager) return;
  const std::vector<LanguageInfo>& languages = languageManager->GetSupportedLanguages();
  if (languages.empty()) return;
  const int index = PresetIndex(languages, languageManager->GetSupportedSystemLanguageCode());
  languageManager->ChangeLanguage(languages[static_cast<size_t>(index)].code);
  GameState::Save<float>(static_cast<float>(index), key);
  if (SettingEntry* row = Find(SettingEntry::kLanguageId)) {
    row->value = static_cast<float>(index);
    // Needed because the row was filled in OnEnable, before this choice was stored.
    row->Refresh();
  }
}

void SettingsPanel::OnEnable() {
  const int languages = LanguageCount();
  for (SettingEntry& entry : entries) {
    const std::string key = entry.Key();
    // Read again at each enable, so values saved while the panel was hidden show up.
    entry.value = GameState::SaveExists(key) ? GameState::Load<float>(key) : entry.defaultValue;
    // A language not chosen yet is the device's, as the start presets it: the default row would otherwise
    // switch the kit away from the device language before the start has run.
    if (entry.kind == SettingEntry::kLanguage && !GameState::SaveExists(key) &&
        LanguageManager::HasInstance()) {
      LanguageManager* kit = LanguageManager::Instance();
      entry.value = static_cast<float>(
          PresetIndex(kit->GetSupportedLanguages(), kit->GetSupportedSystemLanguageCode()));
    }
    // A saved language outside the list takes the nearest language of it.
    if (entry.kind == SettingEntry::kLanguage)
      entry.value =
          static_cast<float>(Mathf::Clamp(Mathf::CeilToInt(entry.value), 0, Mathf::Max(languages - 1, 0)));
    entry.Refresh();
    // Refresh only updates the row; Apply also hands the effects value to the audio manager and
    // saves it, so a default becomes a stored value the first time the panel is enabled.
    if (entry.kind == SettingEntry::kEffects) entry.Apply(entry.value);
  }
  // Subscribed after the loop, so the language change made by the language row's own refresh does
  // not call back into this panel.
  if (LanguageManager::HasInstance())
    languageChanged_ =
        LanguageManager::Instance()->OnChangeLanguage().Subscribe([this] { OnLanguageChanged(); });
}

void SettingsPanel::OnDisable() { languageChanged_ = EventSubscription(); }

void SettingsPanel::OnLanguageChanged() {
  // The language row is left out because its Refresh calls ChangeLanguage, which would switch the
  // language from inside the change event.
  for (SettingEntry& entry : entries)
    if (entry.kind != SettingEntry::kLanguage) entry.Refresh();
}

void SettingsPanel::Cycle(int id) {
  SettingEntry* entry = Find(id);
  if (!entry) return;
  // The language step may run one past the end, which Refresh wraps; the other kinds pass the
  // toggle marker, which Apply resolves against the current value.
  entry->Apply(entry->kind == SettingEntry::kLanguage ? entry->value + 1.0f : SettingEntry::kToggle);
}

void SettingsPanel::SetFromControl(int id) {
  SettingEntry* entry = Find(id);
  if (entry && entry->control) entry->Apply(entry->control->value());
}

void SettingsPanel::OpenLink(bool first) {
  Application::OpenURL(first ? ui_config::kSettingFirstLink : ui_config::kSettingSecondLink);
}

void SettingsPanel::PlaySpecialLevel() {
  if (LevelDatabase* levels = LevelDatabase::Instance()) levels->SelectSceneB();
}

bool SettingsPanel::OnMessage(const std::string& name, const std::any& arg) {
  const int* id = std::any_cast<int>(&arg);
  const bool* flag = std::any_cast<bool>(&arg);
  // Cycle and SetFromControl without an int fall through to the base, while OpenLink without a
  // bool opens the second link.
  if (name == "Cycle" && id)
    Cycle(*id);
  else if (name == "SetFromControl" && id)
    SetFromControl(*id);
  else if (name == "OpenLink")
    OpenLink(flag && *flag);
  else if (name == "PlaySpecialLevel")
    PlaySpecialLevel();
  else
    return Super::OnMessage(name, arg);
  return true;
}

}  // namespace trackway
