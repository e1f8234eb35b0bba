/*
 * Imitates a leaderboard and achievement service inside the engine, with its state in the current
 * NativeServices. A request is logged, takes its scripted result at once and answers through an
 * event some frames later. The state holds a server side and a loaded side: reports change the
 * server side, and successful answers copy from it to the loaded side that callers read.
 * Achievement submissions are the exception, writing both sides at once without an event.
 */
#include "platform/native/game_center.h"

#include <algorithm>

#include "platform/native/native_services.h"

namespace trackway {

namespace {

// Results form a queue for each kind of call and are used up in the order they were scripted; an
// empty queue means success. Scripting one failure thus fails the next such call and lets the one
// after it succeed.
NativeResult TakeResult(GameCenterState& s, GameCenterCall call) {
  auto it = s.scriptedResults.find(call);
  if (it == s.scriptedResults.end() || it->second.empty()) return NativeResult::Success();
  NativeResult r = std::move(it->second.front());
  it->second.pop_front();
  return r;
}

// Runs in a later frame, with the state of the engine current then.
void Later(GameCenterState& s, std::function<void(GameCenterState&)> deliver) {
  NativeServices* native = NativeServices::Current();
  if (!native) return;
  // s gives only the delay. Callbacks must use the state they are handed and not capture s, which
  // may no longer exist by then; if no state is left, the answer is dropped.
  native->DeliverAfter(s.eventDelayFrames, [deliver = std::move(deliver)] {
    if (GameCenterState* now = GameCenter::State()) deliver(*now);
  });
}

// Copies the local player's entries for each pair of time and player scope. A pair the server
// lacks leaves the loaded entry as it was.
void CopyLocalEntries(GameCenterState& s, const std::string& id) {
  // Fetched before the server lookup, so a loaded leaderboard exists afterwards even for an id the
  // server does not know.
  GameCenterLeaderboard& loaded = GameCenter::GetLeaderboard(id);
  auto server = s.serverLeaderboards.find(id);
  if (server == s.serverLeaderboards.end()) return;
  for (int time : {game_center::kToday, game_center::kThisWeek, game_center::kAllTime})
    for (int player : {game_center::kFriends, game_center::kGlobal}) {
      if (const GameCenterScore* e = server->second.GetLocalPlayerScore(time, player))
        loaded.localPlayerScores[{time, player}] = *e;
    }
}

}  // namespace

const std::map<int, GameCenterScore>& GameCenterLeaderboard::GetScores(int timeScope, int playerScope) const {
  // A shared empty map lets callers iterate over the result without testing for a missing scope
  // pair.
  static const std::map<int, GameCenterScore> kNone;
  auto it = scores.find({timeScope, playerScope});
  return it == scores.end() ? kNone : it->second;
}

// The pointer leads into the map and is null when the pair has no entry, so it must not outlive a
// change to that map.
const GameCenterScore* GameCenterLeaderboard::GetLocalPlayerScore(int timeScope, int playerScope) const {
  auto it = localPlayerScores.find({timeScope, playerScope});
  return it == localPlayerScores.end() ? nullptr : &it->second;
}

GameCenterState* GameCenter::State() {
  NativeServices* native = NativeServices::Current();
  return native ? native->gameCenter.get() : nullptr;
}

void GameCenter::Initialise() {
  GameCenterState* s = State();
  if (!s) return;
  ++s->initialiseRequests;
  // Repeated calls are counted but start nothing, also when the first sign-in failed.
  if (s->initialised) return;
  s->initialised = true;
  const NativeResult result = TakeResult(*s, GameCenterCall::SignIn);
  Later(*s, [result](GameCenterState& now) {
    // Set before the event, so handlers that ask IsSignedIn already get the new answer.
    if (result.succeeded) now.signedIn = true;
    now.onSignInResult.Invoke(result);
    if (!result.succeeded) return;
    // Taken only once sign-in has succeeded, so a failed sign-in leaves the scripted achievements
    // result in its queue. The achievements answer comes after a second delay, later than the
    // sign-in event.
    const NativeResult loaded = TakeResult(now, GameCenterCall::AchievementsLoaded);
    Later(now, [loaded](GameCenterState& later) {
      // Replaces the whole list. Achievements submitted before this point survive because
      // SubmitAchievement also writes them to the server list.
      if (loaded.succeeded) later.achievements = later.serverAchievements;
      later.onAchievementsLoaded.Invoke(loaded);
    });
  });
}

bool GameCenter::IsSignedIn() {
  GameCenterState* s = State();
  return s && s->signedIn;
}

void GameCenter::LoadScores(const std::string& leaderboardId, int firstRank, int lastRank, int timeScope,
                            int playerScope) {
  GameCenterState* s = State();
  if (!s) return;
  s->scoreRequests.push_back({leaderboardId, firstRank, lastRank, timeScope, playerScope});
  // Taken when asked and not when answered, so scripted results go to requests in the order of the
  // calls.
  const NativeResult result = TakeResult(*s, GameCenterCall::LoadScores);
  Later(*s, [=](GameCenterState& now) {
    if (result.succeeded) {
      std::map<int, GameCenterScore> copied;
      auto server = now.serverLeaderboards.find(leaderboardId);
      if (server != now.serverLeaderboards.end())
        for (const auto& [rank, score] : server->second.GetScores(timeScope, playerScope))
          if (rank >= firstRank && rank <= lastRank) copied[rank] = score;
      // Replaces the scope pair's earlier scores instead of adding to them: loading ranks 1 to 10
      // and then 11 to 20 leaves only 11 to 20. An unknown leaderboard gives an empty map, while a
      // failed load keeps the old scores.
      GetLeaderboard(leaderboardId).scores[{timeScope, playerScope}] = std::move(copied);
    }
    now.onScoresLoaded.Invoke(result);
  });
}

void GameCenter::LoadLeaderboardInfo(const std::string& leaderboardId) {
  GameCenterState* s = State();
  if (!s) return;
  s->infoRequests.push_back(leaderboardId);
  const NativeResult result = TakeResult(*s, GameCenterCall::LoadLeaderboardInfo);
  // The event is raised on failure too, so a caller waiting for this id always has a result to act
  // on while the state lives.
  Later(*s, [=](GameCenterState& now) {
    if (result.succeeded) CopyLocalEntries(now, leaderboardId);
    now.onLeaderboardInfoLoaded.Invoke({result, leaderboardId});
  });
}

void GameCenter::ReportScore(int64_t value, const std::string& leaderboardId, int context) {
  GameCenterState* s = State();
  if (!s) return;
  s->scoreReports.push_back({leaderboardId, value, context});
  const NativeResult result = TakeResult(*s, GameCenterCall::ReportScore);
  // The server side changes at once, but the loaded side only when the answer comes. With reports
  // of 100 and 200 in one frame, the first answer already copies 200.
  if (result.succeeded) {
    GameCenterLeaderboard& server = s->serverLeaderboards[leaderboardId];
    server.id = leaderboardId;
    for (int time : {game_center::kToday, game_center::kThisWeek, game_center::kAllTime})
      for (int player : {game_center::kFriends, game_center::kGlobal}) {
        GameCenterScore& e = server.localPlayerScores[{time, player}];
        e.playerId = s->localPlayer.id;
        // Keeps the best value: 900 reported after 1200 leaves 1200. The ranked lists in scores
        // are not updated by a report.
        e.value = std::max(e.value, value);
      }
  }
  Later(*s, [=](GameCenterState& now) {
    if (result.succeeded) CopyLocalEntries(now, leaderboardId);
    now.onScoreSubmitted.Invoke({result, leaderboardId});
  });
}

void GameCenter::SubmitAchievement(const std::string& id, float percent, bool notify) {
  GameCenterState* s = State();
  if (!s) return;
  s->achievementReports.push_back({id, percent, notify});
  // Both lists are updated so that progress shows without a reload. Each keeps the highest
  // percentage, so 60 after 80 leaves 80, and notify is merely logged.
  for (auto* list : {&s->serverAchievements, &s->achievements}) {
    auto it =
        std::find_if(list->begin(), list->end(), [&](const GameCenterAchievement& a) { return a.id == id; });
    if (it == list->end())
      list->push_back({id, percent});
    else
      it->percent = std::max(it->percent, percent);
  }
}

void GameCenter::ShowAchievements() {
  if (GameCenterState* s = State()) s->views.push_back({"achievements", {}, 0});
}

void GameCenter::ShowLeaderboard(const std::string& leaderboardId, int timeScope) {
  if (GameCenterState* s = State()) s->views.push_back({"leaderboard", leaderboardId, timeScope});
}

// Creates the loaded leaderboard on first use, so an unknown id gives an empty one and not an
// error. Unlike the request methods, it throws when no service is running, as it has no object to
// refer to.
GameCenterLeaderboard& GameCenter::GetLeaderboard(const std::string& leaderboardId) {
  GameCenterState* s = State();
  if (!s) throw std::logic_error("the leaderboard service is not running");
  GameCenterLeaderboard& board = s->loadedLeaderboards[leaderboardId];
  board.id = leaderboardId;
  return board;
}

const GameCenterPlayer& GameCenter::PlayerById(const std::string& playerId) {
  GameCenterState* s = State();
  if (!s) throw std::logic_error("the leaderboard service is not running");
  // Checked first, so the local player is found without an entry in players.
  if (playerId == s->localPlayer.id) return s->localPlayer;
  auto it = s->players.find(playerId);
  if (it == s->players.end()) throw GameCenterUnknownPlayer("unknown player '" + playerId + "'");
  return it->second;
}

const std::vector<GameCenterAchievement>& GameCenter::Achievements() {
  static const std::vector<GameCenterAchievement> kNone;
  GameCenterState* s = State();
  return s ? s->achievements : kNone;
}

// Must be called before the request it is meant for, since requests take their result as they are
// made.
void GameCenter::ScriptResult(GameCenterCall call, NativeResult result) {
  if (GameCenterState* s = State()) s->scriptedResults[call].push_back(std::move(result));
}

namespace {
// The pointer to member picks which event of the state to join. T comes from both the event and
// the handler, so a handler of the wrong type does not compile. Without a state the handler is
// dropped and an empty subscription returned, so subscribing has to wait until the services run.
template <class T>
EventSubscription SubscribeTo(Event<T> GameCenterState::*event, std::function<void(T)> handler) {
  GameCenterState* s = GameCenter::State();
  return s ? (s->*event).Subscribe(std::move(handler)) : EventSubscription();
}
}  // namespace

EventSubscription GameCenter::OnSignInResult(std::function<void(NativeResult)> handler) {
  return SubscribeTo(&GameCenterState::onSignInResult, std::move(handler));
}
EventSubscription GameCenter::OnLeaderboardInfoLoaded(
    std::function<void(GameCenterLeaderboardResult)> handler) {
  return SubscribeTo(&GameCenterState::onLeaderboardInfoLoaded, std::move(handler));
}
EventSubscription GameCenter::OnScoresLoaded(std::function<void(NativeResult)> handler) {
  return SubscribeTo(&GameCenterState::onScoresLoaded, std::move(handler));
}
EventSubscription GameCenter::OnScoreSubmitted(std::function<void(GameCenterLeaderboardResult)> handler) {
  return SubscribeTo(&GameCenterState::onScoreSubmitted, std::move(handler));
}
EventSubscription GameCenter::OnAchievementsLoaded(std::function<void(NativeResult)> handler) {
  return SubscribeTo(&GameCenterState::onAchievementsLoaded, std::move(handler));
}

}  // namespace trackway
