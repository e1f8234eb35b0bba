#pragma once
// Names and literals of the menus, screens and HUD that content and code must agree on: localisation keys
// and name prefixes, the object name that locked controls hide, the panels' home scenes and the rank texts.
// Nowhere else in code are these literals written.

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace trackway::ui_config {

// ---- localised text ----
// The localised asset key of the current language's font.
inline constexpr const char* kFontAssetKey = "font";
// The font size every 3-D text takes with the language's font.
inline constexpr int kTextMeshFontSize = 92;
// Texts whose object name starts with one of these prefixes are localised by that name (the name is the
// key): the first is used by the prefix localiser only, the second also by every child localiser.
inline constexpr const char* kTextKeyPrefix = "txt_";
inline constexpr const char* kSharedTextKeyPrefix = "loc_";
// A language-change label shows the text of the key made from its label name by the key format, through the
// value format.
inline constexpr const char* kLabelKeyFormat = "label_{}";
inline constexpr const char* kLabelValueFormat = "{}";
// The key of the fixed-key text.
inline constexpr const char* kFixedTextKey = "loc_score";

// ---- panels ----
// Selectables on objects of this name are hidden while their panel's controls are locked.
inline constexpr const char* kLockHiddenObjectName = "HideWhenLocked";
// The home scene of the plain scene panel: woken there, it opens at once.
inline constexpr const char* kSceneScreenPanelHomeScene = "stage";

// ---- leaderboards ----
// The player's rank on a leaderboard, and the text shown when there is none.
inline constexpr const char* kRankFormat = "#{}";
inline constexpr const char* kRankPlaceholder = "--";

// ---- level map and item carousels ----
// An unlockable map item's save key: this format of its world position in the vector text form, e.g.
// "mapitem_(1.0, 2.0, 3.0)". A key names an item when it holds the marker, its second '_' part holds the two
// brackets, and the part within them holds the separator and three numbers within kMapItemMatchDistance.
inline constexpr const char* kMapItemKeyFormat = "mapitem_{}";
inline constexpr const char* kMapItemKeyMarker = "mapitem";
inline constexpr const char* kMapItemKeyOpen = "(";
inline constexpr const char* kMapItemKeyClose = ")";
inline constexpr const char* kMapItemKeySeparator = ", ";
inline constexpr float kMapItemMatchDistance = 2.0f;
// The level map whose start hands its items to the cloud sync.
inline constexpr const char* kSyncedLevelMapName = "LevelMap";
// The item carousel's locked flags: the two-part key of this prefix and the item's id. The secondary
// carousel's flags are saved under the item's id itself.
inline constexpr const char* kCarouselItemKeyPrefix = "carousel_item";
inline constexpr const char* kCarouselSelectionKey = "carousel_selection";
inline constexpr const char* kSecondaryCarouselSelectionKey = "secondary_carousel_selection";
// The distance level of the path builder's lower scroll threshold, the two thresholds and the limit without
// a frontier.
inline constexpr const char* kSpecialDistanceLevel = "demo_ridge";
inline constexpr float kSpecialDistanceThreshold = 1000.0f;
inline constexpr float kDistanceThreshold = 1500.0f;
inline constexpr float kNoFrontierScrollLimit = 0.94f;

// ---- menus: carousels, shop, navigation, settings, start sequence ----
// The one-number format of counts and prices.
inline constexpr const char* kValueFormat = "{}";
// Carousel preview states, the select button's highlight state, and the triggers a button that becomes usable
// again resets and sets.
inline constexpr const char* kCarouselCentreState = "Centre";
inline constexpr const char* kCarouselAsideState = "Aside";
inline constexpr const char* kCarouselOutForwardState = "OutForward";
inline constexpr const char* kCarouselOutBackState = "OutBack";
inline constexpr const char* kCarouselInForwardState = "InForward";
inline constexpr const char* kCarouselInBackState = "InBack";
inline constexpr const char* kCarouselHighlightState = "Highlight";
inline constexpr const char* kButtonResetTrigger = "Normal";
inline constexpr const char* kButtonHighlightTrigger = "Highlighted";
// Seconds before a preview out of view is hidden.
inline constexpr float kCarouselHideSeconds = 0.25f;
// The secondary carousel's select-button texts.
inline constexpr const char* kCarouselLockedTextKey = "loc_locked";
inline constexpr const char* kCarouselSelectTextKey = "loc_select";
inline constexpr const char* kCarouselSelectedTextKey = "loc_selected";
// The controller's menu inputs: the two axes read raw, submit, back and the second map button.
inline constexpr const char* kMenuVerticalAxis = "MenuVertical";
inline constexpr const char* kMenuHorizontalAxis = "MenuHorizontal";
inline constexpr const char* kMenuSubmitButton = "Submit";
inline constexpr const char* kMenuBackButton = "Cancel";
inline constexpr const char* kMenuSecondMapButton = "MapToggle";
// The overlay: its closing states, the button's language, the label format and the fader's default text.
inline constexpr const char* kOverlayClosingState = "Close";
inline constexpr const char* kOverlayModeClosingState = "CloseLong";
inline constexpr const char* kOverlayButtonLanguage = "ja";
inline constexpr const char* kOverlayLabelFormat = "{}";
inline constexpr const char* kOverlayDefaultText = "";
// The stage sequence scene: the scene-name prefix of its own scene, its pending key (the end of a first
// play), the tap state and the two tags of its pressable objects, and the music volume its end restores.
inline constexpr const char* kStageSceneNamePrefix = "stage";
inline constexpr const char* kStageSequenceKey = "stage_sequence_pending";
inline constexpr const char* kStageTapState = "Tap";
inline constexpr const char* kStageTapTag = "StageTap";
inline constexpr const char* kStagePassTag = "StagePass";
inline constexpr float kStageSequenceMusicVolume = 0.5f;
// The settings rows: the key prefix (joined with the row's id), the on and off texts, the percent format,
// the language of a first start when the device's is not shipped (and the index taken when that one is
// missing too), and the two external pages.
inline constexpr const char* kSettingKeyPrefix = "setting";
inline constexpr const char* kSettingOnKey = "loc_on";
inline constexpr const char* kSettingOffKey = "loc_off";
inline constexpr const char* kSettingPercentFormat = "{}%";
inline constexpr const char* kSettingPresetLanguage = "en";
inline constexpr int kSettingFallbackLanguage = 1;
inline constexpr const char* kSettingFirstLink = "https://trackway.example/help";
inline constexpr const char* kSettingSecondLink = "https://trackway.example/privacy";
// The music picker: the flat panel's home scene, the 3-D player's four states, the names of its parts and
// the name prefix of its track objects.
inline constexpr const char* kMusicPickerHomeScene = "sound";
inline constexpr const char* kMusicStateOn = "On";
inline constexpr const char* kMusicStateOff = "Off";
inline constexpr const char* kMusicRackOpenState = "RackOpen";
inline constexpr const char* kMusicRackClosedState = "RackClosed";
inline constexpr const char* kMusicPlayPart = "PlayPart";
inline constexpr const char* kMusicStopPart = "StopPart";
inline constexpr const char* kMusicRackOpenPart = "RackOpenPart";
inline constexpr const char* kMusicRackClosePart = "RackClosePart";
inline constexpr const char* kMusicTrackPrefix = "Track";
// The shop and the info panel: the numbers' format, the stage format, the three objective label keys and
// the info panel's states.
inline constexpr const char* kShopNumericFormat = "{:.0f}";
inline constexpr const char* kStageFormat = "{}";
inline constexpr const char* kObjectiveKeyA = "loc_goal_items";
inline constexpr const char* kObjectiveKeyB = "loc_goal_distance";
inline constexpr const char* kObjectiveKeyC = "loc_goal_collect";
inline constexpr const char* kInfoLockedState = "Locked";
inline constexpr const char* kInfoUnlockedState = "Unlocked";
inline constexpr const char* kInfoUnlockNowState = "UnlockNow";
// The two numbered map labels: their text keys and the format of text and number; the mode label's move in
// the alternative layout; the key of the notice's closed mark.
inline constexpr const char* kMapToggleLabelKey = "loc_map_toggle";
inline constexpr const char* kMapModeLabelKey = "loc_map";
inline constexpr const char* kNumberedLabelFormat = "{} {}";
inline constexpr Vector3 kModeLabelAltOffset{40.0f, -25.0f, 0.0f};
inline constexpr const char* kNoticeClosedKey = "notice_closed";
// The main menu: its home scene (the menu scene the start sequence loads), the saved map choice, the build
// text's format, the page and map states and the map page's offset in the alternative layout.
inline constexpr const char* kMenuHomeScene = "menu";
inline constexpr const char* kMapChoiceKey = "map_choice";
inline constexpr const char* kBuildFormat = "v{}";
inline constexpr const char* kPageInState = "In";
inline constexpr const char* kPageOutState = "Out";
inline constexpr const char* kMapInState = "MapIn";
inline constexpr const char* kMapOutState = "MapOut";
inline constexpr Vector2 kMapPageAltOffsetMin{30.0f, -470.0f};
// The start sequence and the intro: the in and out states they share, the intro's title state, the home
// scenes of the intro and movie panels, and the key of a finished tutorial.
inline constexpr const char* kStartInState = "In";
inline constexpr const char* kStartOutState = "Out";
inline constexpr const char* kIntroState = "Intro";
inline constexpr const char* kIntroHomeScene = "intro";
inline constexpr const char* kMovieHomeScene = "movie";
inline constexpr const char* kTutorialDoneKey = "tutorial_done";
// The scene of the start sequence's logo, loaded beside the main scene when the game boots.
inline constexpr const char* kLogoScene = "logo";

// ---- in-run HUD ----
// The levels whose start highlights the two control markers.
inline constexpr const char* kMarkerHighlightLevelA = "demo_loop";
inline constexpr const char* kMarkerHighlightLevelB = "demo_ridge";
// The continues count of the counter layout, the lives and the lives change of the counter text (the plain
// form for a loss, the signed form for a gain), and the Animator states of the counter text.
inline constexpr const char* kContinuesFormat = "{}";
inline constexpr const char* kLivesFormat = "{}";
inline constexpr const char* kLivesGainFormat = "+{}";
inline constexpr const char* kLivesLossState = "LifeLost";
inline constexpr const char* kLivesReturnState = "LifeReturn";
// The distance of an off-screen target beyond the screen edge.
inline constexpr const char* kMarkerDistanceFormat = "{}m";

// ---- score events ----
inline constexpr const char* kScoreCountLabel = "ITEM";
// The bonus keys for counts 1..4, then the key of every other count.
inline constexpr const char* kScoreBonusKeys[] = {"score_bonus_1", "score_bonus_2", "score_bonus_3",
                                                  "score_bonus_4"};
inline constexpr const char* kScoreBonusOtherKey = "score_bonus_other";
inline constexpr const char* kScorePercentHighKey = "score_percent_high";
inline constexpr const char* kScorePercentKey = "score_percent";
inline constexpr const char* kScoreTurnsKey = "score_turns";
inline constexpr const char* kScoreAngleKey = "score_angle";
inline constexpr const char* kScoreBigBonusKey = "score_big_bonus";
inline constexpr const char* kScoreBonusKey = "score_bonus";
inline constexpr const char* kScoreJoinFormat = "{}{}";
inline constexpr const char* kScorePairFormat = "{} {} ";

// ---- level map: nodes, path, items, pickup, menu ----
namespace map {
// A level node's Animator states.
inline constexpr const char* kNodeLocked = "Locked";
inline constexpr const char* kNodeUnlocked = "Unlocked";
inline constexpr const char* kNodeHighlighted = "Highlighted";
inline constexpr const char* kNodeStart = "Start";
inline constexpr const char* kNodeReady = "Ready";
inline constexpr const char* kNodeDeselected = "Deselected";
// The rank badge's states, and the award badge's.
inline constexpr const char* kRankShow = "RankShow";
inline constexpr const char* kRankHide = "RankHide";
inline constexpr const char* kRankOpen = "RankOpen";
inline constexpr const char* kAwardShow = "AwardShow";
// A node's texts: the name of a locked level, the ready-to-open text, and the formats.
inline constexpr const char* kNodeLockedNameKey = "map_locked_level";
inline constexpr const char* kNodeReadyKey = "map_ready";
inline constexpr const char* kNodeNameFormat = "{}";
inline constexpr const char* kNodeIndexFormat = "{}. {}";
inline constexpr const char* kNodeCountFormat = "{}/{}";
inline constexpr const char* kNodeDistanceFormat = "{:.0f} m";
inline constexpr const char* kNodeRequirementFormat = "{}/{}";
inline constexpr const char* kNodeAwardFormat = "+{}";
// How long a ready node's unlock effect shows, and the share of unlocked nodes that show their ornament.
inline constexpr float kUnlockEffectSeconds = 2.5f;
inline constexpr float kDecorationChance = 0.3f;
// The distance that fills a distance level's meter.
inline constexpr float kMeterDistance = 4500.0f;
// The path builder's node names, and the saved last-level value that counts as none.
inline constexpr const char* kNodeNameFormatOfPath = "{}_{}";
inline constexpr const char* kNoLastLevel = "none";
// An item's partly paid price is saved under this key made from its save key; it holds no bracket part
// after its first '_', so no key test takes it for an item's unlock.
inline constexpr const char* kMapItemPaidKeyFormat = "paid_{}";
// The hint text of each item kind (kind 4 has none), and the hint prefab made for an item without a hint.
inline constexpr const char* kMapItemHintKeys[6] = {
    "map_hint_scenery", "map_hint_life", "map_hint_upgrade", "map_hint_bonus", "", "map_hint_carousel"};
inline constexpr const char* kMapItemHintPrefab = "ui/map/item_hint";
inline constexpr const char* kPriceFormat = "{}";
// A price below zero, refused when its item loads (the item cannot be bought): what is sold, the price.
inline constexpr const char* kNegativePriceRefused =
    "Shop: the price of {} is {}, below zero; it cannot be bought.";
// The info popup's and the activator's Animator states.
inline constexpr const char* kPopupOpen = "Open";
inline constexpr const char* kPopupClosed = "Closed";
inline constexpr const char* kActivatorPlay = "Activate";
// The timed pickup's key prefix (the key is the two-part key of this prefix and its position) and states.
inline constexpr const char* kTimedPickupKeyPrefix = "timed_pickup";
inline constexpr const char* kPickupAppear = "Appear";
inline constexpr const char* kPickupCollect = "Collect";
// The menu's literals: the one-time hint keys, the paid label, the locked hints, the pickup's collider tag
// and the name of a node's leaderboard button.
inline constexpr const char* kCheapItemHintKey = "map_cheap_item_hint";
inline constexpr const char* kBigSpendHintKey = "map_big_spend_hint";
inline constexpr const char* kPaidLabelKey = "map_paid";
inline constexpr const char* kPaidLabelFormat = "{} {}";
inline constexpr const char* kLockedHintRequirementKey = "map_locked_requirement";
inline constexpr const char* kLockedHintDistanceKey = "map_locked_distance";
inline constexpr const char* kLockedHintKey = "map_locked";
inline constexpr const char* kPickupTag = "MapPickup";
inline constexpr const char* kLeaderboardButtonName = "LeaderboardButton";
// The lock display's and the animator toggle's states.
inline constexpr const char* kLockOpen = "Open";
inline constexpr const char* kLockClose = "Close";
inline constexpr const char* kToggleOn = "On";
inline constexpr const char* kToggleOff = "Off";
}  // namespace map

// ---- messages, hints and dialogue ----
// The player tag that fires a tutorial trigger.
inline constexpr const char* kTutorialPlayerTag = "Player";
// The typewriter's talk parameter, its waiting cursor, the string it replaces in every text (and the
// replacement), and the format of the finished text.
inline constexpr const char* kTalkParameter = "Talk";
inline constexpr const char* kTypewriterCursor = "_";
inline constexpr const char* kTypewriterReplaced = "\\n";
inline constexpr const char* kTypewriterReplacement = "\n";
inline constexpr const char* kTypewriterIdleFormat = "{}";
// The message screen's home scene, its Animator states and the fixed key whose text its font comes with.
inline constexpr const char* kMessageScreenHomeScene = "screens";
inline constexpr const char* kMessageShowState = "MessageShow";
inline constexpr const char* kMessageHideState = "MessageHide";
inline constexpr const char* kMessageClosedState = "MessageClosed";
inline constexpr const char* kMessageFontKey = "loc_score";
// The popup state of popup texts and toasts.
inline constexpr const char* kPopupState = "Popup";
// The rider's Animator bool that the dialogue's last line waits for, the save key written when the tutorial
// is done (kTutorialDoneKey, above: it holds the first built-in level's name) and the flag saved with it.
inline constexpr const char* kDialogueRiderBool = "Follower";
inline constexpr const char* kTutorialFlagKey = "tutorial_flag";

// ---- results tallies ----
// The item tally's score (items, target), the one-value format of thresholds and counts, the award format,
// the award label's state, the top medal's states (reached earlier, reached now), the distance tally's award
// texts (reached earlier, reached now) and the level whose first distance threshold is 1000.
inline constexpr const char* kTallyScoreFormat = "{}/{}";
inline constexpr const char* kTallyValueFormat = "{}";
inline constexpr const char* kTallyAwardFormat = "+{}";
inline constexpr const char* kAwardLabelState = "AwardShow";
inline constexpr const char* kTopMedalEarlierState = "TopMedalEarlier";
inline constexpr const char* kTopMedalNowState = "TopMedalNow";
inline constexpr const char* kDistanceAwardEarlierKey = "loc_best";
inline constexpr const char* kDistanceAwardNowKey = "loc_finish";
inline constexpr const char* kShortDistanceLevel = "demo_ridge";

// ---- level extra entries ----
// A record's key (level name, kind name, value), the suffixes of its best and done keys, the kind names, the
// two number formats of the record rows and the distance display's state.
inline constexpr const char* kExtraRecordKeyFormat = "extra_{}_{}_{}";
inline constexpr const char* kExtraBestSuffix = "_best";
inline constexpr const char* kExtraDoneSuffix = "_done";
inline constexpr const char* kExtraKindNames[] = {"Item", "Jump", "Spin", "Link", "Distance", "Time"};
inline constexpr const char* kRecordRowAFormat = "{}";
inline constexpr const char* kRecordRowBFormat = "{:.1f}";
inline constexpr const char* kDistanceRecordState = "DistanceShow";

}  // namespace trackway::ui_config
