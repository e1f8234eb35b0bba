// The player's run of the demo level, loaded through the catalogue as the game loads it, with its scripted
// steering and its reports: once the level has settled, every steady frame of the ride makes no heap
// allocation. A frame is steady when the run is under way before and after it, nothing in it changes the
// engine's structure (no object made, destroyed, switched on or off), the steering holds the buttons it held
// and no report prints a line (nothing collected, hit, saved or shown).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "flow/run/game_state.h"
#include "platform/core/engine.h"
#include "player_session.h"
#include "support/heap_allocation_counter.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

// The frames of the start (the main scene, the level's phased load, the first steer, the run's start) left
// to settle, and the least number of steady frames after them: a cost that every frame pays (a text built
// per frame, a list that loses its memory between frames) fails the first of them.
constexpr int kSettleFrames = 90;
constexpr int kSteadyFrames = 300;

// Sends the process's standard output to a file while it lives, so that the run's lines stay out of the
// test's own.
class StdoutToFile {
 public:
  explicit StdoutToFile(const std::string& path) {
    std::fflush(stdout);
    saved_ = ::dup(STDOUT_FILENO);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
  }
  ~StdoutToFile() {
    std::fflush(stdout);
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
  }
  StdoutToFile(const StdoutToFile&) = delete;
  StdoutToFile& operator=(const StdoutToFile&) = delete;

 private:
  int saved_ = -1;
};

// Whether a level's run is under way (its game state running).
bool Running() {
  const GameState* state = GameState::Instance();
  return state && state->State == GameState::kRunning;
}

TEST(SteadyFrameTest, TheSteadyFramesOfTheDemoRideAllocateNothing) {
  TempDir data;
  PlayerOptions options;
  options.dataDir = data.file("save");
  options.scene = "demo";
  std::int64_t settling = -1;
  int frames = 0, steady = 0, allocating = 0, firstAllocating = -1;
  std::int64_t firstCount = 0;
  {
    const StdoutToFile capture(data.file("run.txt"));
    PlayerSession session(options);
    ASSERT_FALSE(session.Boot());
    {
      // The start allocates (the level's load): the count sees this program's allocations.
      const HeapAllocationCount count;
      for (int frame = 0; frame < kSettleFrames && session.Running(); ++frame) session.Step();
      settling = count.count();
    }
    for (; session.Running(); ++frames) {
      Engine* engine = Engine::CurrentOrNull();
      const std::uint64_t structure = engine ? engine->structureVersion() : 0;
      const long printed = std::ftell(stdout);
      const bool runningBefore = Running();
      std::int64_t made = 0;
      {
        const HeapAllocationCount count;
        session.Step();
        made = count.count();
      }
      if (!engine || Engine::CurrentOrNull() != engine || !runningBefore || !Running() ||
          engine->structureVersion() != structure || std::ftell(stdout) != printed ||
          engine->input().current.buttons != engine->input().previous.buttons)
        continue;
      ++steady;
      if (made == 0) continue;
      if (allocating++ == 0) {
        firstAllocating = kSettleFrames + frames;
        firstCount = made;
      }
    }
    session.Finish();
  }
  EXPECT_GT(settling, 0);
  EXPECT_GE(steady, kSteadyFrames) << "of " << frames << " frames after the start";
  EXPECT_EQ(allocating, 0) << "of " << steady << " steady frames; the first is frame " << firstAllocating
                           << " with " << firstCount << " allocations";
}

}  // namespace
}  // namespace trackway::testing
