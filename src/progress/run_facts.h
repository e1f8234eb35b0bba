#pragma once
// What the records read of the run and change in it: the run statistics, the lives, the current panel and
// level. The flow installs its answer when its component types are registered; without one every source
// counts as absent (as when its component is not in the scene).
#include <string>

namespace trackway {

class RunFacts {
 public:
  virtual ~RunFacts() = default;

  // ---- the run statistics (absent without a run) ----
  virtual bool HasRunStats() const = 0;
  virtual int HazardHits() const = 0;
  virtual bool GoalFlagA() const = 0;
  virtual bool GoalFlagB() const = 0;
  virtual int CrashCount() const = 0;

  // ---- the lives counter (absent outside a level) ----
  virtual bool HasLives() const = 0;
  virtual int Lives() const = 0;
  virtual void AddLife(bool up) = 0;
  virtual void SetMinimumLives(int minimum, bool setLives) = 0;
  virtual void SetContinues(int count) = 0;

  // ---- the flow manager (absent before the first scene) ----
  virtual bool HasFlow() const = 0;
  virtual std::string CurrentLevelName() const = 0;
  virtual bool NotInGamePanel() const = 0;

  // The installed answer, or null.
  static RunFacts* Current() { return current_; }
  static void Install(RunFacts* facts) { current_ = facts; }

 private:
  inline static RunFacts* current_ = nullptr;
};

}  // namespace trackway
