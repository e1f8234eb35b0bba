#pragma once
// Every name and fixed text of the progress data that is ours to choose: the save keys of the lifetime
// statistics (each key is also the statistic's member name in the cloud document), the member names of a
// level record's dictionary, and the texts of log lines and errors.
//
// Saved files and documents on other devices carry these names: change them only with care.
#include <string_view>

namespace trackway::progress_config {

// ---- Lifetime statistics: one save key each, also the key of the dictionary export. ----
// A key is passed unchanged to the save storage as its identifier, so each statistic is one small record
// file of that name in the data folder.
namespace stat_key {
inline constexpr std::string_view kRunsStarted = "stat_runs_started";
inline constexpr std::string_view kPlayTime = "stat_play_time";
inline constexpr std::string_view kItemsCollected = "stat_items_collected";
inline constexpr std::string_view kSpareCountA = "stat_spare_count_a";
inline constexpr std::string_view kSpareCountB = "stat_spare_count_b";
inline constexpr std::string_view kCleanFinishItemTotal = "stat_clean_finish_item_total";
inline constexpr std::string_view kRunsFinished = "stat_runs_finished";
inline constexpr std::string_view kContinuesUsed = "stat_continues_used";
inline constexpr std::string_view kCrashes = "stat_crashes";
inline constexpr std::string_view kSpareCountC = "stat_spare_count_c";
inline constexpr std::string_view kSpareFlagA = "stat_spare_flag_a";
inline constexpr std::string_view kCleanFinishes = "stat_clean_finishes";
inline constexpr std::string_view kSpareFlagB = "stat_spare_flag_b";
inline constexpr std::string_view kCoins = "stat_coins";
inline constexpr std::string_view kCoinsSpent = "stat_coins_spent";
inline constexpr std::string_view kTimedPickups = "stat_timed_pickups";
inline constexpr std::string_view kCompletionPercent = "stat_completion_percent";
// Also the best-distance member of a level record's dictionary.
inline constexpr std::string_view kBestDistance = "stat_best_distance";
inline constexpr std::string_view kCredits = "stat_credits";
inline constexpr std::string_view kSpareCountD = "stat_spare_count_d";
inline constexpr std::string_view kDistanceRunsStarted = "stat_distance_runs_started";
inline constexpr std::string_view kTotalDistance = "stat_total_distance";
inline constexpr std::string_view kSecondGroupReached = "stat_second_group_reached";
inline constexpr std::string_view kLevelsPast5000 = "stat_levels_past_5000";
inline constexpr std::string_view kMarkerReached = "stat_marker_reached";
}  // namespace stat_key

// The coin balance of a first start (and of a merge whose dictionary lacks the coins entry).
inline constexpr int kDefaultCoins = 5;

// ---- Level progress record: the members of its dictionary export. ----
namespace record_key {
inline constexpr std::string_view kUnlocked = "unlocked";
inline constexpr std::string_view kBestCount = "best_count";
inline constexpr std::string_view kBestTarget = "best_target";
inline constexpr std::string_view kBestDistance = stat_key::kBestDistance;  // shared with the statistic
inline constexpr std::string_view kTotalDistance = "total_distance";
inline constexpr std::string_view kCrashes = "crashes";
inline constexpr std::string_view kStage = "stage";
inline constexpr std::string_view kRecordTarget = "record_target";
}  // namespace record_key

// ---- Analytics: event names and the key texts, one text per role shared by every event. ----
namespace analytics {
inline constexpr std::string_view kRunResultEvent = "run_result";
inline constexpr std::string_view kContinueUsedEvent = "continue_used";
inline constexpr std::string_view kLevelLoadedEvent = "level_loaded";
inline constexpr std::string_view kPromoDisplayTapEvent = "promo_display_tap";
inline constexpr std::string_view kPromoBannerTapEvent = "promo_banner_tap";
inline constexpr std::string_view kPromoDisplayShownEvent = "promo_display_shown";
inline constexpr std::string_view kLevelKey = "level";
// Carries an int in the run result and a float in the level-loaded event.
inline constexpr std::string_view kValueKey = "value";
inline constexpr std::string_view kLinkKey = "link";
inline constexpr std::string_view kFlagKey = "flag";
inline constexpr std::string_view kCrashesKey = "crashes";
}  // namespace analytics

// ---- Rate prompt. ----
namespace rate {
// A value under this key (written by no operation of ours) keeps the prompt off.
inline constexpr std::string_view kRatedKey = "rate_prompt_rated";
// Players whose language is this one are never asked.
inline constexpr std::string_view kExcludedLanguage = "zh";
inline constexpr std::string_view kTitleKey = "RATE_TITLE";
inline constexpr std::string_view kMessageKey = "RATE_MESSAGE";
inline constexpr std::string_view kRateButtonKey = "RATE_BUTTON_RATE";
inline constexpr std::string_view kLaterButtonKey = "RATE_BUTTON_LATER";
inline constexpr std::string_view kNeverButtonKey = "RATE_BUTTON_NEVER";
// More finished runs than this make a player eligible.
inline constexpr int kMinimumRunsFinished = 9;
inline constexpr float kChanceCap = 0.4f;
inline constexpr float kChanceBase = 0.1f;
inline constexpr float kRunsPerChanceUnit = 100.0f;
}  // namespace rate

// ---- Screen recording and sharing. ----
namespace share {
inline constexpr std::string_view kShowState = "SharePanelShow";
inline constexpr std::string_view kHideState = "SharePanelHide";
// The share text: the same format as the achievements' target text, filled with two fixed texts.
inline constexpr std::string_view kShareFormat = "{0} {1}";
inline constexpr std::string_view kShareArgument0 = "Riding the tracks in Trackway!";
inline constexpr std::string_view kShareArgument1 = "#trackway";
}  // namespace share

// ---- Platform services. ----
// A value under this key tells the screen flow not to start the Game Center sign-in by itself.
inline constexpr std::string_view kGameCenterSaveKey = "game_center_signin";

// ---- Cloud progress sync. ----
// The document key and its member keys stay the same across devices and versions.
namespace cloud {
inline constexpr std::string_view kDocumentKey = "trackway_progress";
inline constexpr std::string_view kLevelsMember = "levels";
inline constexpr std::string_view kPickupsMember = "pickups";
inline constexpr std::string_view kStatisticsMember = "statistics";
// The last-level member is the level catalogue's last-level save key (save_keys::kLastLevelKey).
inline constexpr std::string_view kItemsMember = "items";
// The last level of a device that has played none.
inline constexpr std::string_view kDefaultLastLevel = "none";
// A last level received from another device is taken only as a text of at most this many bytes with no
// control character and no path separator; otherwise the local one stays.
inline constexpr size_t kMaxLastLevelBytes = 64;
// The most pickups the sync keeps (known locally and received together): with keys of about 40 bytes they
// take some 200 KB of the document, well inside the store's 1 MiB. Received pickups past it are dropped.
inline constexpr size_t kMaxPickups = 4096;
// The settings screen's switch: the two parts of its key; the stored float 1 means on.
inline constexpr std::string_view kSwitchKeyPrefix = "settings";
inline constexpr std::string_view kSwitchKeyName = "cloud_sync";
inline constexpr float kSwitchOn = 1.0f;
// Kind-5 map item rewards whose secondary carousel was not loaded yet, paid when it is (an int).
inline constexpr std::string_view kOwedItemsKey = "cloud_owed_items";
// The pickups of the last document built from the map items or received, as JSON, carried over by a
// document built while the map items are not known.
inline constexpr std::string_view kPickupsKey = "cloud_pickups";
// The labels of the document's log lines.
inline constexpr std::string_view kLogLevels = "Cloud document levels: ";
inline constexpr std::string_view kLogPickups = "Cloud document pickups: ";
inline constexpr std::string_view kLogStatistics = "Cloud document statistics: ";
inline constexpr std::string_view kLogItems = "Cloud document items: ";
}  // namespace cloud

// ---- Game Center: level name to leaderboard identifier, in load order. ----
namespace game_center {
struct LeaderboardPair {
  std::string_view level;
  std::string_view id;
};
inline constexpr LeaderboardPair kLeaderboards[] = {
    {"demo", "trackway.leaderboard.junction"},          {"demo_loop", "trackway.leaderboard.loop"},
    {"demo_ridge", "trackway.leaderboard.ridge"},       {"demo_canyon", "trackway.leaderboard.canyon"},
    {"demo_target", "trackway.leaderboard.target"},     {"demo_cruise", "trackway.leaderboard.cruise"},
    {"demo_tutorial", "trackway.leaderboard.tutorial"}, {"demo_summit", "trackway.leaderboard.summit"},
    {"demo_night", "trackway.leaderboard.night"},
};
// Seconds between two reload passes.
inline constexpr float kReloadSeconds = 90.0f;
inline constexpr int kFirstRank = 1;
inline constexpr int kLastRank = 100;
}  // namespace game_center

// ---- Achievements. ----
namespace achievements {
// The saved flag's key: the two-part key format of the key word and the achievement's id.
inline constexpr std::string_view kKeyWord = "achievement";
inline constexpr std::string_view kShowState = "AchievementShow";
inline constexpr std::string_view kHideState = "AchievementHide";
inline constexpr float kPopupSeconds = 4.0f;
inline constexpr std::string_view kRowPrefab = "ui/achievement_row";
inline constexpr std::string_view kCompletedKey = "ACHIEVEMENT_COMPLETED";
inline constexpr std::string_view kCountKey = "ACHIEVEMENTS_UNLOCKED";
// The target text: the same format as the share text (target, description).
inline constexpr std::string_view kTargetFormat = share::kShareFormat;
inline constexpr std::string_view kPercentFormat = "{0:.0f}%";
inline constexpr std::string_view kCountFormat = "{0} {1}/{2}";
inline constexpr std::string_view kNumberFormat = "{0}";
// Seconds the activity spinner shows after the achievements view is asked for.
inline constexpr float kSpinnerSeconds = 1.0f;
// The 13 achievements in definition order: id (also the Game Center identifier), title key, description
// key and target. Their sources are the manager's evaluation, in the same order.
struct Definition {
  std::string_view id;
  std::string_view titleKey;
  std::string_view descriptionKey;
  float target;
};
inline constexpr Definition kDefinitions[] = {
    {"trackway.achievement.timed_pickups", "ACH_TIMED_PICKUPS", "ACH_TIMED_PICKUPS_TEXT", 20.0f},
    {"trackway.achievement.completion", "ACH_COMPLETION", "ACH_COMPLETION_TEXT", 100.0f},
    {"trackway.achievement.hazard_hits", "ACH_HAZARD_HITS", "ACH_HAZARD_HITS_TEXT", 10.0f},
    {"trackway.achievement.best_distance", "ACH_BEST_DISTANCE", "ACH_BEST_DISTANCE_TEXT", 6000.0f},
    {"trackway.achievement.lives", "ACH_LIVES", "ACH_LIVES_TEXT", 10.0f},
    {"trackway.achievement.clean_finishes", "ACH_CLEAN_FINISHES", "ACH_CLEAN_FINISHES", 10.0f},
    {"trackway.achievement.goal_a", "ACH_GOAL_A", "ACH_GOAL_A", 1.0f},
    {"trackway.achievement.continues", "ACH_CONTINUES", "ACH_CONTINUES", 20.0f},
    {"trackway.achievement.items", "ACH_ITEMS", "ACH_ITEMS", 400.0f},
    {"trackway.achievement.goal_b", "ACH_GOAL_B", "ACH_GOAL_B_TEXT", 1.0f},
    {"trackway.achievement.second_group", "ACH_SECOND_GROUP", "ACH_SECOND_GROUP_TEXT", 1.0f},
    {"trackway.achievement.long_levels", "ACH_LONG_LEVELS", "ACH_LONG_LEVELS_TEXT", 5.0f},
    {"trackway.achievement.marker", "ACH_MARKER", "ACH_MARKER_TEXT", 1.0f},
};
}  // namespace achievements

// ---- Collection goals. ----
namespace goals {
// The saved count's key: the two-part key format of the kind's name and this suffix.
inline constexpr std::string_view kKeySuffix = "goal_count";
inline constexpr std::string_view kKindNames[] = {"current", "lives", "minimum_lives", "continues"};
inline constexpr std::string_view kOtherKindName = "other";
inline constexpr std::string_view kLabelFormat = "{0} {1}";
inline constexpr std::string_view kNumberFormat = "{0}";
inline constexpr std::string_view kOpenState = "GoalPanelOpen";
inline constexpr std::string_view kCloseState = "GoalPanelClose";
inline constexpr float kToggleGuardSeconds = 0.5f;
}  // namespace goals

// ---- Promoted-entries feed. ----
namespace promo {
// The shipped first copy (a text resource), part of the address and the document's root member.
inline constexpr std::string_view kFeedName = "promo_feed";
inline constexpr std::string_view kAddressFormat = "{0}://{1}/{2}{3}";
inline constexpr std::string_view kAddressScheme = "https";
inline constexpr std::string_view kAddressHost = "promo.trackway.example/feeds";
inline constexpr std::string_view kAddressSuffix = ".json";
// A feed address without a scheme names a document shipped in the game's resources, read from the disk and
// never over the network; its image addresses are resource paths of PNG files too.
inline constexpr std::string_view kSchemeMark = ":";
inline constexpr std::string_view kShippedImageExtension = ".png";
inline constexpr std::string_view kHeaderMethod = "HEAD";
inline constexpr std::string_view kHeaderName = "ETag";
inline constexpr std::string_view kCacheKey = "promo_feed_cache";
// The saved header value: the two-part key of the header name and the feed name.
inline constexpr std::string_view kTwoPartKeyFormat = "{0}_{1}";
inline constexpr std::string_view kVisitedPrefix = "promo_visited_";
inline constexpr std::string_view kIdMember = "id";
inline constexpr std::string_view kLinkMember = "url";
inline constexpr std::string_view kImageMember = "image";
inline constexpr std::string_view kSecondImageMember = "image2";
inline constexpr std::string_view kPathSeparator = "/";
inline constexpr std::string_view kImageSuffix = "_icon.png";
inline constexpr std::string_view kSecondImageSuffix = "_banner.png";
inline constexpr float kStartDelay = 2.0f;
// Limits on what the feed's server sends.
inline constexpr size_t kMaxDocumentBytes = 1u << 20;
inline constexpr size_t kMaxImageBytes = 4u << 20;
inline constexpr size_t kMaxIdLength = 64;
// Entries read from one document (the rest are ignored, with one log line), image downloads open at once, and
// images decoded and stored per frame: a document near its byte cap holds thousands of entries, and each
// stored image is decoded, re-encoded and synced on the main thread.
inline constexpr size_t kMaxEntries = 100;
inline constexpr int kMaxImageRequestsInFlight = 4;
inline constexpr int kImagesStoredPerFrame = 1;
inline constexpr float kRequestTimeout = 10.0f;
// The banner shows 10 s after the level map is entered, and a Tick from a counter above this shows it too.
inline constexpr float kBannerDelay = 10.0f;
inline constexpr int kTickThreshold = 2;
inline constexpr int kCounterAfterShow = -2;
inline constexpr int kCounterAfterHide = 1;
}  // namespace promo

// ---- Log lines and error messages. ----
namespace msg {
// A statistic whose stored value could not be read keeps its default: key, reason.
inline constexpr std::string_view kStatisticLoadFailed =
    "Player progress: the saved value of '{}' could not be read ({}); its default is used.";
// A saved goal count that could not be read keeps the goal's initial count: key, reason.
inline constexpr std::string_view kGoalCountLoadFailed =
    "Goals: the saved count under '{}' could not be read ({}); the initial count is used.";
// A purchase whose save failed: what was bought, reason. The balance is back as before.
inline constexpr std::string_view kPurchaseFailed =
    "Purchase of {} failed: it could not be saved ({}); the balance is as before.";
// The balance put back after a failed purchase could not be saved either: reason.
inline constexpr std::string_view kBalanceRestoreFailed =
    "Purchase: the balance put back could not be saved ({}); it is kept in memory.";
// A merge entry of the wrong kind: key, what the field needs, what the entry is.
inline constexpr std::string_view kEntryWrongKind = "Progress merge: entry '{}' is {}, not {}.";
// The cloud sync's lines: what was refused or could not be read, and why the push waits.
inline constexpr std::string_view kCloudUnreadable =
    "Cloud sync: the progress document could not be read ({}); nothing is stored until it can be.";
inline constexpr std::string_view kCloudMergeFailed =
    "Cloud sync: the progress document could not be merged ({}); nothing is stored until one is.";
inline constexpr std::string_view kCloudLevelSkipped =
    "Cloud sync: the entry of level '{}' is {}, not a dictionary; skipped.";
inline constexpr std::string_view kCloudStatisticsSkipped =
    "Cloud sync: the statistics member is {}, not a dictionary; skipped.";
inline constexpr std::string_view kCloudLastLevelRefused =
    "Cloud sync: the received last level is refused ({}); the local one stays.";
inline constexpr std::string_view kCloudFlagSkipped = "Cloud sync: the flag '{}' is not a bool; skipped.";
inline constexpr std::string_view kCloudPickupsDropped =
    "Cloud sync: {} received pickups past the cap of {} were dropped.";
// A refused merge entry, skipped (its field keeps its value): key, reason.
inline constexpr std::string_view kEntrySkipped = "Progress merge: entry '{}' skipped: {}";
// A merge entry whose text is not a number: key, text.
inline constexpr std::string_view kEntryNotANumber = "Progress merge: entry '{}' is not a number: '{}'.";
// The screen recorder's debug lines.
inline constexpr std::string_view kRecorderAvailability = "Replay recorder: recording available: {}";
inline constexpr std::string_view kRecorderStart = "Replay recorder: start: {} {}";
inline constexpr std::string_view kRecorderStop = "Replay recorder: stop: {} {}";
inline constexpr std::string_view kRecorderInterrupted = "Replay recorder: interrupted: {}";
inline constexpr std::string_view kRecorderShared = "Replay recorder: shared with {}";
// The feed.
inline constexpr std::string_view kFeedPlainAddress =
    "Promo feed: the feed address {} is not https; its content is checked like any other.";
inline constexpr std::string_view kFeedDocumentRefused = "Promo feed: the downloaded document is refused: {}";
inline constexpr std::string_view kFeedCacheUnreadable = "Promo feed: the feed document cannot be read: {}";
inline constexpr std::string_view kFeedEntrySkipped = "Promo feed: entry {} skipped: {}";
inline constexpr std::string_view kFeedImageFailed = "Promo feed: the image of {} was not stored: {}";
inline constexpr std::string_view kFeedStartFailed = "Promo feed: the download could not start: {}";
// A request that got no answer (offline, a server that is down) is one info line: the feed goes on with
// what it has.
inline constexpr std::string_view kFeedHeaderFailed =
    "Promo feed: the header request failed ({}); the cached document is used.";
inline constexpr std::string_view kFeedDocumentUnreachable =
    "Promo feed: the document could not be downloaded ({}); the cached document is used.";
inline constexpr std::string_view kFeedImageUnreachable =
    "Promo feed: the image of {} could not be downloaded ({}); it is tried again on the next start.";
inline constexpr std::string_view kFeedShippedMissing =
    "Promo feed: the shipped document {} is missing; the cached document is used.";
inline constexpr std::string_view kFeedEntriesCut =
    "Promo feed: the document holds {} entries; only the first {} are read.";
}  // namespace msg

}  // namespace trackway::progress_config

