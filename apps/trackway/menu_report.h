#pragma once
// What the player prints about the menus, one line each: the logo, every page of the main menu as it shows
// (the level maps by their number) with its button labels as they read when it shows, the achievements screen
// with its texts when it opens, the main page's notice while it is not closed, every map item bought with
// coins, the promoted entry that the map's banner or the extras page's display shows, what a toggle shows
// when it flips (the map's key by its button, the extras page's hint by any click), and the colour a shown
// proximity switch's graphic turns (the settings page's volume lamp as the music volume bar moves).
#include <fmt/format.h>

#include <map>
#include <string>

#include "flow/screens/game_flow_manager.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "progress/player_progress.h"
#include "progress/promo_feed.h"
#include "run_report.h"
#include "shown_texts.h"
#include "track/visuals/renderer_switches.h"
#include "ui/map/level_map_menu.h"
#include "ui/map/map_markers.h"
#include "ui/map/promo_banner.h"
#include "ui/map/unlockable_map_item.h"
#include "ui/menu/achievements_screen.h"
#include "ui/menu/menu_screen.h"
#include "ui/menu/small_widgets.h"
#include "ui/menu/start_sequence.h"
#include "ui/text/menu_labels.h"

namespace trackway {

class MenuReport {
 public:
  static const char* PageName(int mode) {
    switch (mode) {
      case MenuScreen::kMainMode: return "main page";
      case MenuScreen::kModeOne: return "page 1";
      case MenuScreen::kModeThree: return "page 3";
      case MenuScreen::kLevelMapMode: return "level map";
      case MenuScreen::kObjectiveMode: return "objective page";
      default: return "page";
    }
  }

  // After each frame.
  void Poll() {
    using run_report_detail::Say;
    const float now = Time::time();
    if (StartSequence* logo = Object::FindObjectOfType<StartSequence>(); logo && logo->step != logoStep_) {
      if (logo->step == StartSequence::kLogo) Say(fmt::format("logo shows at {:.2f} s", now));
      if (logo->step == StartSequence::kLeaving) Say(fmt::format("logo ends at {:.2f} s", now));
      logoStep_ = logo->step;
    }
    MenuScreen* menu = MenuScreen::Instance();
    GameFlowManager* flow = GameFlowManager::Instance();
    const bool shown = menu && menu->gameObject()->activeInHierarchy() && flow &&
                       flow->CurrentPanel == GameFlowManager::kMainMenuPanel && flow->SwitchTimer <= 0.0f;
    if (!shown) {
      page_.clear();
      return;
    }
    std::string page = PageName(menu->Mode());
    if (menu->Mode() == MenuScreen::kLevelMapMode) page += menu->SecondMapShown() ? " 2" : " 1";
    if (page != page_) {
      page_ = page;
      Say(fmt::format("menu {} at {:.2f} s", page, now));
      SayButtonLabels(*menu, page);
      if (menu->Mode() == MenuScreen::kMainMode) SayNotice(*menu);
    }
    PollAchievements(now);
    PollPromo(now);
    PollToggles(now);
    PollColourSwitches(now);
    if (LevelMapMenu* map = menu->currentMap.get()) PollPurchases(*map, now);
  }

 private:
  static GameObject* PageObject(const MenuScreen& menu) {
    switch (menu.Mode()) {
      case MenuScreen::kMainMode: return menu.mainPage.get();
      case MenuScreen::kModeOne: return menu.modeOnePage.get();
      case MenuScreen::kModeThree: return menu.modeThreePage.get();
      case MenuScreen::kObjectiveMode: return menu.objectivePage.get();
      default: return nullptr;
    }
  }

  // The labels of the page's shown buttons, in their order on the page.
  static void SayButtonLabels(const MenuScreen& menu, const std::string& page) {
    GameObject* pageObject = PageObject(menu);
    if (!pageObject) return;
    std::string labels;
    for (const Button* button : pageObject->GetComponentsInChildren<Button>()) {
      const std::string label = ShownTexts(button->gameObject());
      if (label.empty()) continue;
      labels += (labels.empty() ? "" : " | ") + label;
    }
    run_report_detail::Say(
        fmt::format("{} buttons: {}", page == PageName(MenuScreen::kMainMode) ? "main menu" : page, labels));
  }

  // The main page's notice, while it is not closed.
  static void SayNotice(const MenuScreen& menu) {
    SavedFlagNotice* notice =
        menu.mainPage ? menu.mainPage->GetComponentInChildren<SavedFlagNotice>() : nullptr;
    if (!notice) return;
    const Text* text = notice->GetComponentInChildren<Text>();
    run_report_detail::Say(fmt::format("notice \"{}\"", text ? text->text() : std::string()));
  }

