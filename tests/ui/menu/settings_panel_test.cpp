/*
 * Opens a settings panel of four rows and checks that a change reaches the places that depend on
 * it: the row's label, the saved value and the service behind it, such as language, mixer or cloud
 * sync. The panel reads its saved values and the device language as it opens, so a test sets those
 * first, calls Open, and then drives rows with Cycle or Apply. Rows are addressed by the id from
 * the scene text.
 */
#include <gtest/gtest.h>

#include "flow/audio/audio_manager.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/l10n/language_manager.h"
#include "progress/cloud_progress_sync.h"
#include "support/game_fixture.h"
#include "ui/menu/settings_panel.h"
#include "ui/text/localized_text_manager.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

// The settings rows: music volume (id 0, with a scrollbar), effects (1), language (2) and cloud sync (3).
constexpr const char* kSettingsScene = R"({"objects": [
  {"id": 1, "name": "Services", "components": [{"type": "LocalizedTextManager"},
    {"type": "AudioManager", "Mixer": {"resource": "flow/game"}}, {"type": "PlayerProgress"},
    {"type": "CloudProgressSync"}]},
  {"id": 2, "name": "Settings", "components": [{"type": "SettingsPanel", "entries": [
    {"kind": 0, "id": 0, "label": {"ref": 3, "type": "Text"}, "control": {"ref": 7, "type": "Scrollbar"},
     "defaultValue": 1},
    {"kind": 1, "id": 1, "label": {"ref": 4, "type": "Text"}, "defaultValue": 1},
    {"kind": 2, "id": 2, "label": {"ref": 5, "type": "Text"}},
    {"kind": 3, "id": 3, "label": {"ref": 6, "type": "Text"}}]}]},
  {"id": 3, "name": "Music", "parent": 2, "components": [{"type": "Text"}]},
  {"id": 4, "name": "Effects", "parent": 2, "components": [{"type": "Text"}]},
  {"id": 5, "name": "Language", "parent": 2, "components": [{"type": "Text"}]},
  {"id": 6, "name": "Cloud", "parent": 2, "components": [{"type": "Text"}]},
  {"id": 7, "name": "Volume", "parent": 2, "components": [{"type": "Scrollbar"}]}]})";

class SettingsPanelTest : public GameFixture {
 protected:
  SettingsPanel* Open() {
    // The frame after the load lets the components start, and the saved values have to be in place
    // before it. The load is checked without ending the test, as the assertions that return early
    // cannot be used in a function with a return value.
    auto err = LoadSceneText(kSettingsScene);
    EXPECT_FALSE(err) << *err;
    RunFrames(1);
    panel = Object::FindObjectOfType<SettingsPanel>();
    return panel;
  }
  std::string Label(int id) { return panel->Find(id)->label->text(); }
  // Builds the expected text the way labels show it, in upper case and in the current language. It
  // needs the loaded scene's text manager, so call it after Open.
  static std::string Upper(const char* key) {
    return LanguageManager::Instance()->ToUpper(LocalizedTextManager::TextFor(key));
  }
  std::string Language() { return LanguageManager::Instance()->CurrentLanguage().code; }

  // Filled by Open and stale once the engine restarts, so it has to be opened again before further
  // use.
  SettingsPanel* panel = nullptr;
};

TEST_F(SettingsPanelTest, AFirstStartTakesTheDeviceLanguageAndCyclingWraps) {
  // The device reports a language with a region, and only the language part, "de", is matched
  // against the list.
  Application::SetSystemLanguage("de-DE");
  Open();
  EXPECT_EQ(Language(), "de");
  // What is saved is the position in the language list, as a float: English is 0 and German 1.
  EXPECT_EQ(GameState::Load<float>(SettingEntry::KeyOf(SettingEntry::kLanguageId)), 1.0f);
  EXPECT_EQ(Label(2), "DEUTSCH");
  EXPECT_EQ(Label(1), "AN") << "the other rows follow the new language";
  // German is the last of two languages, so one step wraps from 1 to 0 and the next goes back to
  // 1.
  panel->Cycle(2);
  EXPECT_EQ(Language(), "en");
  EXPECT_EQ(Label(2), "ENGLISH");
  EXPECT_EQ(Label(1), "ON");
  panel->Cycle(2);
  EXPECT_EQ(Language(), "de");
}

TEST_F(SettingsPanelTest, ASavedLanguageOutsideTheListIsKeptWithinIt) {
  // One value lies below the list and one above it. With two languages, -3 is raised to index 0
  // and 9 is lowered to index 1, so the saved number never indexes past the list.
  for (float saved : {-3.0f, 9.0f}) {
    SCOPED_TRACE(saved);
    GameState::Save<float>(saved, SettingEntry::KeyOf(SettingEntry::kLanguageId));
    Open();
    const float value = panel->Find(2)->value;
    EXPECT_EQ(value, saved < 0.0f ? 0.0f : 1.0f);
    EXPECT_EQ(Language(), saved < 0.0f ? "en" : "de");
    RestartEngine();
  }
}

