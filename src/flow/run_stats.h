#pragma once
// The run's statistics singleton. So far only the score that the runner reports on closed splines and the end
// of a run; the counters and the evaluation come with their own work.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class RunStats : public MonoBehaviour {
  TRACKWAY_COMPONENT(RunStats, MonoBehaviour)

 public:
  static RunStats* Instance() { return instance_.get(); }

  float Score() const { return score_; }
  void SetScore(float score) { score_ = score; }
  // Ends the run with a score (the distance on closed splines).
  void EndRun(float score) { score_ = score; }

  void Awake() override { instance_ = this; }

 private:
  inline static Ref<RunStats> instance_;
  float score_ = 0.0f;
};

}  // namespace trackway
