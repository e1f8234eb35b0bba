// The language of the menus follows the machine's locale on a first boot: the main menu's labels show in the
// language the locale variables name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "flow/screens/game_flow_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "player_session.h"
#include "support/scene_fixture.h"
#include "ui/menu/menu_screen.h"

namespace trackway::testing {
namespace {

// Sets a variable for the test's scope and puts the old value back after it.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

bool MainPageShown() {
  GameFlowManager* flow = GameFlowManager::Instance();
  MenuScreen* menu = MenuScreen::Instance();
  return flow && menu && flow->CurrentPanel == GameFlowManager::kMainMenuPanel && flow->SwitchTimer <= 0.0f &&
         menu->gameObject()->activeInHierarchy() && menu->Mode() == MenuScreen::kMainMode;
}

std::string LabelText(const char* key) {
  GameObject* go = GameObject::Find(key);
  Text* text = go ? go->GetComponent<Text>() : nullptr;
  return text ? text->text() : std::string("(no label " + std::string(key) + ")");
}

TEST(MenuLanguageTest, AFirstBootShowsTheMainMenuInTheLanguageOfTheLocale) {
  struct Case {
    const char* lang;
    const char* play;
    const char* options;
  };
  for (const Case& c : {Case{"de_DE.UTF-8", "SPIELEN", "OPTIONEN"}, Case{"en_US.UTF-8", "PLAY", "OPTIONS"}}) {
    SCOPED_TRACE(c.lang);
    ScopedVariable all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", c.lang);
    TempDir data;
    PlayerOptions options;
    options.dataDir = data.path();
    PlayerSession session(options);
    ASSERT_FALSE(session.Boot());
    while (session.Running() && !MainPageShown()) session.Step();
    ASSERT_TRUE(MainPageShown());
    EXPECT_EQ(LabelText("txt_play"), c.play);
    EXPECT_EQ(LabelText("txt_options"), c.options);
    session.Finish();
  }
}

}  // namespace
}  // namespace trackway::testing
