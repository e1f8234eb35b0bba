/*
 * Checks the language manager against the shipped content and against a folder of damaged files.
 * The manager is made by the first Instance() call and takes its language from the device, so the
 * device language has to be set before that call. From then on texts, assets and upper-casing
 * follow the current language, and a successful ChangeLanguage switches them together and raises
 * the change event.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

class LanguageManagerTest : public SceneFixture {};

TEST_F(LanguageManagerTest, TheManagerIsMadeOnFirstUseAndKeptAcrossSceneLoads) {
  EXPECT_FALSE(LanguageManager::HasInstance());
  LanguageManager* kit = LanguageManager::Instance();
  ASSERT_TRUE(kit);
  EXPECT_TRUE(LanguageManager::HasInstance());
  EXPECT_EQ(LanguageManager::Instance(), kit);
  EXPECT_EQ(kit->gameObject()->scene()->name(), "DontDestroyOnLoad");
  ASSERT_FALSE(LoadSceneText(R"({"objects": [{"id": 1, "name": "Other"}]})", LoadSceneMode::Single));
  EXPECT_EQ(LanguageManager::Instance(), kit);
  // Not while the player quits.
  Object::DestroyImmediate(kit->gameObject());
  // The manager is destroyed first, so the null after Quit shows that no new one is made.
  EXPECT_FALSE(LanguageManager::HasInstance());
  engine().Quit();
  EXPECT_EQ(LanguageManager::Instance(), nullptr);
}

TEST_F(LanguageManagerTest, TheDeviceLanguageIsMappedToAShippedOne) {
  struct Case {
    const char* device;
    const char* language;
  };
  // A region after - or _ is dropped, so de-AT becomes de; a language that is not shipped, or none
  // at all, gives en.
  const Case cases[] = {{"en", "en"},    {"de", "de"}, {"de-AT", "de"},
                        {"de_CH", "de"}, {"fr", "en"}, {"", "en"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    // The manager outlives a scene load, so each case needs a new engine to have it made afresh
    // with the new device language.
    RestartEngine();
    Application::SetSystemLanguage(c.device);
    LanguageManager* kit = LanguageManager::Instance();
    ASSERT_TRUE(kit);
    EXPECT_EQ(kit->GetSupportedSystemLanguageCode(), c.language);
    EXPECT_EQ(kit->CurrentLanguage().code, c.language);
  }
}

TEST_F(LanguageManagerTest, TextsAssetsAndTheChangeEventFollowTheLanguage) {
  LanguageManager* kit = LanguageManager::Instance();
  ASSERT_TRUE(kit);
  ASSERT_EQ(kit->GetSupportedLanguages().size(), 2u);
  EXPECT_EQ(kit->GetSupportedLanguages()[0].code, "en");
  EXPECT_EQ(kit->GetSupportedLanguages()[0].name, "English");
  EXPECT_EQ(kit->GetSupportedLanguages()[1].name, "Deutsch");
  EXPECT_EQ(kit->CurrentLanguage().name, "English");
  EXPECT_EQ(kit->GetTextValue("txt_play"), "Play");
  EXPECT_EQ(kit->GetAssetPath("font"), "l10n/en/font");
  Font* english = kit->GetAsset<Font>("font");
  ASSERT_TRUE(english);

  int changes = 0;
  EventSubscription sub = kit->OnChangeLanguage().Subscribe([&] { ++changes; });
  EXPECT_TRUE(kit->ChangeLanguage("de"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(kit->CurrentLanguage().code, "de");
  EXPECT_EQ(kit->GetTextValue("txt_play"), "Spielen");
  Font* german = kit->GetAsset<Font>("font");
  ASSERT_TRUE(german);
  EXPECT_NE(german, english);

  // An unknown language changes nothing and raises nothing.
  log().Clear();
  EXPECT_FALSE(kit->ChangeLanguage("xx"));
  EXPECT_TRUE(log().Contains("xx"));
  EXPECT_EQ(kit->CurrentLanguage().code, "de");
  EXPECT_EQ(changes, 1);

  // A missing key or asset is none, with an error naming the key and the language.
  log().Clear();
  EXPECT_EQ(kit->GetTextValue("no_such_key"), std::nullopt);
  EXPECT_EQ(log().Count(LogType::Error, "no_such_key"), 1);
  EXPECT_TRUE(log().Contains("\"de\""));
  EXPECT_EQ(kit->GetAssetPath("no_such_asset"), "");
  EXPECT_EQ(kit->GetAsset<Font>("no_such_asset"), nullptr);

  // A released subscription hears no more changes.
  sub.reset();
  EXPECT_TRUE(kit->ChangeLanguage("en"));
  EXPECT_EQ(changes, 1);
}

TEST_F(LanguageManagerTest, EveryShippedLanguageHasEveryKeyAndAsset) {
  LanguageManager* kit = LanguageManager::Instance();
  ASSERT_TRUE(kit);
  ASSERT_GE(kit->GetSupportedLanguages().size(), 2u);
  // Reads one language file into its set of keys and checks on the way that each value is a text
  // that is not empty. It uses EXPECT because the bare return inside ASSERT does not compile in a
  // lambda that returns a value.
  auto keysOf = [](const std::string& file) {
    std::set<std::string> keys;
    auto text = Resources::LoadText(file);
    EXPECT_TRUE(text) << file;
    if (!text) return keys;
    // With exceptions off, bad JSON gives a discarded value, which the is_object check then
    // reports.
    Json doc = Json::parse(*text, nullptr, false);
    EXPECT_TRUE(doc.is_object()) << file;
    for (const auto& [key, value] : doc.items()) {
      EXPECT_TRUE(value.is_string() && !value.get<std::string>().empty()) << file << " " << key;
      keys.insert(key);
    }
    return keys;
  };
  const std::string first = kit->GetSupportedLanguages().front().code;
  // The first language is the measure: comparing whole sets catches a key that another language
  // lacks as well as one it has in excess.
  const auto strings = keysOf("l10n/" + first + "/strings");
  const auto assets = keysOf("l10n/" + first + "/assets");
  for (const LanguageInfo& l : kit->GetSupportedLanguages()) {
    SCOPED_TRACE(l.code);
    EXPECT_FALSE(l.name.empty());
    EXPECT_EQ(keysOf("l10n/" + l.code + "/strings"), strings);
    EXPECT_EQ(keysOf("l10n/" + l.code + "/assets"), assets);
    ASSERT_TRUE(kit->ChangeLanguage(l.code));
    // Cleared after the change, so that the count below covers the font load alone.
    log().Clear();
    EXPECT_TRUE(kit->GetAsset<Font>("font")) << "every language's font loads";
    EXPECT_EQ(log().Count(LogType::Error), 0);
  }
}

// The broken byte becomes U+FFFD, which is EF BF BD in UTF-8. The literals are split after \xff
// and \xBD because a following b or B would be read as one more hex digit.
TEST_F(LanguageManagerTest, UpperCasingFollowsTheLanguageNotTheMachine) {
  struct Case {
    const char* text;
    const char* language;
    const char* upper;
  };
  const Case cases[] = {
      {"play", "en", "PLAY"},
      {"Schließen", "de", "SCHLIESSEN"},
      {"Münzen", "de", "MÜNZEN"},
      {"istanbul", "tr", "İSTANBUL"},
      {"istanbul", "en", "ISTANBUL"},
      {"déjà vu", "", "DÉJÀ VU"},
      {"", "en", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UpperCase(c.text, c.language), c.upper) << c.text << " " << c.language;
  // Bytes that are not UTF-8 do not break the text around them.
  EXPECT_EQ(UpperCase("a\xff"
                      "b",
                      "en"),
            "A\xEF\xBF\xBD"
            "B");
  LanguageManager* kit = LanguageManager::Instance();
  ASSERT_TRUE(kit && kit->ChangeLanguage("de"));
  EXPECT_EQ(kit->ToUpper("straße"), "STRASSE");
}

// Content whose language files are damaged in different ways.
const std::string& DamagedContent() {
  // The statics keep the folder until the program ends and write its files once, on the first
  // call.
  static TempDir dir;
  static const bool written = [] {
    std::filesystem::create_directories(dir.path() + "/resources/l10n/aa");
    // One entry is usable; the others lack a code, have one that is a path, or are no object,
    // which makes the 3 warnings counted below. The default zz matches no entry.
    std::ofstream(dir.file("resources/l10n/languages.json"))
        << R"({"default": "zz", "languages": [{"code": "aa", "name": "A"}, {"name": "no code"}, {"code": "../up"}, 7]})";
    std::ofstream(dir.file("resources/l10n/aa/strings.json")) << R"({"good": "Good", "number": 3})";
    std::ofstream(dir.file("resources/l10n/aa/assets.json")) << R"([1, 2)";
    return true;
  }();
  (void)written;
  return dir.path();
}

class DamagedLanguageTest : public SceneFixture {
 protected:
  // The files are written while the argument is evaluated, before the base fixture gets the path.
  DamagedLanguageTest() : SceneFixture(DamagedContent()) {}
};

TEST_F(DamagedLanguageTest, DamagedFilesAreReportedAndTheRestIsUsed) {
  LanguageManager* kit = LanguageManager::Instance();
  ASSERT_TRUE(kit);
  ASSERT_EQ(kit->GetSupportedLanguages().size(), 1u);
  EXPECT_EQ(kit->CurrentLanguage().code, "aa");  // the unknown default falls back to the first language
  EXPECT_EQ(kit->GetTextValue("good"), "Good");
  EXPECT_EQ(kit->GetTextValue("number"), std::nullopt);
  EXPECT_TRUE(log().Contains("\"number\" is not a text"));
  EXPECT_TRUE(log().Contains("l10n/aa/assets is not a JSON object"));
  EXPECT_EQ(log().Count(LogType::Warning, "without a usable code"), 3);
}

}  // namespace
}  // namespace trackway::testing
