#pragma once
// The player's lives, kept between launches, and the continues a run may use once they are gone. A crash on a
// normal level takes a life, an extra-life pickup or a goal reward gives one; each of these saves the lives.
// Refills, continues and minimum changes only change the value in memory (it is saved with the next life
// gained or lost). Waking and every refill raise the lives to at least the minimum (2 unless a goal reward
// set another).
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Fields;

class LivesCounter : public MonoBehaviour {
  TRACKWAY_COMPONENT(LivesCounter, MonoBehaviour)

 public:
  // The lives of a first start, of a progress reset, and the minimum at Awake.
  static constexpr int kDefaultLives = 2;

  static LivesCounter* Instance() { return instance_.get(); }
  static void SetInstance(LivesCounter* counter) { instance_ = counter; }

  int Lives() const { return lives_; }
  void SetLives(int v) { lives_ = v; }
  int ContinuesLeft() const { return continuesLeft_; }
  void SetContinuesLeft(int v) { continuesLeft_ = v; }
  int MinimumLives() const { return minimumLives_; }
  void SetMinimumLives(int v) { minimumLives_ = v; }
  int ContinuesPerRun() const { return continuesPerRun_; }
  void SetContinuesPerRun(int v) { continuesPerRun_ = v; }

  // Scene data: the continues per run.
  void Reflect(Fields& f) override;

  // up: one more life (the count stops at the int maximum); down: one fewer unless the lives are already
  // below 0 (so the lowest is -1). Saved; a save that fails is logged and the count stays in memory.
  void AddLife(bool up);
  // Lives at least the minimum; the continues of a new run. Not saved.
  void Refill();
  // A new minimum (and with setLives the lives set to it); lives at least the minimum; the continues of a new
  // run. Not saved.
  void SetMinimum(int minimum, bool setLives);
  // The continues per run and left.
  void SetContinues(int n);
  // Sends the continue event; one continue fewer when any is left; the lives become the minimum with refill,
  // else 1. Not saved. (The continue offer is the run controller's to withhold.)
  void UseContinue(bool refill, bool flag);
  // Back to 2 lives, saved (the reset of the level map's unlockables and goals).
  void ResetLives();

  void Awake() override;

 private:
  void SaveLives() const;

  inline static Ref<LivesCounter> instance_;
  int lives_ = 0;
  int continuesLeft_ = 0;
  int minimumLives_ = 0;
  int continuesPerRun_ = 0;
};

}  // namespace trackway
