/*
 * Makes the component types of the menus, the level map and the HUD known to one registry. A
 * single function first installs two shared links, through which the hazards and the progress
 * records reach the UI, and then names the component types to the registry one by one. No
 * component is created here and no state is kept in between; the registry passed in and the shared
 * links carry the result. Since the list is written by hand, a new component type needs both its
 * include above and its own line below.
 */
#include "ui/ui_components.h"
#include "ui/hud/dialogue_sequence.h"
#include "ui/hud/hazard_hud_link.h"
#include "ui/progress_screens_link.h"

#include "flow/craft/item_model_applier.h"
#include "platform/core/component_registry.h"
#include "ui/hud/achievement_popup.h"
#include "ui/hud/coin_counter.h"
#include "ui/hud/counter_layout.h"
#include "ui/hud/counter_text.h"
#include "ui/hud/hold_charge_gauge.h"
#include "ui/hud/hud_widgets.h"
#include "ui/hud/life_icon_row.h"
#include "ui/hud/message_screen.h"
#include "ui/hud/rate_prompt.h"
#include "ui/hud/screen_space_marker.h"
#include "ui/hud/share_panel.h"
#include "ui/hud/slow_motion_vignette.h"
#include "ui/hud/tutorial_trigger.h"
#include "ui/hud/typewriter_text.h"
#include "ui/map/coin_payment_display.h"
#include "ui/map/level_lock_display.h"
#include "ui/map/level_map_menu.h"
#include "ui/map/level_map_node.h"
#include "ui/map/level_path_builder.h"
#include "ui/map/map_markers.h"
#include "ui/map/map_scroller.h"
#include "ui/map/node_connector.h"
#include "ui/map/price_tag.h"
#include "ui/map/promo_banner.h"
#include "ui/map/timed_pickup.h"
#include "ui/map/unlock_info_popup.h"
#include "ui/map/unlockable_map_item.h"
#include "ui/menu/achievement_list_row.h"
#include "ui/menu/achievements_screen.h"
#include "ui/menu/controller_menu_focus.h"
#include "ui/menu/indexed_behaviour_switch.h"
#include "ui/menu/leaderboard_button.h"
#include "ui/menu/menu_navigator.h"
#include "ui/menu/menu_screen.h"
#include "ui/menu/music_picker.h"
#include "ui/menu/overlay_fader.h"
#include "ui/menu/panel_base.h"
#include "ui/menu/panel_widgets.h"
#include "ui/menu/plain_panel.h"
#include "ui/menu/scene_screen_panel.h"
#include "ui/menu/screen_link.h"
#include "ui/menu/screen_panel.h"
#include "ui/menu/settings_panel.h"
#include "ui/menu/small_widgets.h"
#include "ui/menu/stage_sequence_scene.h"
#include "ui/menu/start_sequence.h"
#include "ui/results/award_label.h"
#include "ui/results/distance_medal_tally.h"
#include "ui/results/level_list_builder.h"
#include "ui/results/level_record_display.h"
#include "ui/results/medal_tally.h"
#include "ui/results/results_tally.h"
#include "ui/shop/carousel_item.h"
#include "ui/shop/count_label.h"
#include "ui/shop/item_activator_by_id.h"
#include "ui/shop/item_carousel.h"
#include "ui/shop/item_shop_panel.h"
#include "ui/shop/level_info_panel.h"
#include "ui/shop/secondary_item_carousel.h"
#include "ui/text/language_change_label.h"
#include "ui/text/localized_text_manager.h"
#include "ui/text/menu_labels.h"
#include "ui/text/text_localizers.h"

