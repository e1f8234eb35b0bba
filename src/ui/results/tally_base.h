#pragma once
// The timed state machine shared by the results tallies: idle, a pause, the count (which eases out along a
// sine curve and can be hurried) and the closing coin roll. A tally prepares and pays everything when it
// starts; its steps only animate.
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class TallyBase : public MonoBehaviour {
  TRACKWAY_COMPONENT(TallyBase, MonoBehaviour)

 public:
  enum TallyState : int {
    kIdle = 0,
    kPause = 1,
    kCounting = 2,
    kRoll = 3,
  };
  // Count-time units of a whole count; the eased share is sin(countTime * kCountRate * pi / 2).
  static constexpr float kCountRate = 0.2f;
  static constexpr float kFastSpeed = 10.0f;
  static constexpr float kFastRise = 10.0f;
  static constexpr float kSlowFall = 5.0f;
  static constexpr float kTickPitchRate = 0.7f;
  static constexpr float kCoinPitchRate = 0.7f;
  static constexpr float kRollTime = 1.0f;

  int state = kIdle;
  float countTime = 0.0f;
  float pauseTime = 0.0f;
  float speed = 1.0f;
  float baseSpeed = 1.0f;
  // Set from outside while the player wants the count to hurry.
  bool fast = false;

  void SetFast(bool v) { fast = v; }
  bool OnMessage(const std::string& name, const std::any& arg) override;

  // One update of the machine by step seconds.
  void Step(float step);

  // Each activation of the results screen prepares the tally again (the run pays only once).
  void Start() override;
  void OnEnable() override;

 protected:
  // Reads the finished run, pays the award and sets the machine going.
  virtual void Prepare() = 0;
  virtual void CountStep(float step) = 0;
  virtual void RollStep(float step) = 0;
  // The speed towards kFastSpeed while hurried, else back towards the base speed.
  void Accelerate(float step);
  // The eased share of the count: 0 at the start, 1 at the end.
  float Eased() const;
  // The count time has passed the whole count.
  bool CountDone() const { return countTime * kCountRate > 1.0f; }

 private:
  bool started_ = false;
};

}  // namespace trackway
