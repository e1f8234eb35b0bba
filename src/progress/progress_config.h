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

// ---- Platform services. ----
// A value under this key tells the screen flow not to start the Game Center sign-in by itself.
inline constexpr std::string_view kGameCenterSaveKey = "game_center_signin";

// ---- Analytics: event names and the key texts, one text per role shared by every event. ----
namespace analytics {
inline constexpr std::string_view kContinueUsedEvent = "continue_used";
inline constexpr std::string_view kLevelKey = "level";
inline constexpr std::string_view kFlagKey = "flag";
inline constexpr std::string_view kCrashesKey = "crashes";
}  // namespace analytics

// ---- Log lines and error messages. ----
namespace msg {
// A statistic whose stored value could not be read keeps its default: key, reason.
inline constexpr std::string_view kStatisticLoadFailed =
    "Player progress: the saved value of '{}' could not be read ({}); its default is used.";
// A merge entry of the wrong kind: key, what the field needs, what the entry is.
inline constexpr std::string_view kEntryWrongKind = "Progress merge: entry '{}' is {}, not {}.";
// A merge entry beyond the range of its integer field: key.
inline constexpr std::string_view kEntryOutOfRange =
    "Progress merge: entry '{}' does not fit a 32-bit integer.";
// A merge entry whose text is not a number: key, text.
inline constexpr std::string_view kEntryNotANumber = "Progress merge: entry '{}' is not a number: '{}'.";
// An analytics event as the local stand-in of the platform's analytics receives it: name, entries as JSON.
inline constexpr std::string_view kAnalyticsEventSent = "Analytics: event '{}' {}";
}  // namespace msg

}  // namespace trackway::progress_config
