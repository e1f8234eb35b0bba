// A system's work in flight on its own, without a scene: the edit window a job of its frame opens and the
// collection point that closes it, the one-off job that only holds edits while it runs, and the calculation
// claim that one caller at a time wins, also from several threads at once.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

#include "particles/particle_work_in_flight.h"

namespace trackway::testing {
namespace {

// Reaches the collection point and the edit window, which the simulator keeps to itself.
class WorkInFlightProbe : public ParticleWorkInFlight {
 public:
  using ParticleWorkInFlight::CollectFrame;
  using ParticleWorkInFlight::EditWindowOpen;
};

enum class WorkOp { kBeginFrameJob, kBeginJob, kEndJob, kClaim, kRelease, kCollect };

TEST(ParticleWorkInFlightTest, EditsWaitFromAFrameJobsDispatchToTheFirstCollectionWithNoWorkInFlight) {
  using enum WorkOp;
  constexpr bool kWaits = true, kFree = false;
  constexpr bool kOpen = true, kShut = false;
  // One step and what the work in flight answers after it.
  struct Step {
    WorkOp op;
    bool editsWait, windowOpen;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      // The job has ended before the collection point: edits still wait until that point.
      {"a frame job ending before the collection",
       {{kBeginFrameJob, kWaits, kOpen}, {kEndJob, kWaits, kOpen}, {kCollect, kFree, kShut}}},
      // A job still running at the collection point keeps the window open until a later one.
      {"a frame job still running at the collection",
       {{kBeginFrameJob, kWaits, kOpen},
        {kCollect, kWaits, kOpen},
        {kEndJob, kWaits, kOpen},
        {kCollect, kFree, kShut}}},
      // Two jobs of the frame: the window stays open until the last has ended and a collection follows.
      {"two frame jobs",
       {{kBeginFrameJob, kWaits, kOpen},
        {kBeginFrameJob, kWaits, kOpen},
        {kEndJob, kWaits, kOpen},
        {kCollect, kWaits, kOpen},
        {kEndJob, kWaits, kOpen},
        {kCollect, kFree, kShut}}},
      // A calculation claimed at the collection point keeps the window open.
      {"a calculation claimed at the collection",
       {{kBeginFrameJob, kWaits, kOpen},
        {kClaim, kWaits, kOpen},
        {kEndJob, kWaits, kOpen},
        {kCollect, kWaits, kOpen},
        {kRelease, kWaits, kOpen},
        {kCollect, kFree, kShut}}},
      // One-off jobs hold edits only while one of them runs and open no window.
      {"two one-off jobs",
       {{kBeginJob, kWaits, kShut},
        {kBeginJob, kWaits, kShut},
        {kEndJob, kWaits, kShut},
        {kEndJob, kFree, kShut},
        {kCollect, kFree, kShut}}},
      // A one-off job still running at the collection point keeps a frame's window open too.
      {"a one-off job outliving the frame job",
       {{kBeginFrameJob, kWaits, kOpen},
        {kBeginJob, kWaits, kOpen},
        {kEndJob, kWaits, kOpen},
        {kCollect, kWaits, kOpen},
        {kEndJob, kWaits, kOpen},
        {kCollect, kFree, kShut}}},
      // A claim on its own holds edits while it is held and opens no window.
      {"a claim without a job", {{kClaim, kWaits, kShut}, {kRelease, kFree, kShut}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkInFlightProbe work;
    EXPECT_FALSE(work.EditsWait());
    int index = 0;
    for (const Step& step : c.steps) {
      switch (step.op) {
        case kBeginFrameJob: work.BeginFrameJob(); break;
        case kBeginJob: work.BeginJob(); break;
        case kEndJob: work.EndJob(); break;
        case kClaim: EXPECT_TRUE(work.ClaimCalculation()) << "step " << index; break;
        case kRelease: work.ReleaseCalculation(); break;
        case kCollect: work.CollectFrame(); break;
      }
      EXPECT_EQ(work.EditsWait(), step.editsWait) << "step " << index;
      EXPECT_EQ(work.EditWindowOpen(), step.windowOpen) << "step " << index;
      ++index;
    }
    EXPECT_FALSE(work.HasOutstandingWork());
    EXPECT_FALSE(work.IsCalculating());
  }
}

TEST(ParticleWorkInFlightTest, OnlyOneCallerClaimsTheCalculationUntilItIsReleased) {
  ParticleWorkInFlight work;
  EXPECT_TRUE(work.ClaimCalculation());
  EXPECT_FALSE(work.ClaimCalculation());
  EXPECT_TRUE(work.IsCalculating());
  work.ReleaseCalculation();
  EXPECT_FALSE(work.IsCalculating());
  EXPECT_TRUE(work.ClaimCalculation());
  EXPECT_FALSE(work.ClaimCalculation());
}

// Threads that claim at the same moment: one wins each round. Between rounds the winner, and in a second
// phase each thread in turn, writes a plain count under the claim, so the thread-sanitised run sees whether
// the claim hands the calculation's writes from one holder to the next.
TEST(ParticleWorkInFlightTest, ThreadsClaimingAtOnceGiveOneWinnerPerRoundAndPassTheirWritesOn) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 200;
  constexpr int kTurnsEach = 500;
  ParticleWorkInFlight work;
  std::array<std::atomic<int>, kRounds> winners{};
  int calculated = 0;  // written only by the claim's holder
  std::barrier sync(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < kRounds; ++round) {
        sync.arrive_and_wait();
        const bool won = work.ClaimCalculation();
        if (won) {
          winners[round].fetch_add(1, std::memory_order_relaxed);
          ++calculated;
        }
        sync.arrive_and_wait();  // every thread has tried before the winner lets go
        if (won) work.ReleaseCalculation();
      }
      sync.arrive_and_wait();
      for (int turn = 0; turn < kTurnsEach;) {
        if (!work.ClaimCalculation()) {
          std::this_thread::yield();
          continue;
        }
        ++calculated;
        ++turn;
        work.ReleaseCalculation();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int round = 0; round < kRounds; ++round) EXPECT_EQ(winners[round].load(), 1) << "round " << round;
  EXPECT_EQ(calculated, kRounds + kThreads * kTurnsEach);
  EXPECT_FALSE(work.IsCalculating());
}

// What a job wrote is the main thread's to read once it sees the job ended.
TEST(ParticleWorkInFlightTest, AJobsWritesAreSeenOnceItsEndIsSeen) {
  ParticleWorkInFlight work;
  int written = 0;  // the job's output, plain memory
  work.BeginJob();
  std::thread job([&] {
    written = 42;
    work.EndJob();
  });
  while (work.HasOutstandingWork()) std::this_thread::yield();
  EXPECT_EQ(written, 42);
  job.join();
}

}  // namespace
}  // namespace trackway::testing
