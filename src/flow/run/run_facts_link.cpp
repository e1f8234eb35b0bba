/*
 * Each call looks up the owning singleton afresh and passes the question on, so no pointer is kept
 * across scene changes. HasRunStats, HasLives and HasFlow guard the functions listed after them:
 * the others dereference Instance() unchecked and may run only while their guard is true.
 */
#include "flow/run/run_facts_link.h"

#include "flow/run/lives_counter.h"
#include "flow/run/run_stats.h"
#include "flow/screens/game_flow_manager.h"

namespace trackway {

bool RunFactsLink::HasRunStats() const { return RunStats::Instance() != nullptr; }
int RunFactsLink::HazardHits() const { return RunStats::Instance()->HazardHits(); }
bool RunFactsLink::GoalFlagA() const { return RunStats::Instance()->GoalFlagA(); }
bool RunFactsLink::GoalFlagB() const { return RunStats::Instance()->GoalFlagB(); }
int RunFactsLink::CrashCount() const { return RunStats::Instance()->CrashCount(); }

bool RunFactsLink::HasLives() const { return LivesCounter::Instance() != nullptr; }
int RunFactsLink::Lives() const { return LivesCounter::Instance()->Lives(); }
void RunFactsLink::AddLife(bool up) { LivesCounter::Instance()->AddLife(up); }
void RunFactsLink::SetMinimumLives(int minimum, bool setLives) {
  LivesCounter::Instance()->SetMinimum(minimum, setLives);
}
void RunFactsLink::SetContinues(int count) { LivesCounter::Instance()->SetContinues(count); }

bool RunFactsLink::HasFlow() const { return GameFlowManager::Instance() != nullptr; }
std::string RunFactsLink::CurrentLevelName() const { return GameFlowManager::Instance()->CurrentLevelName; }
bool RunFactsLink::NotInGamePanel() const { return GameFlowManager::Instance()->NotInGamePanel(); }

// The function-local static is built on the first call and lives until the program ends, so the
// installed pointer stays valid. A repeated call installs the same object.
void RunFactsLink::InstallShared() {
  static RunFactsLink link;
  RunFacts::Install(&link);
}

}  // namespace trackway