TEST_F(SettingsPanelTest, ThePresetLanguageFallsBackWithinTheList) {
  const std::vector<LanguageInfo> two = {{"en", "English"}, {"de", "Deutsch"}};
  const std::vector<LanguageInfo> three = {{"fr", "Francais"}, {"it", "Italiano"}, {"de", "Deutsch"}};
  const std::vector<LanguageInfo> one = {{"fr", "Francais"}};
  // A device language in the list comes first, then the preset language, then index 1, lowered
  // where the list is too short for it. An empty list gives 0 as well, so the result is no proof
  // that an entry exists.
  EXPECT_EQ(SettingsPanel::PresetIndex(two, "de"), 1);
  EXPECT_EQ(SettingsPanel::PresetIndex(two, ""), 0) << "the preset language";
  EXPECT_EQ(SettingsPanel::PresetIndex(three, ""), 1) << "neither device nor preset language: the fallback";
  EXPECT_EQ(SettingsPanel::PresetIndex(one, ""), 0) << "a one-language list never takes index 1";
  EXPECT_EQ(SettingsPanel::PresetIndex({}, ""), 0);
}

TEST_F(SettingsPanelTest, TheVolumeShowsARoundedPercentageAndTheEndsShowOnAndOff) {
  Open();
  struct Case {
    float value;
    std::string text;
  };
  // Values between the ends stay within 1% and 99%: 0.004 would round to 0 and 0.996 to 100, yet
  // only exact 0 and 1 count as off and on and show a word in place of a number.
  for (const Case& c :
       {Case{0.37f, "37%"}, Case{0.3f, "30%"}, Case{0.004f, "1%"}, Case{0.996f, "99%"},
        Case{0.0f, Upper(ui_config::kSettingOffKey)}, Case{1.0f, Upper(ui_config::kSettingOnKey)}}) {
    SCOPED_TRACE(c.value);
    panel->Find(0)->Apply(c.value);
    EXPECT_EQ(Label(0), c.text);
    // Only the label is rounded. Scrollbar, music volume and saved value get the number unchanged,
    // which is why they can be compared exactly.
    EXPECT_EQ(panel->Find(0)->control->value(), c.value);
    EXPECT_EQ(AudioManager::Instance()->MusicVolume(), c.value);
    EXPECT_EQ(GameState::Load<float>(SettingEntry::KeyOf(0)), c.value);
  }
  // Toggling a value between the ends turns it on, and again off.
  panel->Find(0)->Apply(0.5f);
  panel->Cycle(0);
  EXPECT_EQ(panel->Find(0)->value, 1.0f);
  panel->Cycle(0);
  EXPECT_EQ(panel->Find(0)->value, 0.0f);
}

TEST_F(SettingsPanelTest, EffectsOffMutesTheEffectsGroupAndTheCloudSwitchSyncsWhenTurnedOn) {
  // Both switches are saved before the panel opens, effects off and cloud sync on, to see which of
  // them acts on opening alone.
  GameState::Save<float>(0.0f, SettingEntry::KeyOf(1));
  GameState::Save<float>(1.0f, SettingEntry::KeyOf(3));
  Open();
  float db = 0.0f;
  ASSERT_TRUE(AudioManager::Instance()->Mixer->GetFloat(flow_config::kEffectsVolumeParameter, db));
  EXPECT_EQ(db, AudioManager::kEffectsOffDb) << "the saved switch is applied when the panel opens";
  panel->Cycle(1);
  ASSERT_TRUE(AudioManager::Instance()->Mixer->GetFloat(flow_config::kEffectsVolumeParameter, db));
  // Zero decibels leaves the effects group's level unchanged, so the sound is back.
  EXPECT_EQ(db, 0.0f);

  CloudProgressSync* cloud = CloudProgressSync::Instance();
  ASSERT_FALSE(cloud->PushPending()) << "a saved switch that is on does not sync when the panel opens";
  // The saved switch is on, so the first cycle turns it off and the second turns it on again. Only
  // that second change may start a sync.
  panel->Cycle(3);
  EXPECT_FALSE(cloud->PushPending()) << "turned off: no push, no pull";
  panel->Cycle(3);  // on: a push (held until the store answers) and a pull
  EXPECT_TRUE(cloud->PushPending());
  // The link must be absent from the log beforehand, or finding it afterwards would not prove that
  // OpenLink put it there.
  EXPECT_FALSE(log().Contains(ui_config::kSettingSecondLink));
  panel->OpenLink(false);
  EXPECT_TRUE(log().Contains(ui_config::kSettingSecondLink));
}

}  // namespace
}  // namespace trackway::testing