  void PollAchievements(float now) {
    AchievementsScreen* screen = Object::FindObjectOfType<AchievementsScreen>();
    const bool shown = screen && screen->visible && screen->content && screen->content->activeInHierarchy();
    if (shown && !achievementsShown_)
      run_report_detail::Say(
          fmt::format("achievements screen: {} at {:.2f} s", ShownTexts(screen->content.get(), " | "), now));
    achievementsShown_ = shown;
  }

  // The banner's entry while its image and frame show, the display's while its objects show; and when each
  // hides (the map left, a close button pressed, an entry opened).
  void PollPromo(float now) {
    PromoBanner* banner = Object::FindObjectOfType<PromoBanner>();
    const bool bannerShown = banner && banner->BannerImage && banner->BannerImage->enabled() &&
                             (!banner->BannerObject || banner->BannerObject->activeInHierarchy());
    const PromoFeedEntry* bannerEntry = bannerShown ? banner->Current.get() : nullptr;
    SayPromo("banner", bannerEntry, bannerShown_, now);
    PromoFeed* feed = PromoFeed::Instance();
    const bool displayShown = feed && !feed->DisplayObjects.empty() && feed->DisplayObjects[0] &&
                              feed->DisplayObjects[0]->activeInHierarchy();
    SayPromo("display", displayShown ? feed->Current.get() : nullptr, displayShown_, now);
  }
  static void SayPromo(const char* where, const PromoFeedEntry* entry, std::string& shownId, float now) {
    const std::string id = entry ? entry->Id : std::string();
    if (entry && id != shownId)
      run_report_detail::Say(fmt::format("promo {} shows {} ({}) at {:.2f} s", where, id, entry->Url, now));
    if (!entry && !shownId.empty())
      run_report_detail::Say(fmt::format("promo {} hides at {:.2f} s", where, now));
    shownId = id;
  }

  // A shown toggle's flip: an animator toggle's state, a click toggle's target.
  void PollToggles(float now) {
    for (AnimatorToggle* toggle : Object::FindObjectsOfType<AnimatorToggle>())
      if (toggle->gameObject()->activeInHierarchy())
        SayFlip(*toggle->gameObject(), toggle->GetInstanceID(), toggle->on, now);
    for (ClickToggleObject* toggle : Object::FindObjectsOfType<ClickToggleObject>())
      if (toggle->gameObject()->activeInHierarchy() && toggle->target)
        SayFlip(*toggle->target, toggle->GetInstanceID(), toggle->target->activeSelf(), now);
  }
  void SayFlip(const GameObject& shown, int id, bool on, float now) {
    auto [it, firstSeen] = toggles_.try_emplace(id, on);
    if (!firstSeen && it->second != on)
      run_report_detail::Say(
          on ? fmt::format("{} shows: {} at {:.2f} s", shown.name(), ShownTexts(&shown, " | "), now)
             : fmt::format("{} hides at {:.2f} s", shown.name(), now));
    it->second = on;
  }

  // A shown proximity switch's graphic turning its near or far colour (or neither, set by something else).
  void PollColourSwitches(float now) {
    for (ProximityColorSwitch* sw : Object::FindObjectsOfType<ProximityColorSwitch>()) {
      const Graphic* graphic = sw->Graphic.get();
      if (!graphic || !graphic->gameObject()->activeInHierarchy()) continue;
      const Color c = graphic->color();
      const char* shown = c == sw->NearColour ? "near" : c == sw->FarColour ? "far" : "other";
      auto [it, firstSeen] = colourShown_.try_emplace(sw->GetInstanceID(), shown);
      if (!firstSeen && it->second != shown)
        run_report_detail::Say(fmt::format("{} turns its {} colour ({:.2f}, {:.2f}, {:.2f}) at {:.2f} s",
                                           graphic->gameObject()->name(), shown, c.r, c.g, c.b, now));
      it->second = shown;
    }
  }

  void PollPurchases(const LevelMapMenu& map, float now) {
    using run_report_detail::Say;
    for (const Ref<UnlockableMapItem>& item : map.Items()) {
      if (!item) continue;
      auto [it, firstSeen] = unlocked_.try_emplace(item->GetInstanceID(), item->unlocked);
      if (!firstSeen && item->unlocked && !it->second) {
        PlayerProgress* progress = PlayerProgress::Instance();
        Say(fmt::format("bought {} for {} coins at {:.2f} s, balance {}", item->gameObject()->name(),
                        item->fullPrice, now, progress ? progress->GetCoins() : 0));
      }
      it->second = item->unlocked;
    }
  }

  bool achievementsShown_ = false;
  // The id of the promoted entry last seen on the banner and on the display ("" while hidden).
  std::string bannerShown_;
  std::string displayShown_;
  int logoStep_ = -1;
  std::string page_;
  // The state of each toggle last seen, by instance id.
  std::map<int, bool> toggles_;
  // The colour each proximity switch's graphic last showed (near, far or other), by instance id.
  std::map<int, std::string> colourShown_;
  // The unlocked flag of each map item last seen, by instance id.
  std::map<int, bool> unlocked_;
};

}  // namespace trackway
