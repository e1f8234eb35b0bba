/*
 * Loads the leaderboards one after another and keeps the results in Entries, keyed by level name.
 * Awake subscribes to the native events, and a successful sign-in starts the first pass.
 * LoadLeaderboard requests one leaderboard, OnScoresLoaded stores it and requests the next by
 * LoadIndex, and the last one arms RefreshTimer, which FixedUpdate counts down to the next pass.
 * Rank results come separately and change only entries that exist.
 */
#include "progress/game_center_service.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "progress/achievement_manager.h"
#include "progress/run_facts.h"

namespace trackway {

namespace gc = progress_config::game_center;

// A stored 5 against a new 8 stays 5, while a stored 0 takes the 8.
void LeaderboardEntry::KeepBestRank(int rank) {
  PlayerRank = PlayerRank >= 1 ? std::min(PlayerRank, rank) : rank;
}

template <class... A>
void GameCenterService::Trace(fmt::format_string<A...> format, A&&... args) {
  if (DebugLog) Debug::Log(fmt::format(format, std::forward<A>(args)...));
}

GameCenterService::GameCenterService() {
  for (const gc::LeaderboardPair& pair : gc::kLeaderboards)
    LeaderboardIds.emplace_back(std::string(pair.level), std::string(pair.id));
}

void GameCenterService::Awake() {
  instance_ = this;
  LoadIndex = 0;
  Entries.clear();
  // Subscriptions from an earlier Awake are dropped first, so that no result is handled twice. The
  // handlers capture this and must not outlive the component, so OnDestroy drops them too.
  subscriptions_.clear();
  subscriptions_.push_back(GameCenter::OnSignInResult([this](NativeResult r) { OnSignInResult(r); }));
  subscriptions_.push_back(GameCenter::OnLeaderboardInfoLoaded(
      [this](GameCenterLeaderboardResult r) { OnLeaderboardInfoLoaded(r); }));
  subscriptions_.push_back(GameCenter::OnScoresLoaded([this](NativeResult r) { OnScoresLoaded(r); }));
  subscriptions_.push_back(
      GameCenter::OnScoreSubmitted([this](GameCenterLeaderboardResult r) { OnScoreSubmitted(r); }));
}

void GameCenterService::Start() {
  if (AchievementManager* manager = AchievementManager::Instance()) ConnectAchievementManager(manager);
}

void GameCenterService::OnDestroy() {
  subscriptions_.clear();
  achievementsLoaded_.reset();
}

// The handler holds its own reference to the manager and tests it at each event. Assigning
// achievementsLoaded_ replaces an earlier subscription, so connecting again does not sync twice.
void GameCenterService::ConnectAchievementManager(AchievementManager* manager) {
  Ref<AchievementManager> target = manager;
  achievementsLoaded_ = GameCenter::OnAchievementsLoaded([target](NativeResult r) {
    if (target) target->SyncWithGameCenter(r);
  });
}

// ---- requests ----

const std::string* GameCenterService::LeaderboardIdOf(const std::string& levelName) const {
  for (const auto& [level, id] : LeaderboardIds)
    if (level == levelName) return &id;
  return nullptr;
}

LeaderboardEntry* GameCenterService::FindEntry(const std::string& levelName) {
  auto it = Entries.find(levelName);
  return it == Entries.end() ? nullptr : &it->second;
}

void GameCenterService::Authenticate() {
  if (AuthenticationRequested && IsAuthenticated) return;
  Trace("Game Center: sign-in requested");
  GameCenter::Initialise();
  AuthenticationRequested = true;
}

void GameCenterService::LoadLeaderboard(const std::string& levelName) {
  if (!IsAuthenticated) {
    Trace("Game Center: not signed in");
    return;
  }
  const std::string* id = LeaderboardIdOf(levelName);
  if (!id) {
    Trace("Game Center: level '{}' has no leaderboard", levelName);
    return;
  }
  // OnScoresLoaded finds the level by this name and not from its result, so it must be set before
  // the request.
  CurrentLeaderboardName = levelName;
  GameCenter::LoadScores(*id, gc::kFirstRank, gc::kLastRank, game_center::kAllTime, game_center::kFriends);
  GameCenter::LoadLeaderboardInfo(*id);
}

// A value of 12.9 is reported as 12 and -12.9 as -12.
void GameCenterService::ReportScore(const std::string& levelName, float value) {
  const std::string* id = LeaderboardIdOf(levelName);
  if (!IsAuthenticated || !id) {
    Trace("Game Center: score of '{}' not reported", levelName);
    return;
  }
  // Toward zero, saturating (a NaN reports 0).
  const int64_t score = Mathf::SaturateToInt64(std::trunc(static_cast<double>(value)));
  Trace("Game Center: report {} for '{}'", score, levelName);
  GameCenter::ReportScore(score, *id, 0);
}

void GameCenterService::ReportAchievementProgress(const std::string& id, float percent, bool notify) {
  GameCenter::SubmitAchievement(id, percent, notify);
}

// The pointer survives a reload, since a map keeps its nodes in place, but the contents are
// replaced when the level's scores load again. Awake clears the map and so ends it.
const LeaderboardEntry* GameCenterService::GetLeaderboardEntry(const std::string& levelName) const {
  auto it = Entries.find(levelName);
  Trace("Game Center: entry of '{}' {}", levelName, it == Entries.end() ? "not loaded" : "found");
  return it == Entries.end() ? nullptr : &it->second;
}

int GameCenterService::GetPlayerRank(const std::string& levelName) const {
  const LeaderboardEntry* entry = GetLeaderboardEntry(levelName);
  Trace("Game Center: rank of '{}' asked", levelName);
  return entry ? entry->GetPlayerRank() : 0;
}

// A sign-in started here does not lead on to the view: OnSignInResult only loads leaderboards, so
// the player has to ask again.
void GameCenterService::ShowAchievements() {
  if (IsAuthenticated)
    GameCenter::ShowAchievements();
  else
    GameCenter::Initialise();
}

void GameCenterService::ShowLeaderboard(const std::string& levelName) {
  const std::string* id = LeaderboardIdOf(levelName);
  if (!id) return;
  if (IsAuthenticated)
    GameCenter::ShowLeaderboard(*id, game_center::kAllTime);
  else
    GameCenter::Initialise();
}

// ---- results ----

void GameCenterService::OnSignInResult(const NativeResult& result) {
  if (!result.succeeded) {
    Trace("Game Center: sign-in failed: {}", result.error);
    return;
  }
  IsAuthenticated = true;
  // LoadIndex is 0 after Awake, so the first success starts a pass at the first row. The range
  // test also covers an empty table.
  if (LoadIndex >= 0 && LoadIndex < static_cast<int>(LeaderboardIds.size()))
    LoadLeaderboard(LeaderboardIds[static_cast<size_t>(LoadIndex)].first);
}

void GameCenterService::OnScoresLoaded(const NativeResult& result) {
  if (!result.succeeded) {
    Trace("Game Center: scores failed: {}", result.error);
    // No further request is made, so the timer has to bring the loading back. The next pass starts
    // at the first leaderboard, not at the failed one.
    RefreshTimer = gc::kReloadSeconds;
    return;
  }
  try {
    const std::string* id = LeaderboardIdOf(CurrentLeaderboardName);
    if (!id) throw std::logic_error("no leaderboard is being loaded");
    const GameCenterLeaderboard& board = GameCenter::GetLeaderboard(*id);
    const auto& scores = board.GetScores(game_center::kAllTime, game_center::kFriends);
    // An empty result keeps the entry of an earlier pass and still moves on to the next
    // leaderboard.
    if (!scores.empty()) {
      // Built aside, so an exception halfway leaves the stored entry untouched. The scores are
      // those among friends but the player's rank is the global one, so it need not match a
      // position in the list.
      LeaderboardEntry entry;
      if (const GameCenterScore* local =
              board.GetLocalPlayerScore(game_center::kAllTime, game_center::kGlobal))
        entry.PlayerRank = local->rank;
      entry.Scores.reserve(scores.size());
      for (const auto& [rank, score] : scores)
        entry.Scores.push_back({static_cast<float>(score.value),
                                GameCenter::PlayerById(score.playerId).displayName, score.rank});
      std::stable_sort(entry.Scores.begin(), entry.Scores.end());
      // Replaces the rank too: a better one kept by KeepBestRank gives way to the one just loaded.
      Entries[CurrentLeaderboardName] = std::move(entry);
      Trace("Game Center: scores of '{}' loaded", CurrentLeaderboardName);
    } else {
      Trace("Game Center: no scores for '{}'", CurrentLeaderboardName);
    }
    // With nine rows, index 7 leads to the load of row 8, and index 8 ends the pass. The cast
    // comes before the subtraction, so an empty table gives -1 and not a huge unsigned number.
    if (LoadIndex < static_cast<int>(LeaderboardIds.size()) - 1) {
      ++LoadIndex;
      LoadLeaderboard(LeaderboardIds[static_cast<size_t>(LoadIndex)].first);
    } else {
      RefreshTimer = gc::kReloadSeconds;
    }
  } catch (const std::exception& e) {
    // The pass ends here; the next one is scheduled as after a failed result.
    Trace("Game Center: loading the scores failed: {}", e.what());
    RefreshTimer = gc::kReloadSeconds;
  }
}

// The result names its leaderboard, so this does not depend on CurrentLeaderboardName and works
// whatever is being loaded.
void GameCenterService::OnRankResult(const GameCenterLeaderboardResult& result) {
  if (!result.result.succeeded) {
    Trace("Game Center: rank result failed: {}", result.result.error);
    return;
  }
  const GameCenterScore* local = GameCenter::GetLeaderboard(result.leaderboardId)
                                     .GetLocalPlayerScore(game_center::kAllTime, game_center::kGlobal);
  if (!local) return;
  UpdatePlayerRank(local->rank, result.leaderboardId);
}

void GameCenterService::OnLeaderboardInfoLoaded(const GameCenterLeaderboardResult& result) {
  OnRankResult(result);
}

void GameCenterService::OnScoreSubmitted(const GameCenterLeaderboardResult& result) { OnRankResult(result); }

void GameCenterService::UpdatePlayerRank(int rank, const std::string& leaderboardId) {
  for (const auto& [level, id] : LeaderboardIds) {
    if (id != leaderboardId) continue;
    // A rank that arrives before the scores is dropped; OnScoresLoaded reads the rank itself when
    // it makes the entry.
    if (LeaderboardEntry* entry = FindEntry(level)) {
      entry->KeepBestRank(rank);
      Trace("Game Center: rank of '{}' is {}", level, entry->PlayerRank);
    } else {
      Trace("Game Center: no entry of '{}' for its rank", level);
    }
    return;
  }
}

// ---- reload timer ----

void GameCenterService::StartPass() {
  PassDue = false;
  LoadIndex = 0;
  if (!LeaderboardIds.empty()) LoadLeaderboard(LeaderboardIds.front().first);
}

// PassDue waits for the game panel to be left, a positive RefreshTimer counts down, and otherwise
// nothing is scheduled. Without a sign-in or a flow the countdown stands still.
void GameCenterService::FixedUpdate() {
  RunFacts* flow = RunFacts::Current();
  if (!IsAuthenticated || !flow || !flow->HasFlow()) return;
  // Tested before the timer, which has already run out when a pass is due and would return first.
  if (PassDue) {
    if (flow->NotInGamePanel()) StartPass();
    return;
  }
  if (RefreshTimer <= 0.0f) return;
  RefreshTimer -= Time::fixedDeltaTime();
  if (RefreshTimer > 0.0f) return;
  LoadIndex = 0;
  if (flow->NotInGamePanel())
    StartPass();
  else
    PassDue = true;
}

// ---- button ----

void GameCenterButton::Update() {
  GameCenterService* service = GameCenterService::Instance();
  // The button goes only after a success, so a failed sign-in leaves it there for another tap.
  if (service && service->IsAuthenticated && gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void GameCenterButton::OnClick() {
  if (GameCenterService* service = GameCenterService::Instance()) service->Authenticate();
}

void GameCenterButton::Hide() { gameObject()->SetActive(false); }

bool GameCenterButton::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "OnClick")
    OnClick();
  else if (name == "Hide")
    Hide();
  else
    return Super::OnMessage(name, arg);
  return true;
}

}  // namespace trackway
