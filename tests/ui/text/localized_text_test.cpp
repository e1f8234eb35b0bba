/*
 * Checks that texts and fonts follow the chosen language, for UI labels and 3-D texts alike.
 * LanguageManager holds the current language, LocalizedTextManager turns a key into text and font,
 * and the localiser components apply that to the objects of a scene. Tests either call the manager
 * directly or load a scene and run one frame, so that the localisers have started before the
 * language is switched. The last test swaps in content written to a temporary folder, where one
 * language has a font that cannot be loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/game_fixture.h"
#include "support/test_folders.h"
#include "ui/text/language_change_label.h"
#include "ui/text/localized_text_manager.h"
#include "ui/text/text_localizers.h"
#include "ui/ui_config.h"

namespace trackway::testing {
namespace {

// The content folder is a constructor argument so that a derived fixture can start the engine on
// other content; it has to be known before GameFixture is built.
class LocalizedTextTest : public GameFixture {
 protected:
  explicit LocalizedTextTest(std::string contentDir = GameContentDir())
      : GameFixture(std::move(contentDir)) {}
  // Creates the manager on first use and returns the existing one afterwards, so it also works
  // after a scene that brought its own.
  LocalizedTextManager* Manager() {
    if (!LocalizedTextManager::Instance()) Create("Texts")->AddComponent<LocalizedTextManager>();
    return LocalizedTextManager::Instance();
  }
  LanguageManager* Kit() { return LanguageManager::Instance(); }
  // Expectations compare font pointers, which works because loading the same path again yields the
  // same Font object. For "de" the path is l10n/de/font.
  Font* FontOf(const std::string& code) { return Resources::Load<Font>("l10n/" + code + "/font"); }
  // Returns null both when no object has the name and when the object lacks the component.
  template <class T>
  T* Get(const char* objectName) {
    GameObject* go = GameObject::Find(objectName);
    return go ? go->GetComponent<T>() : nullptr;
  }
};

TEST_F(LocalizedTextTest, SetTextWritesTheUpperCasedTextInTheLanguagesFont) {
  LocalizedTextManager* texts = Manager();
  auto* label = Create("Label")->AddComponent<Text>();
  texts->SetText(label, "txt_play");
  EXPECT_EQ(label->text(), "PLAY");
  EXPECT_EQ(label->font(), FontOf("en"));

  ASSERT_TRUE(Kit()->ChangeLanguage("de"));
  // No localiser watches this label, so it has to be set again after the switch to get the German
  // text and font.
  texts->SetText(label, "txt_close");
  EXPECT_EQ(label->text(), "SCHLIESSEN");
  EXPECT_EQ(label->font(), FontOf("de"));

  // A key the language lacks leaves text and font as they were.
  Font* before = label->font();
  texts->SetText(label, "no_such_key");
  EXPECT_EQ(label->text(), "SCHLIESSEN");
  EXPECT_EQ(label->font(), before);
  // Passes if the call returns. The cast picks the overload for Text, since a bare nullptr would
  // fit TextMesh as well.
  texts->SetText(static_cast<Text*>(nullptr), "txt_play");
}

TEST_F(LocalizedTextTest, ThreeDTextsTakeTheFontItsSizeAndItsTexture) {
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Sign", "components": [{"type": "TextMesh", "text": "old", "fontSize": 12},
      {"type": "MeshRenderer", "materials": [{"resource": "flow/craft"}]}]},
    {"id": 2, "name": "Bare", "components": [{"type": "TextMesh", "fontSize": 12}]}]})");
  ASSERT_FALSE(err) << *err;
  LocalizedTextManager* texts = Manager();
  auto* sign = Get<TextMesh>("Sign");
  texts->SetText(sign, "loc_coins");
  EXPECT_EQ(sign->text(), "COINS");
  EXPECT_EQ(sign->font(), FontOf("en"));
  EXPECT_EQ(sign->fontSize(), ui_config::kTextMeshFontSize);
  Material* material = sign->GetComponent<Renderer>()->material();
  ASSERT_TRUE(material);
  // Glyphs of a 3-D text are drawn through its renderer, so the renderer's material must carry the
  // texture of the new font.
  EXPECT_EQ(material->mainTexture(), FontOf("en")->material()->mainTexture());
  EXPECT_NE(material, Resources::Load<Material>("flow/craft")) << "the renderer's own copy";

  // A missing key leaves a 3-D text as it was; a text without a renderer still takes the font.
  ASSERT_TRUE(Kit()->ChangeLanguage("de"));
  // The language is already German here, yet the English font stays: a failed lookup must not
  // change the font alone, or the old text would be drawn in a font not meant for it.
  texts->SetText(sign, "no_such_key");
  EXPECT_EQ(sign->text(), "COINS");
  EXPECT_EQ(sign->font(), FontOf("en"));
  auto* bare = Get<TextMesh>("Bare");
  // ApplyFont sets font and size without needing a key. Bare has no MeshRenderer, so there is no
  // material to give the texture to.
  texts->ApplyFont(bare);
  EXPECT_EQ(bare->font(), FontOf("de"));
  EXPECT_EQ(bare->fontSize(), ui_config::kTextMeshFontSize);
}

TEST_F(LocalizedTextTest, LanguageChangesRetextTheLocalisedLabelsAndLoadEachFontOnce) {
  // Below Menu, objects named txt_ or loc_ use their own name as the key, so txt_play becomes
  // PLAY. Plain and Deco have no such name and keep their text, and txt_back has one but sits
  // outside Menu. Language and Unnamed carry LanguageChangeLabel, the second without a labelName,
  // which leaves its text alone.
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Texts", "components": [{"type": "LocalizedTextManager"}]},
    {"id": 2, "name": "Menu", "components": [{"type": "ChildTextLocalizer", "namePrefix": "txt_"}]},
    {"id": 3, "name": "txt_play", "parent": 2, "components": [{"type": "Text", "text": "?"}]},
    {"id": 4, "name": "loc_score", "parent": 2, "active": false, "components": [{"type": "Text"}]},
    {"id": 5, "name": "Plain", "parent": 2, "components": [{"type": "Text", "text": "keep me"}]},
    {"id": 6, "name": "loc_exit", "parent": 2, "components": [{"type": "TextMesh"}, {"type": "MeshRenderer",
      "materials": [{"resource": "flow/craft"}]}]},
    {"id": 7, "name": "Deco", "parent": 2, "components": [{"type": "TextMesh", "text": "42"}]},
    {"id": 8, "name": "Language", "parent": 2, "components": [{"type": "Text", "text": "?"},
      {"type": "LanguageChangeLabel", "label": {"ref": 8, "type": "Text"}, "labelName": "language"}]},
    {"id": 9, "name": "Unnamed", "components": [{"type": "Text", "text": "still"},
      {"type": "LanguageChangeLabel", "label": {"ref": 9, "type": "Text"}}]},
    {"id": 10, "name": "txt_back", "components": [{"type": "Text", "text": "outside"}]}]})");
  ASSERT_FALSE(err) << *err;
  UiSystem* ui = UiSystem::Current();
  RunFrames(1);  // start: the first localisation
  auto* play = Get<Text>("txt_play");
  // This label is inactive, so it is reached through its parent's transform instead of through
  // Get.
  Text* score = GameObject::Find("Menu")->transform()->Find("loc_score")->GetComponent<Text>();
  auto* plain = Get<Text>("Plain");
  auto* exit = Get<TextMesh>("loc_exit");
  auto* deco = Get<TextMesh>("Deco");
  auto* language = Get<Text>("Language");
  EXPECT_EQ(play->text(), "PLAY");
  EXPECT_EQ(score->text(), "SCORE") << "inactive labels too";
  EXPECT_EQ(exit->text(), "EXIT");
  EXPECT_EQ(deco->text(), "42");
  EXPECT_EQ(deco->font(), FontOf("en"));
  EXPECT_EQ(language->text(), "?") << "language labels wait for a change";
  // Only English has been shown so far, so at most one font can have been read; the total is
  // checked again after the switches.
  const int loadsAtStart = ui->fontLoads();

  // English is already current, so the round starts with German to make each step a real change.
  // It ends on English, which the check on disabled objects below relies on.
  for (const char* code : {"de", "en", "de", "en"}) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(Kit()->ChangeLanguage(code));
    const bool german = std::string(code) == "de";
    Font* font = FontOf(code);
    EXPECT_EQ(play->text(), german ? "SPIELEN" : "PLAY");
    EXPECT_EQ(play->font(), font);
    EXPECT_EQ(score->text(), german ? "PUNKTE" : "SCORE");
    EXPECT_EQ(exit->text(), german ? "BEENDEN" : "EXIT");
    EXPECT_EQ(exit->font(), font);
    EXPECT_EQ(exit->GetComponent<Renderer>()->material()->mainTexture(), font->material()->mainTexture());
    EXPECT_EQ(deco->text(), "42");
    EXPECT_EQ(deco->font(), font) << "every 3-D text takes the language's font";
    EXPECT_EQ(plain->text(), "keep me");
    // Language labels follow as the text stands, in their own font.
    EXPECT_EQ(language->text(), german ? "Deutsch" : "English");
    // LanguageChangeLabel writes only the text, so the label never receives a language font.
    EXPECT_EQ(language->font(), nullptr);
    EXPECT_EQ(Get<Text>("Unnamed")->text(), "still");
    EXPECT_EQ(Get<Text>("txt_back")->text(), "outside") << "not below the localiser";
  }
  // Two languages, each font read once, however often the language switches.
  EXPECT_EQ(ui->fontLoads(), 2);
  EXPECT_LE(loadsAtStart, 1);

  // Disabled localisers and labels stop following.
  GameObject::Find("Menu")->SetActive(false);
  ASSERT_TRUE(Kit()->ChangeLanguage("de"));
  EXPECT_EQ(play->text(), "PLAY");
  EXPECT_EQ(language->text(), "English");
}

TEST_F(LocalizedTextTest, ThePrefixLocaliserTextsTheNamedTextsOnceAtStart) {
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Texts", "components": [{"type": "LocalizedTextManager"}]},
    {"id": 2, "name": "Hud", "components": [{"type": "PrefixTextLocalizer"}]},
    {"id": 3, "name": "txt_options", "parent": 2, "components": [{"type": "Text"}]},
    {"id": 4, "name": "loc_lives", "parent": 2, "active": false, "components": [{"type": "Text"}]},
    {"id": 5, "name": "Other", "parent": 2, "components": [{"type": "Text", "text": "x"}]},
    {"id": 6, "name": "txt_unknown", "parent": 2, "components": [{"type": "Text", "text": "y"}]}]})");
  ASSERT_FALSE(err) << *err;
  RunFrames(1);
  GameObject* hud = GameObject::Find("Hud");
  EXPECT_EQ(Get<Text>("txt_options")->text(), "OPTIONS");
  EXPECT_EQ(hud->transform()->Find("loc_lives")->GetComponent<Text>()->text(), "LIVES");
  EXPECT_EQ(Get<Text>("Other")->text(), "x");
  EXPECT_EQ(Get<Text>("txt_unknown")->text(), "y");
  // The key has no text, so the label keeps its "y" and the log names the key that was missed.
  EXPECT_TRUE(log().Contains("txt_unknown"));
  // Not refreshed by a language change.
  ASSERT_TRUE(Kit()->ChangeLanguage("de"));
  EXPECT_EQ(Get<Text>("txt_options")->text(), "OPTIONS");
}

TEST_F(LocalizedTextTest, TheFixedKeyTextIsTheKeysTextWithValueZero) {
  // A plain object, not a component, and no LocalizedTextManager is created for it. It looks the
  // text up on each GetText, so it follows the language by itself, and it returns the text as
  // stored: Score, where the manager would write SCORE.
  FixedKeyText fixed;
  EXPECT_EQ(fixed.GetValue(), 0);
  EXPECT_EQ(fixed.GetText(), "Score");
  ASSERT_TRUE(Kit()->ChangeLanguage("de"));
  EXPECT_EQ(fixed.GetText(), "Punkte");
}

// Content with a language whose font cannot be loaded.
const std::string& BrokenFontContent() {
  // Both statics are set up on the first call only, and the folder lasts until the program ends,
  // so later fixtures can use the same content. The folder must be declared first because the
  // lambda writes into it.
  static TempDir dir;
  static const bool written = [] {
    // The directories have to exist before the files, since ofstream does not create them. Each
    // stream below is a temporary that closes at the end of its statement, so the files are
    // complete when the path is returned.
    for (const char* sub : {"l10n/good", "l10n/bad"})
      std::filesystem::create_directories(dir.path() + "/resources/" + sub);
    std::filesystem::copy_file(GameContentDir() + "/resources/l10n/fonts/latin_atlas.png",
                               dir.file("resources/l10n/good/atlas.png"));
    // "good" is the default language, so a test starts with a working font and meets the broken
    // one only after switching.
    std::ofstream(dir.file("resources/l10n/languages.json"))
        << R"({"default": "good", "languages": [{"code": "good", "name": "Good"}, {"code": "bad", "name": "Bad"}]})";
    std::ofstream(dir.file("resources/l10n/good/strings.json")) << R"({"txt_hello": "hello"})";
    std::ofstream(dir.file("resources/l10n/bad/strings.json")) << R"({"txt_hello": "hallo"})";
    std::ofstream(dir.file("resources/l10n/good/assets.json")) << R"({"font": "l10n/good/font"})";
    std::ofstream(dir.file("resources/l10n/bad/assets.json")) << R"({"font": "l10n/bad/font"})";
    std::ofstream(dir.file("resources/l10n/good/font.font.json"))
        << R"({"fontSize": 20, "texture": "l10n/good/atlas"})";
    // fontSize is a string where a number belongs, which makes this font fail to load. The strings
    // of the language are intact, so text and font can be checked apart.
    std::ofstream(dir.file("resources/l10n/bad/font.font.json")) << R"({"fontSize": "big"})";
    return true;
  }();
  (void)written;
  return dir.path();
}

// Runs the same helpers on the temporary content, whose only languages are good and bad.
class BrokenFontTest : public LocalizedTextTest {
 protected:
  BrokenFontTest() : LocalizedTextTest(BrokenFontContent()) {}
};

TEST_F(BrokenFontTest, AFontThatFailsToLoadIsNotKeptAndReplacesNoFont) {
  LocalizedTextManager* texts = Manager();
  auto* label = Create("Label")->AddComponent<Text>();
  auto* sign = Create("Sign")->AddComponent<TextMesh>();
  sign->setFontSize(12);
  texts->SetText(label, "txt_hello");
  texts->SetText(sign, "txt_hello");
  Font* good = FontOf("good");
  ASSERT_TRUE(good);
  EXPECT_EQ(label->font(), good);

  ASSERT_TRUE(Kit()->ChangeLanguage("bad"));
  // Clears the log so that the count below covers only the attempts made from here on.
  log().Clear();
  EXPECT_EQ(texts->GetLanguageFont(), nullptr);
  texts->SetText(label, "txt_hello");
  EXPECT_EQ(label->text(), "HALLO") << "the text is still written";
  EXPECT_EQ(label->font(), good) << "no null font is applied";
  // The first SetText changed the size along with the font, so 12 is set again; it must survive
  // this time, because no font is applied.
  sign->setFontSize(12);
  texts->SetText(sign, "txt_hello");
  EXPECT_EQ(sign->text(), "HALLO");
  EXPECT_EQ(sign->font(), good);
  EXPECT_EQ(sign->fontSize(), 12);
  // Each attempt reports the font again: nothing was kept for its path.
  EXPECT_EQ(log().Count(LogType::Error, "l10n/bad/font"), 3);

  // Switching back yields the same Font object as before, so the failed load did not disturb the
  // one that works.
  ASSERT_TRUE(Kit()->ChangeLanguage("good"));
  EXPECT_EQ(texts->GetLanguageFont(), good);
}

}  // namespace
}  // namespace trackway::testing
