#pragma once
// The settings sub-panel: rows for the music volume, the sound effects, the language and the cloud sync, each
// with one saved float shown in a label (on or off, a percentage or the language's name) and optionally in
// a scrollbar. A change applies at once to the audio manager, the localisation kit or the cloud sync. On the
// first start the language follows the device. The panel also opens two external pages and the second
// built-in special level.
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "ui/menu/panel_base.h"

namespace trackway {

class LanguageManager;
struct LanguageInfo;

// The two build strings; the main menu shows the second.
struct BuildStrings {
  static constexpr const char* kFirst = "trackway";
  static constexpr const char* kSecond = "1.0.0";
};

struct SettingEntry {
  // Kinds of row.
  static constexpr int kMusicVolume = 0;
  static constexpr int kEffects = 1;
  static constexpr int kLanguage = 2;
  static constexpr int kCloudSync = 3;
  // The value that toggles, and the value that counts as on.
  static constexpr float kToggle = -1.0f;
  static constexpr float kOn = 1.0f;
  // The id of the language row.
  static constexpr int kLanguageId = 2;

  int kind = kMusicVolume;
  int id = 0;
  Ref<Text> label;
  Ref<Scrollbar> control;
  float defaultValue = 0.0f;
  float value = 0.0f;

  // The row's save key.
  static std::string KeyOf(int id);
  std::string Key() const { return KeyOf(id); }

  // Shows the value: the language row changes the kit's language to the entry at the value (wrapping past
  // the last) and shows its name; the other rows show on, off or the percentage and set the scrollbar.
  void Refresh();
  // Sets the value (kToggle flips on and off), shows it, saves it and applies it.
  void Apply(float x);
  // The percentage shown for a value strictly between 0 and 1: rounded to nearest, within 1..99.
  static int Percent(float value);

  void Reflect(Fields& f) {
    f("kind", kind);
    f("id", id);
    f("label", label);
    f("control", control);
    f("defaultValue", defaultValue);
  }
};

class SettingsPanel : public PanelBase {
  TRACKWAY_COMPONENT(SettingsPanel, PanelBase)

 public:
  std::vector<SettingEntry> entries;
  Ref<LanguageManager> languageManager;

  // The first row with the id: the language steps to the next (wrapping), other rows toggle.
  void Cycle(int id);
  // The first row with the id takes its scrollbar's value.
  void SetFromControl(int id);
  void OpenLink(bool first);
  void PlaySpecialLevel();
  // The first row with the id, or null.
  SettingEntry* Find(int id);
  // The language a first start takes: the device's (a shipped code, or empty), else the preset language,
  // else the fallback index, kept within the list.
  static int PresetIndex(const std::vector<LanguageInfo>& languages, const std::string& device);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  // Scene events: "Cycle" (int), "SetFromControl" (int), "OpenLink" (bool), "PlaySpecialLevel" and the
  // base's.
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("entries", entries);
  }

 private:
  void OnLanguageChanged();

  EventSubscription languageChanged_;
};

}  // namespace trackway