namespace trackway::progress_config::object_state {
// ---- The object state savers. A base identifier names one file; base + suffix names one entry in it. ----
inline constexpr std::string_view kPlacedSetKey = "objects_placed.dat";
inline constexpr std::string_view kSpawnedSetKey = "objects_spawned.dat";
inline constexpr std::string_view kPlacedCountSuffix = "?tag=placed_count";
inline constexpr std::string_view kSpawnedCountSuffix = "?tag=spawned_count";
inline constexpr std::string_view kIdSuffix = "?tag=id";
inline constexpr std::string_view kNameSuffix = "?tag=name";
inline constexpr std::string_view kActiveSuffix = "?tag=active";
inline constexpr std::string_view kTransformSuffix = "?tag=transform";
inline constexpr std::string_view kParentSuffix = "?tag=parent";
// The parent id of an object whose parent carries no registered marker.
inline constexpr int kNoParent = -1;
// The scatter test.
inline constexpr std::string_view kScatterSaveKey = "scatter_test.dat";
inline constexpr std::string_view kScatterCountSuffix = "?tag=count";
inline constexpr std::string_view kScatterObjectSuffix = "?tag=object";
inline constexpr float kScatterRadius = 5.0f;
inline constexpr std::string_view kSpawnButtonLabel = "Spawn ";
inline constexpr std::string_view kDeleteButtonLabel = "Delete saved ";
}  // namespace trackway::progress_config::object_state

namespace trackway::progress_config::msg {
inline constexpr std::string_view kObjectWithoutMarker =
    "Object state saver: an object of the scatter carries no SavedObjectMarker; nothing was saved: ";
inline constexpr std::string_view kNoPlacedObject = "Object state saver: no placed object has the saved id ";
}  // namespace trackway::progress_config::msg
