#include "ui/ui_components.h"
#include "ui/dialogue_sequence.h"

#include "platform/core/component_registry.h"
#include "ui/award_label.h"
#include "ui/carousel_item.h"
#include "ui/coin_counter.h"
#include "ui/coin_payment_display.h"
#include "ui/controller_menu_focus.h"
#include "ui/count_label.h"
#include "ui/counter_layout.h"
#include "ui/counter_text.h"
#include "ui/hold_charge_gauge.h"
#include "ui/hud_widgets.h"
#include "ui/indexed_behaviour_switch.h"
#include "ui/item_activator_by_id.h"
#include "ui/item_carousel.h"
#include "ui/item_model_applier.h"
#include "ui/item_shop_panel.h"
#include "ui/language_change_label.h"
#include "ui/leaderboard_button.h"
#include "ui/level_info_panel.h"
#include "ui/level_list_builder.h"
#include "ui/level_lock_display.h"
#include "ui/level_map_menu.h"
#include "ui/level_map_node.h"
#include "ui/level_path_builder.h"
#include "ui/level_record_display.h"
#include "ui/life_icon_row.h"
#include "ui/localized_text_manager.h"
#include "ui/map_markers.h"
#include "ui/map_scroller.h"
#include "ui/medal_tally.h"
#include "ui/medal_tally_fixed_step.h"
#include "ui/menu_labels.h"
#include "ui/menu_navigator.h"
#include "ui/menu_screen.h"
#include "ui/message_screen.h"
#include "ui/music_picker.h"
#include "ui/node_connector.h"
#include "ui/overlay_fader.h"
#include "ui/panel_base.h"
#include "ui/panel_widgets.h"
#include "ui/plain_panel.h"
#include "ui/price_tag.h"
#include "ui/results_tally.h"
#include "ui/scene_screen_panel.h"
#include "ui/screen_link.h"
#include "ui/screen_panel.h"
#include "ui/screen_space_marker.h"
#include "ui/secondary_item_carousel.h"
#include "ui/settings_panel.h"
#include "ui/slow_motion_vignette.h"
#include "ui/small_widgets.h"
#include "ui/stage_sequence_scene.h"
#include "ui/start_sequence.h"
#include "ui/text_localizers.h"
#include "ui/timed_pickup.h"
#include "ui/tutorial_trigger.h"
#include "ui/typewriter_text.h"
#include "ui/unlock_info_popup.h"
#include "ui/unlockable_map_item.h"

namespace trackway {

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<ScreenPanel>();
  registry.Register<SceneScreenPanel>();
  registry.Register<PanelBase>();
  registry.Register<PlainPanel>();
  registry.Register<PlainPanelB>();
  registry.Register<SelfDeactivate>();
  registry.Register<ObjectActivator>();
  registry.Register<UiDataComponent>();
  registry.Register<MenuNavigator>();
  registry.Register<MessageScreen>();
  registry.Register<MenuScreen>();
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
