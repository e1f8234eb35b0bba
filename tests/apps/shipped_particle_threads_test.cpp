// The shipped particle manager calculates on worker threads: the demo level, loaded through the catalogue as
// the player loads it, runs its particle jobs on the pool's workers, and with each of the player's frames
// waiting for its jobs its particle arrays and the player's lines are those of the same ride in place.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "player_session.h"
#include "support/scene_fixture.h"
#include "support/test_folders.h"

namespace trackway::testing {
namespace {

constexpr const char* kManagerPrefab = "resources/particles/ParticleManager.prefab.json";

struct Ride {
  std::vector<std::uint64_t> frames;  // a hash of every system's engine particles after each frame
  std::int64_t jobs = 0;              // jobs counted in the frames
  std::int64_t workerRuns = 0;        // tasks the pool's workers ran
  int poolThreads = 0;
  int firstDispatch = -1;  // the manager's dispatches when the ride first saw it
  std::string lines;
};

void Hash(std::uint64_t& h, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
}

// Counts the tasks run on the pool's workers (on their own threads, never the main one).
void CountRun(void* context, int, bool begins) {
  if (begins) static_cast<std::atomic<std::int64_t>*>(context)->fetch_add(1);
}

// Rides the demo level for some seconds from the given content folder, as the player rides it.
Ride RideDemo(const std::string& contentDir) {
  Ride ride;
  TempDir data;
  PlayerOptions options;
  options.dataDir = data.path();
  options.contentDir = contentDir;
  options.scene = "demo";
  options.seconds = 8.0;
  options.seed = 3;
  std::atomic<std::int64_t> workerRuns{0};
  const WorkerPool::RunObserver observer{&CountRun, &workerRuns};
  ParticleManager* watched = nullptr;
  ::testing::internal::CaptureStdout();
  {
    PlayerSession session(options);
    EXPECT_FALSE(session.Boot());
    while (session.Running()) {
      if (ParticleManager* m = ParticleManager::Instance.get(); m && m != watched) {
        watched = m;
        ride.firstDispatch = m->dispatchCounter;
        m->pool().setRunObserver(&observer);
        ride.poolThreads = m->pool().threadCount();
      }
      session.Step();
      ride.jobs += ParticleManager::GetJobsThisFrame();
      std::uint64_t h = 1469598103934665603ull;
      if (ParticleManager* m = ParticleManager::Instance.get())
        for (const auto& ref : m->systems)
          if (const ParticleSimulator* s = ref.get(); s && s->engineSystem) {
            const auto& shown = s->engineSystem->particles();
            Hash(h, shown.data(), shown.size() * sizeof(shown[0]));
          }
      ride.frames.push_back(h);
    }
    if (watched) {
      EXPECT_TRUE(watched->waitForJobsEachFrame);  // the player's own
      watched->pool().setRunObserver(nullptr);
    }
    session.Finish();
  }
  ride.lines = ::testing::internal::GetCapturedStdout();
  ride.workerRuns = workerRuns.load();
  return ride;
}

TEST(ShippedParticleThreadsTest, TheDemoLevelCalculatesOnWorkersAndMatchesTheRideInPlace) {
  const Ride threaded = RideDemo(GameContentDir());
  // The same content with the manager of the earlier prefab: in place, without workers.
  TempDir copy;
  std::filesystem::copy(GameContentDir(), copy.path(), std::filesystem::copy_options::recursive);
  std::ofstream(copy.file(kManagerPrefab), std::ios::trunc)
      << R"({"objects": [{"id": 1, "name": "ParticleManager",)"
      << R"( "components": [{"type": "ParticleManager", "threadMode": 0}]}]})";
  const Ride inPlace = RideDemo(copy.path());

  EXPECT_EQ(threaded.poolThreads,
            ParticleManager::WorkerCount(WorkerPool::ProcessorCount(), particle_config::kMaxThreads));
  EXPECT_EQ(inPlace.poolThreads, 0);
  // Seen before its first dispatch, so every frame of both rides waited for its jobs.
  EXPECT_EQ(threaded.firstDispatch, 0);
  EXPECT_EQ(inPlace.firstDispatch, 0);
  EXPECT_GT(threaded.jobs, 0);
  EXPECT_GT(threaded.workerRuns, 0);
  EXPECT_EQ(inPlace.workerRuns, 0);
  ASSERT_EQ(threaded.frames.size(), inPlace.frames.size());
  for (size_t f = 0; f < threaded.frames.size(); ++f) ASSERT_EQ(threaded.frames[f], inPlace.frames[f]) << f;
  EXPECT_NE(threaded.lines.find("particle steps simulated in"), std::string::npos) << threaded.lines;
  EXPECT_EQ(threaded.lines, inPlace.lines);
}

}  // namespace
}  // namespace trackway::testing
