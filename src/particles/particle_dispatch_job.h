#pragma once
// A job record of the dispatch. Each is kept by its owner and queued again frame after frame: a system keeps
// its own calculation, skinning and turbulence records, the manager a pool of list records (the worker
// groups, the all-systems calculation, the shared job, the skinned vertices and the turbulence of all), so a
// steady frame queues its jobs without allocating.
#include <atomic>
#include <vector>

#include "platform/threading/worker_pool.h"

namespace trackway {

class ParticleManager;
class ParticleSimulator;

// What a dispatch job does.
enum ParticleJobKind : int {
  kJobCalculate = 0,      // one system's calculation
  kJobSkin = 1,           // one system's skinned vertices
  kJobTurbulence = 2,     // one system's turbulence
  kJobGroup = 3,          // a worker group's calculations, in list order
  kJobCalculateAll = 4,   // the all-systems calculation of manager mode 2
  kJobShared = 5,         // the shared job
  kJobSkinAll = 6,        // the skinned vertices of every listed system
  kJobTurbulenceAll = 7,  // the turbulence of every listed system
};

class ParticleJob final : public WorkerPool::Task {
 public:
  ParticleJob() = default;
  // A system's records are its own: a copy starts free.
  ParticleJob(const ParticleJob&) : WorkerPool::Task() {}
  ParticleJob& operator=(const ParticleJob&) { return *this; }

  int kind = kJobCalculate;
  ParticleManager* manager = nullptr;
  // The one system of a system's own record (null for the list kinds).
  ParticleSimulator* system = nullptr;
  // The systems of a list record; the storage is kept from run to run.
  std::vector<ParticleSimulator*> systems;
  // The job counts toward the frame's turbulence barrier (set before it is queued).
  bool countsForBarrier = false;

  // Takes the record for one run; false while it is queued or running.
  bool TryTake() { return !busy_.exchange(true, std::memory_order_acquire); }
  // A record made for one run because its owner's was still busy: it deletes itself when the run ends.
  static ParticleJob* OneOff();
  void Run() override;

 private:
  friend class ParticleManager;
  // Gives the record back to its owner (the last thing a run does with it).
  void Release();
  std::atomic<bool> busy_{false};
  bool oneOff_ = false;
};

}  // namespace trackway
