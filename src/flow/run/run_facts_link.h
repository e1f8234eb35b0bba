#pragma once
// The flow's answer to the records: the run statistics, the lives counter and the flow manager of the loaded
// scenes.
#include "progress/run_facts.h"

namespace trackway {

class RunFactsLink : public RunFacts {
 public:
  bool HasRunStats() const override;
  int HazardHits() const override;
  bool GoalFlagA() const override;
  bool GoalFlagB() const override;
  int CrashCount() const override;

  bool HasLives() const override;
  int Lives() const override;
  void AddLife(bool up) override;
  void SetMinimumLives(int minimum, bool setLives) override;
  void SetContinues(int count) override;

  bool HasFlow() const override;
  std::string CurrentLevelName() const override;
  bool NotInGamePanel() const override;

  // Installs the one answer the game uses.
  static void InstallShared();
};

}  // namespace trackway