namespace trackway {

// Call this before loading scene data that names one of these types. The registry is taken by
// reference, so the caller must already have one, and nothing is returned, so a caller learns of
// no failure through a result.
void RegisterUiComponents(ComponentRegistry& registry) {
  // The hazards reach the HUD through this.
  HazardHudLink::InstallShared();
  // The records reach the popup, the goal panel, the level map and the carousels through this.
  ProgressScreensLink::InstallShared();
  // The type is given only as a template argument, so its header must be included here; a forward
  // declaration could not supply the members of a component. No call uses the result of an earlier
  // one.
  registry.Register<SharePanel>();
  registry.Register<RatePrompt>();
  registry.Register<PromoBanner>();
  registry.Register<AchievementPopup>();
  registry.Register<AchievementListRow>();
  registry.Register<AchievementsScreen>();
  registry.Register<ScreenPanel>();
  registry.Register<SceneScreenPanel>();
  registry.Register<PanelBase>();
  registry.Register<PlainPanel>();
  // A template argument names exactly one type, so PlainPanel's line does not cover this one. The
  // same holds for the other near-twins below, such as NoOpComponent and NoOpComponentB.
  registry.Register<PlainPanelB>();
  registry.Register<SelfDeactivate>();
  registry.Register<ObjectActivator>();
  registry.Register<UiDataComponent>();
  registry.Register<MenuNavigator>();
  registry.Register<MessageScreen>();
  registry.Register<MenuScreen>();
  // Derives from TrackObject, not directly from a UI type. Its Reflect hands over the base's
  // fields first and then text, textKey and alwaysShow, so renaming one of those strings changes
  // the name its data goes by.
  registry.Register<TutorialTrigger>();
  registry.Register<LocalizedTextManager>();
  registry.Register<LanguageChangeLabel>();
  registry.Register<PrefixTextLocalizer>();
  registry.Register<ChildTextLocalizer>();
  registry.Register<LeaderboardButton>();
  registry.Register<SpriteSwap>();
  registry.Register<ClickToggleObject>();
  registry.Register<TouchOnlyObject>();
  registry.Register<CarouselAnchor>();
  // The one component here whose own header lies under flow/craft instead of ui, so a search of
  // the UI folders alone does not lead to it.
  registry.Register<ItemModelApplier>();
  registry.Register<SlowMotionVignette>();
  registry.Register<LifeIconRow>();
  registry.Register<HudModeLayout>();
  registry.Register<PopupText>();
  registry.Register<ObjectShower>();
  registry.Register<ObjectiveInfoPanel>();
  registry.Register<OneTimeHint>();
  registry.Register<HintShowMarker>();
  registry.Register<HintHideMarker>();
  registry.Register<ItemCarousel>();
  registry.Register<SecondaryItemCarousel>();
  // Its Reflect covers price, kind and the two object lists only. The save key and the full price
  // are worked out in Awake, and the unlocked state comes from the save in Start, so a field added
  // for scene data must also be added to Reflect.
  registry.Register<UnlockableMapItem>();
  registry.Register<LevelMapMenu>();
  registry.Register<LevelPathBuilder>();
  registry.Register<LevelMapNode>();
  registry.Register<NodeConnector>();
  registry.Register<MapScroller>();
  registry.Register<PriceTag>();
  registry.Register<CoinPaymentDisplay>();
  registry.Register<UnlockInfoPopup>();
  registry.Register<ItemActivatorById>();
  registry.Register<TimedPickup>();
  registry.Register<LevelLockDisplay>();
  registry.Register<AnimatorToggle>();
  registry.Register<LevelMapDataComponent>();
  registry.Register<NoOpComponentB>();
  registry.Register<DialogueSequence>();
  registry.Register<StageSequenceScene>();
  registry.Register<CountLabel>();
  registry.Register<IndexedBehaviourSwitch>();
  registry.Register<NoOpComponent>();
  registry.Register<OverlayFader>();
  registry.Register<OverlayButton>();
  registry.Register<UiGroupSwitch>();
  registry.Register<StageTint>();
  registry.Register<MenuDragSpinner>();
  registry.Register<SettingsPanel>();
  registry.Register<MusicPickerScreen>();
  // Has no include of its own name above, like IntroMoviePlayer and several others; it arrives
  // through another header. Check for such types before dropping an include that seems to serve a
  // single line.
  registry.Register<MusicControl3D>();
  registry.Register<ScreenConfigComponent>();
  registry.Register<LevelInfoPanel>();
  registry.Register<LevelGoalLabel>();
  registry.Register<NumberedToggleLabel>();
  registry.Register<NumberedModeLabel>();
  registry.Register<SavedFlagNotice>();
  registry.Register<ItemShopPanel>();
  registry.Register<RandomChildPicker>();
  registry.Register<StartSequence>();
  registry.Register<IntroScreen>();
  registry.Register<IntroMoviePlayer>();
  registry.Register<MovieScreen>();
  registry.Register<ScreenLink>();
  registry.Register<ControllerMenuFocus>();
  // The in-run HUD.
  registry.Register<ObjectSetActive>();
  // The grouping is loose: LifeIconRow, SlowMotionVignette and other types from the HUD headers
  // are registered further up. Search the whole list before adding a type, so that it is not
  // registered twice.
  registry.Register<CoinCounter>();
  registry.Register<HoldChargeGauge>();
  registry.Register<CounterLayout>();
  registry.Register<CounterText>();
  registry.Register<TypewriterText>();
  registry.Register<ToastMessage>();
  registry.Register<AwardLabel>();
  registry.Register<MedalTally>();
  registry.Register<MedalTallyFixedStep>();
  registry.Register<ResultsTally>();
  registry.Register<LevelListBuilder>();
  registry.Register<LevelRecordDisplay>();
  registry.Register<DistanceRecordDisplay>();
  registry.Register<ScreenSpaceMarker>();
}

}  // namespace trackway
